#pragma once

#include <string>

namespace marlinde {

class Profile;
class UserPrompts;

// The settings a file's attributes and a directory's tab setting start
// from, and the profile and prompts their classification uses. The
// application object holds them; the layers below it see only this.
class FileSettings {
public:
    virtual Profile& profile() = 0;
    virtual const Profile& profile() const = 0;
    virtual UserPrompts& prompts() = 0;

    virtual int lineWidth() const = 0;
    virtual int linesPerPage() const = 0;
    virtual int highlighting() const = 0;
    virtual int commenting() const = 0;
    virtual int useWordWrap() const = 0;
    virtual int tabDefault() const = 0;
    // The current directory's tab setting, which a new file's record copies.
    virtual int CurrentTabSetting() const = 0;

    virtual const std::string& standardList() const = 0;
    // Written to the profile at once.
    virtual void SetStandardList(std::string list) = 0;

protected:
    ~FileSettings() = default;
};

} // namespace marlinde
