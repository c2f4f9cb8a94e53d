// Opening tables with DbUseArea and the DBFIDX driver: file names, the case
// fallback, the default driver, new areas, aliases and the roads of a table
// that cannot be opened or is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "db_fixture.h"

#include "core/error.h"
#include "core/settings.h"
#include "core/variables.h"
#include "db/areas.h"
#include "db/driver.h"
#include "db/workarea.h"

namespace testing_rt {
namespace {

using rt::Value;

// Builds a table with one numeric field NUMBER, 8 wide with no decimals, and one record per given
// text; an empty list gives the field and no records.
DbfWriter counts(std::initializer_list<const char*> values)
{
    DbfWriter w;
    w.field("NUMBER", 'N', 8, 0);
    for (const char* v : values)
        w.record({v});
    return w;
}

class OpenTest : public DbTest {};

TEST_F(OpenTest, OpensWithDbfAddedAndStandsOnRecordOne)
{
    // "wc10" has no extension, so ".dbf" is added and wc10.dbf is found; with three records the
    // area stands on record 1, not at its end.
    write_table("wc10.dbf", counts({"1", "2", "3"}));
    EXPECT_TRUE(use("wc10"));
    EXPECT_TRUE(used_now());
    EXPECT_EQ(recno_now(), 1);
    EXPECT_FALSE(at_eof());
    EXPECT_EQ(rt::current_table()->record_count(), 3u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(OpenTest, ANameWithAnExtensionIsOpenedAsNamed)
{
    write_table("cos10.dbf", counts({"1"}));
    write_table("table.dat", counts({"1", "2"}));
    // A name that already ends in ".dbf" gets no second extension, and path() keeps the name as
    // given.
    EXPECT_TRUE(use("cos10.dbf"));
    EXPECT_EQ(rt::current_table()->path(), "cos10.dbf");
    // Any extension counts as one: "table.dat" opens as that file, and its two records show it is
    // not cos10.dbf.
    EXPECT_TRUE(use("table.dat"));
    EXPECT_EQ(rt::current_table()->record_count(), 2u);
    // "table.dat" must not be taken for "table.dat.dbf" or the reverse.
    EXPECT_FALSE(use("cos10.dbf.dbf"));
}

TEST_F(OpenTest, APointInAFolderNameIsNoExtension)
{
    // The point in "dir.v2" belongs to a folder, so ".dbf" is still added to the last part; the
    // alias is that last part without folder or extension, in upper case.
    std::filesystem::create_directory("dir.v2");
    write_table("dir.v2/wc10.dbf", counts({"4"}));
    EXPECT_TRUE(use("dir.v2/wc10"));
    EXPECT_EQ(rt::current_table()->path(), "dir.v2/wc10.dbf");
    EXPECT_EQ(rt::current_table()->alias(), "WC10");
}

TEST_F(OpenTest, AnUpperCaseFileIsFoundWhenTheExactNameIsMissing)
{
    // Only "WC10.DBF" exists, so the exact "wc10.dbf" is missing and the name that differs only in
    // case is opened; path() gives the name as it stands on disk.
    write_table("WC10.DBF", counts({"1", "2"}));
    EXPECT_TRUE(use("wc10"));
    EXPECT_EQ(rt::current_table()->path(), "WC10.DBF");
    std::filesystem::create_directory("sub");
    // The fallback also works on a file in a subfolder and finds a mixed-case name such as
    // "Cos10.Dbf".
    write_table("sub/Cos10.Dbf", counts({"1"}));
    EXPECT_TRUE(use("sub/cos10.dbf"));
    EXPECT_EQ(rt::current_table()->path(), "sub/Cos10.Dbf");
}

TEST_F(OpenTest, TheExactNameComesFirst)
{
    write_table("wc10.dbf", counts({"1"}));
    // Both files exist; the count of one record proves the exact "wc10.dbf" was opened, not the
    // three-record upper-case file.
    write_table("WC10.DBF", counts({"1", "2", "3"}));
    EXPECT_TRUE(use("wc10"));
    EXPECT_EQ(rt::current_table()->record_count(), 1u);
}

TEST_F(OpenTest, TwoCaseMatchesAreNoMatch)
{
    write_table("Wc10.dbf", counts({"1"}));
    write_table("WC10.DBF", counts({"1"}));
    // Two files match "wc10.dbf" only by case, so neither is chosen; the open fails as for a
    // missing file, with no error.
    EXPECT_FALSE(use("wc10"));
    EXPECT_FALSE(used_now());
    EXPECT_TRUE(errors().empty());
}

TEST_F(OpenTest, AMissingTableIsSilentByDefault)
{
    // With setting 80 at its default, a missing table makes DbUseArea return false, leaves the
    // area empty and raises nothing.
    EXPECT_FALSE(use("wc10"));
    EXPECT_FALSE(used_now());
    EXPECT_TRUE(errors().empty());
}

TEST_F(OpenTest, WithSetting80TheDriverReports101ThenDbUseArea501)
{
    // SetOpenReport is the setting 80 named in the driver's message; with it on, a missing file
    // yields two errors in a fixed order.
    set_setting(rt::SetOpenReport, Value::make_logical(true));
    enter_procedure("quarlen8", 5);
    EXPECT_FALSE(use("wc10"));
    ASSERT_EQ(errors().size(), 2u);
    // The driver's own report comes first, code 101 with severity 1; DbUseArea's 501 with severity
    // 2 follows it.
    EXPECT_EQ(errors()[0].code, 101);
    EXPECT_EQ(errors()[0].severity, 1);
    // The report joins driver and file tried, the reason, a hint and the RTE text with semicolons;
    // the file shows ".dbf" added, the reason the name as typed.
    EXPECT_EQ(errors()[0].descriptio,
              "DBFIDX:wc10.dbf;wc10 (no such file);switch setting 80 off to stop this report;"
              "RTE 101 (file open error)");
    EXPECT_EQ(errors()[0].filename, "quarlen8.CPP, module QUARLEN8 line 5");
    EXPECT_EQ(errors()[1].code, 501);
    EXPECT_EQ(errors()[1].severity, 2);
    EXPECT_EQ(errors()[1].descriptio, "unable to open file;cannot open database 'wc10'");
}

TEST_F(OpenTest, WithEntry223Only501IsRaised)
{
    // Entry 223 on with setting 80 left off: the driver reports nothing, yet DbUseArea still
    // raises its 501, so there is one error in all.
    set_glob(223, Value::make_logical(true));
    EXPECT_FALSE(use("wc10"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 501);
    EXPECT_EQ(errors()[0].descriptio, "unable to open file;cannot open database 'wc10'");
}

TEST_F(OpenTest, AFolderIsNoTable)
{
    // A folder named like the table is found but refused as not a regular file; setting 80 lets
    // that reason show in the 101 report, and the 501 follows as the second error.
    std::filesystem::create_directory("wc10.dbf");
    set_setting(rt::SetOpenReport, Value::make_logical(true));
    EXPECT_FALSE(use("wc10"));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0].code, 101);
    EXPECT_NE(errors()[0].descriptio.find("wc10 (not a regular file)"), std::string::npos);
}

TEST_F(OpenTest, AFileThatIsNoTableIsRefusedWith326)
{
    // The file exists and opens, but its first byte, the 'n' of "name", is read as the DBF version
    // code, so without setting 80 it is refused with 326 as the only error.
    std::FILE* f = std::fopen("notes.dbf", "w");
    std::fputs("name,count\nfirst,1\n", f);
    std::fclose(f);
    EXPECT_FALSE(use("notes"));
    EXPECT_FALSE(used_now());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 326);
    EXPECT_EQ(errors()[0].severity, 2);
    EXPECT_EQ(errors()[0].descriptio,
              "DBFIDX:notes.dbf;the file has 0x6e as version code;RTE 326 (Wrong version of DBF file)");
}

TEST_F(OpenTest, Entry260LetsAnUnknownVersionCodeIn)
{
    // A well-formed two-record table whose version byte alone is set to one the driver does not
    // know.
    DbfWriter w = counts({"1", "2"});
    w.version(0x7B);
    write_table("odd.dbf", w);
    // The unknown version code is refused with 326, and the message shows it in lower-case hex.
    EXPECT_FALSE(use("odd"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 326);
    EXPECT_NE(errors()[0].descriptio.find("0x7b as version code"), std::string::npos);

    // With entry 260 on, the same file opens and reads both records, so only the version check
    // kept it out.
    set_glob(260, Value::make_logical(true));
    EXPECT_TRUE(use("odd"));
    EXPECT_EQ(rt::current_table()->record_count(), 2u);
}

// One broken table: what labels the case in failure output, writer gives the bytes, keep how many
// of them write_table puts in the file, fault the text expected between the driver prefix and the
// RTE suffix.
struct RefusedCase {
    const char* what;
    DbfWriter writer;
    size_t keep;
    const char* fault;
};

TEST_F(OpenTest, BrokenTablesAreRefusedWith348NamingTheFileAndTheFault)
{
    std::vector<RefusedCase> cases;
    // A writer with no field calls gives a header with no field descriptors.
    cases.push_back({"no fields", DbfWriter(), SIZE_MAX, "bad.dbf: the table has no fields"});
    {
        DbfWriter w = counts({"1", "2", "3"});
        // Each record of counts is 9 bytes, the deletion flag and the 8-wide NUMBER; cutting 5
        // bytes off the end leaves the third record incomplete, so only 2 of the 3 counted are
        // whole.
        cases.push_back({"truncated", w, w.bytes().size() - 5,
                         "bad.dbf: the header counts 3 records but the file holds 2"});
    }
    {
        DbfWriter w = counts({"1"});
        // The header claims a record length of 4, while NUMBER alone is 8 wide.
        w.record_length(4);
        cases.push_back({"field past the record", w, SIZE_MAX,
                         "bad.dbf: field NUMBER reaches past the record length 4"});
    }
    {
        DbfWriter w = counts({"1"});
        // The header is 32 bytes and then 32 per descriptor, so descriptor 1 spans bytes 32 to 63
        // and a header length of 40 cuts it.
        w.header_length(40);
        cases.push_back({"header too small", w, SIZE_MAX,
                         "bad.dbf: field descriptor 1 reaches past the header's 40 bytes"});
    }
    // counts({}) with keep 0 leaves a file of zero bytes.
    cases.push_back({"empty file", counts({}), 0, "bad.dbf: the file is empty"});
    // 20 bytes fall short of the 32 bytes of the header's fixed part.
    cases.push_back({"cut inside the header", counts({"1"}), 20,
                     "bad.dbf: the file of 20 bytes is shorter than a header"});
    // errors() is cleared on each pass so that the single-error check sees only this case's 348,
    // and bad.dbf is rewritten each time.
    for (const RefusedCase& c : cases) {
        errors().clear();
        write_table("bad.dbf", c.writer, c.keep);
        EXPECT_FALSE(use("bad")) << c.what;
        EXPECT_FALSE(used_now()) << c.what;
        ASSERT_EQ(errors().size(), 1u) << c.what;
        EXPECT_EQ(errors()[0].code, 348) << c.what;
        EXPECT_EQ(errors()[0].descriptio, std::string("DBFIDX:bad.dbf;") + c.fault +
                                              ";RTE 348 (Illegal database operation)")
            << c.what;
    }
}

// Two-byte records after a 65-byte header: 1073741790 of them fit below 2 GB.
DbfWriter claiming(uint32_t records)
{
    // The header count is set to records while the file holds the one record written; 1073741800
    // is 10 over the 1073741790 that fit, and 1073741750 leaves room for 40.
    DbfWriter w;
    w.field("N", 'N', 1).record({"1"}).record_count(records);
    return w;
}

TEST_F(OpenTest, MoreRecordsThanFitBelowTwoGigabytesAreRefused)
{
    // No file of that size is needed: the refusal comes from the header count alone, and its hint
    // names SetLargeFiles as setting 98.
    write_table("big.dbf", claiming(1073741800));
    EXPECT_FALSE(use("big"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 348);
    EXPECT_EQ(errors()[0].descriptio,
              "DBFIDX:big.dbf;big.dbf: 10 records too many for a file below 2 GB;"
              "switch large files on (setting 98);RTE 348 (Illegal database operation)");
}

TEST_F(OpenTest, WithLargeFilesOnTheSizeCheckIsSkipped)
{
    // With SetLargeFiles on the 2 GB limit is not checked, so the open goes on to compare the
    // header count with the file size and fails there with 348.
    set_setting(rt::SetLargeFiles, Value::make_logical(true));
    write_table("big.dbf", claiming(1073741800));
    EXPECT_FALSE(use("big"));  // the file does not hold what the header counts
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].descriptio.find("the header counts 1073741800 records but the file holds 1"),
              std::string::npos);
}

TEST_F(OpenTest, NearTheLimitTheDriverWarns)
{
    // 1073741750 records leave room for 40 more below 2 GB, which draws the 901 warning; use's
    // result goes unchecked, since only the warning matters here.
    write_table("big.dbf", claiming(1073741750));
    use("big");
    ASSERT_GE(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 901);
    EXPECT_EQ(errors()[0].severity, 2);
    EXPECT_EQ(errors()[0].descriptio,
              "DBFIDX:big.dbf;big.dbf: room below 2 GB for only 40 more records;RTE 901 ((warning))");

    errors().clear();
    // With entry 248 at 39, the same 40 records of room no longer draw a 901.
    set_glob(248, Value::make_integer(39));
    use("big");
    for (const RecordedError& e : errors())
        EXPECT_NE(e.code, 901);
}

TEST_F(OpenTest, FieldsOfAnotherProductAreWarnedAboutAndTheTableOpens)
{
    DbfWriter w;
    // Of the fields of types Y, T and G besides N, only T and G count as unusable: the warning
    // counts 2 and names STAMP, the first of them in field order.
    w.version(0x30).field("NUMBER", 'N', 4).field("PRICE", 'Y', 8, 4).field("STAMP", 'T', 8).field("PIC", 'G', 4);
    w.record({"1", DbfWriter::le_int64(5), DbfWriter::le_int32(6), DbfWriter::le_int32(7)});
    write_table("foreign.dbf", w);
    // The table opens despite the warning, and the unusable fields read blank.
    EXPECT_TRUE(use("foreign"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 901);
    EXPECT_EQ(errors()[0].descriptio,
              "DBFIDX:foreign.dbf;foreign.dbf: 2 field(s) of a type the driver cannot use read blank;"
              "the first is STAMP of type T;RTE 901 ((warning))");

    errors().clear();
    // Entry 261 false turns this warning off, and the same table opens with no error at all.
    set_glob(261, Value::make_logical(false));
    EXPECT_TRUE(use("foreign"));
    EXPECT_TRUE(errors().empty());
}

// Another product's memo file is only worth a warning when a field lives in
// it; a table of that product without memo fields opens in silence.
TEST_F(OpenTest, AnotherProductsMemoFileIsWarnedAboutOnlyForMemoFields)
{
    // Each case pairs a version code with header byte 28, set only in the flagged Visual FoxPro
    // cases, and says whether a NOTE memo field is declared.
    struct Case {
        const char* what;
        uint8_t version;
        uint8_t table_flags;
        bool memo_field;
    } cases[] = {
        {"FoxPro 2 with a memo field", 0xF5, 0, true},
        {"FoxBASE with a memo field", 0xFB, 0, true},
        {"Visual FoxPro with a memo field", 0x30, 0x02, true},
        {"FoxPro 2 without memo fields", 0xF5, 0, false},
        {"FoxBASE without memo fields", 0xFB, 0, false},
        {"Visual FoxPro flagged, without memo fields", 0x30, 0x02, false},
        {"Visual FoxPro without memo fields", 0x30, 0, false},
    };
    for (const Case& c : cases) {
        errors().clear();
        DbfWriter w;
        // Writes header byte 28, then the 8-wide NUMBER field that every case has.
        w.version(c.version).header_byte(28, c.table_flags).field("NUMBER", 'N', 8);
        if (c.memo_field)
            w.field("NOTE", 'M', 4);
        w.record({"1", DbfWriter::le_int32(1)});  // a value past the last field is left out
        write_table("fox.dbf", w);
        // Each case opens, and NUMBER reads 1 whether a memo field follows it or not.
        EXPECT_TRUE(use("fox")) << c.what;
        EXPECT_EQ(read_var("number").number(), 1.0) << c.what;
        // Without a memo field no error is expected, even where byte 28 is set.
        if (!c.memo_field) {
            EXPECT_TRUE(errors().empty()) << c.what << ": " << errors().front().descriptio;
            continue;
        }
        ASSERT_EQ(errors().size(), 1u) << c.what;
        EXPECT_EQ(errors()[0].code, 901) << c.what;
        EXPECT_EQ(errors()[0].descriptio,
                  "DBFIDX:fox.dbf;fox.dbf: the memo file of another product is not read;its memo fields read empty;"
                  "RTE 901 ((warning))")
            << c.what;
        // The memo field reads as empty text, as the warning says.
        EXPECT_EQ(read_var("note").text(), "") << c.what;
    }
}

// Visual FoxPro adds a hidden column (_NullFlags, flagged as a system
// column in its descriptor) to a table with nullable fields. It is no field:
// the table reads as if it were not there, wherever it stands.
TEST_F(OpenTest, TheWritersSystemColumnIsNoField)
{
    // Offset of the flags byte inside a 32-byte field descriptor.
    constexpr size_t flags_byte = 18;
    // The system column is placed last, in the middle and first in turn.
    for (size_t system_at : {2u, 1u, 0u}) {
        errors().clear();
        DbfWriter w;
        w.version(0x30);
        // One row per record, holding the values of C1 and C2, 6 wide with 4 decimals.
        std::vector<std::string> rows[2] = {{"1.0000", "0.2500"}, {"0.2500", "1.0000"}};
        int column = 0;
        for (size_t i = 0; i < 3; ++i) {
            if (i == system_at) {
                // Descriptor i starts at 32 + 32*i, so this sets the flags byte of the system
                // column's own descriptor only.
                w.field("_NullFlags", '0', 1).header_byte(32 + 32 * i + flags_byte, 0x05);
                for (auto& row : rows)
                    row.insert(row.begin() + long(i), std::string("\x01", 1));
            } else {
                // Numbering skips the system column, so C1 and C2 keep their names wherever it
                // stands.
                w.field("C" + std::to_string(++column), 'N', 6, 4);
            }
        }
        w.record(rows[0]).record(rows[1]);
        write_table("cos10.dbf", w);
        ASSERT_TRUE(use("cos10.dbf")) << system_at;
        EXPECT_TRUE(errors().empty()) << system_at << ": " << errors().front().descriptio;
        // The field count, the names by position and the Nil from _nullflags all show the system
        // column left out.
        EXPECT_EQ(rt::current_table()->field_count(), 2) << system_at;
        EXPECT_EQ(field_name(Value::make_integer(1)), "C1") << system_at;
        EXPECT_EQ(field_name(Value::make_integer(2)), "C2") << system_at;
        EXPECT_EQ(field_name(Value::make_integer(3)), "") << system_at;
        EXPECT_EQ(read_var("_nullflags").kind(), rt::Kind::Nil) << system_at;
        EXPECT_EQ(read_var("c1").number(), 1.0) << system_at;
        EXPECT_EQ(read_var("c2").number(), 0.25) << system_at;
        // dbskip with no argument moves one record forward, to the second row.
        rt::dbskip(0, nullptr);
        EXPECT_EQ(read_var("c1").number(), 0.25) << system_at;
        EXPECT_EQ(read_var("c2").number(), 1.0) << system_at;
        // Closes every area before the next pass writes cos10.dbf again.
        rt::dbcloseall(0, nullptr);
    }
}

TEST_F(OpenTest, TheErrorObjectNamesTheInnermostProgramFrame)
{
    enter_procedure("quarlen8", 1);
    rt::line_event(26, 1, 100);
    write_table("notes.dbf", DbfWriter().version(0x00));
    use("notes");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].filename, "quarlen8.CPP, module QUARLEN8 line 26");
}

TEST_F(OpenTest, TheFileArgumentMustBeANonEmptyText)
{
    // Nil, empty text, blank text and an integer all fail alike, so blanks are not trimmed down to
    // a usable name; each gives 312 naming the third argument.
    const Value bad[] = {Value(), Value::make_text(""), Value::make_text("   "), Value::make_integer(1)};
    for (const Value& file : bad) {
        errors().clear();
        // The arguments are new area, driver, file and alias; false in the first keeps the current
        // area.
        EXPECT_FALSE(call(rt::DbUseArea, {Value::make_logical(false), Value(), file, Value()})->logical());
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].code, 312);
        EXPECT_EQ(errors()[0].descriptio, "Wrong argument type;3rd argument in DbUseArea()");
    }
}

TEST_F(OpenTest, AnUnknownDriverIs320)
{
    write_table("wc10.dbf", counts({"1"}));
    // The driver name is trimmed and lower-cased, and "new" is added for the message: " Mine "
    // shows as 'minenew'.
    EXPECT_FALSE(call(rt::DbUseArea, {Value(), Value::make_text(" Mine "), Value::make_text("wc10")})->logical());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 320);
    EXPECT_EQ(errors()[0].descriptio, "Illegal value;Driver 'minenew' not found");
    // " dbfidx " opens the table, so the name matches without its blanks and regardless of case.
    EXPECT_TRUE(call(rt::DbUseArea, {Value(), Value::make_text(" dbfidx "), Value::make_text("wc10")})->logical());
}

TEST_F(OpenTest, TheDefaultDriverComesFromRddsetdefa)
{
    // rddsetdefa returns the default as it was before the call; a name given becomes the new
    // default, in upper case.
    EXPECT_EQ(call(rt::rddsetdefa, {})->text(), "DBFIDX");
    EXPECT_EQ(call(rt::rddsetdefa, {Value::make_text("other")})->text(), "DBFIDX");
    EXPECT_EQ(call(rt::rddsetdefa, {})->text(), "OTHER");
    write_table("wc10.dbf", counts({"1"}));
    // Without a driver argument use takes the default OTHER, which is unknown, so the open fails
    // with the driver message.
    EXPECT_FALSE(use("wc10"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].descriptio, "Illegal value;Driver 'othernew' not found");
    // rddinit makes DBFIDX the default again, and the same open succeeds.
    rt::rddinit(0, nullptr);
    EXPECT_TRUE(use("wc10"));
}

TEST_F(OpenTest, OpeningInTheCurrentAreaClosesItsTable)
{
    write_table("a.dbf", counts({"1"}));
    write_table("b.dbf", counts({"1", "2"}));
    EXPECT_TRUE(use("a"));
    // Opening b in area 1 closes a.
    EXPECT_TRUE(use("b"));
    EXPECT_EQ(rt::current_table()->path(), "b.dbf");
    // A failed open still closes b and leaves the area empty.
    EXPECT_FALSE(use("missing"));
    EXPECT_FALSE(used_now());
}

TEST_F(OpenTest, ANewAreaIsTheLowestFree)
{
    for (const char* name : {"a.dbf", "b.dbf", "c.dbf", "d.dbf"})
        write_table(name, counts({"1"}));
    // Area 3 is filled first so that area 2 is a gap below it.
    select("3");
    EXPECT_TRUE(use("c"));
    select("1");
    EXPECT_TRUE(use("a"));
    // True in the first argument asks for a new area: the lowest empty one, 2, becomes current,
    // though area 1 was current and 3 is taken.
    EXPECT_TRUE(call(rt::DbUseArea, {Value::make_logical(true), Value(), Value::make_text("b")})->logical());
    EXPECT_EQ(rt::core_state.current_area, 2);
    EXPECT_EQ(rt::area_table(1)->path(), "a.dbf");
    EXPECT_EQ(rt::area_table(2)->path(), "b.dbf");
    EXPECT_EQ(rt::area_table(3)->path(), "c.dbf");
    // Areas 1 to 3 are taken now, so the next new area is 4.
    EXPECT_TRUE(call(rt::DbUseArea, {Value::make_logical(true), Value(), Value::make_text("d")})->logical());
    EXPECT_EQ(rt::core_state.current_area, 4);
}

TEST_F(OpenTest, Aliases)
{
    write_table("averyverylongname.dbf", counts({"1"}));
    EXPECT_TRUE(use("averyverylongname"));
    // With no alias argument the alias is the file name without extension, upper-cased and cut to
    // 10 characters.
    EXPECT_EQ(rt::current_table()->alias(), "AVERYVERYL");
    // The fourth argument sets the alias; " counts " is trimmed and upper-cased.
    EXPECT_TRUE(call(rt::DbUseArea, {Value(), Value(), Value::make_text("averyverylongname.dbf"),
                                     Value::make_text(" counts ")})
                    ->logical());
    EXPECT_EQ(rt::current_table()->alias(), "COUNTS");
}

TEST_F(OpenTest, AMatrixOfTwoThousandFieldsOpens)
{
    DbfWriter w;
    std::vector<std::string> row;
    // 2000 numeric fields, 8 wide with 4 decimals; only C2000 differs, so reading it as 0.25 shows
    // the last field is found at its right offset.
    for (int j = 1; j <= 2000; ++j) {
        w.field("C" + std::to_string(j), 'N', 8, 4);
        row.push_back(j == 2000 ? "0.2500" : "1.0000");
    }
    for (int i = 0; i < 3; ++i)
        w.record(row);
    write_table("cos10.dbf", w);
    EXPECT_TRUE(use("cos10.dbf"));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(rt::current_table()->field_count(), 2000);
    EXPECT_EQ(field_name(Value::make_integer(2000)), "C2000");
    const Value last = read_var("c2000");
    EXPECT_EQ(last.number(), 0.25);
    // The value keeps the field's 4 decimals.
    EXPECT_EQ(last.decimals(), 4);
}

TEST_F(OpenTest, ASecondTableCanBeOpenedShared)
{
    write_table("wc10.dbf", counts({"1"}));
    // SetExclusive off makes use open tables shared, so a second area may open the same file.
    set_setting(rt::SetExclusive, Value::make_logical(false));
    EXPECT_TRUE(use("wc10"));
    select("2");
    EXPECT_TRUE(use("wc10"));
    // Exclusive use is refused while it is open shared elsewhere.
    select("3");
    // False in the fifth argument asks for exclusive use, which is refused while the file is open
    // shared in areas 1 and 2.
    EXPECT_FALSE(call(rt::DbUseArea, {Value(), Value(), Value::make_text("wc10"), Value(),
                                      Value::make_logical(false)})
                     ->logical());
}

TEST_F(OpenTest, ExclusiveUseKeepsASecondOpenOut)
{
    write_table("wc10.dbf", counts({"1"}));
    // With SetExclusive at its default, area 1 holds wc10 exclusively, so the open in area 2
    // fails, and without raising an error.
    EXPECT_TRUE(use("wc10"));
    select("2");
    EXPECT_FALSE(use("wc10"));
    EXPECT_TRUE(errors().empty());
    select("1");
    // dbcloseall empties area 1, after which area 2 can open the file.
    rt::dbcloseall(0, nullptr);
    select("2");
    EXPECT_TRUE(use("wc10"));
}

}  // namespace
}  // namespace testing_rt
