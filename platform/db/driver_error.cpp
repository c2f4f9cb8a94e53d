// The table driver's own road into the error block: an error object filled
// with the driver's code, the file and the program line, shown whatever the
// code's display level.
#include "db/driver_error.h"

#include <string>

#include "core/error.h"
#include "core/frame.h"
#include "core/text_case.h"

namespace rt {

namespace {

// "QUARLEN8.CPP, module QUARLEN8 line 5" for the innermost program frame.
std::string program_place()
{
    const Frame* f = innermost_program_frame();
    if (!f)
        return {};
    const std::string module = f->module ? f->module : "";
    const std::string procedure = f->procedure ? f->procedure : "";
    return module + ascii_upper(source_extension) + ", module " + ascii_upper(procedure) + " line " + std::to_string(f->line);
}

}  // namespace

void driver_report(Value& error_object, int code, std::string_view file, std::string_view text)
{
    ErrorObject* e = as_error(error_object);
    if (!e)
        return;
    e->args.set_nil();
    e->cargo.set_nil();
    e->candefault = false;
    e->canretry = false;
    e->cansubstit = false;
    e->oscode = 0;
    e->tries = 0;
    e->subcode = 0;
    e->gencode = code;
    e->severity = code == DriverOpenError ? 1 : 2;
    e->operation = std::string(file);
    e->filename = program_place();
    e->descriptio = "DBFIDX:" + std::string(file) + ";" + std::string(text) + ";RTE " + std::to_string(code) +
                    " (" + error_text(code).text + ")";
    error_block_call(&error_object);
}

}  // namespace rt
