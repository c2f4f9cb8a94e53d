// The DBF file format: the header, the field descriptors and the checks that
// a table's bytes must pass before the driver reads a record from them.
#include "db/dbf_file.h"

#include <array>

#include "db/little_endian.h"

namespace rt {

namespace {

// The version codes the driver reads. All of them share the dBase III layout:
// a 32-byte header, 32-byte field descriptors, a 0x0D after the last one.
//   0x03 dBase III / dBase IV / FoxBASE+ without memo
//   0x83 dBase III with memo        0x8B dBase IV with memo
//   0x43, 0x63, 0x8E, 0xCB          dBase IV SQL tables
//   0x30, 0x31, 0x32                Visual FoxPro (plain, autoincrement, varchar)
//   0xF5 FoxPro 2 with memo         0xFB FoxBASE with memo
// Refused: 0x04 and 0x8C (dBase level 7: 48-byte descriptors after a longer
// header, and whole numbers stored in another order), 0x02 (FoxBASE, an older
// header) and every code not listed.
struct VersionCode {
    uint8_t code;
    MemoStyle memo;
    // Visual FoxPro: a memo file is flagged in byte 28 of the header, and the
    // writer's own system columns in byte 18 of their descriptors.
    bool visual_foxpro;
};
constexpr std::array<VersionCode, 12> versions{{
    {0x03, MemoStyle::None, false},     {0x83, MemoStyle::DbaseIII, false}, {0x8B, MemoStyle::DbaseIV, false},
    {0x43, MemoStyle::None, false},     {0x63, MemoStyle::None, false},     {0x8E, MemoStyle::None, false},
    {0xCB, MemoStyle::DbaseIV, false},  {0x30, MemoStyle::None, true},      {0x31, MemoStyle::None, true},
    {0x32, MemoStyle::None, true},      {0xF5, MemoStyle::Foreign, false},  {0xFB, MemoStyle::Foreign, false},
}};

constexpr size_t header_size = 32;
constexpr size_t descriptor_size = 32;
constexpr uint8_t descriptors_end = 0x0D;
constexpr uint8_t vfp_has_memo = 0x02;
constexpr size_t descriptor_flags = 18;
constexpr uint8_t vfp_system_column = 0x01;
// Currency is a whole number of ten-thousandths.
constexpr int currency_decimals = 4;

// What the 2 GB check keeps free beyond the header: the end-of-file mark.
constexpr int64_t size_limit = 2147483647;
constexpr int64_t size_reserve = 1;

const VersionCode* find_version(uint8_t code)
{
    for (const VersionCode& v : versions)
        if (v.code == code)
            return &v;
    return nullptr;
}

FieldKind kind_of(char type, uint32_t length)
{
    switch (type) {
    case 'C': case 'V': return FieldKind::Text;
    case 'M': return FieldKind::Memo;
    case 'N': case 'F': return FieldKind::Numeric;
    case 'L': return FieldKind::Logical;
    case 'D': return FieldKind::Date;
    case '2': return length == 2 ? FieldKind::Short : FieldKind::UnusableInteger;
    case '4': case 'I': return length == 4 ? FieldKind::Long : FieldKind::UnusableInteger;
    case '8': case 'B': case 'O': return length == 8 ? FieldKind::Double : FieldKind::UnusableNumber;
    case 'Y': return length == 8 ? FieldKind::Currency : FieldKind::UnusableNumber;
    case 'T': case '@': return FieldKind::UnusableDate;
    case '+': return FieldKind::UnusableInteger;
    default: return FieldKind::UnusableText;
    }
}

DbfCheck malformed(std::string text) { return {DbfFault::Malformed, std::move(text)}; }

DbfField read_descriptor(const uint8_t* d, uint32_t offset)
{
    DbfField f;
    size_t n = 0;
    while (n < 11 && d[n] != 0)
        ++n;
    f.name.assign(reinterpret_cast<const char*>(d), n);
    f.type = static_cast<char>(d[11]);
    f.length = d[16];
    f.decimals = d[17];
    // Character fields longer than 255 keep the high byte of their length
    // in the decimals byte.
    if (f.type == 'C') {
        f.length += uint32_t(d[17]) << 8;
        f.decimals = 0;
    }
    if (f.type == 'Y')
        f.decimals = currency_decimals;
    f.kind = kind_of(f.type, f.length);
    f.offset = offset;
    return f;
}

// A system column takes its room in the record but is no field: it has no
// name and no position.
DbfCheck read_descriptors(std::span<const uint8_t> bytes, bool skip_system_columns, DbfLayout& out)
{
    size_t pos = header_size;
    uint32_t offset = 1;  // byte 0 of a record is its deletion flag
    while (true) {
        if (pos >= out.header_length)
            return malformed("the header of " + std::to_string(out.header_length) +
                             " bytes is too short for its field descriptors");
        if (bytes[pos] == descriptors_end)
            break;
        if (pos + descriptor_size > out.header_length)
            return malformed("field descriptor " + std::to_string((pos - header_size) / descriptor_size + 1) +
                             " reaches past the header's " + std::to_string(out.header_length) + " bytes");
        const uint8_t* d = &bytes[pos];
        DbfField field = read_descriptor(d, offset);
        offset += field.length;
        if (offset > out.record_length)
            return malformed("field " + field.name + " reaches past the record length " +
                             std::to_string(out.record_length));
        if (!(skip_system_columns && (d[descriptor_flags] & vfp_system_column)))
            out.fields.push_back(std::move(field));
        pos += descriptor_size;
    }
    if (out.fields.empty())
        return malformed("the table has no fields");
    return {};
}

}  // namespace

DbfCheck read_dbf_header(std::span<const uint8_t> bytes, bool any_version, DbfLayout& out)
{
    out = DbfLayout{};
    if (bytes.empty())
        return malformed("the file is empty");
    out.version = bytes[0];
    const VersionCode* version = find_version(out.version);
    if (!version && !any_version) {
        return {DbfFault::UnknownVersion, ""};
    }
    if (bytes.size() < header_size)
        return malformed("the file of " + std::to_string(bytes.size()) + " bytes is shorter than a header");
    out.record_count = le32(&bytes[4]);
    out.header_length = le16(&bytes[8]);
    out.record_length = le16(&bytes[10]);
    if (version)
        out.memo = version->visual_foxpro && (bytes[28] & vfp_has_memo) ? MemoStyle::Foreign : version->memo;
    if (out.header_length > bytes.size())
        return malformed("the header length " + std::to_string(out.header_length) +
                         " reaches past the end of the file");
    return read_descriptors(bytes, version && version->visual_foxpro, out);
}

int64_t records_to_spare(const DbfLayout& layout)
{
    const int64_t room = size_limit - int64_t(layout.header_length) - size_reserve;
    return room / int64_t(layout.record_length) - int64_t(layout.record_count);
}

DbfCheck check_records_present(const DbfLayout& layout, uint64_t file_size)
{
    const uint64_t held = (file_size - layout.header_length) / layout.record_length;
    if (held >= layout.record_count)
        return {};
    return malformed("the header counts " + std::to_string(layout.record_count) +
                     " records but the file holds " + std::to_string(held));
}

}  // namespace rt
