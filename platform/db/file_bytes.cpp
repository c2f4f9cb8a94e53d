// A table file's bytes, mapped read-only, and the mending of pages that
// another program cuts away while the mapping lives.
#include "db/file_bytes.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

namespace rt {

// The mappings form a list that the fault handler walks; it and the page
// size stay plain globals here, out of the runtime's state, since the
// handler may read only what is safe to read at any instant. A fault on a
// mapped page only ever comes from a read of it, never while the list is
// being changed, so the handler always finds the list whole.
struct detail::FileMapping {
    const uint8_t* data;
    size_t extent;  // the file's size at open, in whole pages
    volatile sig_atomic_t cut = 0;
    FileMapping* prev = nullptr;
    FileMapping* next = nullptr;
};

namespace {

using detail::FileMapping;

FileMapping* mappings = nullptr;
// Set before the first mapping, so that the fault handler need not ask.
uintptr_t page_size = 4096;

}  // namespace

FileBytes::FileBytes() = default;
FileBytes::FileBytes(FileBytes&& other) noexcept
    : view_(std::exchange(other.view_, {})), mapping_(std::move(other.mapping_))
{
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        clear();
        view_ = std::exchange(other.view_, {});
        mapping_ = std::move(other.mapping_);
    }
    return *this;
}

FileBytes::~FileBytes() { clear(); }

void FileBytes::clear()
{
    FileMapping* m = mapping_.get();
    if (!m)
        return;
    (m->prev ? m->prev->next : mappings) = m->next;
    if (m->next)
        m->next->prev = m->prev;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    munmap(const_cast<uint8_t*>(m->data), m->extent);
    mapping_.reset();
    view_ = {};
}

bool FileBytes::map(int fd)
{
    clear();
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    const auto size = static_cast<size_t>(st.st_size);
    if (size == 0)
        return true;
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED)
        return false;
    page_size = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const size_t extent = (size + page_size - 1) / page_size * page_size;
    mapping_.reset(new FileMapping{static_cast<const uint8_t*>(data), extent});
    FileMapping* m = mapping_.get();
    m->next = mappings;
    if (mappings)
        mappings->prev = m;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    mappings = m;
    view_ = {m->data, size};
    return true;
}

bool FileBytes::cut_here() const { return mapping_ && mapping_->cut != 0; }

bool mend_lost_page(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    for (FileMapping* m = mappings; m; m = m->next) {
        const auto begin = reinterpret_cast<uintptr_t>(m->data);
        if (at < begin || at - begin >= m->extent)
            continue;
        // A cut takes everything after it, so every page from here to the
        // end is gone too.
        const uintptr_t from = at - (at - begin) % page_size;
        void* zeros = mmap(reinterpret_cast<void*>(from), begin + m->extent - from, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED)
            return false;
        m->cut = 1;
        return true;
    }
    return false;
}

}  // namespace rt
