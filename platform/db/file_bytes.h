// The bytes of a table file, read once at open into memory of their own.
// A large table sits in large pages where the system offers them, so that
// reading it in and walking its records cost far fewer page faults and
// address translations than ordinary pages would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace rt {

class FileBytes {
public:
    FileBytes() = default;
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    // Reads the whole regular file open on `fd`, as long as it is at this
    // moment. False with errno set when that fails.
    bool read(int fd);
    void clear();

    std::span<const uint8_t> view() const { return {data_, size_}; }

private:
    uint8_t* data_ = nullptr;  // within the mapping, aligned for large pages
    size_t size_ = 0;
    void* mapping_ = nullptr;
    size_t mapping_size_ = 0;
};

}  // namespace rt
