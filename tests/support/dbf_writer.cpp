// Small DBF files for tests: fields, records, a chosen version code and
// deliberate faults (a forged header, a cut-off file).
#include "dbf_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_rt {

namespace {

// Types whose stored bytes are zero-padded rather than blank-padded. The '\0' check is needed
// because strchr also finds the string's terminator, so a type of '\0' would otherwise count as
// binary.
bool binary_type(char t)
{
    return std::strchr("248IBOYT@+", t) != nullptr && t != '\0';
}

// Writes the low 16 bits of v at b[at] and b[at+1], low byte first; b must already be that long.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// The value's bytes as they lie in memory, which the le_* helpers hand back for binary field
// values.
template <typename T>
std::string raw(T v)
{
    std::string s(sizeof v, '\0');
    std::memcpy(s.data(), &v, sizeof v);
    return s;
}

}  // namespace

DbfWriter& DbfWriter::version(uint8_t code)
{
    version_ = code;
    return *this;
}

DbfWriter& DbfWriter::field(const std::string& name, char type, int length, int decimals)
{
    fields_.push_back({name, type, length, decimals});
    return *this;
}

DbfWriter& DbfWriter::record(const std::vector<std::string>& values, bool deleted)
{
    records_.push_back({values, deleted});
    return *this;
}

DbfWriter& DbfWriter::record_count(uint32_t n)
{
    forced_count_ = n;
    return *this;
}

DbfWriter& DbfWriter::header_length(uint16_t n)
{
    forced_header_length_ = n;
    return *this;
}

DbfWriter& DbfWriter::record_length(uint16_t n)
{
    forced_record_length_ = n;
    return *this;
}

DbfWriter& DbfWriter::header_byte(size_t offset, uint8_t value)
{
    header_bytes_.push_back({offset, value});
    return *this;
}

DbfWriter& DbfWriter::end_mark(bool on)
{
    end_mark_ = on;
    return *this;
}

// One byte for the deletion flag plus each field's length: fields of 8 and 10 give 19. The sum is
// cut to 16 bits.
uint16_t DbfWriter::computed_record_length() const
{
    int n = 1;
    for (const Field& f : fields_)
        n += f.length;
    return uint16_t(n);
}

// A longer value is cut first, so the padding count never goes negative; an N field of length 8
// given "42" becomes six blanks then 42.
std::string DbfWriter::stored(const Field& f, const std::string& value) const
{
    const size_t len = size_t(f.length);
    std::string v = value.substr(0, len);
    if (binary_type(f.type))
        return v + std::string(len - v.size(), '\0');
    if (f.type == 'N' || f.type == 'F')
        return std::string(len - v.size(), ' ') + v;
    return v + std::string(len - v.size(), ' ');
}

std::vector<uint8_t> DbfWriter::bytes() const
{
    // The fixed 32-byte header, one 32-byte descriptor per field and the 0x0D terminator: two
    // fields give 97 bytes.
    const size_t header_len = 32 + 32 * fields_.size() + 1;
    const uint16_t rec_len = computed_record_length();
    std::vector<uint8_t> b(header_len, 0);
    b[0] = version_;
    b[1] = 126;  // last update: 2026-12-12
    b[2] = 12;
    b[3] = 12;
    // A negative forced value means none was given, so the computed one is written.
    put32(b, 4, forced_count_ >= 0 ? uint32_t(forced_count_) : uint32_t(records_.size()));
    put16(b, 8, forced_header_length_ >= 0 ? uint32_t(forced_header_length_) : uint32_t(header_len));
    put16(b, 10, forced_record_length_ >= 0 ? uint32_t(forced_record_length_) : rec_len);
    // Field offsets start at 1 because each record begins with its deletion flag; fields of 8 and
    // 10 sit at 1 and 9.
    uint32_t offset = 1;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        uint8_t* d = &b[32 + 32 * i];
        // Names longer than 11 bytes are cut; shorter ones keep the zero bytes the buffer started
        // with.
        std::memcpy(d, f.name.data(), std::min<size_t>(f.name.size(), 11));
        d[11] = uint8_t(f.type);
        std::memcpy(d + 12, &offset, 4);
        d[16] = uint8_t(f.length);
        d[17] = uint8_t(f.decimals);
        offset += uint32_t(f.length);
    }
    b[header_len - 1] = 0x0D;
    for (const Record& r : records_) {
        b.push_back(r.deleted ? '*' : ' ');
        for (size_t i = 0; i < fields_.size(); ++i) {
            // Values missing from the end of a record are stored as empty text, padded like any
            // other.
            const std::string s = stored(fields_[i], i < r.values.size() ? r.values[i] : std::string());
            b.insert(b.end(), s.begin(), s.end());
        }
    }
    if (end_mark_)
        b.push_back(0x1A);
    // Applied last so they win over computed and forced fields; at() throws std::out_of_range for
    // an offset past the built bytes.
    for (auto [at, value] : header_bytes_)
        b.at(at) = value;
    return b;
}

void DbfWriter::write(const std::string& path, size_t keep) const
{
    const std::vector<uint8_t> b = bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(std::min(keep, b.size())));
}

std::string DbfWriter::le_int16(int16_t v) { return raw(v); }
std::string DbfWriter::le_int32(int32_t v) { return raw(v); }
std::string DbfWriter::le_int64(int64_t v) { return raw(v); }
std::string DbfWriter::le_double(double v) { return raw(v); }

std::vector<uint8_t> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_rt
