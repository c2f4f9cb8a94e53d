// Fuzz target: any characters as a macro, evaluated with a small table open
// in work area 1 (fields named like the program's variables) and the
// program's module variables defined: on a record, at the end of the table
// and in an empty work area. An expression is compiled and evaluated within
// bounds, changes no variable and no table position, and a failure always
// raises its error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/containers.h"
#include "core/error.h"
#include "core/frame.h"
#include "core/value.h"
#include "core/variables.h"
#include "db/workarea.h"
#include "fuzz_runtime.h"
#include "macro/macro.h"
#include "support/dbf_writer.h"

namespace {

using fuzz::call;
using rt::Value;

// Names the program's variables carry, a few more kinds of field, and a name
// bound twice, for the field-first read to choose from.
void write_table(const std::string& path)
{
    testing_rt::DbfWriter w;
    w.field("C1", 'N', 8, 6)
        .field("C2", 'N', 8, 6)
        .field("NUMBER", 'N', 5, 0)
        .field("VCOS", 'N', 20, 15)
        .field("NAME", 'C', 12)
        .field("FLAG", 'L', 1)
        .field("DAY", 'D', 8)
        .field("WHOLE", 'I', 4)
        .field("REAL", 'B', 8)
        .field("DUP", 'C', 3)
        .field("DUP", 'N', 3, 1)
        .field("PRICE", 'Y', 8);
    w.record({"1.000000", "0.500000", "3", "0.123456789012345", "C1 + C2", "T", "20240229",
              testing_rt::DbfWriter::le_int32(-7), testing_rt::DbfWriter::le_double(1e300), "abc", "9.5",
              std::string(8, '\1')});
    w.record({"0.500000", "1.000000", "0", "-1", "&h", "F", "        ", testing_rt::DbfWriter::le_int32(2147483647),
              testing_rt::DbfWriter::le_double(-0.0), "xyz", "***", std::string(8, '\0')},
             /*deleted=*/true);
    w.write(path);
}

Value* own(const char* name) { return rt::var_own(rt::var_register(name)); }

// The module's variables, as they stand in the middle of the pair walk.
void define_variables()
{
    rt::store_integer(own("vsum"), 4);
    own("d")->set_number(0.3125, 4);
    rt::store_integer(own("vrecno"), 1);
    own("vnumber")->set_number(1, 0, 5);
    rt::store_integer(own("vrecno2"), 2);
    own("vnumber2")->set_number(2, 0, 5);
    own("vcos")->set_number(0.5, 6, 8);
    own("h")->set_text("C2");
    own("e")->set_text("vsum / d * (1 - vcos)");
    own("getlist")->set_shared(rt::Kind::Array, std::make_shared<rt::Array>());
    own("nil");  // registered, never assigned
}

// What an evaluation must leave as it was.
struct Snapshot {
    int area;
    int recno;
    int32_t vsum;
    double d;
    std::string h;
};

Snapshot take_snapshot()
{
    return {rt::core_state.current_area, rt::recno(0, nullptr)->integer(), own("vsum")->integer(), own("d")->number(),
            std::string(own("h")->text())};
}

void evaluate(std::string_view chars)
{
    const uint32_t mark = rt::temps_height();
    const Snapshot before = take_snapshot();
    const size_t errors_before = fuzz::errors_raised().size();
    const Value* result = rt::macro_eval(chars);
    fuzz::require(result != nullptr, "no result");
    if (result == &rt::error_result())
        fuzz::require(fuzz::errors_raised().size() > errors_before, "a failed evaluation raised no error");
    else
        fuzz::require(result == &rt::shared_empty_text() || result->has(Value::Temporary),
                      "the result is no temporary of the caller");
    const Snapshot after = take_snapshot();
    fuzz::require(after.area == before.area && after.recno == before.recno, "the evaluation moved a table");
    fuzz::require(after.vsum == before.vsum && after.d == before.d && after.h == before.h,
                  "the evaluation changed a variable");
    rt::temps_release(mark);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::runtime_once();
    write_table(fuzz::scratch_path("cos10.dbf"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string table = fuzz::scratch_path("cos10.dbf");
    const std::string_view chars(reinterpret_cast<const char*>(data), size);
    fuzz::runtime_fresh();
    define_variables();

    rt::Frame frame{};
    rt::frame_enter(frame, "quarlen8", "quarlen8", 29, 0, nullptr);
    fuzz::require(fuzz::use_table("1", table), "the macro's table did not open");

    evaluate(chars);  // on record 1
    call(rt::dbgoto, rt::temp_integer(2));
    evaluate(chars);  // on a deleted record
    call(rt::dbgoto, rt::temp_integer(3));
    evaluate(chars);  // at the end: the blank record
    call(rt::DbSelectArea, rt::temp_string("2"));
    evaluate(chars);  // no table: the variables themselves

    rt::frame_leave(frame, 'U', "");
    fuzz::runtime_clean();
    return 0;
}
