// The numbers the platform gives its settings.
#pragma once

namespace rt {

// The numbers the platform gives its settings; the defaults are in one
// table in settings.cpp.
enum Setting : int {
    SetDecimals = 3,
    SetExclusive = 8,
    SetDeleted = 11,
    SetDebugger = 13,
    SetConsole = 17,
    SetAlternate = 18,
    SetAltFile = 19,
    SetExtra = 21,
    SetPrinter = 23,
    SetKeyboard = 62,
    SetConfirmIgnore = 75,
    SetWaitSkipsFKeys = 78,
    SetWaitEcho = 79,
    SetOpenReport = 80,
    SetAutoTop = 87,
    SetLargeFiles = 98,
    SettingCount = 128,
};

}  // namespace rt
