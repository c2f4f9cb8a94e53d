// The process's entry: hands the command line and the linked program module
// to the start routine.
#include "module.h"
#include "start/start.h"

int main(int argc, char** argv) { return rt::runtime_start(argc, argv, app::program_link()); }
