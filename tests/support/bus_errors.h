// Sends bus errors to the tables' page mending while it lives, as the
// runtime's own handler does, for tests that cut a mapped table short.
#pragma once

#include <unistd.h>

#include <csignal>

#include "db/file_bytes.h"

namespace testing_rt {

class BusErrorsMended {
public:
    BusErrorsMended()
    {
        struct sigaction sa {};
        sa.sa_sigaction = [](int, siginfo_t* info, void*) {
            if (!rt::mend_lost_page(info->si_addr))
                _exit(99);  // a bus error outside every table: fail loudly
        };
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_SIGINFO;
        sigaction(SIGBUS, &sa, &previous_);
    }
    ~BusErrorsMended() { sigaction(SIGBUS, &previous_, nullptr); }
    BusErrorsMended(const BusErrorsMended&) = delete;
    BusErrorsMended& operator=(const BusErrorsMended&) = delete;

private:
    struct sigaction previous_ {};
};

}  // namespace testing_rt
