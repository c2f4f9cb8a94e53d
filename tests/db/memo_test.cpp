// Memo fields: their text read from the table's .dbt file in the dBase III
// and dBase IV block layouts, the bound on a memo's length, and a missing
// memo file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>

#include "db_fixture.h"

#include "db/memo_file.h"
#include "db/workarea.h"

namespace testing_rt {
namespace {

using rt::Value;

// A dBase III memo file: 512-byte blocks, block 0 the header, each memo
// ended by two 0x1A bytes.
std::vector<uint8_t> dbase3_memos(const std::vector<std::string>& memos)
{
    std::vector<uint8_t> b(512, 0);
    for (const std::string& m : memos) {
        b.insert(b.end(), m.begin(), m.end());
        b.push_back(0x1A);
        b.push_back(0x1A);
        b.resize((b.size() + 511) / 512 * 512, 0);
    }
    b[0] = uint8_t(b.size() / 512);
    return b;
}

// A dBase IV memo file of 64-byte blocks: each memo's block starts with
// FF FF 08 00 and the length, those 8 bytes included.
std::vector<uint8_t> dbase4_memos(const std::vector<std::string>& memos)
{
    std::vector<uint8_t> b(64, 0);
    b[20] = 64;
    for (const std::string& m : memos) {
        const uint32_t length = uint32_t(m.size() + 8);
        const uint8_t head[8] = {0xFF, 0xFF, 0x08, 0x00, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                                 uint8_t(length >> 24)};
        b.insert(b.end(), head, head + 8);
        b.insert(b.end(), m.begin(), m.end());
        b.resize((b.size() + 63) / 64 * 64, 0);
    }
    return b;
}

DbfWriter memo_table(uint8_t version, const std::vector<std::string>& pointers)
{
    DbfWriter w;
    w.version(version).field("ID", 'N', 3).field("NOTE", 'M', 10);
    int id = 0;
    for (const std::string& p : pointers)
        w.record({std::to_string(++id), std::string(10 - std::min<size_t>(p.size(), 10), ' ') + p});
    return w;
}

// Whether a note is `count` times `c`. Compared so, a long note that is
// not is not printed whole.
bool repeats(const std::string& note, size_t count, char c)
{
    return note.size() == count && note.find_first_not_of(c) == std::string::npos;
}

class MemoTest : public DbTest {
protected:
    std::vector<std::string> notes()
    {
        std::vector<std::string> seen;
        for (rt::dbgotop(0, nullptr); !at_eof(); rt::dbskip(0, nullptr))
            seen.emplace_back(read_var("note").text());
        return seen;
    }
};

TEST_F(MemoTest, DbaseIIIMemosEndAtTheirMark)
{
    write_table("memo.dbf", memo_table(0x83, {"1", "2", "", "99", "0"}));
    write_file("memo.dbt", dbase3_memos({"first memo", std::string(600, 'x') + "\r\nend"}));
    ASSERT_TRUE(use("memo"));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(notes(), (std::vector<std::string>{"first memo", std::string(600, 'x') + "\r\nend", "", "", ""}));
    EXPECT_EQ(read_var("note").text(), "");  // the blank record
}

TEST_F(MemoTest, DbaseIVMemosCarryTheirLength)
{
    write_table("memo.dbf", memo_table(0x8B, {"1", "2"}));
    write_file("memo.dbt", dbase4_memos({"short", std::string(100, 'y')}));
    ASSERT_TRUE(use("memo"));
    EXPECT_EQ(notes(), (std::vector<std::string>{"short", std::string(100, 'y')}));
}

TEST_F(MemoTest, AMemoLengthPastTheFileIsCutAtItsEnd)
{
    write_table("memo.dbf", memo_table(0x8B, {"1"}));
    std::vector<uint8_t> memos = dbase4_memos({"abc"});
    memos[64 + 5] = 0x7F;  // a length of some 32 kB
    memos.resize(64 + 8 + 3);
    write_file("memo.dbt", memos);
    ASSERT_TRUE(use("memo"));
    EXPECT_EQ(notes(), (std::vector<std::string>{"abc"}));
}

TEST_F(MemoTest, AMemoWithoutItsEndMarkReadsItsFirstBoundManyBytes)
{
    write_table("memo.dbf", memo_table(0x83, {"1", "2"}));
    std::vector<uint8_t> memos = dbase3_memos({"short"});
    // Block 2 onward: more than the bound, with no end mark up to the file's end.
    for (size_t i = 0; i < rt::memo_text_bound + 700; ++i)
        memos.push_back(uint8_t('a' + i % 26));
    write_file("memo.dbt", memos);
    ASSERT_TRUE(use("memo"));
    const std::vector<std::string> seen = notes();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "short");
    ASSERT_EQ(seen[1].size(), rt::memo_text_bound);
    EXPECT_EQ(seen[1].compare(0, 26, "abcdefghijklmnopqrstuvwxyz"), 0);
    EXPECT_EQ(seen[1].back(), char('a' + (rt::memo_text_bound - 1) % 26));
}

TEST_F(MemoTest, AMemoOfExactlyTheBoundIsReadWhole)
{
    write_table("memo.dbf", memo_table(0x83, {"1"}));
    write_file("memo.dbt", dbase3_memos({std::string(rt::memo_text_bound, 'z')}));
    ASSERT_TRUE(use("memo"));
    const std::vector<std::string> seen = notes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(repeats(seen[0], rt::memo_text_bound, 'z')) << seen[0].size();
}

TEST_F(MemoTest, ADbaseIVMemoLongerThanTheBoundReadsItsFirstBoundManyBytes)
{
    write_table("memo.dbf", memo_table(0x8B, {"1"}));
    write_file("memo.dbt", dbase4_memos({std::string(rt::memo_text_bound, 'y') + "past the bound"}));
    ASSERT_TRUE(use("memo"));
    const std::vector<std::string> seen = notes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(repeats(seen[0], rt::memo_text_bound, 'y')) << seen[0].size();
}

// The process's resident memory and its peak since the last reset, in KiB.
long status_kib(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

TEST_F(MemoTest, AHugeMemoFileWithoutEndMarksKeepsMemoryBounded)
{
    write_table("memo.dbf", memo_table(0x83, {"1", "1"}));
    // 256 MiB of zeros, written as a hole: no end mark anywhere.
    constexpr off_t memo_size = off_t(256) << 20;
    {
        std::ofstream("memo.dbt", std::ios::binary).write("\x02", 1);
    }
    ASSERT_EQ(truncate("memo.dbt", memo_size), 0);
    ASSERT_TRUE(use("memo"));
    ASSERT_TRUE(std::ofstream("/proc/self/clear_refs") << "5") << "the peak cannot be reset here";
    const long before = status_kib("VmRSS:");
    const std::vector<std::string> seen = notes();
    const long peak = status_kib("VmHWM:");
    ASSERT_GT(before, 0);
    EXPECT_LT(peak - before, 32L << 10) << "KiB more at the peak than before the reads";
    ASSERT_EQ(seen.size(), 2u);
    for (const std::string& note : seen)
        EXPECT_TRUE(repeats(note, rt::memo_text_bound, '\0')) << note.size();
}

TEST_F(MemoTest, TheMemoFileIsFoundWhateverItsCase)
{
    write_table("memo.dbf", memo_table(0x83, {"1"}));
    write_file("MEMO.DBT", dbase3_memos({"upper"}));
    ASSERT_TRUE(use("memo"));
    EXPECT_EQ(notes(), (std::vector<std::string>{"upper"}));
}

TEST_F(MemoTest, WithoutItsMemoFileTheTableOpensAndItsMemosReadEmpty)
{
    write_table("memo.dbf", memo_table(0x83, {"1"}));
    ASSERT_TRUE(use("memo"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 901);
    EXPECT_EQ(errors()[0].descriptio,
              "DBFIDX:memo.dbf;memo.dbf: its memo file memo.dbt cannot be opened (no such file);"
              "its memo fields read empty;RTE 901 ((warning))");
    EXPECT_EQ(notes(), (std::vector<std::string>{""}));
}

TEST_F(MemoTest, ATableWithoutMemoFieldsNeedsNoMemoFile)
{
    DbfWriter w;
    w.version(0x83).field("N", 'N', 2).record({"1"});
    write_table("plain.dbf", w);
    EXPECT_TRUE(use("plain"));
    EXPECT_TRUE(errors().empty());
}

TEST(MemoFileName, TheExtensionIsReplaced)
{
    EXPECT_EQ(rt::memo_file_name("wc10.dbf"), "wc10.dbt");
    EXPECT_EQ(rt::memo_file_name("a.b.DBF"), "a.b.dbt");
    EXPECT_EQ(rt::memo_file_name("dir.v2/table"), "dir.v2/table.dbt");
    EXPECT_EQ(rt::memo_file_name("table.dat"), "table.dbt");
}

}  // namespace
}  // namespace testing_rt
