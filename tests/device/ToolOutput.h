#pragma once

#include <cstdio>
#include <string>

namespace marlinde::test {

// A checking tool's standard output (pdftotext, pdffonts, qpdf); the
// arguments are the test's own, quoted plainly.
inline std::string ToolOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

} // namespace marlinde::test
