#pragma once

namespace marlinde {

// The window that shows a file's pagination, as the file knows it. A file
// that is destroyed while a window shows it tells the window first, so that
// the window never touches the file again.
class FileDisplayLink {
public:
    virtual ~FileDisplayLink() = default;
    virtual void SourceFileDestroyed() = 0;
};

} // namespace marlinde
