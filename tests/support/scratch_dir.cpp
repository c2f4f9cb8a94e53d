// A fresh folder for one test.
#include "scratch_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_rt {

// mkdtemp replaces the XXXXXX in place and creates the folder, so pattern then holds its path.
ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarlen8-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

// Steps back out before removing, so the process is not left in a folder that no longer exists;
// errors are ignored because a destructor must not throw. previous_ is empty unless enter() ran.
ScratchDir::~ScratchDir() {
    std::error_code ignored;
    if (!previous_.empty())
        std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::enter() {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

std::vector<std::string> ScratchDir::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // Sorted so the order does not depend on the file system's listing.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ScratchDir::bytes(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ScratchDir::entries() const {
    std::string out;
    for (const std::string& name : names()) {
        const std::filesystem::path p = path_ / name;
        // symlink_status does not follow links, so a link is reported as itself; the type is
        // written as the enum's number.
        const std::filesystem::file_type type = std::filesystem::symlink_status(p).type();
        out += name + " type " + std::to_string(static_cast<int>(type));
        if (type == std::filesystem::file_type::symlink) out += " -> " + std::filesystem::read_symlink(p).string();
        if (type == std::filesystem::file_type::regular) out += " bytes " + bytes(name);
        out += "\n";
    }
    return out;
}

}  // namespace testing_rt
