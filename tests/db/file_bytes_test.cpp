// A table file's bytes mapped at open: whole, of any size, only from a
// regular file, and still readable when another program cuts the file short.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <utility>

#include "bus_errors.h"
#include "db/file_bytes.h"
#include "scratch_dir.h"

namespace {

using rt::FileBytes;
using testing_rt::BusErrorsMended;

std::string pattern(size_t size)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 131 + i / 4096) | 1);  // never a zero byte
    return s;
}

std::string text_of(const FileBytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.view().data()), bytes.view().size()};
}

class FileBytesTest : public testing::Test {
protected:
    // Maps `content` through a file of the scratch folder.
    FileBytes map_back(const std::string& content)
    {
        std::ofstream(path_, std::ios::binary) << content;
        const int fd = ::open(path_.c_str(), O_RDONLY);
        FileBytes bytes;
        EXPECT_TRUE(bytes.map(fd));
        ::close(fd);
        return bytes;
    }

    void cut_to(off_t size) { ASSERT_EQ(truncate(path_.c_str(), size), 0); }

    // Reads every byte, as a walk over the whole table would.
    static std::string read_all(const FileBytes& bytes)
    {
        std::string seen;
        for (uint8_t b : bytes.view())
            seen += static_cast<char>(b);
        return seen;
    }

    testing_rt::ScratchDir dir_;
    const std::string path_ = dir_.file("t.dbf");
    const size_t page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
};

TEST_F(FileBytesTest, MapsTheWholeFileWhateverItsSize)
{
    for (size_t size : {size_t(0), size_t(1), size_t(4096), size_t(2) << 20, (size_t(5) << 20) + 12345}) {
        const std::string content = pattern(size);
        const FileBytes bytes = map_back(content);
        EXPECT_EQ(bytes.view().size(), size);
        EXPECT_TRUE(text_of(bytes) == content) << "size " << size;
        EXPECT_FALSE(bytes.cut());
    }
}

TEST_F(FileBytesTest, AMoveHandsTheBytesOver)
{
    FileBytes first = map_back(pattern(3 << 20));
    const uint8_t* data = first.view().data();
    FileBytes second(std::move(first));
    EXPECT_EQ(second.view().data(), data);
    EXPECT_TRUE(first.view().empty());
    FileBytes third;
    third = std::move(second);
    EXPECT_EQ(text_of(third), pattern(3 << 20));
    EXPECT_TRUE(second.view().empty());
}

TEST_F(FileBytesTest, AFolderIsNoTable)
{
    const int fd = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    FileBytes bytes;
    errno = 0;
    EXPECT_FALSE(bytes.map(fd));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_TRUE(bytes.view().empty());
    ::close(fd);
}

// Cut short under the mapping: the bytes before the cut read as they were,
// the rest as zeros, and the file is marked cut once a lost page was read.
TEST_F(FileBytesTest, ACutFileReadsZerosPastTheCutAndIsMarkedCut)
{
    const BusErrorsMended mended;
    const std::string content = pattern(4 * page_ + 100);
    for (const size_t kept : {size_t(0), size_t(10), page_, 2 * page_ + 7}) {
        const FileBytes bytes = map_back(content);
        ASSERT_EQ(read_all(bytes), content);
        cut_to(off_t(kept));

        const std::string seen = read_all(bytes);
        EXPECT_TRUE(bytes.cut()) << "kept " << kept;
        ASSERT_EQ(seen.size(), content.size());
        EXPECT_EQ(seen.substr(0, kept), content.substr(0, kept)) << "kept " << kept;
        EXPECT_EQ(seen.substr(kept), std::string(content.size() - kept, '\0')) << "kept " << kept;
    }
}

TEST_F(FileBytesTest, OnlyTheFileThatWasCutIsMarked)
{
    const BusErrorsMended mended;
    const std::string other_path = dir_.file("other.dbf");
    std::ofstream(other_path, std::ios::binary) << pattern(3 * page_);
    const int fd = ::open(other_path.c_str(), O_RDONLY);
    FileBytes other;
    ASSERT_TRUE(other.map(fd));
    ::close(fd);

    const FileBytes bytes = map_back(pattern(3 * page_));
    cut_to(0);
    EXPECT_EQ(bytes.view()[2 * page_], 0);
    EXPECT_TRUE(bytes.cut());
    EXPECT_FALSE(other.cut());
    EXPECT_EQ(text_of(other), pattern(3 * page_));
}

// Bytes past the cut but within its page read as zeros without a fault:
// the file is only marked cut once a whole lost page is read.
TEST_F(FileBytesTest, TheRestOfTheLastPageReadsZerosWithoutAMark)
{
    const BusErrorsMended mended;
    const FileBytes bytes = map_back(pattern(2 * page_));
    cut_to(10);
    EXPECT_EQ(bytes.view()[20], 0);
    EXPECT_FALSE(bytes.cut());
    EXPECT_EQ(bytes.view()[page_ + 1], 0);
    EXPECT_TRUE(bytes.cut());
}

}  // namespace
