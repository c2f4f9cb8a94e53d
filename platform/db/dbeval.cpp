// dbeval: a code block evaluated over records of the current area's table,
// within a scope (for, while, next, record, rest).
#include <algorithm>

#include "core/arith.h"
#include "core/containers.h"
#include "core/frame.h"
#include "core/settings.h"
#include "core/variables.h"
#include "db/areas.h"
#include "db/op_args.h"
#include "db/workarea.h"

namespace rt {

namespace {

// Temporaries that the evaluations leave are released this often.
constexpr int release_period = 100;

bool is_block(const Value* v) { return v->is(Kind::Block); }

// A condition block holds when it yields true.
bool holds(Value* condition) { return !is_block(condition) || condition_true(block_eval(condition, 0, nullptr)); }

struct Scope {
    Value* for_block;
    Value* while_block;
    int64_t limit;  // records at most; -1 for no limit
};

}  // namespace

Value* dbeval(int argc, Value** argv)
{
    Table* table = current_table_or_error();
    if (!table)
        return &false_value();
    Value* block = op_arg(argc, argv, 0);
    const Value* next = op_arg(argc, argv, 3);
    const Value* record = op_arg(argc, argv, 4);
    const Value* rest = op_arg(argc, argv, 5);
    Scope scope{op_arg(argc, argv, 1), op_arg(argc, argv, 2), -1};

    int64_t n = 0;
    if (whole_number(*record, n)) {
        table->go_to(n);
        scope.limit = 1;
    } else if (whole_number(*next, n)) {
        scope.limit = std::max<int64_t>(n, 0);
    } else if (!logical_true(*rest)) {
        table->go_top(setting_on(SetDeleted));
    }

    // The block may close the table or open another in its place: the area
    // is looked at afresh for every record.
    const int area = core_state.current_area;
    const uint32_t mark = temps_height();
    int64_t done = 0;
    while (area_table(area) == table && !table->at_end() && done != scope.limit) {
        if (!holds(scope.while_block))
            break;
        if (holds(scope.for_block))
            block_eval(block, 0, nullptr);
        if (area_table(area) != table)
            break;
        table->skip(1, setting_on(SetDeleted));
        if (++done % release_period == 0)
            temps_release(mark);
    }
    temps_release(mark);
    return &true_value();
}

}  // namespace rt
