// A runtime with the table library registered, run in a scratch folder; every
// table a test writes is checked, after the test, to be byte for byte as it
// was written.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/dbf_writer.h"
#include "support/runtime_fixture.h"

#include "core/value.h"

namespace testing_rt {

class DbTest : public RuntimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a table into the scratch folder and remembers its bytes.
    void write_table(const std::string& name, const DbfWriter& w, size_t keep = SIZE_MAX);
    // Any other file (a memo file), checked after the test like the tables.
    void write_file(const std::string& name, const std::vector<uint8_t>& bytes);

    // The program's forms of the calls.
    bool select(const char* area);
    bool use(const std::string& file);
    bool used_now();
    bool at_eof();
    int recno_now();
    std::string field_name(rt::Value position);
    // The field-first read of a variable of that name (registered if new).
    rt::Value read_var(const std::string& name);

    // An _aGlobSetting entry, as the console initialiser would fill it.
    void set_glob(int entry, rt::Value v);
    void set_setting(int n, rt::Value v);

    // Calls a table operation with the given arguments.
    rt::Value* call(rt::Proc op, std::vector<rt::Value> args);

    std::string scratch_;

private:
    std::string home_;
    std::map<std::string, std::vector<uint8_t>> written_;
    std::vector<rt::Value> arg_store_;
};

}  // namespace testing_rt
