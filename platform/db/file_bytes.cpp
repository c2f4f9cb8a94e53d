// A table file's bytes in an anonymous mapping of their own. Pages that are
// never touched (the alignment's slack) take no memory.
#include "db/file_bytes.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace rt {
namespace {

constexpr size_t large_page = size_t(2) << 20;

}  // namespace

FileBytes::FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        clear();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mapping_size_ = std::exchange(other.mapping_size_, 0);
    }
    return *this;
}

FileBytes::~FileBytes() { clear(); }

void FileBytes::clear()
{
    if (mapping_)
        munmap(mapping_, mapping_size_);
    data_ = nullptr;
    size_ = 0;
    mapping_ = nullptr;
    mapping_size_ = 0;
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
    // table takes is its file's size.
    const auto wanted = static_cast<size_t>(st.st_size);
    if (wanted == 0)
        return true;
    const size_t slack = wanted >= large_page ? large_page : 0;
    void* mapping = mmap(nullptr, wanted + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return false;
    mapping_ = mapping;
    mapping_size_ = wanted + slack;
    auto start = reinterpret_cast<uintptr_t>(mapping);
    if (slack != 0) {
        start = (start + large_page - 1) & ~uintptr_t(large_page - 1);
        madvise(reinterpret_cast<void*>(start), wanted & ~(large_page - 1), MADV_HUGEPAGE);
    }
    data_ = reinterpret_cast<uint8_t*>(start);
    while (size_ < wanted) {
        const ssize_t n = ::read(fd, data_ + size_, wanted - size_);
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
