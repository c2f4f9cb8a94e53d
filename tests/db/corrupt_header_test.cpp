// Damaged files never make the driver read outside them: random changes to
// a table's header and length either are refused or give a layout whose
// every field of every record can be read.
#include <gtest/gtest.h>

#include <random>

#include "support/dbf_writer.h"

#include "db/dbf_file.h"
#include "db/field_read.h"

namespace {

using testing_rt::DbfWriter;

std::vector<uint8_t> sample_table()
{
    DbfWriter w;
    w.field("NUMBER", 'N', 8, 2).field("NAME", 'C', 10).field("OK", 'L', 1).field("DAY", 'D', 8);
    w.field("S", '2', 2).field("I", 'I', 4).field("X", '8', 8).field("M", 'M', 10);
    for (int i = 0; i < 4; ++i)
        w.record({"1.5", "abc", "T", "20000101", DbfWriter::le_int16(1), DbfWriter::le_int32(2),
                  DbfWriter::le_double(3), "         1"});
    return w.bytes();
}

// Reads every field of every record the way the table does.
double read_everything(const rt::DbfLayout& layout, const std::vector<uint8_t>& bytes)
{
    double sum = 0;
    rt::Value v;
    std::vector<uint8_t> blank(layout.record_length, ' ');
    for (uint32_t r = 0; r <= layout.record_count; ++r) {
        const bool at_end = r == layout.record_count;
        const uint8_t* record =
            at_end ? blank.data() : bytes.data() + layout.header_length + uint64_t(r) * layout.record_length;
        for (const rt::DbfField& f : layout.fields) {
            rt::read_field(f, record, at_end, 2, v);
            sum += v.as_double() + double(v.is(rt::Kind::Text) ? v.text().size() : 0);
        }
    }
    return sum;
}

TEST(CorruptHeader, RandomDamageIsRefusedOrReadSafely)
{
    const std::vector<uint8_t> good = sample_table();
    std::mt19937 random(20261212);
    int refused = 0, read = 0;
    for (int round = 0; round < 5000; ++round) {
        std::vector<uint8_t> bytes = good;
        const int changes = 1 + int(random() % 4);
        for (int c = 0; c < changes; ++c) {
            // Mostly the header, where the lengths and counts live.
            const size_t at = random() % 4 ? random() % std::min<size_t>(bytes.size(), 300) : random() % bytes.size();
            bytes[at] = uint8_t(random());
        }
        if (random() % 3 == 0)
            bytes.resize(random() % (bytes.size() + 1));
        rt::DbfLayout layout;
        if (rt::read_dbf_header(bytes, round % 2 == 0, layout).fault != rt::DbfFault::None ||
            rt::check_records_present(layout, bytes.size()).fault != rt::DbfFault::None) {
            ++refused;
            continue;
        }
        ++read;
        read_everything(layout, bytes);
    }
    // Both roads were taken many times.
    EXPECT_GT(refused, 500);
    EXPECT_GT(read, 500);
}

}  // namespace
