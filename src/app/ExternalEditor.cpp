/*
 * Turns an editor setting into a command line and starts it for a file. A setting is resolved to a
 * program path or to a desktop entry, whose Exec line is split into words with the file's place
 * remembered; the path is put into that place only at launch. XdgDirectories holds the search
 * order, and the lookups take the first usable hit, so the order of its lists is the precedence.
 * ExternalEditors keeps up to two parsed commands and chooses between them by file name, so Load
 * must come before a launch can succeed.
 */
#include "app/ExternalEditor.h"

#include "app/FileNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace marlinde {

namespace {

// An unset variable and an empty one look the same to the callers, so both get the default value.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Empty pieces are dropped: "a::b" gives "a" and "b", and an empty text gives no parts. The last
// piece needs no separator after it, because the end of the text closes it and moves start past
// the size, which ends the loop.
std::vector<std::string> SplitList(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            parts.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// stat follows symbolic links, so a link to a regular file counts; a path that cannot be examined
// counts as absent.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file type is tested as well because a directory can also pass the X_OK test.
bool IsProgram(const std::string& path) {
    return IsRegularFile(path) && ::access(path.c_str(), X_OK) == 0;
}

// A program named without a directory is found along PATH.
bool ProgramExists(const std::string& program, const std::string& searchPath) {
    if (program.find('/') != std::string::npos) {
        return IsProgram(program);
    }
    for (const std::string& dir : SplitList(searchPath, ':')) {
        if (IsProgram(dir + "/" + program)) {
            return true;
        }
    }
    return false;
}

// The carriage return is stripped too, so files with CRLF line ends read like the others. A blank
// text returns early, before npos could enter the length calculation.
std::string Trim(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) {
        return {};
    }
    std::size_t end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(begin, end - begin + 1));
}

// The value of `key` in group `group` of a desktop-entry style file (the
// unlocalised key), with the string escapes \s \n \t \r \\ undone.
std::optional<std::string> ReadKey(const std::string& file, std::string_view group,
                                   std::string_view key) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        std::string text = Trim(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        if (text[0] == '[') {
            // Each group header switches the flag on or off, so a key of the same name in another
            // group is passed over.
            inGroup = text == "[" + std::string(group) + "]";
            continue;
        }
        // The split is at the first "=", so the value may hold more of them. The key must match
        // exactly, which is why a localised "Name[de]" is not taken for "Name".
        std::size_t eq = text.find('=');
        if (!inGroup || eq == std::string::npos || Trim(text.substr(0, eq)) != key) {
            continue;
        }
        // Trimmed before the escapes are undone, so a blank written as \s at either end survives.
        std::string raw = Trim(text.substr(eq + 1));
        std::string value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // A backslash that ends the value has nothing to escape and stays as it is.
            if (raw[i] != '\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            char next = raw[++i];
            switch (next) {
            case 's':
                value += ' ';
                break;
            case 'n':
                value += '\n';
                break;
            case 't':
                value += '\t';
                break;
            case 'r':
                value += '\r';
                break;
            case '\\':
                value += '\\';
                break;
            // An unknown escape keeps its backslash. An Exec value needs this: \" must reach
            // ParseExecLine whole, which undoes its own quoting as a second layer. So "a\\$b" in
            // the file becomes "a\$b" here and a$b there.
            default:
                value += '\\';
                value += next;
            }
        }
        // The first match wins, and an empty value is returned as an empty string, distinct from
        // the nullopt of a missing key.
        return value;
    }
    return std::nullopt;
}

// The first of the ";"-separated desktop entry ids that is installed.
std::optional<std::string> FirstInstalled(const std::string& ids, const XdgDirectories& dirs) {
    for (const std::string& id : SplitList(ids, ';')) {
        if (auto file = FindDesktopEntry(Trim(id), dirs)) {
            return file;
        }
    }
    return std::nullopt;
}

} // namespace

XdgDirectories XdgDirectories::FromEnvironment() {
    XdgDirectories dirs;
    std::string home = Env("HOME");
    std::string dataHome = Env("XDG_DATA_HOME");
    // Without HOME there is no per-user default, and the directory is left out rather than placed
    // under the root.
    if (dataHome.empty() && !home.empty()) {
        dataHome = home + "/.local/share";
    }
    std::string dataDirs = Env("XDG_DATA_DIRS");
    if (dataDirs.empty()) {
        dataDirs = "/usr/local/share:/usr/share";
    }
    std::string configHome = Env("XDG_CONFIG_HOME");
    if (configHome.empty() && !home.empty()) {
        configHome = home + "/.config";
    }
    std::string configDirs = Env("XDG_CONFIG_DIRS");
    if (configDirs.empty()) {
        configDirs = "/etc/xdg";
    }
    std::vector<std::string> desktops;
    for (const std::string& desktop : SplitList(Env("XDG_CURRENT_DESKTOP"), ':')) {
        // The list files are looked up under the lower-case desktop name. With "One:Two" each
        // directory gives one-mimeapps.list, two-mimeapps.list and then mimeapps.list.
        desktops.push_back(Lower(desktop));
    }
    // The user's own directory goes in ahead of the system ones, so that its entries win.
    std::vector<std::string> data;
    if (!dataHome.empty()) {
        data.push_back(dataHome);
    }
    for (std::string& dir : SplitList(dataDirs, ':')) {
        data.push_back(std::move(dir));
    }
    std::vector<std::string> config;
    if (!configHome.empty()) {
        config.push_back(configHome);
    }
    for (std::string& dir : SplitList(configDirs, ':')) {
        config.push_back(std::move(dir));
    }
    // The desktop's own list before the common one, configuration before data.
    auto addLists = [&](const std::string& dir) {
        for (const std::string& desktop : desktops) {
            dirs.mimeappsLists.push_back(dir + "/" + desktop + "-mimeapps.list");
        }
        dirs.mimeappsLists.push_back(dir + "/mimeapps.list");
    };
    for (const std::string& dir : config) {
        addLists(dir);
    }
    for (const std::string& dir : data) {
        dirs.applicationDirs.push_back(dir + "/applications");
        addLists(dir + "/applications");
    }
    dirs.path = Env("PATH");
    return dirs;
}

// Works on a copy, so one command serves many files. The path goes in as part of a single word and
// needs no quoting, even with blanks: "--file=" with offset 7 becomes "--file=/a b". The offset is
// limited to the word's length, and an index past the last word inserts nothing.
std::vector<std::string> EditorCommand::For(std::string_view path) const {
    std::vector<std::string> out = arguments;
    if (fileArgument < out.size()) {
        std::string& word = out[fileArgument];
        word.insert(std::min(fileOffset, word.size()), path);
    }
    return out;
}

// One pass over the characters builds the words, with the file code removed and its position noted
// as word index and offset. For "ed --file=%f" the words are "ed" and "--file=", the index is 1
// and the offset 7.
std::optional<EditorCommand> ParseExecLine(std::string_view exec) {
    struct Word {
        std::string text;
        bool keep = false; // quoted, or it holds the file's place
    };
    std::vector<Word> words;
    bool inWord = false;
    bool quoted = false;
    bool haveFile = false;
    std::size_t fileWord = 0;
    std::size_t fileOffset = 0;
    // Opens a word only when something belongs in it, so runs of blanks and dropped field codes
    // make no empty arguments.
    auto current = [&]() -> Word& {
        if (!inWord) {
            words.emplace_back();
            inWord = true;
        }
        return words.back();
    };
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        // Handled before blanks and field codes, so both are plain text inside quotes. A backslash
        // escapes only the quote, backquote, dollar sign and backslash; before anything else it
        // stays in the text.
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                current().text += exec[++i];
            } else {
                current().text += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            inWord = false;
            continue;
        }
        // A quote does not end the word, so a"b c"d is one argument. The mark keeps an empty pair
        // of quotes as an empty argument.
        if (c == '"') {
            quoted = true;
            current().keep = true;
            continue;
        }
        // A percent sign at the very end has no code after it and is taken literally.
        if (c == '%' && i + 1 < exec.size()) {
            char code = exec[++i];
            if (code == '%') {
                current().text += '%';
            } else if (std::string_view("fFuU").find(code) != std::string_view::npos && !haveFile) {
                Word& word = current();
                word.keep = true;
                haveFile = true;
                fileWord = words.size() - 1;
                // The length so far is the insertion point; text that follows the code is appended
                // behind it, as in "x%fy", which gives "xy" with offset 1.
                fileOffset = word.text.size();
            }
            // Every other field code (and a second file code) is dropped.
            continue;
        }
        current().text += c;
    }
    // An unclosed quote makes the word limits uncertain, so the whole line is refused.
    if (quoted) {
        return std::nullopt;
    }
    EditorCommand command;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].text.empty() && !words[i].keep) {
            if (haveFile && i < fileWord) {
                --fileWord;
            }
            continue;
        }
        command.arguments.push_back(std::move(words[i].text));
    }
    if (command.arguments.empty() || (haveFile && fileWord == 0)) {
        return std::nullopt; // no program, or the file in the program's place
    }
    if (haveFile) {
        command.fileArgument = fileWord;
        command.fileOffset = fileOffset;
    } else {
        // With no file code the path becomes an extra last argument: "ed -w" gives "ed", "-w" and
        // an empty word with index 2. The index is taken before the word is added, while the size
        // still equals it.
        command.fileArgument = command.arguments.size();
        command.arguments.emplace_back();
        command.fileOffset = 0;
    }
    return command;
}

std::optional<std::string> FindDesktopEntry(std::string_view id, const XdgDirectories& dirs) {
    std::string name(id);
    // An id is a bare file name; refusing a slash keeps the lookup within the application
    // directories.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        return std::nullopt;
    }
    // The suffix is optional in a setting; the length test comes first so that the subtraction
    // cannot wrap.
    if (name.size() < 8 || name.compare(name.size() - 8, 8, ".desktop") != 0) {
        name += ".desktop";
    }
    for (const std::string& dir : dirs.applicationDirs) {
        std::string file = dir + "/" + name;
        // An id "vendor-app.desktop" may also live as vendor/app.desktop.
        for (std::size_t dash = 0;; ++dash) {
            if (IsRegularFile(file)) {
                std::optional<std::string> hidden = ReadKey(file, "Desktop Entry", "Hidden");
                // A hidden entry ends the whole search, not just this directory, so a user's entry
                // can mask a system one of the same id.
                if (hidden && *hidden == "true") {
                    return std::nullopt;
                }
                return file;
            }
            // Each pass turns one dash into a slash, moving right: "a-b-c.desktop" is tried as it
            // stands, then as a/b-c.desktop, then as a-b/c.desktop.
            dash = name.find('-', dash);
            if (dash == std::string::npos) {
                break;
            }
            file = dir + "/" + name.substr(0, dash) + "/" + name.substr(dash + 1);
        }
    }
    return std::nullopt;
}

std::optional<std::string> DefaultApplication(std::string_view mimeType,
                                              const XdgDirectories& dirs) {
    std::string type = Lower(mimeType);
    // The group is the outer loop, so a default in the last list still comes before an added
    // association in the first.
    for (const char* group : {"Default Applications", "Added Associations"}) {
        for (const std::string& list : dirs.mimeappsLists) {
            if (auto ids = ReadKey(list, group, type)) {
                // A list may name applications that are not installed; the search then goes on to
                // the next list.
                if (auto file = FirstInstalled(*ids, dirs)) {
                    return file;
                }
            }
        }
    }
    // The cache is the last resort, used when no list gave an installed application.
    for (const std::string& dir : dirs.applicationDirs) {
        if (auto ids = ReadKey(dir + "/mimeinfo.cache", "MIME Cache", type)) {
            if (auto file = FirstInstalled(*ids, dirs)) {
                return file;
            }
        }
    }
    return std::nullopt;
}

// Accepts an absolute program path, "txtfile" in any case, a MIME type or a desktop entry id.
// Gives 0 or a message id; the command is filled only on success and is empty after a failure.
int ParseEditor(std::string_view setting, const XdgDirectories& dirs, EditorCommand& command) {
    command = EditorCommand{};
    // Must be tested before the MIME type, which is also recognised by a slash. The whole setting
    // is the program's path, blanks included, so it can carry no options; the empty second word
    // takes the file.
    if (!setting.empty() && setting[0] == '/') {
        std::string program(setting);
        if (!IsProgram(program)) {
            return Id(MessageId::PrimaryEditorInvalid);
        }
        command.arguments = {program, std::string()};
        command.fileArgument = 1;
        return 0;
    }
    std::optional<std::string> entry;
    if (Lower(setting) == "txtfile") {
        entry = DefaultApplication("text/plain", dirs);
    } else if (setting.find('/') != std::string_view::npos) {
        entry = DefaultApplication(setting, dirs);
    } else {
        entry = FindDesktopEntry(setting, dirs);
    }
    if (!entry) {
        return Id(MessageId::PrimaryEditorNoEntry);
    }
    std::optional<std::string> exec = ReadKey(*entry, "Desktop Entry", "Exec");
    if (!exec) {
        return Id(MessageId::PrimaryEditorNoCommand);
    }
    std::optional<EditorCommand> parsed = ParseExecLine(*exec);
    // The first argument can be read without a check, because ParseExecLine never returns a
    // command without one.
    if (!parsed || !ProgramExists(parsed->arguments[0], dirs.path)) {
        return Id(MessageId::PrimaryEditorNoCommand);
    }
    command = std::move(*parsed);
    return 0;
}

// Tests the settings without keeping anything: the parsed commands are dropped and only the first
// error is reported, the exclusions being checked before the editors. Empty settings are accepted.
int CheckEditorSetup(std::string_view editor1, std::string_view editor2,
                     std::string_view excludeFiles, const XdgDirectories& dirs) {
    for (const std::string& word : SplitList(excludeFiles, ' ')) {
        if (ValidateWildcardName(word, true)) {
            return Id(MessageId::EditorExclusionInvalid);
        }
    }
    EditorCommand command;
    if (!editor1.empty()) {
        if (int error = ParseEditor(editor1, dirs, command); error != 0) {
            return error;
        }
    }
    if (!editor2.empty()) {
        if (int error = ParseEditor(editor2, dirs, command); error != 0) {
            // ParseEditor reports in terms of the primary editor, so its message is mapped to the
            // one for the secondary.
            return SecondaryEditorMessage(error);
        }
    }
    return 0;
}

// Replaces the earlier setup completely. If either editor fails to parse, both are left empty, so
// a primary never works alone beside a broken secondary.
void ExternalEditors::Load(std::string_view editor1, std::string_view editor2,
                           std::string excludeFiles, const XdgDirectories& dirs) {
    excludeFiles_ = std::move(excludeFiles);
    primary_ = EditorCommand{};
    secondary_ = EditorCommand{};
    int error = 0;
    if (!editor1.empty()) {
        error = ParseEditor(editor1, dirs, primary_);
    }
    if (!editor2.empty() && error == 0) {
        error = ParseEditor(editor2, dirs, secondary_);
    }
    if (error != 0) {
        primary_ = EditorCommand{};
        secondary_ = EditorCommand{};
    }
}

bool ExternalEditors::IsEditorAvailable(std::string_view name) const {
    return EditorFor(name) != nullptr;
}

// The primary takes every name that the exclusion list does not match, the secondary the rest, or
// everything when there is no primary. With "*.log" excluded, a.log goes to the secondary, or
// gives null without one. The pointer refers to a member, whose contents the next Load replaces.
const EditorCommand* ExternalEditors::EditorFor(std::string_view name) const {
    if (!primary_.empty() && (excludeFiles_.empty() || !MatchWildcardList(name, excludeFiles_))) {
        return &primary_;
    }
    return secondary_.empty() ? nullptr : &secondary_;
}

// The name only selects the editor, while the path is what the program receives. False means no
// editor, no absolute path, or a failed start as reported by the starter.
bool ExternalEditors::LaunchEditor(std::string_view name, std::string_view path,
                                   ProgramStarter& starter) const {
    const EditorCommand* editor = EditorFor(name);
    if (editor == nullptr) {
        return false;
    }
    // Always an absolute path, so that a name beginning with "-" is never
    // taken for an option.
    std::string full(path);
    if (full.empty() || full[0] != '/') {
        std::error_code ec;
        // Resolved against the current directory, so "-x" in /tmp becomes "/tmp/-x". The error
        // code form reports a failure through ec, which turns it into a plain false.
        full = std::filesystem::absolute(std::filesystem::path(full), ec).string();
        if (ec || full.empty() || full[0] != '/') {
            return false;
        }
    }
    return starter.Start(editor->For(full));
}

} // namespace marlinde
