#pragma once

#include <optional>

namespace marlinde {

// "--print-file FILE [--output OUT.pdf] [--printer NAME]": prints FILE in the
// house style to a PDF file, the named printer or the system's default
// printer, with progress on standard error. Returns the exit code, or nothing
// when the command line asks for something else.
std::optional<int> RunPrintFileCommand(int argc, char** argv);

} // namespace marlinde
