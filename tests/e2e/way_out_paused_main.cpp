// The program as built, with a pause at the start of every way out: the
// end-to-end tests send a signal while a way out runs instead of hoping to
// hit that moment. Built for the tests only.
#include <time.h>
#include <unistd.h>

#include "core/os.h"
#include "module.h"
#include "start/start.h"

namespace {

// Says on standard error that the way out has begun, then waits a second;
// async-signal-safe, as a signal handler may be the way out.
void pause_in_way_out()
{
    static const char said[] = "way out paused\n";
    (void)!write(STDERR_FILENO, said, sizeof said - 1);
    timespec left{1, 0};
    while (nanosleep(&left, &left) != 0) {
    }
}

}  // namespace

int main(int argc, char** argv)
{
    rt::os_set_way_out_hook(pause_in_way_out);
    return rt::runtime_start(argc, argv, app::program_link());
}
