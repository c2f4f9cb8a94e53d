// The ncurses backend: opens the terminal with newterm (so that a failure
// comes back to us), stays off the alternate screen so that the output
// remains visible after the end, reads raw keys, and keeps ready the bytes
// that give the terminal back from a signal handler.
#include "console/ncurses_backend.h"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/curses_keys.h"
#include "console/drawable.h"
#include "console/emergency.h"
#include "console/keys.h"
#include "console/state.h"
#include "console/utf8.h"
#include "core/os.h"

namespace rt::console {

namespace {

// What the signal handlers need, ready before any signal can come.
struct Emergency {
    int in_fd = -1;
    int out_fd = -1;
    termios original{};
    char bytes[512]{};
    size_t length = 0;
    volatile sig_atomic_t armed = 0;
};
Emergency emergency;
// How the run ends when the terminal is gone: set once for the process by
// the signal handling, beside the emergency data, and not part of a run.
void (*end_when_gone)() = nullptr;

int terminal_gone()
{
    if (end_when_gone)
        end_when_gone();
    return 0;  // no key will come
}

void append_capability(const char* cap)
{
    if (!cap || cap == reinterpret_cast<const char*>(-1))
        return;
    const size_t n = std::strlen(cap);
    if (emergency.length + n < sizeof emergency.bytes) {
        std::memcpy(emergency.bytes + emergency.length, cap, n);
        emergency.length += n;
    }
}

// Attributes reset, keypad off, cursor normal and at the start of the last
// row, then a new line so that what follows stands below the screen.
void prepare_emergency(int in_fd, int out_fd, const termios& original, int rows)
{
    emergency.in_fd = in_fd;
    emergency.out_fd = out_fd;
    emergency.original = original;
    emergency.length = 0;
    append_capability(exit_attribute_mode);
    append_capability(orig_pair);
    append_capability(keypad_local);
    append_capability(cursor_normal);
    if (cursor_address)
        append_capability(tiparm(cursor_address, rows - 1, 0));
    append_capability("\r\n");
    emergency.armed = 1;
}

// Empties a capability where ncurses itself reads it (the macros of term.h
// read a copy that ncurses no longer consults); returns what it held.
std::string take_capability(const char* name)
{
    char* cap = tigetstr(name);
    if (!cap || cap == reinterpret_cast<char*>(-1))
        return {};
    std::string was(cap);
    cap[0] = '\0';
    return was;
}

// The screen must stay visible after the end, as on a console, so the
// alternate screen is never used. newterm has already queued the switch to
// it: send that out, switch straight back, and have the next refresh draw
// everything anew on the normal screen.
void stay_off_alternate_screen(int out_fd)
{
    take_capability("smcup");
    const std::string back = take_capability("rmcup");
    if (back.empty())
        return;
    wnoutrefresh(stdscr);
    doupdate();
    ssize_t ignored = write(out_fd, back.data(), back.size());
    (void)ignored;
    clearok(curscr, TRUE);
}

short curses_colour(uint8_t c)
{
    static constexpr short order[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                       COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    return order[c & 7];
}

struct TerminalFiles {
    FILE* in = stdin;
    FILE* out = stdout;
    bool own = false;

    void close_own()
    {
        if (own && in)
            std::fclose(in);
        if (own && out)
            std::fclose(out);
    }
};

// The process's terminal, or the controlling terminal when standard input
// or output is not one.
bool open_terminal(TerminalFiles& files, std::string& why)
{
    files.own = !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO);
    if (!files.own)
        return true;
    files.in = std::fopen("/dev/tty", "r");
    files.out = files.in ? std::fopen("/dev/tty", "w") : nullptr;
    if (files.out)
        return true;
    if (errno == ENOMEM)
        os_out_of_memory();
    why = std::string("no console: standard input or output is not a terminal and /dev/tty cannot be opened (") +
          std::strerror(errno) + ")";
    files.close_own();
    return false;
}

// Asked on its own before newterm, which leaves memory behind when it fails.
// Here, in fopen and in newterm, memory run out looks like a terminal that
// cannot be used, but for errno ENOMEM: that ends the run as memory run out.
bool usable_terminal_type(const char* term, int fd, std::string& why)
{
    int found = 0;
    errno = 0;
    if (setupterm(term, fd, &found) != OK) {
        if (errno == ENOMEM)
            os_out_of_memory();
        why = std::string("no console: unknown terminal type '") + term + "'";
        return false;
    }
    const bool addressable = cursor_address != nullptr;
    del_curterm(cur_term);
    if (!addressable)
        why = std::string("no console: terminal type '") + term + "' cannot place the cursor";
    return addressable;
}

}  // namespace

std::unique_ptr<NcursesBackend> NcursesBackend::open(std::string& why)
{
    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        why = "no console: TERM is not set";
        return nullptr;
    }
    TerminalFiles files;
    if (!open_terminal(files, why))
        return nullptr;
    termios original{};
    if (tcgetattr(fileno(files.in), &original) != 0) {
        why = std::string("no console: the terminal's modes cannot be read (") + std::strerror(errno) + ")";
        files.close_own();
        return nullptr;
    }
    if (!usable_terminal_type(term, fileno(files.out), why)) {
        files.close_own();
        return nullptr;
    }
    // The character class is UTF-8 already: the start of the run set it.
    errno = 0;
    SCREEN* sp = newterm(nullptr, files.out, files.in);
    if (!sp) {
        if (errno == ENOMEM)
            os_out_of_memory();
        why = std::string("no console: the terminal '") + term + "' cannot be set up";
        files.close_own();
        return nullptr;
    }
    std::unique_ptr<NcursesBackend> b(new NcursesBackend);
    b->own_console_ = files.own;
    set_term(sp);
    stay_off_alternate_screen(fileno(files.out));
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // The terminal description's mouse key (kmous, "\033[M" or "\033[<") is
    // only the start of a mouse report: the key reader takes the whole report.
    keyok(KEY_MOUSE, FALSE);
    set_escdelay(keys::escape_delay_ms);
    curs_set(1);
    if (has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS > 64) {
        use_default_colors();
        b->colour_ = true;
        b->bright_colours_ = COLORS >= 16 && COLOR_PAIRS > 128;
        b->pair_made_.assign(129, false);
    }
    getmaxyx(stdscr, b->rows_, b->cols_);
    b->in_fd_ = fileno(files.in);
    prepare_emergency(b->in_fd_, fileno(files.out), original, b->rows_);
    return b;
}

NcursesBackend::~NcursesBackend() { end(); }

short NcursesBackend::pair_for(const Attr& a, unsigned& extra)
{
    if (a.bright && !bright_colours_)
        extra |= A_BOLD;
    // The standard colour is the terminal's own, whatever its theme.
    if (a.fg == 7 && a.bg == 0 && !a.bright)
        return 0;
    const short fg = static_cast<short>(curses_colour(a.fg) + (a.bright && bright_colours_ ? 8 : 0));
    const short pair = static_cast<short>(1 + fg * 8 + curses_colour(a.bg));
    if (!pair_made_[pair]) {
        init_pair(pair, fg, curses_colour(a.bg));
        pair_made_[pair] = true;
    }
    return pair;
}

void NcursesBackend::put_cell(int r, int c, const Cell& cell)
{
    unsigned attrs = cell.attr.reverse ? A_REVERSE : A_NORMAL;
    short pair = 0;
    if (colour_) {
        pair = pair_for(cell.attr, attrs);
    } else {
        if (cell.attr.bright)
            attrs |= A_BOLD;
        if (cell.attr.bg != 0)
            attrs |= A_REVERSE;
    }
    const wchar_t text[2] = {static_cast<wchar_t>(drawable(cell.ch)), L'\0'};
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, r, c, &cc);
}

void NcursesBackend::draw(const Screen& s)
{
    if (ended_)
        return;
    shown_ = &s;
    const size_t count = static_cast<size_t>(s.rows()) * s.cols();
    if (shadow_.size() != count)
        shadow_.assign(count, Cell{U'\0', Attr{}});
    int shown_rows, shown_cols;
    getmaxyx(stdscr, shown_rows, shown_cols);
    for (int r = 0; r < s.rows() && r < shown_rows; ++r) {
        for (int c = 0; c < s.cols() && c < shown_cols; ++c) {
            Cell& shown = shadow_[static_cast<size_t>(r) * s.cols() + c];
            if (shown != s.at(r, c)) {
                put_cell(r, c, s.at(r, c));
                shown = s.at(r, c);
            }
        }
    }
    wmove(stdscr, s.row(), s.col());
    wrefresh(stdscr);
}

// After a resize the terminal may have dropped what it showed: draw all
// cells again from the model, which keeps its size.
void NcursesBackend::redraw()
{
    shadow_.clear();
    clearok(stdscr, TRUE);
    if (shown_)
        draw(*shown_);
}

// An Escape that came with more bytes: Alt with a character, or a sequence
// that the terminal description does not know.
int NcursesBackend::read_after_escape()
{
    wtimeout(stdscr, 0);
    const int ch = wgetch(stdscr);
    if (ch == ERR)
        return keys::Escape;
    if (ch >= KEY_MIN) {
        // Alt with a key that ncurses decoded: the key, with Alt for F1..F12.
        const int k = key_from_curses(ch);
        for (int n = 1; n <= 12; ++n)
            if (k == keys::function_key(n))
                return keys::function_key(n, keys::Modifier::Alt);
        return k;
    }
    if (ch == '[' || ch == 'O') {
        int stray = -1;
        const int key = keys::read_escape_sequence(static_cast<char>(ch), [](int wait_ms) {
            wtimeout(stdscr, wait_ms);
            const int next = wgetch(stdscr);
            if (next >= KEY_MIN)
                ungetch(next);
            return next == ERR || next >= KEY_MIN ? -1 : next;
        }, stray);
        if (stray >= 0)
            ungetch(stray);
        return key;
    }
    if (const int alt = keys::alt_key(static_cast<char32_t>(ch)))
        return alt;
    ungetch(ch);
    return keys::Escape;
}

// A byte read on its own: the rest of a UTF-8 character comes with its
// first byte, and whatever does not continue it is read again afterwards.
int NcursesBackend::read_character(int lead)
{
    std::string bytes(1, static_cast<char>(lead));
    const size_t length = utf8_sequence_length(static_cast<unsigned char>(lead));
    wtimeout(stdscr, keys::escape_delay_ms);
    while (bytes.size() < length) {
        const int next = wgetch(stdscr);
        if (next == ERR)
            break;
        if (next >= KEY_MIN) {
            ungetch(next);
            break;
        }
        bytes += static_cast<char>(next);
        if ((next & 0xC0) != 0x80)
            break;
    }
    size_t used = 0;
    const int key = keys::character_key(bytes, used);
    while (bytes.size() > used) {
        ungetch(static_cast<unsigned char>(bytes.back()));
        bytes.pop_back();
    }
    return key;
}

// A read that failed: the terminal hung up or was closed, rather than a
// signal or the end of a time limit.
bool NcursesBackend::input_gone() const
{
    pollfd p{in_fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

int NcursesBackend::read_key(int timeout_ms)
{
    using clock = std::chrono::steady_clock;
    if (ended_)
        return 0;
    if (shown_)
        wmove(stdscr, shown_->row(), shown_->col());
    const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
        int wait = -1;
        if (timeout_ms >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        wtimeout(stdscr, wait);
        const int ch = wgetch(stdscr);
        if (ch == ERR) {
            if (input_gone())
                return terminal_gone();
            if (timeout_ms >= 0 && clock::now() >= deadline)
                return 0;
            continue;
        }
        if (ch == KEY_RESIZE) {
            redraw();
            continue;
        }
        int key;
        if (ch >= KEY_MIN)
            key = key_from_curses(ch);
        else if (ch == keys::Escape)
            key = read_after_escape();
        else
            key = read_character(ch);
        if (key != 0)
            return key;
    }
}

void NcursesBackend::end()
{
    if (ended_)
        return;
    ended_ = true;
    endwin();
    tcsetattr(emergency.in_fd, TCSANOW, &emergency.original);
    // Disarmed only once given back: a fault meanwhile still finds it to do.
    emergency.armed = 0;
}

void on_terminal_gone(void (*end_run)()) { end_when_gone = end_run; }

void console_emergency_restore()
{
    if (!emergency.armed)
        return;
    ssize_t ignored = write(emergency.out_fd, emergency.bytes, emergency.length);
    (void)ignored;
    tcsetattr(emergency.in_fd, TCSANOW, &emergency.original);
    emergency.armed = 0;
}

}  // namespace rt::console
