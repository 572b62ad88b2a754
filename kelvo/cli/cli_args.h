// The command line of the tool as UTF-8 text on every platform.
#pragma once

#include <string>
#include <vector>

namespace kelvo::cli {

// The arguments after the program name, as UTF-8. On Windows they are read from the
// wide command line (argv there is in the ANSI code page, which loses Korean names).
std::vector<std::string> utf8_arguments(int argc, char** argv);

// Makes the console show UTF-8 output as text and standard output and error pass bytes
// through unchanged (Windows); nothing elsewhere.
void use_utf8_console();

}  // namespace kelvo::cli
