/*
 * Shows or sets how a file extension is classified in the profile. With one path it prints the
 * present state; with two it turns the second into a category number, checks the options against
 * it, has ClassifyExtension make the change and then reads the profile back from disk before
 * reporting success. The word table serves both directions, from word to number and from number to
 * word. Wrong words or options end with status 2 before anything is classified, refusals and
 * failed writes with 1.
 */
#include "cli/ClassifyCommand.h"

#include "app/ExtensionClassification.h"
#include "app/FileCategory.h"
#include "app/Messages.h"
#include "app/Profile.h"
#include "app/ScriptedPrompts.h"
#include "app/StandardList.h"
#include "cli/CliMain.h"
#include "cli/CommandLine.h"
#include "session/ZApp.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace marlinde {

namespace {

struct CategoryWord {
    std::string_view word;
    int category;
};

// The first word of each category is the one --classify EXT shows.
constexpr CategoryWord kCategoryWords[] = {
    {"assembler", 0}, {"asm", 0},     {"basic", 1},  {"c", 2},    {"c++", 2},      {"cpp", 2},
    {"data", 3},      {"fortran", 4}, {"pascal", 5}, {"text", 6}, {"dontknow", 7}, {"dont-know", 7},
};

// The search runs from the front of the table, so category 2 gives "c" and not "c++" or "cpp"; a
// new synonym belongs after the word to be shown. data() works as a C string because the table's
// words are literals.
const char* WordOfCategory(int category) {
    for (const auto& w : kCategoryWords)
        if (w.category == category)
            return w.word.data();
    return "unclassified";
}

// Nobody is asked during this command: a question that comes up gets Cancel unless an answer was
// scripted for it.
class NoPrompts : public ScriptedPrompts {
public:
    NoPrompts() { SetDefaultAnswer(PromptAnswer::Cancel); }
};

int Describe(ZApp& app, const std::string& extension) {
    const ExtensionDescription d = DescribeExtension(app, extension);
    const ExtensionAttributes& r = d.record;
    std::printf("extension: %s\n", d.extension.c_str());
    // The record's category counts only when the extension is in the standard list; otherwise
    // "unknown" is printed whatever the record holds.
    std::printf("category: %s\n", d.listed ? WordOfCategory(r.category()) : "unknown");
    std::printf("standard list: %s\n", d.listed ? "yes" : "no");
    std::printf("name: %s\n", r.displayName().c_str());
    std::printf("comment: %s\n", r.commentCode().c_str());
    std::printf("bold: %s\n", r.boldCode().c_str());
    std::string options;
    for (const std::string& o : OptionsSet(r))
        options += (options.empty() ? "" : " ") + o;
    std::printf("options: %s\n", options.c_str());
    return 0;
}

} // namespace

// Compares whole words after lowering the case: "CPP" becomes "cpp" and gives 2, while "cp" gives
// -1. Since 0 is a category of its own (assembler), callers must test for a negative result.
int CategoryFromWord(const std::string& word) {
    std::string lower = word;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& w : kCategoryWords)
        if (lower == w.word)
            return w.category;
    return -1;
}

int RunClassifyCommand(const CommandLine& cl) {
    // Declared before app so that it is destroyed after it.
    NoPrompts prompts;
    ZApp app(Profile::DefaultPath(), prompts, ZApp::ExitProcess);
    app.Start();
    // Relies on ParseCommandLine having let through one or two paths; front() on an empty list
    // would be undefined.
    const std::string& extension = cl.paths.front();
    if (cl.paths.size() == 1)
        return StatusAfterProfileWrites(app.profile(), Describe(app, extension));

    const int category = CategoryFromWord(cl.paths[1]);
    if (category < 0) {
        std::fprintf(stderr,
                     "marlinde: %s is not a category: give assembler, basic, c, data, fortran, "
                     "pascal, text or dontknow\n",
                     cl.paths[1].c_str());
        return 2;
    }
    if (cl.commentGiven && category != static_cast<int>(FileCategory::Text)) {
        std::fputs("marlinde: --comment belongs to text: the other categories have the comment "
                   "code of their language\n",
                   stderr);
        return 2;
    }
    // An absent optional means --comment was not given, which differs from --comment "" giving an
    // empty code. The view points into cl, which outlives the call.
    std::optional<std::string_view> comment;
    if (cl.commentGiven)
        comment = cl.comment;
    // A nonzero result is the number of the message that explains the refusal, with the extension
    // as its argument.
    const int refusal = ClassifyExtension(app, extension, category, cl.name, comment);
    if (refusal != 0) {
        std::fprintf(stderr, "marlinde: %s\n", FormatMessage(refusal, extension).c_str());
        return 1;
    }
    // A write error already known is reported here, so the comparison below deals with failures
    // that left no error.
    if (app.profile().writeError() != 0)
        return StatusAfterProfileWrites(app.profile(), 1);
    // Profile writes keep in memory what they could not store: read the file
    // itself again to know that the classification will hold next time.
    const ExtensionDescription wanted = DescribeExtension(app, extension);
    // A second Profile built from the same path, so its values do not come from app's memory. The
    // display name and the membership in the standard list must both agree with what app now
    // holds.
    const Profile onDisk(app.profile().path());
    const bool listed =
        !FindStandardEntry(onDisk.GetString("Options", "Standard"), wanted.extension).empty();
    if (onDisk.GetString("Attributes", "Name." + wanted.extension) != wanted.record.displayName() ||
        listed != wanted.listed) {
        std::fprintf(stderr, "marlinde: the profile %s could not be written\n",
                     app.profile().path().c_str());
        return 1;
    }
    return StatusAfterProfileWrites(app.profile(), Describe(app, extension));
}

} // namespace marlinde
