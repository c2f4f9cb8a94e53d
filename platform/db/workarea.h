// The table operations that programs call, each in the platform's calling
// form: selecting and opening work areas, moving a table's position, reading
// field names and evaluating a code block over records.
#pragma once

#include "core/value.h"
#include "db/areas.h"

namespace rt {

// Work areas and opening (workarea.cpp).
Value* DbSelectArea(int argc, Value** argv);
Value* DbUseArea(int argc, Value** argv);
Value* used(int argc, Value** argv);
Value* dbcloseall(int argc, Value** argv);

// Position and fields of the current area's table (walk.cpp).
Value* dbgotop(int argc, Value** argv);
Value* dbskip(int argc, Value** argv);
Value* dbgoto(int argc, Value** argv);
Value* eof(int argc, Value** argv);
Value* recno(int argc, Value** argv);
Value* field(int argc, Value** argv);

// dbeval(block, for, while, next, record, rest) (dbeval.cpp).
Value* dbeval(int argc, Value** argv);

// Error 322 "in work area %d" for the current area; the operations on an
// empty area raise it.
void no_table_error();

// The current area's table; null, after error 322, when the area holds none.
inline Table* current_table_or_error()
{
    Table* t = current_table();
    if (!t)
        no_table_error();
    return t;
}

}  // namespace rt
