/*
 * Turns a context number into help text by trying three sources in turn: a short fixed table, then
 * the message texts, then the command prompts. The number's high part tells which range it belongs
 * to; the low part is the id looked up there.
 */
#include "app/HelpTopics.h"

#include "app/Messages.h"

namespace marlinde {

namespace {

struct Topic {
    int context;
    const char* text;
};

// The topics that are neither a command's prompt nor a message: the list
// boxes, the windows, the editing window's bars, and the editing window's
// own versions of Print and To Parent Directory.
constexpr Topic kTopics[] = {
    {0x10000 + 1023, "The files of the current directory. Schedule files to print the pages "
                     "that changed; double-click a directory to list its files."},
    {0x10000 + 1024, "The schedule list: the files whose pages print next, by directory. "
                     "Display a file to edit its page breaks."},
    {0x103E5, "Leave this editing window for the overview; its page-break edits are written "
              "into the source file."},
    {0x103E6, "Print this file's pages: the changed pages, or the manual page range typed in "
              "the page range bar."},
    {0x20002, "The editing window: the file as it will print, with its page breaks. Select a "
              "line and press Insert for a page break, Delete to remove one."},
    {0x20003, "The directory overview: the current directory's files above, the schedule list "
              "below."},
    {0x50000 + 104, "The page scroller: first, previous, next and last print page, and the "
                    "scroll bar through the file."},
    {0x50000 + 105, "The page range bar: the pages to print, the changed ones (Auto) or a "
                    "range typed in Manual, such as 2-3 5."},
    {0x50000 + 106, "The title of the page break being edited: OK or Enter keeps it, Cancel "
                    "or Escape leaves the page break as it was."},
};

} // namespace

std::string HelpTopicText(int context) {
    // The table holds full context numbers and is searched first, so its entries inside the
    // command range, such as 0x103E5, are found before any prompt is tried.
    for (const Topic& t : kTopics)
        if (t.context == context)
            return t.text;
    // For 0x30000 + 1097 the id is 1097, giving the empty-file text with its %1 left unfilled. An
    // id without text yields null, which must not reach the std::string conversion.
    if (context >= 0x30000 && context < 0x40000)
        if (const char* text = MessageText(context - 0x30000))
            return text;
    if (context >= 0x10000 && context < 0x20000)
        if (const char* prompt = CommandPrompt(context - 0x10000))
            return prompt;
    return {};
}

} // namespace marlinde
