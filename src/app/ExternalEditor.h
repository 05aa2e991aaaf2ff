#pragma once

#include "app/MessageId.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlinde {

// Where editor names are looked up: the XDG application directories (data
// home first), the mimeapps.list files in their lookup order and the PATH
// that finds a program named without a directory.
struct XdgDirectories {
    std::vector<std::string> applicationDirs;
    std::vector<std::string> mimeappsLists;
    std::string path;

    // As the environment says (XDG_DATA_HOME, XDG_DATA_DIRS, XDG_CONFIG_HOME,
    // XDG_CONFIG_DIRS, XDG_CURRENT_DESKTOP, HOME, PATH), with the XDG defaults.
    static XdgDirectories FromEnvironment();
};

// An editor's open command as separate arguments, the program first; the
// file's path is inserted into one argument at one position, so that it is
// always exactly one argument and never passes through a shell.
struct EditorCommand {
    std::vector<std::string> arguments; // empty: no editor
    std::size_t fileArgument = 0;
    std::size_t fileOffset = 0;

    bool empty() const { return arguments.empty(); }
    // The arguments with `path` in its place.
    std::vector<std::string> For(std::string_view path) const;
};

// Resolves an editor setting. One that begins with "/" is a program path;
// "txtfile" stands for the default application of text/plain; a name holding
// "/" is a MIME type looked up through the default applications; anything
// else is a desktop entry id (with or without ".desktop"). Returns 0,
// PrimaryEditorInvalid (no such program), PrimaryEditorNoEntry (no desktop
// entry) or PrimaryEditorNoCommand (the entry has no usable Exec line);
// SecondaryEditorMessage gives the secondary editor's.
int ParseEditor(std::string_view setting, const XdgDirectories& dirs, EditorCommand& command);

// The secondary editor's message for a refusal ParseEditor gives the primary.
constexpr int SecondaryEditorMessage(int primary) {
    switch (static_cast<MessageId>(primary)) {
    case MessageId::PrimaryEditorInvalid:
        return Id(MessageId::SecondaryEditorInvalid);
    case MessageId::PrimaryEditorNoEntry:
        return Id(MessageId::SecondaryEditorNoEntry);
    case MessageId::PrimaryEditorNoCommand:
        return Id(MessageId::SecondaryEditorNoCommand);
    default:
        return primary;
    }
}

// A desktop entry's Exec value split by the desktop-entry quoting rules, the
// first of the field codes %f %F %u %U marking the file's place (appended as
// a last argument when there is none) and the other field codes dropped.
// Nothing when the line is empty or a quote is left open.
std::optional<EditorCommand> ParseExecLine(std::string_view exec);

// The file of a desktop entry id in the application directories, or nothing.
std::optional<std::string> FindDesktopEntry(std::string_view id, const XdgDirectories& dirs);
// The desktop entry file of the default application of a MIME type.
std::optional<std::string> DefaultApplication(std::string_view mimeType,
                                              const XdgDirectories& dirs);

// The checks of the editor setup, in order: each blank-separated word of the
// exclusion list is a file wildcard (else EditorExclusionInvalid), then the
// primary editor (ParseEditor's messages) and the secondary one (the same
// through SecondaryEditorMessage), each when not empty. 0 when all are acceptable.
int CheckEditorSetup(std::string_view editor1, std::string_view editor2,
                     std::string_view excludeFiles, const XdgDirectories& dirs);

// Starts a program with the given arguments (the program first), directly,
// without a shell; false when it could not be started.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    virtual bool Start(const std::vector<std::string>& arguments) = 0;
};

// The two editors after loading the settings: a primary editor with the
// wildcard list of files it does not get, and a secondary one.
class ExternalEditors {
public:
    // Parses both settings; when either fails, neither editor is available.
    void Load(std::string_view editor1, std::string_view editor2, std::string excludeFiles,
              const XdgDirectories& dirs);

    const EditorCommand& primary() const { return primary_; }
    const EditorCommand& secondary() const { return secondary_; }

    // Whether an editor takes the file of this name.
    bool IsEditorAvailable(std::string_view name) const;
    // The editor the file of this name goes to; nothing when none.
    const EditorCommand* EditorFor(std::string_view name) const;
    // Starts that editor on `path`; false when there is none or it did not
    // start.
    bool LaunchEditor(std::string_view name, std::string_view path, ProgramStarter& starter) const;

private:
    std::string excludeFiles_;
    EditorCommand primary_;
    EditorCommand secondary_;
};

} // namespace marlinde
