// A table's file on disk: the name the driver builds, the case fallback, the
// advisory lock that keeps other programs out, and the bytes mapped at open.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "db/file_bytes.h"

namespace rt {

// The name with ".dbf" added when it has no point after its last slash or
// backslash.
std::string with_dbf_extension(std::string_view name);

// The alias a table gets from its file name: the part after the last slash
// or backslash, cut at its first point, at most 10 characters, in capitals.
std::string alias_from_name(std::string_view name);

// An open table file: held open, and locked, for the table's life.
class TableFile {
public:
    TableFile() = default;
    TableFile(TableFile&& other) noexcept;
    TableFile& operator=(TableFile&& other) noexcept;
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;
    ~TableFile();

    const std::string& path() const { return path_; }
    // The whole file, as long as it was at open. Not a copy: what another
    // program writes in place shows through, and what it cuts away reads as
    // zeros (see cut()).
    std::span<const uint8_t> bytes() const { return bytes_.view(); }
    // Whether another program cut the file short under a read since open:
    // what that read found past the cut were zeros.
    bool cut() const { return bytes_.cut(); }

    // Opens `name` for reading and, unless `read_only`, writing (nothing is
    // ever written), takes the lock (shared or exclusive, never waiting) and
    // maps the file. When the exact name is missing, a unique match that
    // differs only in letter case in the same folder is opened instead.
    // On failure returns false with errno's value in `error_number`, which
    // also becomes the platform's last operating-system error code.
    bool open(const std::string& name, bool shared, bool read_only, int& error_number);

private:
    void close();

    int fd_ = -1;
    std::string path_;
    FileBytes bytes_;
};

// A short text for the failure of TableFile::open.
std::string open_failure_text(int error_number);

}  // namespace rt
