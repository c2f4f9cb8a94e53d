// The table driver's own road into the error block: an error object filled
// with the driver's code, the file and the program line, shown whatever the
// code's display level.
#pragma once

#include <string_view>

#include "core/value.h"

namespace rt {

enum DriverCode : int {
    DriverOpenError = 101,     // severity 1: the file could not be opened
    DriverWrongVersion = 326,
    DriverIllegalOperation = 348,
    DriverWarning = 901,
};

// Fills `error_object` (a Value made by errornew) for the failure and hands
// it to the error block.
void driver_report(Value& error_object, int code, std::string_view file, std::string_view text);

}  // namespace rt
