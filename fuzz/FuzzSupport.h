#pragma once

// What the fuzz targets share: a scratch directory for the inputs that must be
// files, and the check that ends a run when a property fails.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace marlinde::fuzz {

// Made once and never destroyed, so that the exit handler can still use it;
// removed with what is in it when the run ends.
inline const std::string& ScratchDirectory() {
    static const std::string* path = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "marlinde-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        auto* made = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDirectory(), ignored);
        });
        return made;
    }();
    return *path;
}

// A failed property is a finding: abort, so that the fuzzer keeps the input.
inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace marlinde::fuzz
