// The operating system's error code of a table that cannot be opened: kept as
// the platform's last one, so that the runtime errors that follow carry it in
// their oscode; the driver's own reports keep oscode 0.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "db_fixture.h"

#include "core/error.h"
#include "core/settings.h"
#include "db/workarea.h"

namespace testing_rt {
namespace {

using rt::Value;

class OsErrorTest : public DbTest {
protected:
    void write_counts() { write_table("wc10.dbf", DbfWriter().field("NUMBER", 'N', 4).record({"1"})); }
    // The program's line 8 on an area that the failed open left empty.
    void go_top() { call(rt::dbgotop, {}); }
};

struct Failure {
    const char* what;
    std::function<void(OsErrorTest&)> make;
    int code;
};

TEST_F(OsErrorTest, AFailedOpenGivesTheLaterErrorsItsCode)
{
    const Failure failures[] = {
        {"missing", [](OsErrorTest&) {}, ENOENT},
        {"a folder", [](OsErrorTest&) { std::filesystem::create_directory("wc10.dbf"); }, EISDIR},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        errors().clear();
        rt::core_state.last_os_error = 0;
        f.make(*this);
        EXPECT_FALSE(use("wc10"));
        EXPECT_TRUE(errors().empty());  // the open itself stays silent
        EXPECT_EQ(rt::core_state.last_os_error, f.code);
        go_top();
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].code, 322);
        EXPECT_EQ(errors()[0].oscode, f.code);
        std::filesystem::remove("wc10.dbf");
    }
}

TEST_F(OsErrorTest, AnOpenThatSucceedsLeavesTheCodeAsItWas)
{
    write_counts();
    rt::core_state.last_os_error = ENOENT;
    EXPECT_TRUE(use("wc10"));
    EXPECT_EQ(rt::core_state.last_os_error, ENOENT);
}

TEST_F(OsErrorTest, TheDriversOwnReportKeepsZeroAndTheRuntimeErrorAfterItCarriesTheCode)
{
    set_setting(rt::SetOpenReport, Value::make_logical(true));
    EXPECT_FALSE(use("wc10"));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0].code, 101);
    EXPECT_EQ(errors()[0].oscode, 0);
    EXPECT_EQ(errors()[1].code, 501);
    EXPECT_EQ(errors()[1].oscode, ENOENT);
}

// Root may open any file, so the open runs in a child that has given its
// rights up (unless the tests already run without them).
TEST_F(OsErrorTest, ATableWithoutPermissionGivesEacces)
{
    write_counts();
    std::filesystem::permissions(scratch_, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_exec);
    ASSERT_EQ(chmod("wc10.dbf", 0), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uid_t nobody = 65534;
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(255);
        const bool opened = use("wc10");
        _exit(opened ? 254 : rt::core_state.last_os_error);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EACCES);
}

}  // namespace
}  // namespace testing_rt
