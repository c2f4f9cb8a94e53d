// Moving the current area's table and reading its position and field names:
// dbgotop, dbskip, dbgoto, eof, recno and field.
#include "core/frame.h"
#include "core/settings.h"
#include "core/variables.h"
#include "db/areas.h"
#include "db/op_args.h"
#include "db/workarea.h"

namespace rt {

namespace {

constexpr int recno_width = 7;

bool hide_deleted() { return setting_on(SetDeleted); }

}  // namespace

Value* dbgotop(int, Value**)
{
    Table* t = current_table_or_error();
    if (!t)
        return &false_value();
    t->go_top(hide_deleted());
    return &true_value();
}

Value* dbskip(int argc, Value** argv)
{
    Table* t = current_table_or_error();
    if (!t)
        return &false_value();
    int64_t n = 1;
    if (argc < 1 || !whole_number(*argv[0], n))
        n = 1;
    // A skip by one over records that are all shown, as every loop over a
    // table makes, needs no stepping: -34 instructions a pair (2.5%).
    if (n == 1 && !hide_deleted())
        return temp_integer(t->skip_one());
    return temp_integer(int32_t(t->skip(n, hide_deleted())));
}

Value* dbgoto(int argc, Value** argv)
{
    Table* t = current_table_or_error();
    if (!t)
        return &false_value();
    int64_t n = 0;
    if (argc < 1 || !whole_number(*argv[0], n))
        return &false_value();
    t->go_to(n);
    return &true_value();
}

Value* eof(int, Value**)
{
    const Table* t = current_table();
    return &logical_value(!t || t->at_end());
}

Value* recno(int, Value**)
{
    const Table* t = current_table();
    if (!t)
        return temp_integer(0);
    Value* r = temp_integer(int32_t(t->recno()));
    r->set_width(recno_width);
    return r;
}

namespace {

// No table, or no field at that position: no name, and none given. Out of
// line, so that the walk's call saves fewer registers: -17 instructions a
// pair (1.3%).
[[gnu::cold, gnu::noinline]] Value* no_field_name()
{
    var_field_name_given(nullptr, 0, {});
    return &shared_empty_text();
}

}  // namespace

Value* field(int argc, Value** argv)
{
    Table* t = current_table();
    int64_t n = 0;
    if (!t || argc < 1 || !whole_number(*argv[0], n) || n < 1 || n > t->field_count())
        return no_field_name();
    const std::string& given = t->field(int(n - 1)).name;
    var_field_name_given(t, int(n - 1), given);
    // A copy: the table may be closed while the name is still in use.
    Value* name = temp_slot();
    name->set_text(given);
    return name;
}

}  // namespace rt
