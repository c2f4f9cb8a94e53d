// Writes the table seeds of the fuzz corpus: a small table of every version
// code the driver reads, one with a field of every type, one with a system
// column, the program's two tables, and a few that the driver must refuse,
// so that the fuzzer starts from both sides of every check.
//   fuzz_seeds <folder>
#include <cstdio>
#include <string>
#include <vector>

#include "support/dbf_writer.h"

namespace {

using testing_rt::DbfWriter;

DbfWriter counts()
{
    DbfWriter w;
    w.field("NUMBER", 'N', 5, 0).record({"3"}).record({"0"}).record({"2"}, /*deleted=*/true);
    return w;
}

DbfWriter every_type()
{
    DbfWriter w;
    w.field("TEXT", 'C', 6)
        .field("VARTEXT", 'V', 6)
        .field("MEMO", 'M', 10)
        .field("NUM", 'N', 8, 3)
        .field("FLOAT", 'F', 10, 4)
        .field("FLAG", 'L', 1)
        .field("DAY", 'D', 8)
        .field("SHORT", '2', 2)
        .field("LONG", '4', 4)
        .field("DOUBLE", '8', 8)
        .field("INTEGER", 'I', 4)
        .field("BINARY", 'B', 8)
        .field("OTHER", 'O', 8)
        .field("CURRENCY", 'Y', 8)
        .field("STAMP", 'T', 8)
        .field("STAMP2", '@', 8)
        .field("AUTOINC", '+', 4)
        .field("UNKNOWN", 'X', 3);
    w.record({"abc", "de", "         1", "-12.345", "0.5", "T", "20240229", DbfWriter::le_int16(-2),
              DbfWriter::le_int32(123456), DbfWriter::le_double(0.25), DbfWriter::le_int32(-1),
              DbfWriter::le_double(1e-300), DbfWriter::le_double(-3.5), DbfWriter::le_int32(1), "", "", "", "xyz"});
    w.record({"", "", "", "*****", "  1e5", "F", "20230229", "", "", "", "", "", "", "", "", "", "", ""},
             /*deleted=*/true);
    w.record({"zz", "", "", "   ", "-0.00", "?", "abcdefgh"});
    return w;
}

DbfWriter matrix()
{
    DbfWriter w;
    w.field("C1", 'N', 8, 6).field("C2", 'N', 8, 6).field("C3", 'N', 8, 6);
    w.record({"1.000000", "0.500000", "0.200000"})
        .record({"0.500000", "1.000000", "0.800000"})
        .record({"0.200000", "0.800000", "1.000000"});
    return w;
}

DbfWriter long_text()
{
    DbfWriter w;
    // 300 characters: the high byte of the length sits in the decimals byte.
    w.field("LONG", 'C', 300, 1).field("N", 'N', 3, 0).record({std::string(300, 'q'), "7"});
    return w;
}

// Visual FoxPro's hidden column for nullable fields, flagged as a system
// column in byte 18 of its descriptor: it takes room but is no field.
DbfWriter null_flags()
{
    DbfWriter w;
    w.version(0x30).field("NUMBER", 'N', 5, 0).field("_NullFlags", '0', 1).field("PRICE", 'Y', 8, 4);
    w.header_byte(32 + 32 + 18, 0x05);
    w.record({"3", std::string(1, '\x02'), DbfWriter::le_int32(7)}).record({"1", std::string(1, '\0'), ""});
    return w;
}

struct Seed {
    std::string name;
    DbfWriter table;
    size_t keep = SIZE_MAX;
};

std::vector<Seed> seeds()
{
    std::vector<Seed> s;
    for (unsigned code : {0x03, 0x83, 0x8B, 0x43, 0x63, 0x8E, 0xCB, 0x30, 0x31, 0x32, 0xF5, 0xFB}) {
        char name[32];
        std::snprintf(name, sizeof name, "version-%02x.dbf", code);
        s.push_back({name, counts().version(uint8_t(code))});
    }
    s.push_back({"vfp-with-memo.dbf", counts().version(0x30).header_byte(28, 0x02)});
    s.push_back({"vfp-null-flags.dbf", null_flags()});
    s.push_back({"every-type.dbf", every_type()});
    s.push_back({"every-type-foxpro.dbf", every_type().version(0xF5)});
    s.push_back({"cos10.dbf", matrix()});
    s.push_back({"wc10.dbf", counts()});
    s.push_back({"long-text.dbf", long_text()});
    s.push_back({"no-records.dbf", DbfWriter().field("NUMBER", 'N', 5, 0)});
    s.push_back({"no-end-mark.dbf", counts().end_mark(false)});
    s.push_back({"duplicate-names.dbf", DbfWriter().field("A", 'N', 2).field("A", 'C', 2).record({"1", "x"})});
    // Refused by the driver.
    s.push_back({"version-04.dbf", counts().version(0x04)});
    s.push_back({"records-cut.dbf", matrix(), 32 + 3 * 32 + 1 + 25 + 10});
    s.push_back({"header-cut.dbf", matrix(), 40});
    s.push_back({"count-too-high.dbf", counts().record_count(1000)});
    s.push_back({"field-past-record.dbf", counts().record_length(3)});
    s.push_back({"header-too-short.dbf", counts().header_length(40)});
    s.push_back({"no-fields.dbf", DbfWriter().record({})});
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 1;
    }
    for (const Seed& seed : seeds())
        seed.table.write(std::string(argv[1]) + "/" + seed.name, seed.keep);
    return 0;
}
