// The bytes of a table file, mapped read-only at open: nothing is copied,
// the pages come from the system's file cache as reads reach them, and
// nothing can write through the mapping.
//
// Another program may still cut the file short while it is mapped. A read
// of a page past the new end then raises SIGBUS; the fault handler calls
// mend_lost_page, which puts zero-filled pages where the lost ones were and
// marks the file cut. The read goes on, and the table reports the cut at its
// next check.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace rt {

namespace detail {
struct FileMapping;
}  // namespace detail

class FileBytes {
public:
    FileBytes();
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    ~FileBytes();

    // Maps the whole regular file open on `fd`, as long as it is at this
    // moment. False with errno set when that fails.
    bool map(int fd);
    void clear();

    std::span<const uint8_t> view() const { return view_; }
    // Whether a page of the file was lost since it was mapped. Bytes read
    // from a lost page read as zeros, so a reader looks here after reading.
    bool cut() const
    {
        // The reads before the call are done before the mark is looked at.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        return cut_here();
    }

private:
    bool cut_here() const;

    std::span<const uint8_t> view_;
    std::unique_ptr<detail::FileMapping> mapping_;  // what the fault handler sees
};

// For the SIGBUS handler: when `address` lies in a mapped table file, puts
// zero-filled pages in place of the rest of the mapping from that page on,
// marks the file cut and returns true. Async-signal-safe.
bool mend_lost_page(const void* address);

}  // namespace rt
