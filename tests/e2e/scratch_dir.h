// A fresh folder under /tmp for one run of the program, removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The names of the entries in the folder, sorted.
    std::vector<std::string> names() const;
    // A file's bytes; empty when it cannot be read.
    std::string bytes(const std::string& name) const;

private:
    std::filesystem::path path_;
};

}  // namespace e2e
