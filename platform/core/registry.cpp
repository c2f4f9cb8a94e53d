// The table of callable procedures.
#include "core/registry.h"

#include <string>
#include <unordered_map>

#include "core/state.h"
#include "core/text_case.h"

namespace rt {

namespace {

// Keys are the first 10 characters in lower case, so "MainProgram1" and "mainprogra" share one
// key.
std::string key(std::string_view name) { return ascii_lower(name.substr(0, 10)); }

}  // namespace

bool proc_register(std::string_view name, Proc proc)
{
    // emplace leaves an existing entry untouched and returns false.
    return core_state.procedures.emplace(key(name), proc).second;
}

Proc proc_find(std::string_view name)
{
    size_t b = name.find_first_not_of(" \t");
    // An empty name, or one of only blanks and tabs, finds nothing.
    if (b == std::string_view::npos)
        return nullptr;
    name = name.substr(b);
    // With no blank, find gives npos and substr keeps the whole name.
    name = name.substr(0, name.find(' '));
    auto it = core_state.procedures.find(key(name));
    return it == core_state.procedures.end() ? nullptr : it->second;
}

}  // namespace rt
