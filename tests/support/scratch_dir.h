// A fresh folder under the temporary folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_rt {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Makes the folder the current one until the folder goes.
    void enter();
    // The names of the entries in the folder, sorted.
    std::vector<std::string> names() const;
    // A file's bytes; empty when it cannot be read.
    std::string bytes(const std::string& name) const;
    // Every entry, one a line: its name, its type, a link's target and a
    // regular file's bytes. Reads no other kind of file, so a FIFO is safe.
    std::string entries() const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;  // the current folder before enter()
};

}  // namespace testing_rt
