// Memory run out: the allocator's last resort says so on standard error,
// leaves no empty spool file behind and ends with its own status.
#include <gtest/gtest.h>

#include <new>

#include "console/spool.h"
#include "core/os.h"
#include "scratch_dir.h"
#include "start/signals.h"

namespace {

TEST(OutOfMemory, SaysSoRemovesTheEmptySpoolFileAndEndsWithItsStatus)
{
    testing_rt::ScratchDir dir;
    rt::console::spool_open(dir.path().string(), "quarlen8");
    ASSERT_EQ(dir.names().size(), 1u);
    const std::new_handler before = std::get_new_handler();
    rt::install_out_of_memory_handler();
    const std::new_handler installed = std::get_new_handler();
    std::set_new_handler(before);
    ASSERT_NE(installed, nullptr);

    EXPECT_EXIT(installed(), ::testing::ExitedWithCode(rt::out_of_memory_status), ": out of memory\n");
    EXPECT_EQ(dir.names().size(), 0u) << "the empty spool file was left";
    rt::console::spool_close();
}

// Static objects are made before main and may find no memory already.
TEST(OutOfMemory, TheHandlerIsInPlaceBeforeMain)
{
    const std::new_handler at_start = std::get_new_handler();
    rt::install_out_of_memory_handler();
    const std::new_handler installed = std::get_new_handler();
    std::set_new_handler(at_start);
    EXPECT_EQ(at_start, installed);
}

// ncurses, the C library or a mapping saying ENOMEM take the same road.
TEST(OutOfMemory, MemoryRunOutOutsideOperatorNewEndsThroughTheHandler)
{
    EXPECT_EXIT(rt::os_out_of_memory(), ::testing::ExitedWithCode(rt::out_of_memory_status), ": out of memory\n");
    const std::new_handler before = std::set_new_handler(nullptr);
    EXPECT_THROW(rt::os_out_of_memory(), std::bad_alloc);
    std::set_new_handler(before);
}

}  // namespace
