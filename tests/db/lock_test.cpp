// The advisory lock: a table that another process holds is not opened and
// the run goes on as for a missing one; a table this process holds keeps
// other processes out until it is closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db_fixture.h"

#include "core/settings.h"
#include "db/workarea.h"

namespace testing_rt {
namespace {

// Another process that holds a lock on a file until it is let go.
class LockHolder {
public:
    // Forks a child that opens `path` on its own descriptor, tries `flock` with `operation`
    // without blocking and reports 'y' or 'n' over the ready pipe, then holds the lock until the
    // release pipe reaches end of file. The constructor waits for that answer, so `locked()` is
    // settled when it returns.
    LockHolder(const char* path, int operation)
    {
        int ready[2], release[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(release), 0);
        pid_ = fork();
        if (pid_ == 0) {
            // The child must close its copy of release's write end, or its own read would never
            // see end of file.
            close(ready[0]);
            close(release[1]);
            const int fd = open(path, O_RDONLY);
            const char ok = fd >= 0 && flock(fd, operation | LOCK_NB) == 0 ? 'y' : 'n';
            (void)!write(ready[1], &ok, 1);
            char c;
            (void)!read(release[0], &c, 1);
            _exit(0);
        }
        // With ready's write end closed here, a child that dies before writing makes the read
        // return 0 instead of hanging, and `ok` then stays 'n'.
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char ok = 'n';
        EXPECT_EQ(read(ready[0], &ok, 1), 1);
        close(ready[0]);
        locked_ = ok == 'y';
    }
    ~LockHolder()
    {
        // Closing the only remaining write end wakes the child, which exits and so drops its lock;
        // waiting for it makes sure the lock is gone before the next step.
        close(release_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    bool locked() const { return locked_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

// A fresh open file description is used, so a lock this process holds through its open table also
// makes this false.
bool can_lock_exclusively(const char* path)
{
    const int fd = open(path, O_RDONLY);
    const bool ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

class LockTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        DbfWriter w;
        w.field("NUMBER", 'N', 4).record({"1"});
        write_table("wc10.dbf", w);
    }
};

TEST_F(LockTest, ATableHeldByAnotherProcessIsNotOpenedAndNothingIsShown)
{
    LockHolder other("wc10.dbf", LOCK_EX);
    ASSERT_TRUE(other.locked());
    EXPECT_FALSE(use("wc10"));
    EXPECT_FALSE(used_now());
    EXPECT_TRUE(at_eof());
    EXPECT_TRUE(errors().empty());
}

TEST_F(LockTest, ASharedHoldKeepsExclusiveUseOut)
{
    LockHolder other("wc10.dbf", LOCK_SH);
    ASSERT_TRUE(other.locked());
    EXPECT_FALSE(use("wc10"));
    set_setting(rt::SetExclusive, rt::Value::make_logical(false));
    EXPECT_TRUE(use("wc10"));
}

TEST_F(LockTest, WithSetting80TheHeldTableIsReportedLikeAMissingOne)
{
    LockHolder other("wc10.dbf", LOCK_EX);
    ASSERT_TRUE(other.locked());
    set_setting(rt::SetOpenReport, rt::Value::make_logical(true));
    EXPECT_FALSE(use("wc10"));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0].code, 101);
    EXPECT_EQ(errors()[0].descriptio,
              "DBFIDX:wc10.dbf;wc10 (in use by another program);switch setting 80 off to stop this report;"
              "RTE 101 (file open error)");
    EXPECT_EQ(errors()[1].code, 501);
}

TEST_F(LockTest, AnOpenTableKeepsOtherProcessesOutUntilClosed)
{
    ASSERT_TRUE(use("wc10"));
    {
        // Scoped so the holder's child is reaped before the tables are closed.
        LockHolder other("wc10.dbf", LOCK_SH);
        EXPECT_FALSE(other.locked());
    }
    rt::dbcloseall(0, nullptr);
    EXPECT_TRUE(can_lock_exclusively("wc10.dbf"));
}

TEST_F(LockTest, ReopeningInTheSameAreaGivesTheLockBack)
{
    DbfWriter w;
    w.field("X", 'C', 1);
    write_table("other.dbf", w);
    // Opening another table in the same area closes wc10, which must free its lock.
    ASSERT_TRUE(use("wc10"));
    ASSERT_TRUE(use("other"));
    EXPECT_TRUE(can_lock_exclusively("wc10.dbf"));
    EXPECT_FALSE(can_lock_exclusively("other.dbf"));
}

}  // namespace
}  // namespace testing_rt
