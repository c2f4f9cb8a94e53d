// Appends an error report to the log file. The terminal belongs to the alert,
// so a log name that leads to a terminal writes nothing; each line is written
// as the screen would draw it, so the log holds no control character.
#include "error/error_log.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "console/drawable.h"

namespace rt {

namespace {

std::string timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

void append_lines(std::string& text, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        text += console::drawable_text(line) + "\n";
}

std::string report(const std::vector<std::string>& report_lines, const std::vector<std::string>& stack)
{
    std::string text = "--- " + timestamp() + "\n";
    append_lines(text, report_lines);
    text += "Callstack:\n";
    append_lines(text, stack);
    return text;
}

void write_all(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

void error_log_write(const std::vector<std::string>& report_lines, const std::vector<std::string>& stack)
{
    const char* name = std::getenv(error_log_setting);
    if (!name || !*name)
        return;
    const int fd = ::open(name, O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return;  // a FIFO without a reader too: the alert must not wait for it
    if (!::isatty(fd))
        write_all(fd, report(report_lines, stack));
    ::close(fd);
}

}  // namespace rt
