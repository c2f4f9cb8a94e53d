// An open table: its file, its layout, its position and the Values that its
// fields show for the current record.
#include "db/table.h"

#include "db/driver_error.h"
#include "db/field_read.h"

namespace rt {

namespace {
constexpr uint8_t deleted_mark = '*';
}

Table::Table(TableFile file, DbfLayout layout, MemoFile memo, std::string alias, int double_decimals,
             Value error_object)
    : file_(std::move(file)),
      layout_(std::move(layout)),
      memo_(std::move(memo)),
      alias_(std::move(alias)),
      double_decimals_(double_decimals),
      error_object_(std::move(error_object)),
      blank_record_(layout_.record_length, ' '),
      shown_(layout_.fields.size())
{
    for (ShownField& shown : shown_)
        shown.value.set_flag(Value::Field);
}

Table::~Table() { var_unbind_source(this); }

void Table::bind_fields(int area)
{
    for (int i = 0; i < field_count(); ++i)
        var_bind_field(layout_.fields[i].name, area, this, i);
}

const uint8_t* Table::record_at(int64_t n) const
{
    return file_.bytes().data() + layout_.header_length + uint64_t(n - 1) * layout_.record_length;
}

bool Table::deleted_at(int64_t n) const { return record_at(n)[0] == deleted_mark; }

Value* Table::field_value(int field)
{
    ShownField& shown = shown_[field];
    if (shown.read_for != recno_)
        read_current(field, shown);
    return &shown.value;
}

// A read that meets a cut made by another program finds zeros where the
// lost bytes stood. It is made again as a read of the blank record, and
// reported, as is every read after it: none of the table can be trusted any
// more. The second read goes round the loop, so that the one call of the
// field reading stays in line on the walk's path.
void Table::read_current(int field, ShownField& shown)
{
    for (bool blank = at_end();; blank = true) {
        read_stored(field, shown, blank);
        if (!bytes_lost()) [[likely]]
            return;
        if (blank)
            break;
    }
    report_cut();
}

void Table::read_stored(int field, ShownField& shown, bool blank)
{
    const uint8_t* record = blank ? blank_record_.data() : record_at(recno_);
    shown.read_for = recno_;
    const DbfField& f = layout_.fields[field];
    if (f.kind == FieldKind::Memo && !blank)
        shown.value.set_text(memo_.text({reinterpret_cast<const char*>(record + f.offset), f.length}));
    else
        read_field(f, record, blank, double_decimals_, shown.value);
}

void Table::report_cut()
{
    driver_report(error_object_, DriverIllegalOperation, path(),
                  path() + ": cut short by another program while in use");
}

bool Table::deleted() const { return !at_end() && deleted_at(recno_); }

void Table::go_to(int64_t n)
{
    recno_ = (n >= 1 && n <= int64_t(layout_.record_count)) ? n : int64_t(layout_.record_count) + 1;
}

void Table::go_top(bool hide_deleted)
{
    int64_t n = 1;
    while (hide_deleted && n <= int64_t(layout_.record_count) && deleted_at(n))
        ++n;
    go_to(n);
}

// One record forward or back, over deleted records when they are hidden.
// Forward from the last record reaches the end; false when there is nowhere
// to go (forward at the end, back from the first record).
bool Table::step(int direction, bool hide_deleted)
{
    if (direction > 0 && at_end())
        return false;
    int64_t n = recno_;
    do {
        n += direction;
        if (n < 1)
            return false;
        if (n > int64_t(layout_.record_count))
            break;
    } while (hide_deleted && deleted_at(n));
    go_to(n);
    return true;
}

int64_t Table::skip(int64_t n, bool hide_deleted)
{
    const int direction = n < 0 ? -1 : 1;
    int64_t moved = 0;
    for (int64_t left = n < 0 ? -n : n; left > 0; --left) {
        if (!step(direction, hide_deleted))
            break;
        moved += direction;
    }
    return moved;
}

}  // namespace rt
