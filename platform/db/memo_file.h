// The memo file of a dBase table (.dbt): the text of the memo fields, kept
// in blocks that each record's memo field points to by number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/dbf_file.h"
#include "db/table_file.h"

namespace rt {

// The most of a memo that is read: a longer memo, or one whose end mark is
// missing, reads as its first this many bytes. No more of the memo file is
// looked at, however large it is.
inline constexpr size_t memo_text_bound = 64 * 1024;

// The table's file name with its extension replaced by ".dbt".
std::string memo_file_name(std::string_view table_path);

class MemoFile {
public:
    // No memo file: every memo reads empty.
    MemoFile() = default;
    MemoFile(TableFile file, MemoStyle style);

    // The memo that a memo field's stored text (a block number in digits)
    // points to, at most memo_text_bound bytes of it; empty for a blank
    // field or a block outside the file.
    std::string_view text(std::string_view stored) const;
    // Whether another program cut the file short under a read since open.
    bool cut() const { return file_.cut(); }

private:
    TableFile file_;
    MemoStyle style_ = MemoStyle::None;
    uint32_t block_size_ = 512;
};

}  // namespace rt
