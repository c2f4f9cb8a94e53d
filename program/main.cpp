// The process's entry: hands the command line and the program module to
// the platform's start routine.
#include "module.h"
#include "start/start.h"

int main(int argc, char** argv) { return rt::runtime_start(argc, argv, app::program_link()); }
