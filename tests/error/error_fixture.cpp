// The shared fixture of the error handler tests.
#include "error_fixture.h"

#include <sstream>

#include "error/screen_text.h"
#include "start/start.h"

namespace rt::test {

namespace {

constexpr int terminal_mode = 2;

std::string all_rows(const console::Screen& s)
{
    std::string text;
    for (int r = 0; r < s.rows(); ++r)
        text += s.row_text(r) + "\n";
    return text;
}

// Only the first row holding the corner counts, so a second frame lower down is not seen.
int row_holding(const std::vector<std::string>& rows, std::string_view corner)
{
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].find(corner) != std::string::npos)
            return static_cast<int>(r);
    return -1;
}

// Joins texts with one blank, each run of blanks in them one blank, blank
// texts left out.
std::string joined_words(const std::vector<std::string>& texts)
{
    std::string out;
    for (const std::string& t : texts) {
        std::istringstream words(t);
        // Extraction with >> splits on any whitespace, so tabs and line feeds count as blanks, and
        // an all-blank text adds no word.
        for (std::string word; words >> word;)
            out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

}  // namespace

std::string words_of(const std::vector<std::string>& lines, const std::vector<std::string>& choices)
{
    // Both groups are joined the way box_text joins the frame's inside, so a test compares a whole
    // alert against one string.
    return joined_words({joined_words(lines), joined_words(choices)});
}

ProgramFrame::ProgramFrame(const char* procedure, int line)
{
    // The module name is always "quarlen8", whatever procedure is passed.
    frame_enter(frame_, "quarlen8", procedure, line, 0, nullptr);
}

// Leaving in the destructor pairs every frame_enter, and frames built in one scope are left
// innermost first, in the reverse order C++ destroys locals.
ProgramFrame::~ProgramFrame() { frame_leave(frame_, 'U', ""); }

std::string Snapshot::text() const
{
    std::string all;
    for (const std::string& r : rows)
        all += r + "\n";
    return all;
}

int Snapshot::box_top() const { return row_holding(rows, "┌"); }

int Snapshot::box_bottom() const { return row_holding(rows, "└"); }

std::string Snapshot::box_text() const
{
    const std::string_view side = "│";
    std::vector<std::string> inside;
    // The box_top() >= 0 test stops the loop when there is no frame, and a missing bottom (-1)
    // keeps it from running at all.
    for (int r = box_top() + 1; box_top() >= 0 && r < box_bottom(); ++r) {
        const size_t left = rows[r].find(side), right = rows[r].rfind(side);
        // Rows with one side bar or none give left == right (npos for none) and are skipped;
        // side.size() is used because the bar takes several bytes.
        if (left != right)
            inside.push_back(rows[r].substr(left + side.size(), right - left - side.size()));
    }
    return joined_words(inside);
}

console::Attr Snapshot::colour_of(const std::string& s) const
{
    for (size_t r = 0; r < rows.size(); ++r) {
        const size_t at = rows[r].find(s);
        if (at != std::string::npos)
            return cells[r * cols + utf8_length(std::string_view(rows[r]).substr(0, at))].attr;
    }
    // ADD_FAILURE lets the test go on, and the default Attr returned then matches no expected
    // colour.
    ADD_FAILURE() << "\"" << s << "\" is not on the screen";
    return {};
}

int RecordingBackend::read_key(int timeout_ms)
{
    // The screen is recorded before the key is handed out, so each snapshot is what stood on
    // screen while the program waited; without a screen nothing is recorded.
    if (const console::Screen* s = console::screen()) {
        Snapshot shot;
        shot.cols = s->cols();
        for (int r = 0; r < s->rows(); ++r) {
            shot.rows.push_back(s->row_text(r));
            for (int c = 0; c < s->cols(); ++c)
                shot.cells.push_back(s->at(r, c));
        }
        seen.push_back(std::move(shot));
    }
    return MemoryBackend::read_key(timeout_ms);
}

Value make_error(int code, int severity, const std::string& descriptio)
{
    Value v = errornew();
    ErrorObject* e = as_error(v);
    e->gencode = code;
    e->severity = severity;
    e->descriptio = descriptio;
    return v;
}

void ErrorScreenTest::SetUp()
{
    RuntimeTest::SetUp();
    core_state.startup.app_mode = terminal_mode;
    use_screen(25, 80);
}

void ErrorScreenTest::use_screen(int rows, int cols)
{
    auto b = std::make_unique<RecordingBackend>();
    backend = b.get();
    // The screen takes ownership of the backend, and `backend` stays valid only while that screen
    // is set; a later use_screen replaces both.
    console::set_screen(std::make_unique<console::Screen>(rows, cols, std::move(b)));
}

std::string ErrorScreenTest::screen_text() const { return all_rows(*console::screen()); }

}  // namespace rt::test
