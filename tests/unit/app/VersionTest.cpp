/*
 * Checks that the program's version text is not empty.
 */
#include "app/Version.h"

#include <gtest/gtest.h>

#include <string>

TEST(Version, IsSet) {
    EXPECT_FALSE(std::string(marlinde::Version()).empty());
}
