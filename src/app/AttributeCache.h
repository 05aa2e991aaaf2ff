#pragma once

#include "app/ExtensionAttributes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace marlinde {

class FileSettings;

// What ExtensionAttributes::InitForFile builds for a file, kept per
// extension: a batch over thousands of files of a few extensions reads the
// profile once per extension instead of a dozen times per file. What is
// kept holds while the settings the record is built from (the house style,
// the current tab setting, the standard list and the profile's entries) stay
// as they were; any change drops it all. A file whose category would be
// asked is never kept: it goes to InitForFile, questions and all.
class AttributeCache {
public:
    // ExtensionAttributes::AsksCategory(settings, fileName).
    bool AsksCategory(FileSettings& settings, std::string_view fileName);
    // The record InitForFile(settings, fileName) builds (asking, when it asks).
    ExtensionAttributes ForFile(FileSettings& settings, std::string_view fileName);

private:
    struct Kept {
        bool asks = false;
        ExtensionAttributes record; // when it does not ask
    };
    // The entry of the file's extension; null for a name whose question
    // depends on more than its extension (an extension query).
    const Kept* Find(FileSettings& settings, std::string_view fileName);
    // Drops what was kept when a setting has changed since.
    void Follow(const FileSettings& settings);

    bool valid_ = false;
    std::uint64_t generation_ = 0;
    int lineWidth_ = 0, linesPerPage_ = 0, tab_ = 0, commenting_ = 0, highlighting_ = 0,
        wordWrap_ = 0;
    std::string standardList_;
    std::unordered_map<std::string, Kept> byExtension_;
};

} // namespace marlinde
