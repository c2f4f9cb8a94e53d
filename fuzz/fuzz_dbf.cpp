// Fuzz target: any bytes as a table file, opened through the driver road as
// the program opens its tables, then every field of every record read, the
// end record's too. The driver must refuse what it cannot read with an error,
// and read what it accepts without reaching outside the file.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/format.h"
#include "core/frame.h"
#include "core/settings.h"
#include "core/value.h"
#include "core/variables.h"
#include "db/areas.h"
#include "macro/macro.h"
#include "db/workarea.h"
#include "fuzz_runtime.h"

namespace {

using fuzz::call;
using rt::Value;

// The same kind, content, decimals and width; a number to the bit.
bool same_value(const Value& a, const Value& b)
{
    if (a.kind() != b.kind() || a.decimals() != b.decimals() || a.width() != b.width())
        return false;
    switch (a.kind()) {
    case rt::Kind::Number: return std::bit_cast<uint64_t>(a.number()) == std::bit_cast<uint64_t>(b.number());
    case rt::Kind::Text: return a.text() == b.text();
    default: return a.as_double() == b.as_double();
    }
}

// Every field of the current record: its name by position, its Value through
// the table and through the macro of its name, and the field-first read of a
// variable of its name.
void read_record(rt::Table& table)
{
    for (int i = 0; i < table.field_count(); ++i) {
        Value* position = rt::temp_integer(i + 1);
        const Value* name = call(rt::field, position);
        fuzz::require(name->text() == table.field(i).name, "field() names another field");
        const Value* direct = table.field_value(i);
        fuzz::require(direct->kind() != rt::Kind::Nil && direct->kind() != rt::Kind::Error,
                      "a field reads as no value");
        // The name just given, whatever its bytes, reads the field at its position.
        const Value* through_name = rt::macro_eval(name->text());
        fuzz::require(same_value(*through_name, *direct), "the name of a field reads another value");
        if (direct->is_integer_or_number())
            (void)rt::number_text(*direct);
        const int32_t variable = rt::var_find(table.field(i).name);
        if (variable >= 0)
            (void)rt::var_value(uint32_t(variable))->kind();
    }
}

// Returns how many records are not marked deleted.
uint32_t read_every_record(rt::Table& table)
{
    const uint32_t count = table.record_count();
    uint32_t kept = 0;
    for (uint32_t n = 1; n <= count + 1; ++n) {
        const uint32_t mark = rt::temps_height();
        Value* target = rt::temp_integer(int32_t(n));
        call(rt::dbgoto, target);
        fuzz::require(rt::recno(0, nullptr)->integer() == int32_t(n), "dbgoto went elsewhere");
        fuzz::require(rt::eof(0, nullptr)->logical() == (n > count), "eof disagrees with the record number");
        read_record(table);
        if (n <= count && !table.deleted())
            ++kept;
        rt::temps_release(mark);
    }
    return kept;
}

// The walk the program makes: from the top, one record at a time, to the
// end; it must visit each record it shows exactly once.
void walk_to_end(uint32_t records_shown)
{
    rt::dbgotop(0, nullptr);
    uint32_t visited = 0;
    while (!rt::eof(0, nullptr)->logical()) {
        ++visited;
        fuzz::require(visited <= records_shown, "the walk passes the records it shows");
        const uint32_t mark = rt::temps_height();
        call(rt::dbskip, rt::temp_integer(1));
        rt::temps_release(mark);
    }
    fuzz::require(visited == records_shown, "the walk misses records");
}

// The driver's choices that the program leaves at their defaults and a
// user's configuration could change: every input is read under both.
struct DriverOptions {
    bool any_version;   // an unknown version code read as dBase III
    bool hide_deleted;  // setting 11
    bool large_files;   // setting 98: no 2 GB check
    bool report_open;   // setting 80: a refused table is reported again (501)
};

constexpr DriverOptions program_defaults{false, false, false, false};
constexpr DriverOptions all_on{true, true, true, true};

void apply(const DriverOptions& o)
{
    fuzz::glob_store(rt::GlobAcceptAnyVersion, o.any_version);
    rt::setting_store(rt::SetDeleted, rt::Value::make_logical(o.hide_deleted));
    rt::setting_store(rt::SetLargeFiles, rt::Value::make_logical(o.large_files));
    rt::setting_store(rt::SetOpenReport, rt::Value::make_logical(o.report_open));
}

void read_table(const std::string& path, const DriverOptions& options)
{
    fuzz::runtime_fresh();
    apply(options);
    if (fuzz::use_table("1", path)) {
        rt::Table* table = rt::current_table();
        fuzz::require(table != nullptr, "used() without a table");
        const uint32_t kept = read_every_record(*table);
        walk_to_end(options.hide_deleted ? kept : table->record_count());
    } else {
        fuzz::require(fuzz::error_raised(348) || (!options.any_version && fuzz::error_raised(326)),
                      "a table was refused without error 326 or 348");
        fuzz::require(!options.report_open || fuzz::error_raised(501), "a refused open was not reported");
    }
    fuzz::runtime_clean();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::runtime_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::scratch_path("input.dbf");
    fuzz::write_file(path, data, size);
    read_table(path, program_defaults);
    read_table(path, all_on);
    return 0;
}
