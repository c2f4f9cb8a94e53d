// A table file's bytes read at open: whole, of any size, and only from a
// regular file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <utility>

#include "db/file_bytes.h"
#include "scratch_dir.h"

namespace {

using rt::FileBytes;

std::string pattern(size_t size)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
    return s;
}

std::string text_of(const FileBytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.view().data()), bytes.view().size()};
}

class FileBytesTest : public testing::Test {
protected:
    // Reads `content` through a file of the scratch folder.
    FileBytes read_back(const std::string& content)
    {
        const std::string path = dir_.file("t.dbf");
        std::ofstream(path, std::ios::binary) << content;
        const int fd = ::open(path.c_str(), O_RDONLY);
        FileBytes bytes;
        EXPECT_TRUE(bytes.read(fd));
        ::close(fd);
        return bytes;
    }

    testing_rt::ScratchDir dir_;
};

TEST_F(FileBytesTest, ReadsTheWholeFileWhateverItsSize)
{
    for (size_t size : {size_t(0), size_t(1), size_t(4096), size_t(2) << 20, (size_t(5) << 20) + 12345}) {
        const std::string content = pattern(size);
        const FileBytes bytes = read_back(content);
        EXPECT_EQ(bytes.view().size(), size);
        EXPECT_TRUE(text_of(bytes) == content) << "size " << size;
    }
}

TEST_F(FileBytesTest, AMoveHandsTheBytesOver)
{
    FileBytes first = read_back(pattern(3 << 20));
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
    EXPECT_FALSE(bytes.read(fd));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_TRUE(bytes.view().empty());
    ::close(fd);
}

}  // namespace
