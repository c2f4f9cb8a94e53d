// The main procedure `quarlen8` and its code block `cb_1_6_21`: the
// Stirling-Rao diversity of the items of "wc10" over the similarity matrix
// "cos10.dbf", shown on the cleared screen.
//
// Every statement reports its source line before it runs; the line numbers
// are those of the procedure's source and are what error reports name.
#include "console/stdio.h"
#include "core/arith.h"
#include "core/containers.h"
#include "core/format.h"
#include "core/frame.h"
#include "core/settings.h"
#include "db/workarea.h"
#include "macro/macro.h"
#include "module.h"

namespace app {

using rt::Value;

namespace {

const char result_text[] = "The Stirling-Rao diversity (over the full matrix) is ";

void report(int line) { rt::line_event(line, 1, 100); }

Value* false_copy() { return rt::value_temp_copy(&rt::false_value()); }
Value* nil_copy() { return rt::value_temp_copy(own(Nil)); }

// The statements that the procedure repeats, each in its own words.
struct Statements {
    Value* arg[8];  // argument slots
    // The working variables' own Values, found once for the walk: a
    // variable's Value stays where it is while the runtime lasts. -38
    // instructions a pair (2.6%).
    Value* var[VarCount];

    void select_area(int line, const char* area)
    {
        report(line);
        arg[0] = rt::temp_string(area);
        rt::DbSelectArea(1, arg);
    }

    // Opens a table in the current area, then goes to its first record only
    // when it is open and setting 87 asks for that.
    void use_table(int line, const char* file)
    {
        report(line);
        arg[0] = false_copy();
        arg[1] = nil_copy();
        arg[2] = rt::temp_string(file);
        arg[3] = rt::temp_new();
        rt::DbUseArea(4, arg);
        report(line);
        Value* test = rt::used(0, arg);
        if (rt::condition_true(test)) {
            arg[0] = rt::temp_integer(rt::SetAutoTop);
            test = rt::op_set(1, arg);
        }
        if (rt::condition_true(test)) {
            report(line);
            rt::dbgotop(0, arg);
        }
    }

    void skip(int line)
    {
        report(line);
        arg[0] = rt::temp_integer(1);
        rt::dbskip(1, arg);
    }

    // The loop condition: not at the end of the current table. The loop's
    // line is reported after the condition is computed, before it is tested.
    bool not_at_end(int line)
    {
        Value* at_end = rt::eof(0, arg);
        Value* condition = rt::value_not(at_end);
        report(line);
        return rt::condition_true(condition);
    }

    bool zero_count(int line)
    {
        report(line);
        return rt::condition_true(rt::equals_integer(0, value_of(Number)));
    }

    // A new line, then the text if there is one.
    void print_line(Value* text)
    {
        for (int i = 0; i < 4; ++i)
            arg[i] = rt::temp_new();
        arg[4] = nil_copy();
        arg[5] = nil_copy();
        int count = 6;
        if (text)
            arg[count++] = rt::value_temp_copy(text);
        rt::qout6(count, arg);
    }

    Value* coordinate_unit()
    {
        arg[0] = rt::temp_new();
        arg[1] = false_copy();
        arg[2] = false_copy();
        return rt::_stdunitpi(3, arg);
    }

    void set_tables_up();
    void walk_pairs(rt::Frame& frame);
    void pair_term();
    void show_result();
    void close_down();
};

// Lines 1 to 9: the two tables open, the count total in `vsum`, "wc10" back
// on its first record and `d` at 0.
void Statements::set_tables_up()
{
    select_area(1, "1");
    use_table(2, "cos10.dbf");
    select_area(4, "2");
    use_table(5, "wc10");

    report(6);
    rt::store_integer(own(VSum), 0);
    report(6);
    arg[0] = rt::block_new(rt::temp_new(), cb_1_6_21, 1);
    for (int i = 1; i <= 4; ++i)
        arg[i] = rt::temp_new();
    arg[5] = false_copy();
    rt::dbeval(6, arg);

    report(8);
    rt::dbgotop(0, arg);
    report(9);
    rt::store_integer(own(D), 0);
}

// Lines 10 to 36: every pair of items i before j whose counts are not zero.
// The record pointer of "wc10" is the loop state; temporaries go at every
// loop head and loop exit.
void Statements::walk_pairs(rt::Frame& frame)
{
    for (int v = 0; v < VarCount; ++v)
        var[v] = own(Var(v));
    report(10);
    for (;;) {
        rt::temps_release(frame.loop_mark);
        if (!not_at_end(10))
            break;
        if (zero_count(11)) {
            skip(12);
            report(13);
            continue;
        }
        report(15);
        rt::value_copy(var[VRecNo], rt::recno(0, arg));
        report(16);
        rt::value_copy(var[VNumber], value_of(Number));
        skip(17);

        report(18);
        for (;;) {
            rt::temps_release(frame.loop_mark);
            if (!not_at_end(18))
                break;
            if (zero_count(19)) {
                skip(20);
                report(21);
                continue;
            }
            report(23);
            rt::value_copy(var[VRecNo2], rt::recno(0, arg));
            report(24);
            rt::value_copy(var[VNumber2], value_of(Number));
            pair_term();
            skip(32);
        }
        rt::temps_release(frame.loop_mark);

        report(34);
        arg[0] = var[VRecNo];
        rt::dbgoto(1, arg);
        skip(35);
    }
    rt::temps_release(frame.loop_mark);

    // Line 37: the sum covers i before j; the full matrix counts each pair twice.
    report(37);
    rt::value_copy(var[D], rt::const_multiply(2, 0, var[D], 0));
}

// Lines 25 to 31: reads cos(i, j) from row `vrecno`, field position
// `vrecno2`, whatever the field is called, and adds
// (vnumber / vsum) * (vnumber2 / vsum) * (1 - vcos) to `d`, in that order.
void Statements::pair_term()
{
    select_area(25, "1");
    report(26);
    arg[0] = var[VRecNo];
    rt::dbgoto(1, arg);
    report(27);
    rt::store_integer(var[VCos], 0);
    report(28);
    arg[0] = var[VRecNo2];
    rt::value_copy(var[H], rt::field(1, arg));

    report(29);
    Value* similarity = rt::macro_eval(rt::macro_text(var[H], "&h"));
    rt::value_copy(var[VCos], rt::value_add(var[VCos], similarity, 0));
    select_area(30, "2");

    report(31);
    Value* t0 = rt::value_divide(var[VNumber], var[VSum], 0);
    Value* t1 = rt::value_divide(var[VNumber2], var[VSum], 0);
    Value* t2 = rt::value_multiply(t0, t1, 0);
    Value* t3 = rt::const_subtract(1, 0, var[VCos]);
    Value* t4 = rt::value_multiply(t2, t3, 0);
    rt::value_copy(var[D], rt::value_add(var[D], t4, 0));
}

// Lines 38 to 43: the cleared screen, the result on row 11, the wait prompt
// on row 14 and the wait for a key.
void Statements::show_result()
{
    report(38);
    rt::scroll(0, arg);
    report(38);
    arg[0] = rt::temp_integer(0);
    arg[1] = rt::temp_integer(0);
    rt::setpos(2, arg);

    report(39);
    Value* unit = coordinate_unit();
    arg[0] = rt::temp_integer(10);
    arg[1] = rt::temp_integer(1);
    arg[2] = rt::temp_integer(10);
    for (int i = 3; i <= 5; ++i)
        arg[i] = rt::temp_new();
    arg[6] = rt::value_temp_copy(unit);
    rt::scroll(7, arg);
    report(39);
    unit = coordinate_unit();
    arg[0] = rt::temp_integer(10);
    arg[1] = rt::temp_integer(1);
    arg[2] = rt::value_temp_copy(unit);
    rt::setpos(3, arg);

    // `str` takes its argument from the second, short row of slots.
    report(40);
    Value* inner[1] = {own(D)};
    print_line(rt::literal_concat(result_text, rt::str(1, inner)));
    report(41);
    print_line(nullptr);
    report(42);
    print_line(nullptr);

    report(43);
    arg[0] = rt::temp_new();
    arg[1] = rt::temp_new();
    arg[2] = false_copy();
    for (int i = 3; i <= 5; ++i)
        arg[i] = rt::temp_new();
    arg[6] = rt::value_temp_copy(own(Nil));
    rt::op_wait(7, arg);
}

// Line 45: tables closed, no format, memory variables released, no field
// input, `getlist` emptied, the alternate output off and its file forgotten.
void Statements::close_down()
{
    report(45);
    rt::dbcloseall(0, arg);
    report(45);
    arg[0] = nil_copy();
    rt::op_setforma(1, arg);
    report(45);
    rt::op_mclear(0, arg);
    report(45);
    arg[0] = rt::value_temp_copy(&rt::true_value());
    rt::readkill(1, arg);
    report(45);
    rt::value_copy(own(GetList), rt::array_new(rt::temp_new(), 0, 1, arg));
    report(45);
    arg[0] = rt::temp_integer(rt::SetAlternate);
    arg[1] = rt::temp_string("OFF");
    arg[2] = false_copy();
    rt::op_set(3, arg);
    report(45);
    arg[0] = rt::temp_integer(rt::SetAltFile);
    arg[1] = rt::temp_string("");
    rt::op_set(2, arg);
}

}  // namespace

Value* quarlen8(int argc, Value** argv)
{
    rt::Frame frame;
    rt::frame_enter(frame, module_name, "quarlen8", 1, argc, argv);

    Statements s;
    s.set_tables_up();
    s.walk_pairs(frame);
    s.show_result();
    s.close_down();

    report(46);
    return rt::frame_leave(frame, 'U', "");
}

// Adds the current record's `number` to `vsum` in place. `dbeval` calls it
// once per record of "wc10" with no arguments.
Value* cb_1_6_21(int argc, Value** argv)
{
    rt::Frame frame;
    rt::frame_enter(frame, module_name, "cb_1_6_21", 6, argc, argv);

    Value* array = rt::frame_param(argc, 0, argv, 'U', "");
    Value* index = rt::frame_param(argc, 1, argv, 'U', "");
    Value* element_values[] = {value_of(Number), nullptr};
    rt::value_copy(array, rt::array_new(rt::temp_new(), 1, 1, element_values));
    rt::store_integer(index, 1);
    if (rt::core_state.array_access_hook)
        rt::array_resize(own(SubscArr), 0, 0, nullptr);
    Value* element = rt::array_get(array, index);
    frame.result = rt::value_add(own(VSum), element, 1);
    return rt::frame_leave(frame, 'U', "");
}

}  // namespace app
