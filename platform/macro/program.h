// A compiled macro: a short stack code over literals and names, made once
// per text and evaluated again at every use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "core/variables.h"

namespace rt::macro {

// Limits that keep a text from a table header from costing more than a
// bounded amount of work and stack.
constexpr size_t kMaxChars = 1024;
constexpr int kMaxNesting = 64;
constexpr int kMaxStack = 512;

enum class Op : uint8_t {
    PushLiteral,  // arg: literal
    PushName,     // arg: name
    Negate,
    Affirm,
    Add,
    Subtract,
    Multiply,
    Divide,
    Compare,  // detail: the Comparison
    Not,
    AndElse,  // false ends the .AND. chain: jump to arg
    OrElse,   // true ends the .OR. chain: jump to arg
    Truth,    // detail: 0 .AND., 1 .OR.
};

struct Instr {
    Op op;
    uint8_t detail = 0;
    uint16_t arg = 0;
};

// A name as the text spells it. Its variable index is found once and kept
// while the variable table is the one it was found in (a reset forgets every
// index); a name with no variable yet is looked up again at each evaluation,
// since a table opened later makes variables for its fields.
struct NameRef {
    std::string spelling;
    int32_t index = -1;
    uint32_t generation = 0;  // of the variable table the index belongs to
};

struct Program {
    bool valid = false;  // false: the characters form no expression
    std::vector<Instr> code;
    std::vector<Value> literals;  // constants: no operation writes them
    std::vector<NameRef> names;
};

Program compile(std::string_view chars);

// Evaluates a valid program in the current work area. The result may be a
// variable's or a field's own Value, or a constant: the caller copies it. A
// failure raises its error and gives the error result.
Value* run(Program& program, std::string_view chars);

}  // namespace rt::macro
