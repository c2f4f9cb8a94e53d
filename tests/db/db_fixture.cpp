// A runtime with the table library registered, run in a scratch folder; every
// table a test writes is checked, after the test, to be byte for byte as it
// was written.
#include "db_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "console/stdio.h"
#include "core/containers.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/variables.h"
#include "db/db_module.h"
#include "db/workarea.h"

namespace testing_rt {

void DbTest::SetUp()
{
    // The base runtime must be set up before glob settings are made and db procedures are
    // registered.
    RuntimeTest::SetUp();
    rt::console::make_glob_settings();

    // The procedure list ends at an entry whose name starts with a NUL. Each entry before it is
    // registered by name.
    for (const rt::ProcEntry* p = rt::db_module.procs; p->name[0]; ++p)
        rt::proc_register(p->name, p->proc);
    // Each init procedure is called with no arguments until the null that ends the list.
    for (const rt::Proc* init = rt::db_module.init_procs; *init; ++init)
        (*init)(0, nullptr);

    // mkdtemp replaces the XXXXXX in place, so the name must be a writable array.
    char dir[] = "/tmp/quarlen8-db-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    scratch_ = dir;
    home_ = std::filesystem::current_path();
    // Switching into the scratch folder makes the bare table names tests pass to use resolve
    // there.
    std::filesystem::current_path(scratch_);
}

void DbTest::TearDown()
{
    // Tables are closed first, so any pending writes land before the files are compared.
    rt::dbcloseall(0, nullptr);
    for (const auto& [name, bytes] : written_)
        EXPECT_EQ(file_bytes(scratch_ + "/" + name), bytes) << name << " was changed";
    // The working folder is restored before the scratch folder is removed.
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(scratch_);
    RuntimeTest::TearDown();
}

void DbTest::write_table(const std::string& name, const DbfWriter& w, size_t keep)
{
    w.write(scratch_ + "/" + name, keep);
    // The expected bytes are read back from disk after writing, so a file cut short by keep is
    // checked as cut.
    written_[name] = file_bytes(scratch_ + "/" + name);
}

void DbTest::write_file(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream(scratch_ + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    written_[name] = bytes;
}

rt::Value* DbTest::call(rt::Proc op, std::vector<rt::Value> args)
{
    // The arguments live in a member, so the pointers given to op stay valid through the call and
    // until the next call replaces them.
    arg_store_ = std::move(args);
    std::vector<rt::Value*> argv;
    for (rt::Value& v : arg_store_)
        argv.push_back(&v);
    return op(int(argv.size()), argv.data());
}

bool DbTest::select(const char* area)
{
    return call(rt::DbSelectArea, {rt::Value::make_text(area)})->logical();
}

bool DbTest::use(const std::string& file)
{
    // DbUseArea is given four arguments: false, an empty Value, the file name and another empty
    // Value.
    return call(rt::DbUseArea, {rt::Value::make_logical(false), rt::Value(), rt::Value::make_text(file), rt::Value()})
        ->logical();
}

bool DbTest::used_now() { return rt::used(0, nullptr)->logical(); }
bool DbTest::at_eof() { return rt::eof(0, nullptr)->logical(); }
int DbTest::recno_now() { return rt::recno(0, nullptr)->integer(); }

std::string DbTest::field_name(rt::Value position)
{
    return std::string(call(rt::field, {position})->text());
}

// var_register returns the existing index for a known name. The result is a copy, not the live
// Value.
rt::Value DbTest::read_var(const std::string& name) { return *rt::var_value(rt::var_register(name)); }

void DbTest::set_glob(int entry, rt::Value v)
{
    // entry counts from 1, so entry 1 writes element 0 of the _aGlobSetting array.
    rt::as_array(*rt::var_own(uint32_t(rt::var_find("_aGlobSetting"))))->elements[entry - 1] = v;
}

void DbTest::set_setting(int n, rt::Value v) { rt::setting_store(n, v); }

}  // namespace testing_rt
