// The error road: the error-text table, error objects, runtime_error and the
// error block that shows an error to the user.
#pragma once

#include <string>
#include <string_view>

#include "core/containers.h"
#include "core/state.h"
#include "core/value.h"

namespace rt {

struct ErrorText {
    const char* text;
    int level;
};

// The table's text and display level for a code from 0 to 998; an unfilled
// code reads "???" at level 700.
ErrorText error_text(int code);
// 800, or 700 in the developer mode.
int error_threshold();

// An object of the error class. Members keep the platform's names.
struct ErrorObject : Object {
    ErrorObject() : Object("ERROR") {}
    Value args;               // an empty array after a runtime error
    bool candefault = false;
    bool canretry = false;
    bool cansubstit = false;
    Value cargo;
    std::string descriptio;
    std::string filename;
    int gencode = 0;
    std::string operation;
    int oscode = 0;
    int severity = 2;
    int subcode = 0;
    std::string subsystem = "BASE";
    int tries = 0;
};

// The extension that the call-stack view and the table driver's error
// reports put after a module's name.
inline constexpr const char* source_extension = ".cpp";

// errornew: a Value holding a fresh error object.
Value errornew();
ErrorObject* as_error(const Value& v);

// Raises a runtime error of severity 2; returns the error result.
Value* runtime_error(int code, std::string_view text);
// Fills and hands an error object to the error block (no level test): the
// road of the table driver.
void error_block_call(Value* error_object);

// The current error block; `errinit` installs the default one.
Value& error_block();

}  // namespace rt
