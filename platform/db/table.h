// An open table: its file, its layout, its position and the Values that its
// fields show for the current record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "core/variables.h"
#include "db/dbf_file.h"
#include "db/memo_file.h"
#include "db/table_file.h"

namespace rt {

class Table final : public FieldSource {
public:
    // `error_object` becomes the table's own, for the driver's reports.
    Table(TableFile file, DbfLayout layout, MemoFile memo, std::string alias, int double_decimals,
          Value error_object);
    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // The field's Value, refreshed from the current record; owned by the table.
    Value* field_value(int field) override;

    // Binds each field to the variable of its name, for the work area
    // `area`; a field the driver cannot use reads blank. The destructor
    // unbinds them.
    void bind_fields(int area);

    uint32_t record_count() const { return layout_.record_count; }
    // 1 to the record count on a record; the record count + 1 at the end.
    int64_t recno() const { return recno_; }
    bool at_end() const { return recno_ > int64_t(layout_.record_count); }
    // Whether the current record is marked deleted; never at the end.
    bool deleted() const;

    // Record n when 1 <= n <= the record count, else the end.
    void go_to(int64_t n);
    // The first record (the first not deleted when `hide_deleted`).
    void go_top(bool hide_deleted);
    // Moves n records forward (back for a negative n, never before record 1);
    // returns the number of records moved.
    int64_t skip(int64_t n, bool hide_deleted);
    // skip(1, false): the next record, the end after the last; 1 record
    // moved, or 0 at the end.
    int skip_one()
    {
        if (at_end())
            return 0;
        ++recno_;
        return 1;
    }

    int field_count() const { return static_cast<int>(layout_.fields.size()); }
    const DbfField& field(int i) const { return layout_.fields[i]; }
    const std::string& path() const { return file_.path(); }
    const std::string& alias() const { return alias_; }

private:
    const uint8_t* record_at(int64_t n) const;
    bool deleted_at(int64_t n) const;
    bool step(int direction, bool hide_deleted);

    TableFile file_;
    DbfLayout layout_;
    MemoFile memo_;
    std::string alias_;
    int double_decimals_;
    // The table's own error object, for the driver's reports on its work.
    Value error_object_;
    int64_t recno_ = 1;
    std::vector<uint8_t> blank_record_;
    // A field's Value and the record it was last read for: like a record
    // buffer, a Value read for the current record stands for that record
    // until the table moves. The pair walk reads each count twice a record:
    // reading it once saves 112 instructions a pair (5.7%).
    struct ShownField {
        Value value;
        int64_t read_for = 0;  // no record yet: the first use reads it
    };
    std::vector<ShownField> shown_;

    void read_current(int field, ShownField& shown);
    void read_stored(int field, ShownField& shown, bool blank);
    // Whether another program cut the table's file or its memo file short
    // under a read. Asked after every read of a field.
    bool bytes_lost() const { return file_.cut() || memo_.cut(); }
    [[gnu::cold, gnu::noinline]] void report_cut();
};

}  // namespace rt
