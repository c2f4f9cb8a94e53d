// The DBF file format: the header, the field descriptors and the checks that
// a table's bytes must pass before the driver reads a record from them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rt {

// How the driver reads a field, chosen from its type letter and length.
enum class FieldKind : uint8_t {
    Text,     // C, V: the stored characters
    Memo,     // M: text kept in a memo file
    Numeric,  // N, F: digits as text
    Logical,  // L
    Date,     // D: YYYYMMDD
    Short,    // 2: a 2-byte whole number
    Long,     // 4, I: a 4-byte whole number
    Double,   // 8, B, O: an 8-byte double
    Currency, // Y: an 8-byte whole number of ten-thousandths
    // Fields the driver cannot use; each reads as the blank value of its kind.
    UnusableNumber,   // 8, B, O, Y of another length
    UnusableDate,     // T, @ (timestamps)
    UnusableInteger,  // + (auto-increment)
    UnusableText,     // any other type letter
};

inline bool field_usable(FieldKind k) { return k < FieldKind::UnusableNumber; }

struct DbfField {
    std::string name;  // as the header stores it, up to the first zero byte
    char type = 'C';
    FieldKind kind = FieldKind::Text;
    uint32_t offset = 0;  // from the start of the record (its deletion flag is byte 0)
    uint32_t length = 0;
    int decimals = 0;
};

// Where a table keeps the text of its memo fields.
enum class MemoStyle : uint8_t {
    None,
    DbaseIII,  // a .dbt file of 512-byte blocks, each memo ended by 0x1A
    DbaseIV,   // a .dbt file whose blocks carry the memo's length
    Foreign,   // another product's memo file, which the driver does not read
};

struct DbfLayout {
    uint8_t version = 0;
    MemoStyle memo = MemoStyle::None;
    uint32_t record_count = 0;
    uint32_t header_length = 0;
    uint32_t record_length = 0;
    std::vector<DbfField> fields;  // without the writer's system columns, which are no fields
};

enum class DbfFault { None, UnknownVersion, Malformed };

struct DbfCheck {
    DbfFault fault = DbfFault::None;
    std::string text;  // what is wrong, for the driver's report
};

// Reads the header and the field descriptors. With `any_version` a version
// code that the driver does not know is read as a dBase III table.
DbfCheck read_dbf_header(std::span<const uint8_t> bytes, bool any_version, DbfLayout& out);

// Records that still fit below the 2 GB limit (negative: that many too many).
int64_t records_to_spare(const DbfLayout& layout);

// The file must hold every record that the header counts.
DbfCheck check_records_present(const DbfLayout& layout, uint64_t file_size);

}  // namespace rt
