// A fresh folder under /tmp for one run of the program.
#include "scratch_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {

// mkdtemp overwrites the trailing XXXXXX of the buffer in place and creates the folder with mode
// 0700, so path_ is taken from the changed pattern, and only once creation has succeeded.
ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // Directory iteration order is unspecified; sorting lets two listings of the same folder
    // compare equal.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ScratchDir::bytes(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace e2e
