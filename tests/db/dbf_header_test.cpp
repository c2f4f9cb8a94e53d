// The header checks: which version codes are read, which headers are refused
// as malformed, and the room left below the 2 GB limit.
#include <gtest/gtest.h>

#include "support/dbf_writer.h"

#include "db/dbf_file.h"

namespace {

using rt::DbfCheck;
using rt::DbfFault;
using rt::DbfLayout;
using testing_rt::DbfWriter;

// One numeric field of length 8 with 2 decimals and one record; its offset is 1 because byte 0 of
// each record is the deletion flag.
DbfWriter one_field_table()
{
    DbfWriter w;
    w.field("NUMBER", 'N', 8, 2).record({"1.50"});
    return w;
}

// Serialises the writer and parses its header into layout; any_version lets unknown version codes
// be read as dBase III.
DbfCheck check(const DbfWriter& w, DbfLayout& layout, bool any_version = false)
{
    const std::vector<uint8_t> b = w.bytes();
    return rt::read_dbf_header(b, any_version, layout);
}

class AcceptedVersion : public ::testing::TestWithParam<uint8_t> {};

TEST_P(AcceptedVersion, IsReadWithItsFields)
{
    DbfLayout layout;
    DbfWriter w = one_field_table();
    w.version(GetParam());
    const DbfCheck c = check(w, layout);
    ASSERT_EQ(c.fault, DbfFault::None) << c.text;
    // The version byte is copied into the layout as read.
    EXPECT_EQ(layout.version, GetParam());
    EXPECT_EQ(layout.record_count, 1u);
    ASSERT_EQ(layout.fields.size(), 1u);
    EXPECT_EQ(layout.fields[0].name, "NUMBER");
    EXPECT_EQ(layout.fields[0].offset, 1u);
    EXPECT_EQ(layout.fields[0].decimals, 2);
}

INSTANTIATE_TEST_SUITE_P(Codes, AcceptedVersion,
                         ::testing::Values(0x03, 0x83, 0x8B, 0x43, 0x63, 0x8E, 0xCB, 0x30, 0x31, 0x32, 0xF5, 0xFB));

class RefusedVersion : public ::testing::TestWithParam<uint8_t> {};

TEST_P(RefusedVersion, IsAnUnknownVersion)
{
    DbfLayout layout;
    DbfWriter w = one_field_table();
    w.version(GetParam());
    EXPECT_EQ(check(w, layout).fault, DbfFault::UnknownVersion);
    // The version is recorded even when it is refused.
    EXPECT_EQ(layout.version, GetParam());
}

// 0x04 and 0x8C are dBase level 7, whose descriptors are laid out otherwise.
INSTANTIATE_TEST_SUITE_P(Codes, RefusedVersion, ::testing::Values(0x00, 0x02, 0x04, 0x8C, 0x7B, 0xFF, 0x3C));

TEST(DbfHeader, UnknownVersionIsReadAsDbaseIIIWhenAllowed)
{
    DbfLayout layout;
    DbfWriter w = one_field_table();
    w.version(0x7B);
    EXPECT_EQ(check(w, layout, true).fault, DbfFault::None);
    EXPECT_EQ(layout.fields.size(), 1u);
}

// The writer is held by value so each case keeps its own bytes.
struct MalformedCase {
    const char* what;
    DbfWriter writer;
    const char* text_part;
};

std::vector<MalformedCase> malformed_cases()
{
    std::vector<MalformedCase> cases;
    {
        DbfWriter w;
        // Flag 1 + A 10 + B 5 needs 16 bytes; B starts at 11 and ends at 16, past the declared 12.
        w.field("A", 'C', 10).field("B", 'N', 5).record({"x", "1"}).record_length(12);
        cases.push_back({"field past the record length", w, "field B reaches past the record length 12"});
    }
    {
        DbfWriter w;
        // Descriptors follow the 32-byte header at 32 and 64, so the second spans 64 to 95, past
        // the declared 80.
        w.field("A", 'C', 10).field("B", 'N', 5).header_length(80);
        cases.push_back({"descriptor past the header", w, "field descriptor 2 reaches past the header's 80 bytes"});
    }
    {
        DbfWriter w;
        // 64 bytes hold the header and one descriptor but not the end mark after it.
        w.field("A", 'C', 10).header_length(64);
        cases.push_back({"no end mark within the header", w, "too short for its field descriptors"});
    }
    {
        DbfWriter w;
        // 20 bytes is less than the fixed 32-byte header, so no descriptor fits.
        w.field("A", 'C', 10).header_length(20);
        cases.push_back({"header shorter than 32 bytes", w, "too short for its field descriptors"});
    }
    {
        DbfWriter w;
        cases.push_back({"no fields", w, "the table has no fields"});
    }
    {
        DbfWriter w;
        // The writer's file is far shorter than the 9000 bytes the header declares.
        w.field("A", 'C', 10).header_length(9000);
        cases.push_back({"header past the end of the file", w, "the header length 9000 reaches past the end of the file"});
    }
    {
        DbfWriter w;
        // Even the deletion flag does not fit a record length of 0, so the field at offset 1
        // reaches past it.
        w.field("A", 'C', 0).record_length(0);
        cases.push_back({"record length 0", w, "reaches past the record length 0"});
    }
    return cases;
}

TEST(DbfHeader, MalformedHeadersAreRefusedWithTheFault)
{
    for (const MalformedCase& c : malformed_cases()) {
        DbfLayout layout;
        const DbfCheck result = check(c.writer, layout);
        EXPECT_EQ(result.fault, DbfFault::Malformed) << c.what;
        // The message is matched by substring, since it may carry more than the part listed.
        EXPECT_NE(result.text.find(c.text_part), std::string::npos) << c.what << ": " << result.text;
    }
}

TEST(DbfHeader, FilesShorterThanAHeader)
{
    DbfLayout layout;
    const std::vector<uint8_t> empty;
    DbfCheck c = rt::read_dbf_header(empty, false, layout);
    EXPECT_EQ(c.fault, DbfFault::Malformed);
    EXPECT_EQ(c.text, "the file is empty");

    // Starts with an accepted version code, but six bytes cannot hold the 32-byte header.
    const std::vector<uint8_t> short_file = {0x03, 1, 2, 3, 4, 5};
    c = rt::read_dbf_header(short_file, false, layout);
    EXPECT_EQ(c.fault, DbfFault::Malformed);
    EXPECT_NE(c.text.find("shorter than a header"), std::string::npos);

    // A text file starts with no known version code.
    const std::string text = "name,count\nfirst,1\n";
    c = rt::read_dbf_header(std::vector<uint8_t>(text.begin(), text.end()), false, layout);
    EXPECT_EQ(c.fault, DbfFault::UnknownVersion);
    // The version is the first byte of the text, the letter n.
    EXPECT_EQ(layout.version, 'n');
}

TEST(DbfHeader, FieldNamesEndAtTheirFirstZeroByteAndKeepTheirCase)
{
    DbfWriter w;
    w.field("number", 'N', 8).field("MiXeD", 'C', 3).field("ELEVENCHARS", 'L', 1);
    // Byte 2 of the second descriptor, which starts at 32 + 32; its name field is cut there, while
    // an eleven-character name with no zero byte is kept whole.
    w.header_byte(32 + 32 + 2, 0);  // "MiXeD" cut to "Mi"
    DbfLayout layout;
    ASSERT_EQ(check(w, layout).fault, DbfFault::None);
    EXPECT_EQ(layout.fields[0].name, "number");
    EXPECT_EQ(layout.fields[1].name, "Mi");
    EXPECT_EQ(layout.fields[2].name, "ELEVENCHARS");
}

TEST(DbfHeader, OffsetsFollowTheFieldLengths)
{
    DbfWriter w;
    w.field("A", 'C', 10).field("B", 'N', 5, 1).field("C", 'D', 8);
    DbfLayout layout;
    ASSERT_EQ(check(w, layout).fault, DbfFault::None);
    // 1 flag byte + 10 + 5 + 8 = 24, with offsets 1, 11 and 16.
    EXPECT_EQ(layout.record_length, 24u);
    EXPECT_EQ(layout.fields[0].offset, 1u);
    EXPECT_EQ(layout.fields[1].offset, 11u);
    EXPECT_EQ(layout.fields[2].offset, 16u);
}

TEST(DbfHeader, LongCharacterFieldsTakeTheHighByteFromTheDecimals)
{
    DbfWriter w;
    // A length byte of 44 and a decimals byte of 1 make a character field of 44 + 256 × 1 = 300,
    // and its decimals then read as 0.
    w.field("NOTE", 'C', 300 & 0xFF, 300 >> 8);
    // The flag byte plus the 300 bytes of the field.
    w.record_length(301);
    DbfLayout layout;
    ASSERT_EQ(check(w, layout).fault, DbfFault::None);
    EXPECT_EQ(layout.fields[0].length, 300u);
    EXPECT_EQ(layout.fields[0].decimals, 0);
}

TEST(DbfHeader, FieldKindsByTypeAndLength)
{
    struct Case {
        char type;
        int length;
        rt::FieldKind kind;
    } cases[] = {
        {'C', 5, rt::FieldKind::Text},           {'V', 5, rt::FieldKind::Text},
        {'M', 10, rt::FieldKind::Memo},          {'N', 8, rt::FieldKind::Numeric},
        {'F', 8, rt::FieldKind::Numeric},        {'L', 1, rt::FieldKind::Logical},
        {'D', 8, rt::FieldKind::Date},           {'2', 2, rt::FieldKind::Short},
        {'4', 4, rt::FieldKind::Long},           {'I', 4, rt::FieldKind::Long},
        {'8', 8, rt::FieldKind::Double},         {'B', 8, rt::FieldKind::Double},
        {'O', 8, rt::FieldKind::Double},         {'Y', 8, rt::FieldKind::Currency},
        {'Y', 4, rt::FieldKind::UnusableNumber}, {'Y', 10, rt::FieldKind::UnusableNumber},
        {'T', 8, rt::FieldKind::UnusableDate},   {'@', 8, rt::FieldKind::UnusableDate},
        {'+', 4, rt::FieldKind::UnusableInteger}, {'G', 10, rt::FieldKind::UnusableText},
        {'4', 2, rt::FieldKind::UnusableInteger}, {'B', 10, rt::FieldKind::UnusableNumber},
    };
    for (const Case& c : cases) {
        DbfWriter w;
        w.field("F", c.type, c.length);
        DbfLayout layout;
        ASSERT_EQ(check(w, layout).fault, DbfFault::None) << c.type;
        // The same type letter can fall under a different kind by length, as Y of 4 or 10, B of 10
        // and 4 of 2 show.
        EXPECT_EQ(layout.fields[0].kind, c.kind) << c.type << " of length " << c.length;
    }
}

TEST(DbfHeader, VisualFoxProSystemColumnsTakeRoomButAreNoFields)
{
    // Offset of the flags byte within a 32-byte field descriptor; 0x01 there marks the field as a
    // system column for the versions 0x30 to 0x32.
    constexpr size_t flags_byte = 18;
    for (uint8_t version : {0x30, 0x31, 0x32}) {
        DbfWriter w;
        w.version(version).field("A", 'C', 3).field("_NullFlags", '0', 2).field("B", 'N', 5, 1);
        // Sets the flags byte of the second descriptor, the _NullFlags field.
        w.header_byte(32 + 32 + flags_byte, 0x01);
        DbfLayout layout;
        ASSERT_EQ(check(w, layout).fault, DbfFault::None);
        // 1 + 3 + 2 + 5 = 11: the system column keeps its 2 bytes, so B sits at offset 6 though
        // only two fields are listed.
        EXPECT_EQ(layout.record_length, 11u);
        ASSERT_EQ(layout.fields.size(), 2u) << std::hex << int(version);
        EXPECT_EQ(layout.fields[0].name, "A");
        EXPECT_EQ(layout.fields[1].name, "B");
        EXPECT_EQ(layout.fields[1].offset, 6u);
    }
    // Other versions keep that byte reserved: the field is read as any other.
    DbfWriter w;
    // Here the second descriptor is B, flagged the same way.
    w.version(0x03).field("A", 'C', 3).field("B", 'N', 5).header_byte(32 + 32 + flags_byte, 0x01);
    DbfLayout layout;
    ASSERT_EQ(check(w, layout).fault, DbfFault::None);
    ASSERT_EQ(layout.fields.size(), 2u);
    EXPECT_EQ(layout.fields[1].name, "B");
}

TEST(DbfHeader, CurrencyHasFourDecimalsWhateverItsDescriptorSays)
{
    for (int declared : {0, 2, 4}) {
        DbfWriter w;
        // The declared decimals are ignored; currency always reports 4.
        w.field("PRICE", 'Y', 8, declared);
        DbfLayout layout;
        ASSERT_EQ(check(w, layout).fault, DbfFault::None);
        EXPECT_EQ(layout.fields[0].decimals, 4) << declared;
    }
}

TEST(DbfHeader, MemoFileStyles)
{
    using rt::MemoStyle;
    struct Case {
        uint8_t version;
        uint8_t table_flags;
        MemoStyle memo;
    } cases[] = {
        {0x03, 0, MemoStyle::None},         {0x83, 0, MemoStyle::DbaseIII},    {0x8B, 0, MemoStyle::DbaseIV},
        {0xCB, 0, MemoStyle::DbaseIV},      {0xF5, 0, MemoStyle::Foreign},     {0xFB, 0, MemoStyle::Foreign},
        {0x30, 0, MemoStyle::None},         {0x30, 0x02, MemoStyle::Foreign},  {0x32, 0x03, MemoStyle::Foreign},
        {0x03, 0x02, MemoStyle::None},
    };
    for (const Case& c : cases) {
        DbfWriter w = one_field_table();
        // Byte 28 of the header holds the table flags; the cases show 0x30 and 0x32 take a foreign
        // memo style from flag 0x02, while 0x03 ignores it.
        w.version(c.version).header_byte(28, c.table_flags);
        DbfLayout layout;
        ASSERT_EQ(check(w, layout).fault, DbfFault::None);
        EXPECT_EQ(layout.memo, c.memo) << std::hex << int(c.version);
    }
}

TEST(DbfHeader, RecordsTheFileMustHold)
{
    DbfWriter w;
    w.field("N", 'N', 4).record({"1"}).record({"2"}).record({"3"});
    DbfLayout layout;
    ASSERT_EQ(check(w, layout).fault, DbfFault::None);
    // The header plus three whole records.
    const uint64_t full = layout.header_length + 3 * layout.record_length;
    EXPECT_EQ(rt::check_records_present(layout, full).fault, DbfFault::None);
    // One byte more is accepted, room for the end-of-file mark after the last record.
    EXPECT_EQ(rt::check_records_present(layout, full + 1).fault, DbfFault::None);  // the end mark
    // One byte short leaves only two whole records.
    const DbfCheck cut = rt::check_records_present(layout, full - 1);
    EXPECT_EQ(cut.fault, DbfFault::Malformed);
    EXPECT_EQ(cut.text, "the header counts 3 records but the file holds 2");
}

TEST(DbfHeader, RoomBelowTwoGigabytes)
{
    DbfLayout layout;
    layout.header_length = 1 + 32 + 32;  // 65 bytes before the records
    layout.record_length = 2;
    // (2147483647 - 65 - 1) / 2 = 1073741790 records fit.
    layout.record_count = 1073741790;
    // Exactly at the limit: no records to spare.
    EXPECT_EQ(rt::records_to_spare(layout), 0);
    layout.record_count = 1073741700;
    EXPECT_EQ(rt::records_to_spare(layout), 90);
    layout.record_count = 1073741800;
    EXPECT_EQ(rt::records_to_spare(layout), -10);
    layout.record_count = 4294967295u;
    // A record count of the largest 32-bit value gives a large negative spare count rather than
    // wrapping around.
    EXPECT_EQ(rt::records_to_spare(layout), 1073741790 - 4294967295LL);
}

}  // namespace
