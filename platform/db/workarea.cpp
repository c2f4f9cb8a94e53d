// Selecting and opening work areas: DbSelectArea, DbUseArea, used and
// dbcloseall.
#include "db/workarea.h"

#include <algorithm>
#include <string>

#include "core/error.h"
#include "core/frame.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/text_case.h"
#include "core/variables.h"
#include "db/areas.h"
#include "db/driver.h"
#include "db/op_args.h"

namespace rt {

namespace {

// The area number an argument names, or 0: digits as `val` reads them, or a
// number truncated toward zero.
int area_number(const Value& v)
{
    // Text names an area by its digits. A single character counts only as 1 to 9; longer text must
    // be digits throughout, otherwise the result is 0. Empty text also gives 0.
    if (v.is(Kind::Text)) {
        // One digit, as a program names its areas: -57 instructions a pair
        // (4.0%).
        if (v.text().size() == 1)
            return v.text()[0] >= '1' && v.text()[0] <= '9' ? v.text()[0] - '0' : 0;
        int64_t n = 0;
        for (char c : v.text()) {
            if (c < '0' || c > '9')
                return 0;
            // Capping at max_area + 1 keeps a long run of digits from overflowing while still
            // marking it out of range. A twenty-digit string stops growing at that cap and gives
            // 0.
            n = std::min<int64_t>(n * 10 + (c - '0'), max_area + 1);
        }
        return n <= max_area ? int(n) : 0;
    }
    int64_t n = 0;
    return whole_number(v, n) && n >= 1 && n <= max_area ? int(n) : 0;
}

std::string driver_name(const Value& given)
{
    // A blank or non-text driver argument falls back to the default driver that rddsetdefa
    // reports.
    const std::string_view name = given.is(Kind::Text) ? trim_blanks(given.text()) : std::string_view();
    if (!name.empty())
        return ascii_upper(name);
    return std::string(rddsetdefa(0, nullptr)->text());
}

}  // namespace

// Raises error 322 naming the number of the area currently selected. The callers that get a null
// table from current_table_or_error return before touching the area.
void no_table_error() { runtime_error(322, "in work area " + std::to_string(core_state.current_area)); }

Value* DbSelectArea(int argc, Value** argv)
{
    // An area of 0 means the argument named no area in range, so the selection stays as it was and
    // the call reports false.
    const int area = area_number(*op_arg(argc, argv, 0));
    if (area == 0)
        return &false_value();
    select_area(area);
    return &true_value();
}

Value* DbUseArea(int argc, Value** argv)
{
    Value* file = op_arg(argc, argv, 2);
    if (!file->is(Kind::Text) || trim_blanks(file->text()).empty()) {
        runtime_error(312, "3rd argument in DbUseArea()");
        return &false_value();
    }
    const std::string driver = driver_name(*op_arg(argc, argv, 1));
    // The driver's constructor is found by the upper-case driver name with NEW appended; the error
    // text shows that name in lower case.
    const Proc constructor = proc_find(driver + "NEW");
    if (!constructor) {
        runtime_error(320, "Driver '" + ascii_lower(driver + "NEW") + "' not found");
        return &false_value();
    }
    const bool new_area = logical_true(*op_arg(argc, argv, 0));
    // Without the new-area flag, the current area's table is closed before the driver opens the
    // file.
    if (!new_area)
        area_close(core_state.current_area);

    Value* name = temp_new();
    name->set_text(driver);
    // The driver receives the file first, then the fifth and sixth arguments, the driver name, the
    // fourth argument and the new-area flag.
    Value* driver_args[6] = {file, op_arg(argc, argv, 4), op_arg(argc, argv, 5), name, op_arg(argc, argv, 3),
                             &logical_value(new_area)};
    int count = 6;
    while (count > 0 && driver_args[count - 1]->is(Kind::Nil))
        --count;
    constructor(count, driver_args);

    // Success is judged by whether the current area holds a table afterwards, not by what the
    // constructor returns.
    if (current_table())
        return &true_value();
    // A failed open raises error 501 only when the setting or the global asks for it; otherwise it
    // just returns false.
    if (setting_on(SetOpenReport) || glob_logical(GlobReportFailedOpen))
        runtime_error(501, "cannot open database '" + std::string(file->text()) + "'");
    return &false_value();
}

Value* used(int, Value**) { return &logical_value(current_table() != nullptr); }

Value* dbcloseall(int, Value**)
{
    areas_close_all();
    return &true_value();
}

}  // namespace rt
