// A table as the variable table sees it: fields bound by name in a work
// area, whose Values a test sets directly as a record would give them.
#pragma once

#include <string>
#include <vector>

#include "core/variables.h"

namespace testing_rt {

class FakeTable : public rt::FieldSource {
public:
    // Binds each named field in `area`, in order, as an open would.
    FakeTable(int area, const std::vector<std::string>& names, std::vector<rt::Value> values)
        : values_(std::move(values))
    {
        for (rt::Value& v : values_)
            v.set_flag(rt::Value::Field);
        for (size_t i = 0; i < names.size(); ++i)
            rt::var_bind_field(names[i], area, this, static_cast<int>(i));
    }
    ~FakeTable() override { rt::var_unbind_source(this); }
    FakeTable(const FakeTable&) = delete;
    FakeTable& operator=(const FakeTable&) = delete;

    rt::Value* field_value(int field) override { return &values_[static_cast<size_t>(field)]; }
    rt::Value& operator[](size_t i) { return values_[i]; }

private:
    std::vector<rt::Value> values_;
};

}  // namespace testing_rt
