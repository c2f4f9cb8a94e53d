// The start routine's own command-line options.
#include "start/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/error.h"
#include "core/module.h"
#include "core/text_case.h"
#include "core/variables.h"
#include "start/start.h"

namespace rt {

namespace {

// Sets the flag that an option names; false when it names none.
bool take(const std::string& arg, LeadingOptions& o)
{
    // Options match in any letter case: -diag and -DIAG set the same flag.
    const std::string a = ascii_upper(arg);
    if (a == "-DIAG")
        o.diagnose = true;
    else if (a == "-VERSION")
        o.version = true;
    else if (a == "-DEBUG")
        o.debug = true;
    else if (a == "-DEVMODE")
        o.developer = true;
    else if (a == "-NOCORE")
        o.no_fault_handler = true;
    else if (a == "-SMALLSCREEN")
        o.small_screen = true;
    else
        return false;
    return true;
}

bool is_platform_option(const std::string& arg)
{
    const std::string a = ascii_upper(arg);
    // -IO= and -SETUP= match by prefix, whatever value follows them.
    return a.starts_with("-IO=") || a.starts_with("-SETUP=") || a == "-NOSETUP" || a == "-TESTIO" ||
           a == "-NOSPOOL";
}

}  // namespace

LeadingOptions take_leading_options(std::vector<std::string>& args)
{
    LeadingOptions o;
    size_t n = 0;
    // Taking stops at the first argument that is no such option: from {-DEBUG, -DIAG, x, -VERSION}
    // the first two are taken and -VERSION stays an argument.
    while (n < args.size() && take(args[n], o))
        ++n;
    // Only the taken options are removed, so the remaining arguments keep their order.
    args.erase(args.begin(), args.begin() + static_cast<long>(n));
    return o;
}

void apply_debug_options(const LeadingOptions& o)
{
    // Each option only sets; one absent from the command line leaves the start-up record's value
    // as it was.
    if (o.debug)
        core_state.startup.debugger_on = 1;
    if (o.developer)
        core_state.developer_mode = true;
    if (o.no_fault_handler)
        core_state.startup.core = 1;
    if (o.small_screen)
        setenv("QUARLEN8_SMALLSCREEN", "1", 1);
}

void skip_platform_options(std::vector<std::string>& args)
{
    size_t n = 0;
    while (n < args.size() && is_platform_option(args[n]))
        ++n;
    args.erase(args.begin(), args.begin() + static_cast<long>(n));
}

void print_version() { std::printf("quarlen8 1.0 (runtime compatibility %d)\n", compatibility_stamp); }

void print_diagnosis()
{
    print_version();
    std::printf("start procedure: %s (override '%s')\n", core_state.startup.default_proc.c_str(),
                core_state.startup.override_proc.c_str());
    std::printf("console mode: %d\n", core_state.startup.app_mode);
    std::printf("home directory: %s\n", core_state.startup.home_dir.c_str());
    // A core of 0 is the value for which runtime_start asks for the fault report.
    std::printf("fault handler: %s\n", core_state.startup.core == 0 ? "on" : "off");
    const char* term = std::getenv("TERM");
    std::printf("terminal: TERM=%s\n", term ? term : "(unset)");
    std::printf("variables:");
    for (uint32_t i = 0; i < var_count(); ++i)
        std::printf(" %s", var_name(i).c_str());
    std::printf("\n");
}

int printed_status()
{
    // fflush reports a write that fails now; ferror also catches one that failed earlier, since
    // the stream's error flag stays set.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "%s: the output could not be written: %s\n", program_invocation_short_name,
                 std::strerror(errno));
    return output_error_status;
}

}  // namespace rt
