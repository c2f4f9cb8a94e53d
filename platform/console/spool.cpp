// The print spool file. The path is kept in a fixed buffer as well, so that
// a signal handler can remove an empty file without allocating.
#include "console/spool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace rt::console {

namespace {

int spool_fd = -1;
std::string path;
char path_buffer[4096];
volatile sig_atomic_t emergency_fd = -1;

}  // namespace

void spool_open(const std::string& folder, std::string_view program_name)
{
    spool_close();
    const std::string name(program_name.substr(0, 8));
    const int n = std::snprintf(path_buffer, sizeof path_buffer, "%s/%s.%05d", folder.c_str(), name.c_str(),
                                static_cast<int>(getpid()));
    if (n < 0 || static_cast<size_t>(n) >= sizeof path_buffer)
        return;
    spool_fd = ::open(path_buffer, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (spool_fd < 0)
        return;
    path = path_buffer;
    emergency_fd = spool_fd;
}

bool spool_is_open() { return spool_fd >= 0; }

const std::string& spool_path() { return path; }

void spool_write(std::string_view text)
{
    while (spool_fd >= 0 && !text.empty()) {
        const ssize_t n = ::write(spool_fd, text.data(), text.size());
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

void spool_close()
{
    if (spool_fd < 0)
        return;
    emergency_fd = -1;
    struct stat st{};
    const bool empty = fstat(spool_fd, &st) == 0 && st.st_size == 0;
    ::close(spool_fd);
    spool_fd = -1;
    if (empty)
        ::unlink(path.c_str());
    path.clear();
}

void spool_emergency_remove()
{
    const int fd = emergency_fd;
    if (fd < 0)
        return;
    emergency_fd = -1;
    struct stat st{};
    if (fstat(fd, &st) == 0 && st.st_size == 0)
        unlink(path_buffer);
}

}  // namespace rt::console
