// Small DBF files for tests: fields, records, a chosen version code and
// deliberate faults (a forged header, a cut-off file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_rt {

// DbfWriter w;
// w.field("NUMBER", 'N', 8, 0).record({"1"}).record({"2"}, /*deleted=*/true);
// w.write(path);
//
// Record values are the fields' stored text, in field order: C, M, V, L, D
// and unknown types are padded with blanks on the right, N and F on the left
// (right-aligned), and the binary types (2, 4, 8, I, B, O, Y, T, @, +) with
// zero bytes; use the le_* helpers for their bytes. A longer value is cut.
class DbfWriter {
public:
    DbfWriter& version(uint8_t code);
    DbfWriter& field(const std::string& name, char type, int length, int decimals = 0);
    DbfWriter& record(const std::vector<std::string>& values, bool deleted = false);

    // Header forgeries, applied when the bytes are built.
    DbfWriter& record_count(uint32_t n);        // instead of the records given
    DbfWriter& header_length(uint16_t n);       // instead of the computed one
    DbfWriter& record_length(uint16_t n);       // instead of the computed one
    DbfWriter& header_byte(size_t offset, uint8_t value);  // any byte of the header
    DbfWriter& end_mark(bool on);               // the 0x1A after the records (default on)

    std::vector<uint8_t> bytes() const;
    // Writes the bytes, cut to `keep` bytes when that is given.
    void write(const std::string& path, size_t keep = SIZE_MAX) const;

    static std::string le_int16(int16_t v);
    static std::string le_int32(int32_t v);
    static std::string le_int64(int64_t v);
    static std::string le_double(double v);

private:
    struct Field {
        std::string name;
        char type;
        int length;
        int decimals;
    };
    struct Record {
        std::vector<std::string> values;
        bool deleted;
    };
    uint16_t computed_record_length() const;
    std::string stored(const Field& f, const std::string& value) const;

    uint8_t version_ = 0x03;
    std::vector<Field> fields_;
    std::vector<Record> records_;
    int64_t forced_count_ = -1;
    int32_t forced_header_length_ = -1;
    int32_t forced_record_length_ = -1;
    std::vector<std::pair<size_t, uint8_t>> header_bytes_;
    bool end_mark_ = true;
};

// The bytes of a file, to show that a test left a table as it found it.
std::vector<uint8_t> file_bytes(const std::string& path);

}  // namespace testing_rt
