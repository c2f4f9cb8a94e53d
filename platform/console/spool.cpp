// The print spool file. It is made only as a new regular file at a free name
// and removed only while it is still the file made and still empty, so that
// nothing planted at its foreseeable name is ever emptied, followed, waited
// on or deleted. The folder it was made in is kept open and the file is
// removed by its name in that folder, so a folder renamed or moved during the
// run still loses it. The name is kept in a fixed buffer as well, so that a
// signal handler can remove an empty file without allocating.
#include "console/spool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "console/state.h"

namespace rt::console {

namespace {

// Exclusive create: a name already taken (a file, a link, a FIFO) fails
// instead of being opened; no link is followed and no open waits.
constexpr int create_flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// The folder, name and descriptor that a signal handler removes the file
// by: plain globals, out of the runtime's state, since a handler may read
// only what is safe to read at any instant. The descriptor is set last and
// cleared first: while it is set, the rest is whole.
char name_buffer[256];
volatile sig_atomic_t emergency_folder_fd = -1;
volatile sig_atomic_t emergency_fd = -1;

// Whether the name still leads, in the folder and without a link, to the
// file open as `fd`, and that file is empty. Only fstat and fstatat:
// async-signal-safe.
bool still_ours_and_empty(int folder_fd, const char* name, int fd)
{
    struct stat open_file{};
    struct stat at_name{};
    return fstat(fd, &open_file) == 0 && open_file.st_size == 0 &&
           fstatat(folder_fd, name, &at_name, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(at_name.st_mode) &&
           at_name.st_dev == open_file.st_dev && at_name.st_ino == open_file.st_ino;
}

// Removes the file while it is still ours and empty; async-signal-safe.
void remove_if_ours_and_empty(int folder_fd, const char* name, int fd)
{
    if (still_ours_and_empty(folder_fd, name, fd))
        unlinkat(folder_fd, name, 0);
}

bool regular_file(int fd)
{
    struct stat st{};
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void spool_open(const std::string& folder, std::string_view program_name)
{
    spool_close();
    const std::string name(program_name.substr(0, 8));
    const int n = std::snprintf(name_buffer, sizeof name_buffer, "%s.%05d", name.c_str(), static_cast<int>(getpid()));
    if (n < 0 || static_cast<size_t>(n) >= sizeof name_buffer)
        return;
    const int folder_fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0)
        return;
    const int fd = ::openat(folder_fd, name_buffer, create_flags, 0644);
    if (fd < 0 || !regular_file(fd)) {
        if (fd >= 0)
            ::close(fd);  // not made here after all: left where it is
        ::close(folder_fd);
        return;
    }
    console_state.spool_folder_fd = folder_fd;
    console_state.spool_fd = fd;
    console_state.spool_path = folder + "/" + name_buffer;
    emergency_folder_fd = folder_fd;
    emergency_fd = fd;
}

bool spool_is_open() { return console_state.spool_fd >= 0; }

const std::string& spool_path() { return console_state.spool_path; }

void spool_write(std::string_view text)
{
    while (console_state.spool_fd >= 0 && console_state.spool_error == 0 && !text.empty()) {
        const ssize_t n = ::write(console_state.spool_fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            console_state.spool_error = n < 0 ? errno : EIO;
            return;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
}

int spool_take_error()
{
    const int error = console_state.spool_error;
    console_state.spool_error = 0;
    return error;
}

void spool_close()
{
    if (console_state.spool_fd < 0)
        return;
    remove_if_ours_and_empty(console_state.spool_folder_fd, name_buffer, console_state.spool_fd);
    // Disarmed once removed, and before the descriptors go: a signal
    // meanwhile finds either the work to do or nothing left to look at.
    emergency_fd = -1;
    emergency_folder_fd = -1;
    ::close(console_state.spool_fd);
    ::close(console_state.spool_folder_fd);
    console_state.spool_fd = -1;
    console_state.spool_folder_fd = -1;
    console_state.spool_path.clear();
}

void spool_emergency_remove()
{
    const int fd = emergency_fd;
    if (fd < 0)
        return;
    remove_if_ours_and_empty(emergency_folder_fd, name_buffer, fd);
    emergency_fd = -1;
}

}  // namespace rt::console
