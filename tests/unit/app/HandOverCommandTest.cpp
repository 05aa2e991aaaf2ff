#include "app/HandOverCommand.h"

#include <gtest/gtest.h>

namespace marlinde {
namespace {

TEST(HandOverCommand, FormedCommandIsAcceptedWithItsPath) {
    for (const char* path : {"/home/ann/src/main.c", "", "/a b/c (1).c", "/tmp/ünï.c"}) {
        const std::string command = FormOpenCommand(path);
        EXPECT_EQ(command, std::string("[open(\"") + path + "\")]");
        EXPECT_EQ(ParseOpenCommand(command), path);
    }
}

TEST(HandOverCommand, AcceptanceRule) {
    struct Case {
        const char* command;
        std::optional<std::string> path;
    } cases[] = {
        {"[open(\"/x/y.c\")]", "/x/y.c"},
        {"[open(\"/x/y.c\"", "/x/y.c"},       // only the closing quote is required
        {"[open(\"/x/a\"b.c\")]", "/x/a"},    // the path ends at the next quote
        {"[open(\"/x/y.c)]", std::nullopt},   // no closing quote
        {"[open(\"", std::nullopt},           // nothing after the prefix
        {"[open(/x/y.c)]", std::nullopt},     // no opening quote
        {"[OPEN(\"/x/y.c\")]", std::nullopt}, // the prefix is exact
        {" [open(\"/x\")]", std::nullopt},
        {"", std::nullopt},
        {"[print(\"/x\")]", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseOpenCommand(c.command), c.path) << c.command;
}

} // namespace
} // namespace marlinde
