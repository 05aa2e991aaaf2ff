/*
 * Prints a file's display lines as text. ShowFile checks the path, makes the file's directory
 * current, settles its attributes, paginates it and then hands it to WriteDisplayLines. The order
 * matters: stored attributes can be looked up only once the directory is loaded, and the lines are
 * written only after pagination succeeded. Each failure is reported through one helper and ends
 * with status 1, before any line is written.
 */
#include "cli/ShowCommand.h"

#include "cli/TerminalText.h"

#include "app/ExtensionAttributes.h"
#include "app/FileCategory.h"
#include "app/Messages.h"
#include "app/UserPrompts.h"
#include "engine/DisplayLineText.h"
#include "engine/ZSourceFile.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZFileEntry.h"
#include "history/ZTelltale.h"
#include "session/ZApp.h"

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <sys/stat.h>

namespace marlinde {

int ShowFile(ZApp& app, const std::string& path, const ShowOptions& options, std::ostream& out,
             std::ostream& err) {
    const auto say = [&](const std::string& text) {
        err << "marlinde: " << (options.errorsToTerminal ? TerminalText(text) : text) << '\n';
    };
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    const std::string directory = ZCurrentDirectory::Normalize(full.parent_path().string());
    const std::string name = full.filename().string();
    struct stat st {};
    // The error from making the path absolute is checked only here; an empty name covers paths
    // such as "dir/", which name no file.
    if (ec || name.empty()) {
        say(FormatMessage(MessageId::NotFound, path));
        return 1;
    }
    if (::stat(full.c_str(), &st) != 0) {
        say(FormatMessage(MessageForErrno(errno), path));
        return 1;
    }
    // stat follows symbolic links, so a link to a regular file passes, while directories, pipes
    // and devices are turned away.
    if (!S_ISREG(st.st_mode)) {
        say(FormatMessage(MessageId::InvalidFile, path));
        return 1;
    }

    // The file's directory becomes current, as in the windows: its tab
    // setting and its telltale record apply.
    ZCurrentDirectory& current = app.currentDirectory();
    ZTelltale& telltale = app.telltale();
    if (const int loaded = current.Set(directory); loaded != 0) {
        say(FormatMessage(loaded, current.TelltalePath()));
        return 1;
    }

    const ZFileEntry entry = ZFileEntry::FromName(name, true, static_cast<uint32_t>(st.st_mtime));
    ExtensionAttributes attributes;
    // A stored record wins over the extension, so a file classified earlier is shown even if its
    // extension is unknown.
    if (auto stored = telltale.StoredAttributes(entry)) {
        attributes = *stored;
    } else {
        // Classifying an unknown extension needs the category dialog, which
        // only the windows have: the app's prompts decline it here.
        attributes.InitForFile(app, name);
        if (attributes.category() == static_cast<int>(FileCategory::Unclassified)) {
            say(name + ": the extension of this file is not known; classify it in the windows "
                       "or with marlinde --classify first");
            return 1;
        }
    }

    ZSourceFile file(app.pagination(), directory, name, attributes);
    file.SetDirectoryWritable(current.IsWritable());
    // The lookup holds references to telltale and entry, so both must outlive the file; entry is
    // declared before it and is destroyed after it.
    file.SetStoredPagesLookup([&] { return telltale.StoredPages(entry); });
    file.Paginate();
    if (const PaginationOutcome status = file.PaginationStatus(); !status.Paginated()) {
        if (status.IsMessage())
            say(FormatMessage(status.Message(), name));
        else // the binary-data question was declined: nobody could answer it
            say(name + ": the file contains binary data, which cannot be shown");
        return 1;
    }

    WriteDisplayLines(file, options, out);
    // A failed write, such as to a full disk, leaves the stream bad and turns into status 1.
    return out.good() ? 0 : 1;
}

void WriteDisplayLines(ZSourceFile& file, const ShowOptions& options, std::ostream& out) {
    const int width = options.width > 0 ? options.width : file.Attributes().lineWidth();
    // Set before the lines are counted, so that the total and the seeks below go by the same
    // width; it is put back to 0 at the end.
    file.SetIndexWidth(width);
    const uint32_t total = file.TotalDisplayLines();
    std::string segment, text;
    for (uint32_t n = 0; n < total; ++n) {
        file.SeekDisplayLine(n);
        text.clear();
        // The kind is taken from the first segment of the line; the loop then joins segments until
        // an empty one marks the end, so a line that starts with an empty segment prints as blank.
        const int kind = file.NextDisplaySegment(segment);
        for (; !segment.empty(); file.NextDisplaySegment(segment))
            text += segment;
        // The text gathered so far is passed in and replaced by the finished page-break line.
        if (kind == kDrawPageBreak)
            text = PageBreakLineText(file.CurrentPageNumber(), file.PageBreakKind(), text, width,
                                     file.SuppressesHeader());
        if (options.kinds)
            out << kind << ' ';
        out << (options.terminal ? TerminalText(text) : text) << '\n';
    }
    file.SetIndexWidth(0);
}

} // namespace marlinde
