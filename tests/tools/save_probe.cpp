// Saves page-break edits of one C source as the editing window does: the file
// is paginated, page breaks are inserted and deleted, and SaveEdits writes
// them. The script tests kill it at each system call of the save.
//   marlinde_save_probe FILE grow|shrink|again
// grow: two topics inserted, one old marker deleted (the text gets longer);
// shrink: two old markers deleted, one hard break inserted (shorter);
// again: one hard break inserted near the end (a later save of the file).
// Before the save it writes "save" to standard error, so that a trace tells
// the save's system calls from those of the start and the pagination. Prints
// the save's result and the messages reported, one a line ("0" alone when
// all went well); exits 0 on success, 1 otherwise.
#include "app/ExtensionAttributes.h"
#include "app/ScriptedPrompts.h"
#include "engine/PageBreak.h"
#include "engine/PageModel.h"
#include "engine/PaginationContext.h"
#include "engine/ZEditHistory.h"
#include "engine/ZSourceFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace marlinde;

namespace {

// The display lines of the text lines, in order.
std::vector<uint32_t> TextLines(ZSourceFile& file) {
    std::vector<uint32_t> lines;
    for (uint32_t n = 0; n < file.TotalDisplayLines(); ++n) {
        file.SeekDisplayLine(n);
        if (file.Pages().LineState() == PageModel::kTextLine)
            lines.push_back(n);
    }
    return lines;
}

// The display line of the page-break line of the file's `index`th marker.
int MarkerLine(ZSourceFile& file, int index) {
    uint32_t start = 0;
    int seen = 0;
    for (const Page* p = file.Pages().Pages().First(); p; p = p->next) {
        const PageBreak* b = p->pageBreak;
        if (b != nullptr && b != file.FirstBreak() && b->kind != kSoftBreak && b->length > 0 &&
            seen++ == index)
            return static_cast<int>(start);
        start += p->lines + 1;
    }
    return -1;
}

bool InsertBefore(ZSourceFile& file, std::size_t textLine, int kind, const char* title) {
    const std::vector<uint32_t> lines = TextLines(file);
    if (textLine >= lines.size())
        return false;
    file.InsertPageBreak(lines[textLine], kind, title);
    return true;
}

bool DeleteMarker(ZSourceFile& file, int index) {
    const int line = MarkerLine(file, index);
    if (line < 0)
        return false;
    file.DeletePageBreak(static_cast<uint32_t>(line));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE grow|shrink|again\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const std::string mode = argv[2];
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    ScriptedPrompts prompts;
    ZEditHistory history;
    PaginationContext context;
    context.prompts = &prompts;
    context.editHistory = &history;
    ExtensionAttributes c;
    c.setCategory(2);
    c.setFormatKind(2);
    c.setLineWidth(80);
    c.setLinesPerPage(200);
    c.setTabSetting(8);
    c.setCommentStyle(1);
    c.setCommentCode("/");
    c.setDisplayName("C program");

    ZSourceFile file(context, directory, name, c);
    file.Paginate();
    if (!file.PaginationStatus().Paginated()) {
        std::printf("pagination %d\n", file.PaginationStatus().Code());
        return 1;
    }
    bool edited = true;
    if (mode == "grow") {
        edited = DeleteMarker(file, 0) &&
                 InsertBefore(file, 1000, kTopicBreak, "An inserted topic with a long title") &&
                 InsertBefore(file, 3000, kTopicBreak, "Another inserted topic");
    } else if (mode == "shrink") {
        edited = DeleteMarker(file, 1) && DeleteMarker(file, 0) &&
                 InsertBefore(file, 2000, kHardBreak, "");
    } else if (mode == "again") {
        edited = InsertBefore(file, TextLines(file).size() - 2, kHardBreak, "");
    } else {
        std::fprintf(stderr, "%s: unknown mode %s\n", argv[0], mode.c_str());
        return 2;
    }
    if (!edited) {
        std::printf("no such line or marker\n");
        return 1;
    }
    const char note[] = "save\n";
    if (::write(STDERR_FILENO, note, std::strlen(note)) < 0)
        return 1;
    const int result = file.SaveEdits();
    std::printf("%d\n", result);
    for (const ScriptedPrompts::Question& q : prompts.questions())
        std::printf("%d %s %s\n", q.messageId, q.arg1.c_str(), q.arg2.c_str());
    return result == 0 ? 0 : 1;
}
