// A table file's bytes, read whole.
#include "db/file_bytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rt {

void FileBytes::clear()
{
    data_.reset();
    size_ = 0;
}

bool FileBytes::read(int fd)
{
    clear();
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    // One buffer of the file's size at open, never grown, so the memory a
    // table takes is its file's size. Its pages are first touched by the
    // read itself.
    const auto wanted = static_cast<size_t>(st.st_size);
    if (wanted == 0)
        return true;
    data_ = std::make_unique_for_overwrite<uint8_t[]>(wanted);
    while (size_ < wanted) {
        const ssize_t n = ::read(fd, data_.get() + size_, wanted - size_);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            clear();
            errno = error;
            return false;
        }
        if (n == 0)
            break;  // the file got shorter since: what was there is the table
        size_ += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace rt
