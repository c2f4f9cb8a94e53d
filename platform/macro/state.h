// The macro's part of the runtime state (core/state.h tells the
// arrangement): the compiled texts, the evaluations running and the copy of
// a field's text.
#pragma once

#include <string>

#include "macro/program_cache.h"

namespace rt {

struct MacroState {
    macro::ProgramCache programs;  // the compiled macros by their text
    int running = 0;               // evaluations now running; the cache is not emptied under one
    std::string field_text;        // a field's characters as the macro text gave them
};
// Nothing evaluates a macro before the program starts, so the state needs
// no guard of first use.
extern MacroState macro_state;

// Forgets every compiled text; only runtime_fresh calls it.
void macro_state_fresh();

}  // namespace rt
