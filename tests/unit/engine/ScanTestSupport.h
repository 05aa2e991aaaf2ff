#pragma once

#include "../app/TempDir.h"
#include "app/ExtensionAttributes.h"
#include "app/ScriptedPrompts.h"
#include "engine/PaginationContext.h"
#include "engine/ZSourceFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace marlinde::test {

// A temporary directory removed with its contents afterwards.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "marlinde-scan-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::string path_;
};

// The name of a line kind as the expected-output files give it.
inline const char* KindName(LineKind kind) {
    static const char* names[] = {"Code",      "LineComment",  "Blank", "Marker",
                                  "Highlight", "BlockComment", "?",     "?"};
    return names[static_cast<int>(kind) & 7];
}

// A record for `formatKind` as a classified file of that category would have it.
inline ExtensionAttributes MakeAttributes(int formatKind, int lineWidth = 80,
                                          std::uint8_t options = 0,
                                          std::string_view commentCode = {},
                                          std::string_view boldCode = {}) {
    ExtensionAttributes a;
    a.setCategory(formatKind <= 6 ? formatKind : 6);
    a.setFormatKind(formatKind);
    a.setLineWidth(lineWidth);
    a.setLinesPerPage(60);
    a.setTabSetting(8);
    a.setCommentStyle(1);
    a.setHighlightFunctions(true);
    a.setLanguageOptions(options);
    static const char* codes[] = {";", "'", "/", "#", "!", "{", ""};
    a.setCommentCode(!commentCode.empty()
                         ? commentCode
                         : std::string_view(codes[formatKind <= 6 ? formatKind : 6]));
    a.setBoldCode(boldCode);
    a.setDisplayName("Test file");
    return a;
}

// One text line as the display gets it back.
struct ShownLine {
    LineKind kind;
    int bytes;
    int inset;
    std::string text; // the rescanned line buffer, separators as "|"
};

// Readable text of a line buffer: separators "|", CR "\r", LF "\n", other
// control characters "\xNN".
inline std::string Readable(const char* line, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(line[i]);
        if (c == 0) {
            out += '|';
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 32 || c == 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

inline std::vector<ShownLine> ShownLines(ZSourceFile& file) {
    std::vector<ShownLine> lines;
    std::int32_t offset = 0;
    for (int i = 0; i < file.RecordCount(); ++i) {
        const LineRecord& r = *file.Record(i);
        file.ReadLine(r, offset);
        const ScanState& s = file.Context().scanState;
        lines.push_back({r.Kind(), r.ByteCount(), r.Inset(), Readable(s.line, s.length)});
        offset += r.ByteCount();
    }
    return lines;
}

// The governing topic of the line at `offset`: the last titled break at or before it.
inline const PageBreak* TopicAt(const ZSourceFile& file, std::int32_t offset) {
    const PageBreak* topic = file.FirstBreak();
    for (const PageBreak* b = file.FirstBreak()->next; b != nullptr && b->offset <= offset;
         b = b->next) {
        if (b->HasTitle()) {
            topic = b;
        }
    }
    return topic;
}

// The page breaks and text lines (kind, draw kind, bytes, inset, the text as
// the display rescans it) as the expected-output files give them; with
// `titleWords` each line is drawn under its governing topic.
inline std::string Render(ZSourceFile& file, bool titleWords) {
    std::ostringstream out;
    out << "status " << file.PaginationStatus().Code() << "\n";
    bool hasContents = false;
    for (const PageBreak* b = file.FirstBreak()->next; b != nullptr; b = b->next) {
        hasContents |= b->HasTitle();
        out << "break " << int(b->kind) << " at " << b->offset << " length " << int(b->length)
            << " |" << (b->title ? std::string(b->title, b->titleLength) : "") << "|\n";
    }
    std::int32_t offset = 0;
    for (int i = 0; i < file.RecordCount(); ++i) {
        const LineRecord& r = *file.Record(i);
        file.ReadLine(r, offset);
        const ScanState& s = file.Context().scanState;
        const char* text = s.line;
        TitleContext context =
            titleWords ? TitleContext{TopicAt(file, offset), hasContents, false} : TitleContext{};
        int draw = file.GetScanner()->DrawKind(r.Kind(), text, context);
        char head[64];
        std::snprintf(head, sizeof head, "%3d %-12s %d %3d %2d ", i, KindName(r.Kind()), draw,
                      r.ByteCount(), r.Inset());
        out << head << "|" << Readable(text, static_cast<int>(s.line + s.length - text)) << "|\n";
        offset += r.ByteCount();
    }
    return out.str();
}

// A context with scripted prompts and a file in a temporary directory.
struct ScanBench {
    TempDirectory dir;
    ScriptedPrompts prompts;
    PaginationContext context;
    std::unique_ptr<ZSourceFile> file;

    ScanBench() { context.prompts = &prompts; }

    ZSourceFile& Paginate(const std::string& name, const std::string& bytes,
                          const ExtensionAttributes& attributes) {
        dir.Write(name, bytes);
        file.reset();
        file = std::make_unique<ZSourceFile>(context, dir.path(), name, attributes);
        file->Paginate();
        return *file;
    }
};

} // namespace marlinde::test
