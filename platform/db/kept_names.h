// Field names kept for the life of the process: `field` hands a name to a
// temporary without copying it, and a table may close while that temporary
// is still in use, so the name cannot live in the table.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

namespace rt {

class KeptNames {
public:
    explicit KeptNames(size_t capacity) : capacity_(capacity) {}

    // The kept copy of the name, or null when `capacity` other names are
    // kept already: a program that opens ever new tables must not grow
    // memory without end.
    const std::string* keep(const std::string& name);

private:
    size_t capacity_;
    std::unordered_set<std::string> names_;  // node-based: a kept name never moves
};

// The names of the fields of every table opened so far (within a bound).
KeptNames& kept_field_names();

}  // namespace rt
