// A field's stored bytes turned into the Value the program reads: numbers,
// whole numbers, logicals, dates and text, or the blank value of the kind.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/value.h"
#include "db/dbf_file.h"

namespace rt {

// Fills `out` with the field's value in `record` (the whole record, from its
// deletion flag). A blank record gives every field its blank value.
// `double_decimals` are the decimals of 8-byte doubles.
void read_field(const DbfField& field, const uint8_t* record, bool blank, int double_decimals, Value& out);

// The text of an N or F field as a number: leading blanks skipped, then the
// longest decimal prefix, with an exponent ("e" or "E", a sign, digits) when
// one follows complete; nothing readable gives 0. The correctly rounded
// double, independent of the locale; beyond the largest double an infinity,
// below the smallest a zero.
double parse_numeric(std::string_view text);

// "YYYYMMDD" as a day number (the Julian day); a blank or impossible date
// gives the blank date, 0.
int32_t parse_date(std::string_view text);

}  // namespace rt
