// The bytes of a table file, read once at open into a buffer of their own
// that is never filled with anything before the read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace rt {

class FileBytes {
public:
    FileBytes() = default;
    FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }
    FileBytes& operator=(FileBytes&& other) noexcept
    {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    // Reads the whole regular file open on `fd`, as long as it is at this
    // moment. False with errno set when that fails.
    bool read(int fd);
    void clear();

    std::span<const uint8_t> view() const { return {data_.get(), size_}; }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t size_ = 0;
};

}  // namespace rt
