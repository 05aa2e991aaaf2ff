#pragma once

#include <string>
#include <utility>

namespace marlinde {

// The document of an editing window: it carries only the source file's path.
// It is never modified and never written; page breaks reach the source only
// through the file's SaveEdits.
class ZEditDoc {
public:
    explicit ZEditDoc(std::string path) : path_(std::move(path)) {}

    const std::string& PathName() const { return path_; }
    // A document save (Ctrl+S) writes nothing.
    bool Save() const { return true; }
    bool IsModified() const { return false; }

private:
    std::string path_;
};

} // namespace marlinde
