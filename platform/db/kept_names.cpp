// Field names kept for the life of the process, within a bound.
#include "db/kept_names.h"

namespace rt {

namespace {

// Far beyond the fields of the tables of any one program.
constexpr size_t kMaxKeptFieldNames = 16384;

}  // namespace

const std::string* KeptNames::keep(const std::string& name)
{
    if (auto found = names_.find(name); found != names_.end())
        return &*found;
    if (names_.size() >= capacity_)
        return nullptr;
    return &*names_.insert(name).first;
}

KeptNames& kept_field_names()
{
    // Never destroyed: a temporary may show a kept name until the very end.
    static auto* names = new KeptNames(kMaxKeptFieldNames);
    return *names;
}

}  // namespace rt
