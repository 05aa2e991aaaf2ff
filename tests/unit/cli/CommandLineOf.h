#pragma once

#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marlinde::test {

// The command line `marlinde ARGS...` parses to; a failure to parse fails the test.
inline CommandLine CommandLineOf(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"marlinde"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    CommandLine cl;
    std::string error;
    EXPECT_TRUE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cl, error)) << error;
    return cl;
}

} // namespace marlinde::test
