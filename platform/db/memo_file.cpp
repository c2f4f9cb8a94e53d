// The memo file of a dBase table (.dbt): the text of the memo fields, kept
// in blocks that each record's memo field points to by number.
#include "db/memo_file.h"

#include <algorithm>

#include "db/field_read.h"
#include "db/little_endian.h"

namespace rt {

namespace {

constexpr uint32_t dbase3_block_size = 512;
constexpr uint8_t memo_end = 0x1A;
// A dBase IV block starts with FF FF 08 00 and the memo's length, these 8
// bytes included.
constexpr uint8_t dbase4_block_mark[4] = {0xFF, 0xFF, 0x08, 0x00};
constexpr size_t dbase4_block_header = 8;

}  // namespace

std::string memo_file_name(std::string_view table_path)
{
    const size_t base = table_path.find_last_of("/\\");
    const size_t point = table_path.rfind('.');
    const bool has_extension = point != std::string_view::npos && (base == std::string_view::npos || point > base);
    return std::string(table_path.substr(0, has_extension ? point : table_path.size())) + ".dbt";
}

MemoFile::MemoFile(TableFile file, MemoStyle style) : file_(std::move(file)), style_(style)
{
    const auto& b = file_.bytes();
    if (style_ == MemoStyle::DbaseIV && b.size() >= 22 && le16(&b[20]) != 0)
        block_size_ = le16(&b[20]);
    else
        block_size_ = dbase3_block_size;
}

std::string_view MemoFile::text(std::string_view stored) const
{
    const auto& b = file_.bytes();
    const double number = parse_numeric(stored);
    if (!(number >= 1 && number <= 4294967295.0))
        return {};
    const uint64_t start = uint64_t(number) * block_size_;
    if (start >= b.size())
        return {};
    const uint8_t* p = b.data() + start;
    const size_t available = b.size() - start;
    if (style_ == MemoStyle::DbaseIV && available >= dbase4_block_header &&
        std::equal(dbase4_block_mark, dbase4_block_mark + 4, p)) {
        const uint64_t length = le32(p + 4);
        const uint64_t stated = length > dbase4_block_header ? length - dbase4_block_header : 0;
        const uint64_t text_length = std::min<uint64_t>({stated, available - dbase4_block_header, memo_text_bound});
        return {reinterpret_cast<const char*>(p + dbase4_block_header), size_t(text_length)};
    }
    const uint8_t* end = std::find(p, p + std::min(available, memo_text_bound), memo_end);
    return {reinterpret_cast<const char*>(p), size_t(end - p)};
}

}  // namespace rt
