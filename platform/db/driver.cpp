// The default table driver DBFIDX: its constructor, which opens a DBF table
// in a work area, and the name of the default driver.
#include "db/driver.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/error.h"
#include "core/frame.h"
#include "core/settings.h"
#include "core/variables.h"
#include "db/areas.h"
#include "db/dbf_file.h"
#include "db/driver_error.h"
#include "db/memo_file.h"
#include "db/op_args.h"
#include "db/state.h"
#include "db/table.h"
#include "db/table_file.h"
#include "core/text_case.h"

namespace rt {

namespace {

struct OpenRequest {
    std::string passed;  // the file argument as the caller gave it
    std::string name;    // with ".dbf" added where it has no extension
    bool shared;
    bool read_only;
    std::string alias;
};

// Argument positions: 0 file, 1 shared, 2 read-only, 4 alias; position 3, the driver, is not read
// here.
OpenRequest request_from(int argc, Value** argv)
{
    OpenRequest r;
    r.passed = std::string(op_arg(argc, argv, 0)->text());
    r.name = with_dbf_extension(r.passed);
    const Value* shared = op_arg(argc, argv, 1);
    // A logical argument wins; otherwise the open is shared unless the exclusive setting is on, so
    // nil with exclusive on opens exclusively.
    r.shared = shared->is(Kind::Logical) ? shared->logical() : !setting_on(SetExclusive);
    r.read_only = logical_true(*op_arg(argc, argv, 2));
    const Value* alias = op_arg(argc, argv, 4);
    // "  cust " gives the alias "CUST"; an all-blank or non-text alias counts as none and the
    // alias comes from the file name.
    const std::string_view given = alias->is(Kind::Text) ? trim_blanks(alias->text()) : std::string_view();
    r.alias = given.empty() ? alias_from_name(r.name) : ascii_upper(given);
    return r;
}

// Lowercase hex without leading zeros: version 0x04 shows as "0x4".
std::string hex(unsigned byte)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%x", byte);
    return buf;
}

// The header and the size checks; false when the table is refused.
bool layout_accepted(const TableFile& file, Value& error_object, DbfLayout& layout)
{
    const std::string& path = file.path();
    const DbfCheck header = read_dbf_header(file.bytes(), glob_logical(GlobAcceptAnyVersion), layout);
    // Checked before the header's own result, so a file cut short during opening is reported as
    // that and not as the malformation the cut caused.
    if (file.cut()) {
        driver_report(error_object, DriverIllegalOperation, path,
                      path + ": cut short by another program while it was opened");
        return false;
    }
    if (header.fault == DbfFault::UnknownVersion) {
        // read_dbf_header stores the version byte before it returns UnknownVersion, so the code is
        // there to show.
        driver_report(error_object, DriverWrongVersion, path,
                      "the file has 0x" + hex(layout.version) + " as version code");
        return false;
    }
    if (header.fault == DbfFault::Malformed) {
        driver_report(error_object, DriverIllegalOperation, path, path + ": " + header.text);
        return false;
    }
    // With header_length 1000, record_length 100 and record_count 21474836, the room is 2147483647
    // - 1000 - 1 = 2147482646, which holds 21474826 records, so spare is -10 and the table is
    // refused as 10 records too many.
    if (!setting_on(SetLargeFiles)) {
        const int64_t spare = records_to_spare(layout);
        if (spare < 0) {
            driver_report(error_object, DriverIllegalOperation, path,
                          path + ": " + std::to_string(-spare) +
                              " records too many for a file below 2 GB;switch large files on (setting 98)");
            return false;
        }
        // Only a warning: after the error block returns, the open goes on. A spare exactly equal
        // to the margin also warns.
        if (spare <= glob_int(GlobSizeWarningMargin))
            driver_report(error_object, DriverWarning, path,
                          path + ": room below 2 GB for only " + std::to_string(spare) + " more records");
    }
    // The header length has already been checked against the file size, so the subtraction in this
    // check cannot go below zero.
    const DbfCheck present = check_records_present(layout, file.bytes().size());
    if (present.fault != DbfFault::None) {
        driver_report(error_object, DriverIllegalOperation, path, path + ": " + present.text);
        return false;
    }
    return true;
}

bool has_memo_fields(const DbfLayout& layout)
{
    return std::any_of(layout.fields.begin(), layout.fields.end(),
                       [](const DbfField& f) { return f.kind == FieldKind::Memo; });
}

// Warning 901 for what another product wrote that this driver cannot use.
void warn_foreign_parts(const std::string& path, const DbfLayout& layout, Value& error_object)
{
    // With the setting off, both warnings below are skipped.
    if (!glob_logical(GlobWarnForeign))
        return;
    if (layout.memo == MemoStyle::Foreign && has_memo_fields(layout))
        driver_report(error_object, DriverWarning, path,
                      path + ": the memo file of another product is not read;its memo fields read empty");
    // Every unusable field is counted, but only the first is named in the report.
    int unusable = 0;
    const DbfField* first = nullptr;
    for (const DbfField& f : layout.fields) {
        if (!field_usable(f.kind)) {
            ++unusable;
            if (!first)
                first = &f;
        }
    }
    if (first)
        driver_report(error_object, DriverWarning, path,
                      path + ": " + std::to_string(unusable) + " field(s) of a type the driver cannot use read blank" +
                          ";the first is " + first->name + " of type " + std::string(1, first->type));
}

// The .dbt file of a dBase table with memo fields; without it the memos
// read empty, which the driver warns about.
MemoFile open_memo_file(const OpenRequest& request, const std::string& path, const DbfLayout& layout,
                        Value& error_object)
{
    // Foreign memo files are only warned about in warn_foreign_parts; tables without memo fields
    // get an empty MemoFile.
    if ((layout.memo != MemoStyle::DbaseIII && layout.memo != MemoStyle::DbaseIV) || !has_memo_fields(layout))
        return {};
    const std::string name = memo_file_name(path);
    TableFile file;
    int error_number = 0;
    // The memo file opens with the table's shared and read-only modes; a failure is only a warning
    // and the table still opens.
    if (!file.open(name, request.shared, request.read_only, error_number)) {
        driver_report(error_object, DriverWarning, path,
                      path + ": its memo file " + name + " cannot be opened (" + open_failure_text(error_number) +
                          ");its memo fields read empty");
        return {};
    }
    return MemoFile(std::move(file), layout.memo);
}

}  // namespace

Value* dbfidxnew(int argc, Value** argv)
{
    // A non-text file argument returns false and reports nothing.
    if (!op_arg(argc, argv, 0)->is(Kind::Text))
        return &false_value();
    const OpenRequest request = request_from(argc, argv);
    // When every area is full, lowest_free_area gives 0, the current area stays, and the check
    // below refuses it if it is occupied.
    if (logical_true(*op_arg(argc, argv, 5)))
        select_area(lowest_free_area());
    const int area = core_state.current_area;
    // An occupied area is never replaced; false is returned without a report.
    if (area_table(area))
        return &false_value();

    // One error object serves every report of this open and then passes into the Table.
    Value error_object = errornew();
    TableFile file;
    int error_number = 0;
    if (!file.open(request.name, request.shared, request.read_only, error_number)) {
        // The open failure is reported only while this setting is on, with severity 1.
        if (setting_on(SetOpenReport))
            driver_report(error_object, DriverOpenError, request.name,
                          request.passed + " (" + open_failure_text(error_number) +
                              ");switch setting 80 off to stop this report");
        return &false_value();
    }
    DbfLayout layout;
    // On refusal the area stays empty and the file closes as `file` goes out of scope.
    if (!layout_accepted(file, error_object, layout))
        return &false_value();
    warn_foreign_parts(file.path(), layout, error_object);
    MemoFile memo = open_memo_file(request, file.path(), layout, error_object);

    // The decimals setting is read once, at open time.
    auto table = std::make_unique<Table>(std::move(file), std::move(layout), std::move(memo), request.alias,
                                         setting_int(SetDecimals), std::move(error_object));
    // Must come before area_attach, because after the move `table` is null.
    table->bind_fields(area);
    area_attach(area, std::move(table));
    return &true_value();
}

Value* rddsetdefa(int argc, Value** argv)
{
    // The former name is copied before any change, so the caller gets the name that was in force
    // when the call began.
    Value* former = temp_new();
    former->set_text(db_state.default_driver.text());
    const Value* name = op_arg(argc, argv, 0);
    // A missing, non-text or blank name leaves the default unchanged; the stored name is trimmed
    // and upper-cased.
    if (name->is(Kind::Text) && !trim_blanks(name->text()).empty())
        db_state.default_driver.set_text(ascii_upper(trim_blanks(name->text())));
    return former;
}

Value* rddinit(int, Value**)
{
    // Run at start-up as the module's init procedure; a later call resets any name set through
    // rddsetdefa.
    db_state.default_driver.set_text("DBFIDX");
    return &nil_value();
}

}  // namespace rt
