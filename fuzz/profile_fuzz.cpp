// The profile file is the user's to edit: any bytes must read without harm,
// and a write must leave a file that reads back what was written while every
// other entry keeps its value.
#include "app/ExtensionAttributes.h"
#include "app/Profile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process, so all inputs share one directory. If it cannot be made, the current
    // directory is used.
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mprof-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        return std::string(made ? made : ".");
    }();
    const std::string path = dir + "/MARLINDE.INI";
    // Mode "wb" empties the file first, so the entry written for the previous input cannot leak
    // into this one.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) {
            std::fwrite(data, 1, size, f);
        }
        std::fclose(f);
    }

    marlinde::Profile profile(path);
    const char* keys[] = {"LineWidth", "Standard", "HeaderColor", "Name.cpp", "a", "Initialized"};
    std::string before[2][6];
    const char* sections[] = {"Options", "Attributes"};
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < 6; ++k) {
            // The default is an unlikely text, so that a missing key and a key with an empty value
            // compare as different.
            before[s][k] = profile.GetString(sections[s], keys[k], "\x01missing");
            (void)profile.GetInt(sections[s], keys[k], 7);
        }
    }
    marlinde::ExtensionAttributes record;
    record.setCategory(marlinde::FileCategory::Text);
    record.LoadFromProfile(profile, "cpp");

    if (profile.WriteString("Options", "LineWidth", "123")) {
        // A second object on the same path makes the check rest on the file rather than on what
        // the first object holds.
        marlinde::Profile fresh(path);
        if (fresh.GetString("Options", "LineWidth") != "123") {
            std::abort();
        }
        for (int s = 0; s < 2; ++s) {
            // Starts at 1 because key 0, LineWidth, is the entry just changed.
            for (int k = 1; k < 6; ++k) {
                if (fresh.GetString(sections[s], keys[k], "\x01missing") != before[s][k]) {
                    std::abort();
                }
            }
        }
    }
    // Decode copies kSize bytes without knowing the length of the input, so shorter inputs must
    // not reach it.
    if (size >= marlinde::ExtensionAttributes::kSize) {
        auto r = marlinde::ExtensionAttributes::Decode(data);
        (void)r.displayName();
        (void)r.commentCode();
        (void)r.boldCode();
    }
    return 0;
}
