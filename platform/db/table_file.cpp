// A table's file on disk: the name the driver builds, the case fallback, the
// advisory lock that keeps other programs out, and the bytes mapped at open.
#include "db/table_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>

#include "core/os.h"
#include "core/state.h"
#include "core/text_case.h"

namespace rt {

namespace {

size_t base_start(std::string_view name)
{
    const size_t sep = name.find_last_of("/\\");
    return sep == std::string_view::npos ? 0 : sep + 1;
}

// The only entry of the folder whose name equals `base` but for letter case;
// empty when there is none or more than one.
std::string case_insensitive_match(const std::string& folder, const std::string& base)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    int matches = 0;
    while (const dirent* e = readdir(dir)) {
        if (strcasecmp(e->d_name, base.c_str()) == 0) {
            found = e->d_name;
            ++matches;
        }
    }
    closedir(dir);
    return matches == 1 ? found : std::string();
}

int open_exact_or_fallback(const std::string& name, int flags, std::string& path)
{
    path = name;
    int fd = ::open(name.c_str(), flags);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string match = case_insensitive_match(folder, name.substr(folder.size()));
    if (match.empty()) {
        errno = ENOENT;
        return -1;
    }
    path = folder + match;
    return ::open(path.c_str(), flags);
}

}  // namespace

std::string with_dbf_extension(std::string_view name)
{
    std::string s(name);
    if (name.find('.', base_start(name)) == std::string_view::npos)
        s += ".dbf";
    return s;
}

std::string alias_from_name(std::string_view name)
{
    std::string_view base = name.substr(base_start(name));
    base = base.substr(0, std::min(base.find('.'), base.size()));
    return ascii_upper(base.substr(0, 10));
}

TableFile::TableFile(TableFile&& other) noexcept { *this = std::move(other); }

TableFile& TableFile::operator=(TableFile&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        bytes_ = std::move(other.bytes_);
        other.fd_ = -1;
    }
    return *this;
}

TableFile::~TableFile() { close(); }

void TableFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);  // closing the last descriptor gives the lock up
    fd_ = -1;
}

bool TableFile::open(const std::string& name, bool shared, bool read_only, int& error_number)
{
    close();
    const int flags = (read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    fd_ = open_exact_or_fallback(name, flags, path_);
    bool ok = fd_ >= 0 && flock(fd_, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0 && bytes_.map(fd_);
    if (!ok) {
        error_number = errno;
        if (error_number == ENOMEM)
            os_out_of_memory();  // no room to map the table: memory ran out
        core_state.last_os_error = error_number;  // what a later error's oscode reports
        close();
        bytes_.clear();
    }
    return ok;
}

std::string open_failure_text(int error_number)
{
    switch (error_number) {
    case ENOENT: return "no such file";
    case EWOULDBLOCK: return "in use by another program";
    case EACCES:
    case EPERM: return "permission denied";
    case EISDIR:
    case EINVAL: return "not a regular file";
    default: return std::strerror(error_number);
    }
}

}  // namespace rt
