/*
 * Checks that page breaks edited in memory reach the source file as marker lines and leave its
 * other bytes alone. A test opens text through EditBench, puts the display cursor on a line found
 * by LineAt or BreakLineAt, edits there, and compares the list from Breaks and the bytes on disk
 * after SaveEdits. The cursor is shared state, so the line has to be sought before an edit. Until
 * a save, break offsets refer to the text as last paginated; a successful save paginates again,
 * moves them to the new text and clears the history. Other tests make single file calls fail, or
 * read display lines between edits.
 */
#include "ScanTestSupport.h"

#include "FaultyFileLayer.h"
#include "engine/ZEditHistory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace marlinde {
namespace {

namespace fs = std::filesystem;
using test::MakeAttributes;
using test::ReadFile;

// n lines "int vNN;" with CR LF, ten bytes each: line k starts at (k - 1) * 10.
std::string Numbered(int n, int from = 1) {
    std::string s;
    char line[16];
    for (int i = from; i < from + n; ++i) {
        std::snprintf(line, sizeof line, "int v%02d;\r\n", i % 100);
        s += line;
    }
    return s;
}

// A file being edited, with the application's edit history attached.
struct EditBench : test::ScanBench {
    ZEditHistory history;
    // Edits find the history through the context. It has to be attached before the first edit, or
    // there would be nothing to undo.
    EditBench() { context.editHistory = &history; }

    // The attributes come by value, so the page length set here does not reach the caller's copy.
    // A failed pagination is recorded with EXPECT, because ASSERT cannot be used in a function
    // that returns a value.
    ZSourceFile& Open(const std::string& name, const std::string& bytes,
                      ExtensionAttributes attributes) {
        attributes.setLinesPerPage(200); // no soft page breaks in the way
        ZSourceFile& f = Paginate(name, bytes, attributes);
        EXPECT_EQ(f.PaginationStatus(), PaginationResult::Paginated);
        return f;
    }
    std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
};

// The display line showing the text line at `offset`.
uint32_t LineAt(ZSourceFile& file, std::int32_t offset) {
    for (uint32_t n = 0; n < file.TotalDisplayLines(); ++n) {
        file.SeekDisplayLine(n);
        int state = file.Pages().LineState();
        if ((state == PageModel::kTextLine || state == PageModel::kBlankLine) &&
            file.Pages().CurrentOffset() == offset) {
            return n;
        }
    }
    ADD_FAILURE() << "no display line at offset " << offset;
    return 0;
}

// The display line of the page-break line of the page starting at `offset`.
uint32_t BreakLineAt(ZSourceFile& file, std::int32_t offset) {
    uint32_t start = 0;
    for (const Page* p = file.Pages().Pages().First(); p; p = p->next) {
        if (p->pageBreak && p->pageBreak->offset == offset)
            return start;
        start += p->lines + 1;
    }
    ADD_FAILURE() << "no page break at offset " << offset;
    return 0;
}

// A copy of a break node with its own title string, so a list taken before a save can still be
// compared after pagination has rebuilt the nodes.
struct Break {
    std::int32_t offset;
    int kind;
    std::string title;
    bool operator==(const Break&) const = default;
};
// Lets gtest print the breaks in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Break& b) {
    return os << "{" << b.offset << ", " << b.kind << ", \"" << b.title << "\"}";
}

// The file's breaks after its own first node, deleted ones left out.
std::vector<Break> Breaks(const ZSourceFile& file) {
    std::vector<Break> out;
    for (const PageBreak* b = file.FirstBreak()->next; b; b = b->next) {
        // A deleted break is recognised by its kind, kSoftBreak. Real soft breaks would be dropped
        // here too, which is why Open sets such a long page. The title is taken by its length, not
        // up to a terminator, and may be null.
        if (b->kind != kSoftBreak)
            out.push_back(
                {b->offset, b->kind, b->title ? std::string(b->title, b->titleLength) : ""});
    }
    return out;
}

// Moves the cursor and drops the shift InsertPageBreak returns, so display line numbers taken
// before the call may be out of date after it.
void Insert(ZSourceFile& file, std::int32_t beforeOffset, int kind, const char* title) {
    file.SeekDisplayLine(LineAt(file, beforeOffset));
    file.InsertPageBreak(kind, title);
}

// The position counts in the text as passed in. To build a text with two markers, insert the later
// one first; otherwise the earlier one shifts the second position.
std::string Inserted(const std::string& text, std::size_t at, const std::string& what) {
    return text.substr(0, at) + what + text.substr(at);
}

TEST(PageBreakEdits, InsertedTopicIsWrittenBeforeItsLineAndNothingElseChanges) {
    // cMarkers chooses only what is written.
    for (auto [options, marker] : {std::tuple<int, const char*>{0, "//* Title */\r\n"},
                                   std::tuple<int, const char*>{1, "/** Title */\r\n"}}) {
        EditBench bench;
        const std::string original = Numbered(60);
        ZSourceFile& file = bench.Open("main.c", original, MakeAttributes(2, 80, options));
        const uint32_t line = LineAt(file, 39 * 10); // line 40
        file.SeekDisplayLine(line);
        // The return value is the number of display lines by which the cursor moves. Adding it to
        // the old line number gives the new page-break line, although the table of contents above
        // has grown as well.
        const int shift = file.InsertPageBreak(kTopicBreak, "Title");
        ASSERT_EQ(Breaks(file), (std::vector<Break>{{390, kTopicBreak, "Title"}}));
        // The shift leads to the new page-break line (past the new table of contents).
        EXPECT_EQ(line + shift, BreakLineAt(file, 390));
        EXPECT_EQ(file.CurrentDisplayLine(), line + shift);
        ASSERT_TRUE(bench.history.CanUndo());

        EXPECT_EQ(file.SaveEdits(), 0);
        EXPECT_EQ(ReadFile(bench.Path("main.c")), Inserted(original, 390, marker));
        EXPECT_FALSE(bench.history.CanUndo());
        // The rewrite goes through a temporary file in the same directory; none may be left after
        // a save.
        EXPECT_FALSE(fs::exists(bench.Path("~KORDEL~.TMP")));
        // Paginated again from disk: the break is now a marker line of the file.
        ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
        ASSERT_EQ(Breaks(file), (std::vector<Break>{{390, kTopicBreak, "Title"}}));
        // The length covers the whole marker line with its CR LF, 14 bytes for either marker
        // style.
        EXPECT_EQ(file.FirstBreak()->next->length, std::string(marker).size());
        struct stat st {};
        ASSERT_EQ(::stat(bench.Path("main.c").c_str(), &st), 0);
        // Writing gives the file a new time, and the pagination after the save must have taken it
        // over.
        EXPECT_EQ(file.ModificationTime(), static_cast<std::uint32_t>(st.st_mtime));
        EXPECT_TRUE(bench.prompts.questions().empty());
    }
}

TEST(PageBreakEdits, ChangedAndDeletedMarkersReplaceOrRemoveOnlyTheirLine) {
    const std::string head = Numbered(5);
    const std::string marker = "//* Old title */\r\n";
    const std::string tail = Numbered(5, 6);
    const std::string original = head + marker + tail;
    // Five lines of ten bytes put the marker at offset 50.
    const std::int32_t at = static_cast<std::int32_t>(head.size());

    struct Case {
        const char* name;
        // A plain function pointer: the lambdas below capture nothing, so the marker's offset is
        // handed to them as an argument.
        void (*edit)(ZSourceFile&, std::int32_t);
        std::string expected;
    };
    // The first three rows replace the marker line as a whole, so it may grow or shrink, while the
    // text on both sides stays the same. The last row makes a break and deletes it before the
    // save, which must give the original bytes with the old marker still in place.
    const Case cases[] = {
        {"new title",
         [](ZSourceFile& f, std::int32_t a) {
             f.SeekDisplayLine(BreakLineAt(f, a));
             f.UpdatePageBreak(kTopicBreak, "New");
         },
         head + "//* New */\r\n" + tail},
        {"group topic",
         [](ZSourceFile& f, std::int32_t a) {
             f.SeekDisplayLine(BreakLineAt(f, a));
             f.UpdatePageBreak(kGroupTopicBreak, "Group");
         },
         head + "//! Group */\r\n" + tail},
        {"hard break",
         [](ZSourceFile& f, std::int32_t a) {
             f.SeekDisplayLine(BreakLineAt(f, a));
             f.UpdatePageBreak(kHardBreak, "");
         },
         head + "//*/\r\n" + tail},
        {"deleted",
         [](ZSourceFile& f, std::int32_t a) {
             f.SeekDisplayLine(BreakLineAt(f, a));
             f.DeletePageBreak();
         },
         head + tail},
        {"inserted and deleted again",
         [](ZSourceFile& f, std::int32_t) {
             Insert(f, 20, kTopicBreak, "Passing");
             f.SeekDisplayLine(BreakLineAt(f, 20));
             f.DeletePageBreak();
         },
         original},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBench bench;
        ZSourceFile& file = bench.Open("m.cpp", original, MakeAttributes(2));
        ASSERT_EQ(Breaks(file), (std::vector<Break>{{at, kTopicBreak, "Old title"}}));
        c.edit(file, at);
        EXPECT_EQ(file.SaveEdits(), 0);
        EXPECT_EQ(ReadFile(bench.Path("m.cpp")), c.expected);
    }
}

TEST(PageBreakEdits, UndoingEveryEditLeavesTheFileUnwritten) {
    EditBench bench;
    // The marker starts at 80 and takes 13 bytes, so the lines after it start at 93, 103 and so
    // on; 133 below is the fifth of them.
    const std::string original = Numbered(8) + "//* Keep */\r\n" + Numbered(8, 9);
    ZSourceFile& file = bench.Open("u.c", original, MakeAttributes(2));
    const std::string path = bench.Path("u.c");
    // A time far in the past, so that any write during the test would show as a newer one.
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    struct stat before {};
    ::stat(path.c_str(), &before);
    // The file was paginated before its time was set back. Without a second pagination the model
    // would hold the earlier time and not the one now on disk.
    file.ResetStatus();
    file.Paginate(); // the version with the old time

    Insert(file, 30, kTopicBreak, "One");
    file.SeekDisplayLine(BreakLineAt(file, 80));
    file.UpdatePageBreak(kHardBreak, "");
    file.SeekDisplayLine(BreakLineAt(file, 80));
    file.DeletePageBreak();
    Insert(file, 133, kGroupTopicBreak, "Two");
    // Undoes to the bottom, through an insert, a change of kind, a deletion of the same break and
    // a second insert. The old marker must come back with its title.
    while (bench.history.CanUndo())
        bench.history.Undo(file);
    EXPECT_EQ(Breaks(file), (std::vector<Break>{{80, kTopicBreak, "Keep"}}));

    EXPECT_EQ(file.SaveEdits(), 0);
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(ReadFile(path), original);
    // A rewrite by rename would give the path another inode. The same inode and the same time
    // together show that the save wrote nothing, not merely that it wrote equal bytes.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_FALSE(bench.history.CanRedo()); // cleared by the save
}

TEST(PageBreakEdits, TopicAfterBlankLinesGoesBeforeTheLastBlankHardBreakDoesNot) {
    const std::string head = Numbered(4);
    const std::string blanks = "\r\n\r\n\r\n";
    const std::string tail = Numbered(4, 5);
    const std::string original = head + blanks + tail;
    const std::size_t lineAt = head.size() + blanks.size();
    // Four lines take 40 bytes and the blank lines start at 40, 42 and 44, so this is 44 and the
    // text line is at 46. A titled break asked for at 46 moves up to 44 and leaves one blank line
    // between marker and text; a hard break stays at 46.
    const std::size_t thirdBlank = head.size() + 4;
    for (auto [kind, title, marker, at] :
         {std::tuple<int, const char*, const char*, std::size_t>{kTopicBreak, "Heading",
                                                                 "//* Heading */\r\n", thirdBlank},
          {kGroupTopicBreak, "Group", "//! Group */\r\n", thirdBlank},
          {kHardBreak, "", "//*/\r\n", lineAt}}) {
        EditBench bench;
        ZSourceFile& file = bench.Open("b.c", original, MakeAttributes(2));
        Insert(file, static_cast<std::int32_t>(lineAt), kind, title);
        ASSERT_EQ(Breaks(file).size(), 1u);
        EXPECT_EQ(Breaks(file)[0].offset, static_cast<std::int32_t>(at));
        EXPECT_EQ(file.SaveEdits(), 0);
        EXPECT_EQ(ReadFile(bench.Path("b.c")), Inserted(original, at, marker));
    }
}

TEST(PageBreakEdits, UnterminatedLastLineKeepsItsStateUnlessItIsAChangedMarker) {
    const std::string body = Numbered(6);
    struct Case {
        const char* name;
        std::string original;
        int edit; // 0 insert in the middle, 1 retitle the last marker, 2 delete it
        std::string expected;
    };
    const std::string lastMarker = "//* Last */";
    // An insert elsewhere must not add a line end to "int end;". A retitled marker is written as a
    // complete line and so gains the CR LF it lacked, and deleting it leaves the text ending with
    // the line before.
    const Case cases[] = {
        {"text line", body + "int end;", 0, Inserted(body, 20, "//*/\r\n") + "int end;"},
        {"changed marker", body + lastMarker, 1, body + "//* Final */\r\n"},
        {"deleted marker", body + lastMarker, 2, body},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBench bench;
        ZSourceFile& file = bench.Open("t.c", c.original, MakeAttributes(2));
        const std::int32_t last = static_cast<std::int32_t>(body.size());
        if (c.edit == 0) {
            Insert(file, 20, kHardBreak, "");
        } else {
            file.SeekDisplayLine(BreakLineAt(file, last));
            if (c.edit == 1)
                file.UpdatePageBreak(kTopicBreak, "Final");
            else
                file.DeletePageBreak();
        }
        EXPECT_EQ(file.SaveEdits(), 0);
        EXPECT_EQ(ReadFile(bench.Path("t.c")), c.expected);
    }
}

TEST(PageBreakEdits, TitleEditIsOneUndoAndOneRedoThroughTheModel) {
    EditBench bench;
    const std::string original = Numbered(20);
    ZSourceFile& file = bench.Open("h.c", original, MakeAttributes(2));
    // Insert with the title bar: a provisional title, then the one typed.
    const uint32_t line = LineAt(file, 100);
    file.SeekDisplayLine(line);
    // The character 0x7F stands in as the title until the typed one arrives. The update that
    // follows has to join this insert in the history instead of adding a step.
    const int shift = file.InsertPageBreak(kTopicBreak, "\x7F");
    file.SeekDisplayLine(line + shift);
    file.UpdatePageBreak(kTopicBreak, "Parser");
    ASSERT_EQ(Breaks(file), (std::vector<Break>{{100, kTopicBreak, "Parser"}}));

    // Undo returns the display line for the cursor, here the line where the insert was made. One
    // step takes back both the title and the break.
    EXPECT_EQ(bench.history.Undo(file), line);
    EXPECT_TRUE(Breaks(file).empty());
    EXPECT_FALSE(bench.history.CanUndo());
    // Moves the cursor away first, so the redo has to find its place from the history and not from
    // where the cursor happens to be.
    file.SeekDisplayLine(0);
    bench.history.Redo(file);
    EXPECT_EQ(Breaks(file), (std::vector<Break>{{100, kTopicBreak, "Parser"}}));
    EXPECT_FALSE(bench.history.CanRedo());
    EXPECT_EQ(file.SaveEdits(), 0);
    EXPECT_EQ(ReadFile(bench.Path("h.c")), Inserted(original, 100, "//* Parser */\r\n"));
}

TEST(PageBreakEdits, MovedBreakTakesTwoUndos) {
    EditBench bench;
    const std::string original = Numbered(10) + "//* Moving */\r\n" + Numbered(10, 11);
    ZSourceFile& file = bench.Open("mv.c", original, MakeAttributes(2));
    const std::int32_t origin = 100;
    // Dragged from its page-break line to the sixth line after its marker.
    const std::int32_t dest = 115 + 50;
    file.SeekDisplayLine(BreakLineAt(file, origin));
    // Takes the display line of the destination and returns where that line is once the break is
    // gone. The removal can renumber the display, so the old number may not be used for the
    // insert.
    const uint32_t editLine = file.RemovePageBreakFor(LineAt(file, dest));
    file.SeekDisplayLine(editLine);
    EXPECT_EQ(file.Pages().CurrentOffset(), dest);
    file.InsertPageBreak(kTopicBreak, "Moving");
    // The offset is still 165 in the unchanged source text; only a save removes the old marker's
    // bytes.
    ASSERT_EQ(Breaks(file), (std::vector<Break>{{dest, kTopicBreak, "Moving"}}));

    bench.history.Undo(file);
    EXPECT_TRUE(Breaks(file).empty());
    bench.history.Undo(file);
    EXPECT_EQ(Breaks(file), (std::vector<Break>{{origin, kTopicBreak, "Moving"}}));
    EXPECT_FALSE(bench.history.CanUndo());

    // Redone: saved as moved.
    bench.history.Redo(file);
    // The removal and the insert are separate steps, so both have to be redone. In the saved text
    // the marker is at 150, because the 15 bytes of the old one no longer precede it.
    bench.history.Redo(file);
    EXPECT_EQ(file.SaveEdits(), 0);
    EXPECT_EQ(ReadFile(bench.Path("mv.c")),
              Inserted(Numbered(10) + Numbered(10, 11), 150, "//* Moving */\r\n"));
}

TEST(PageBreakEdits, MarkersReadBackAsTheSameBreaks) {
    struct Case {
        const char* name;
        ExtensionAttributes attributes;
        const char* lineComment; // a plain comment of the language
    };
    // One row for each way of writing a marker. The plain comment in the middle of the text must
    // not be read back as a break, which the count of three after reading checks.
    const Case cases[] = {
        {"C++ markers", MakeAttributes(2), "// note"},
        {"C markers", MakeAttributes(2, 80, 1), "/* note */"},
        {"assembler", MakeAttributes(0), "; note"},
        {"text, comment code as stored", MakeAttributes(6, 80, 0, "rem"), "REM note"},
        {"Pascal", MakeAttributes(5), "{ note }"},
        {"Basic", MakeAttributes(1), "' note"},
        {"Fortran, fixed form", MakeAttributes(4), "C note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBench bench;
        std::string original =
            Numbered(12) + c.lineComment + std::string("\r\n") + Numbered(12, 13);
        ZSourceFile& file = bench.Open("r.src", original, c.attributes);
        ASSERT_TRUE(file.CanUpdate());
        Insert(file, 30, kTopicBreak, "First topic");
        Insert(file, 60, kHardBreak, "");
        Insert(file, 90, kGroupTopicBreak, "A group");
        const std::vector<Break> made = Breaks(file);
        ASSERT_EQ(made.size(), 3u);
        ASSERT_EQ(file.SaveEdits(), 0);

        // A second bench reads the saved bytes from scratch, so nothing the first file still holds
        // in memory can help.
        EditBench again;
        ZSourceFile& reread = again.Open("r.src", ReadFile(bench.Path("r.src")), c.attributes);
        std::vector<Break> read = Breaks(reread);
        ASSERT_EQ(read.size(), 3u);
        // Offsets are left out of the comparison: the list in `made` counts in the text before the
        // save, and each marker written pushes the later breaks down.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(read[i].kind, made[i].kind);
            EXPECT_EQ(read[i].title, made[i].title);
        }
        // And the text around the markers is the file's own.
        std::string saved = ReadFile(bench.Path("r.src"));
        // The first 30 bytes lie before the first marker and the last 40 after the last one, so
        // both must match the original as they stand.
        EXPECT_EQ(saved.substr(0, 30), original.substr(0, 30));
        EXPECT_EQ(saved.substr(saved.size() - 40), original.substr(original.size() - 40));
    }
}

TEST(PageBreakEdits, FortranLeaderFollowsTheFormWhereTheMarkerGoes) {
    EditBench bench;
    const std::string fixed = "      X = 1\r\n      Y = 2\r\n"; // offsets 0, 13
    const std::string directive = "$FREEFORM\r\n";              // 26
    const std::string free = "x = 3\r\ny = 4\r\n";              // 37, 44
    const std::string original = fixed + directive + free;
    ZSourceFile& file = bench.Open("f.for", original, MakeAttributes(4));
    Insert(file, 13, kTopicBreak, "Fixed part");
    Insert(file, 44, kGroupTopicBreak, "Free part");
    ASSERT_EQ(file.SaveEdits(), 0);
    // The marker at 44 is put in first, so that 13 still means the same place for the other one.
    const std::string expected =
        Inserted(Inserted(original, 44, "!*! Free part */\r\n"), 13, "C** Fixed part */\r\n");
    EXPECT_EQ(ReadFile(bench.Path("f.for")), expected);
    // The first marker line is 19 bytes long and moves the second from 44 to 63.
    EXPECT_EQ(Breaks(file), (std::vector<Break>{{13, kTopicBreak, "Fixed part"},
                                                {63, kGroupTopicBreak, "Free part"}}));
}

TEST(PageBreakEdits, MarkersNeverCutASourceLine) {
    EditBench bench;
    const std::string head = Numbered(3);
    // The line has 109 characters and is therefore shown in two pieces at a width of 80. Its start
    // is at 30.
    const std::string longLine = "int a = " + std::string(100, '1') + ";\r\n"; // split at 80
    const std::string original = head + longLine + Numbered(3, 5);
    ZSourceFile& file = bench.Open("s.c", original, MakeAttributes(2, 80));
    // The continuation of the split line: the break goes before the whole line.
    uint32_t continuation = LineAt(file, static_cast<std::int32_t>(head.size())) + 1;
    file.SeekDisplayLine(continuation);
    // Makes sure the cursor really is on the second piece; on the first one the insert below would
    // prove nothing.
    ASSERT_GT(file.Pages().CurrentOffset(), static_cast<std::int32_t>(head.size()));
    file.InsertPageBreak(kHardBreak, "");
    // A line end typed into a title would end the marker line early.
    Insert(file, 10, kTopicBreak, "two\r\nlines");
    EXPECT_EQ(file.SaveEdits(), 0);
    // Both breaks land at line starts, 30 and 10. The CR and the LF in the title each became a
    // blank, hence the two blanks between the words.
    EXPECT_EQ(ReadFile(bench.Path("s.c")),
              Inserted(Inserted(original, head.size(), "//*/\r\n"), 10, "//* two  lines */\r\n"));
}

TEST(PageBreakEdits, NoMarkerIsInsertedWhereTheLineBeforeWouldTakeItIn) {
    struct Case {
        const char* text;
        int options;
        std::int32_t refusedBefore; // offset of the line no break may precede
    };
    for (Case c : {Case{"#define X a \\\r\nb\r\nint y;\r\n", 0, 15},
                   Case{"/* open\r\nshut */\r\nint y;\r\n", 1, 9}}) {
        SCOPED_TRACE(c.text);
        EditBench bench;
        const std::string original = c.text;
        ZSourceFile& file = bench.Open("j.c", original, MakeAttributes(2, 80, c.options));
        const uint32_t line = LineAt(file, c.refusedBefore);
        file.SeekDisplayLine(line);
        // A refusal returns 0, leaves the cursor and the break list alone and records nothing to
        // undo, so a caller that adds the result to the cursor line stays where it was.
        EXPECT_EQ(file.InsertPageBreak(kTopicBreak, "T"), 0);
        EXPECT_EQ(file.CurrentDisplayLine(), line);
        EXPECT_TRUE(Breaks(file).empty());
        EXPECT_FALSE(bench.history.CanUndo());
        // After a line that ends cleanly the same file takes a break.
        const std::int32_t last = static_cast<std::int32_t>(original.size()) - 8;
        Insert(file, last, kTopicBreak, "T");
        EXPECT_EQ(Breaks(file), (std::vector<Break>{{last, kTopicBreak, "T"}}));
        EXPECT_EQ(file.SaveEdits(), 0);
        EXPECT_EQ(ReadFile(bench.Path("j.c")),
                  Inserted(original, last, c.options ? "/** T */\r\n" : "//* T */\r\n"));
    }
}

TEST(PageBreakEdits, AMarkerAlreadyAfterAContinuedLineComesBackOnUndo) {
    EditBench bench;
    const std::string original = "#define X a \\\r\n//* T */\r\nb\r\n";
    ZSourceFile& file = bench.Open("k.c", original, MakeAttributes(2, 80, 0));
    ASSERT_EQ(Breaks(file), (std::vector<Break>{{15, kTopicBreak, "T"}}));
    file.SeekDisplayLine(BreakLineAt(file, 15));
    file.DeletePageBreak();
    EXPECT_TRUE(Breaks(file).empty());
    // An insert at this place would be refused, as the line before ends in a backslash. Undo must
    // not be held to that rule, or deleting such a marker could not be taken back.
    bench.history.Undo(file);
    EXPECT_EQ(Breaks(file), (std::vector<Break>{{15, kTopicBreak, "T"}}));
    EXPECT_EQ(file.SaveEdits(), 0);
    EXPECT_EQ(ReadFile(bench.Path("k.c")), original);
}

TEST(PageBreakEdits, AcceptedTitlesAlwaysReadBackAsMarkers) {
    // Room in one text line for "//* " + title + " */" CR LF: 118 bytes. A
    // UTF-8 title reaches it before the character limit, a wide line width
    // from the settings does too.
    std::string fits, tooLong;
    // Each character takes two bytes, so 59 of them fill the 118 bytes exactly, well before the
    // character limit of an 80-column line.
    for (int i = 0; i < 59; ++i)
        fits += "\xC3\xA9";
    tooLong = fits + "\xC3\xA9";
    const std::string ascii(118, 'w');
    struct Case {
        const char* name;
        int lineWidth;
        std::string title;
        int message;
        int position;
    };
    // The position counts characters, not bytes: the UTF-8 title fails at 59 although its byte
    // index there is 118, while in the ASCII title the two are equal. At width 255 it is the byte
    // room that sets the limit.
    const Case cases[] = {
        {"UTF-8, just fits", 80, fits, 0, 0},
        {"UTF-8, one character more", 80, tooLong, 1139, 59},
        {"wide line, just fits", 255, ascii, 0, 0},
        {"wide line, one more", 255, ascii + "w", 1139, 118},
        {"blank title", 80, "   ", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBench bench;
        ZSourceFile& file = bench.Open("w.c", Numbered(10), MakeAttributes(2, c.lineWidth));
        // Starts at -1, which is no position in a title, so a refused title must really set it.
        int position = -1;
        ASSERT_EQ(file.ValidateTitle(c.title.c_str(), static_cast<int>(c.title.size()), position),
                  c.message);
        if (c.message != 0) {
            EXPECT_EQ(position, c.position);
            continue;
        }
        Insert(file, 40, kTopicBreak, c.title.c_str());
        const std::vector<Break> made = Breaks(file);
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(file.SaveEdits(), 0);
        // What was saved is read back as the same break (a blank title as a hard one).
        EXPECT_EQ(Breaks(file), made) << ReadFile(bench.Path("w.c"));
    }
}

TEST(PageBreakEdits, FailureAfterTheNewTextIsInPlacePaginatesAgain) {
    EditBench bench;
    // The same steps run once in a bench of their own with a recording layer, and the index found
    // there says which call to fail in the real run. The recorder is declared outside the block,
    // so its list outlives the bench that uses it.
    const std::string original = Numbered(10);
    ZSourceFile& file = bench.Open("d.c", original, MakeAttributes(2));
    Insert(file, 40, kTopicBreak, "Saved");
    // The directory's fsync, the last one, comes after the rename.
    test::FaultyFileLayer learn;
    {
        EditBench dry;
        ZSourceFile& other = dry.Open("d.c", original, MakeAttributes(2));
        Insert(other, 40, kTopicBreak, "Saved");
        dry.context.sourceIO.SetFileLayer(&learn);
        ASSERT_EQ(other.SaveEdits(), 0);
    }
    int last = -1;
    for (std::size_t i = 0; i < learn.calls.size(); ++i)
        if (learn.calls[i] == "fsync")
            last = static_cast<int>(i);
    // Makes sure the failure comes after the rename; an earlier one would leave the old text in
    // place and test something else.
    ASSERT_GT(last, learn.IndexOf("rename"));
    test::FaultyFileLayer faulty;
    faulty.failAt = last;
    faulty.failErrno = EIO;
    bench.context.sourceIO.SetFileLayer(&faulty);
    // The save reports an error although the new text is already in the file, so a non-zero result
    // does not mean that the source is unchanged.
    EXPECT_EQ(file.SaveEdits(), 1037);
    const std::string saved = Inserted(original, 40, "//* Saved */\r\n");
    EXPECT_EQ(ReadFile(bench.Path("d.c")), saved);
    // The model is the file on disk again, so the next save is not taken for
    // another program's change.
    bench.context.sourceIO.SetFileLayer(nullptr);
    // The length of 14 shows that the break now comes from a marker line on disk. The lines after
    // it start at 54, so 74 below is a line start in the saved text.
    ASSERT_EQ(file.FirstBreak()->next->length, 14);
    Insert(file, 74, kHardBreak, "");
    EXPECT_EQ(file.SaveEdits(), 0);
    EXPECT_EQ(ReadFile(bench.Path("d.c")), Inserted(saved, 74, "//*/\r\n"));
}

TEST(PageBreakEdits, SourceChangedByAnotherProgramIsNotOverwritten) {
    EditBench bench;
    ZSourceFile& file = bench.Open("c.c", Numbered(10), MakeAttributes(2));
    Insert(file, 50, kTopicBreak, "Lost");
    const std::string theirs = Numbered(3) + "//* Theirs */\r\n" + Numbered(12);
    bench.dir.Write("c.c", theirs); // an editor saves meanwhile

    // The save gives up before writing and the edit "Lost" is dropped. The result and the question
    // put to the user carry the same message number.
    EXPECT_EQ(file.SaveEdits(), 1043);
    EXPECT_EQ(ReadFile(bench.Path("c.c")), theirs);
    EXPECT_FALSE(fs::exists(bench.Path("~KORDEL~.TMP")));
    ASSERT_EQ(bench.prompts.questions().size(), 1u);
    EXPECT_EQ(bench.prompts.questions()[0].messageId, 1043);
    EXPECT_EQ(bench.prompts.questions()[0].arg1, "c.c");
    // Paginated again from what is on disk now.
    EXPECT_EQ(Breaks(file), (std::vector<Break>{{30, kTopicBreak, "Theirs"}}));
}

TEST(PageBreakEdits, LinkStaysALinkAndPermissionBitsSurvive) {
    EditBench bench;
    fs::create_directory(bench.Path("real"));
    const std::string original = Numbered(10);
    bench.dir.Write("real/l.c", original);
    ::chmod(bench.Path("real/l.c").c_str(), 0751);
    fs::create_symlink("real/l.c", bench.Path("l.c"));
    ExtensionAttributes attributes = MakeAttributes(2);
    // Built by hand, because Open takes the bytes for a file of its own, while here the path must
    // stay the link made above.
    ZSourceFile file(bench.context, bench.dir.path(), "l.c", attributes);
    file.Paginate();
    ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
    Insert(file, 40, kTopicBreak, "Linked");
    EXPECT_EQ(file.SaveEdits(), 0);
    EXPECT_TRUE(fs::is_symlink(bench.Path("l.c")));
    // The new text has to arrive at the link's target. Renaming over the link itself would put a
    // regular file in its place and leave the target with the old text.
    EXPECT_EQ(ReadFile(bench.Path("real/l.c")), Inserted(original, 40, "//* Linked */\r\n"));
    struct stat st {};
    ::stat(bench.Path("real/l.c").c_str(), &st);
    // The mask drops the file type and keeps the permission bits together with the set-id and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0751u);
}

TEST(PageBreakEdits, FilesThatCannotBeUpdatedAreNeverWritten) {
    // A text file without a comment code, and a file on a read-only mount.
    for (bool readOnlyMount : {false, true}) {
        EditBench bench;
        const std::string original = Numbered(10);
        ExtensionAttributes attributes =
            readOnlyMount ? MakeAttributes(2) : MakeAttributes(6, 80, 0, "");
        if (!readOnlyMount)
            attributes.setCommentCode("");
        ZSourceFile& file = bench.Open("n.txt", original, attributes);
        // Stands in for a read-only mount; the directory on disk stays writable, so only the file
        // object's own check can stop the save.
        if (readOnlyMount)
            file.SetDirectoryWritable(false);
        else
            EXPECT_FALSE(file.CanUpdate());
        // The break may still be inserted in memory. The refusal comes from SaveEdits, before a
        // temporary file is left behind.
        Insert(file, 40, kHardBreak, "");
        EXPECT_EQ(file.SaveEdits(), 1061);
        EXPECT_EQ(ReadFile(bench.Path("n.txt")), original);
        EXPECT_FALSE(fs::exists(bench.Path("~KORDEL~.TMP")));
    }
}

TEST(PageBreakEdits, FailingRewriteReportsAndLeavesTheSource) {
    // Each of these calls comes before the new text has replaced the source or is the replacement
    // itself, so a failure at any of them must leave the old bytes in place.
    for (const char* call : {"open", "write", "fsync", "rename"}) {
        for (int error : {ENOSPC, EIO, EPERM}) {
            SCOPED_TRACE(std::string(call) + " errno " + std::to_string(error));
            EditBench bench;
            const std::string original = Numbered(10);
            ZSourceFile& file = bench.Open("f.c", original, MakeAttributes(2));
            Insert(file, 40, kTopicBreak, "Fails");
            // Learn where the call comes, then fail it.
            test::FaultyFileLayer learn;
            {
                EditBench dry;
                ZSourceFile& other = dry.Open("f.c", original, MakeAttributes(2));
                Insert(other, 40, kTopicBreak, "Fails");
                dry.context.sourceIO.SetFileLayer(&learn);
                ASSERT_EQ(other.SaveEdits(), 0);
            }
            // The temporary file's open is the last one; the first fsync is the
            // temporary file's (the last, the directory's, comes after the rename).
            int index = -1;
            // Keeps the first match for write, fsync and rename but goes on to the last one for
            // open, since the source is opened earlier in the same save.
            for (std::size_t i = 0; i < learn.calls.size(); ++i) {
                if (learn.calls[i] == call && (index < 0 || std::string(call) == "open"))
                    index = static_cast<int>(i);
            }
            ASSERT_GE(index, 0);
            test::FaultyFileLayer faulty;
            faulty.failAt = index;
            faulty.failErrno = error;
            bench.context.sourceIO.SetFileLayer(&faulty);
            const int result = file.SaveEdits();
            // The result follows the errno and not the call that failed, and the same number is
            // shown to the user.
            EXPECT_EQ(result, SourceIO::MessageForErrno(error));
            EXPECT_EQ(ReadFile(bench.Path("f.c")), original);
            EXPECT_FALSE(fs::exists(bench.Path("~KORDEL~.TMP")));
            ASSERT_EQ(bench.prompts.questions().size(), 1u);
            EXPECT_EQ(bench.prompts.questions()[0].messageId, result);
            // The edit stays in memory, and the next save writes it although
            // the history was cleared.
            EXPECT_EQ(Breaks(file), (std::vector<Break>{{40, kTopicBreak, "Fails"}}));
            EXPECT_FALSE(bench.history.CanUndo());
            // Pending edits are tracked apart from the undo history: the history is empty after
            // the failed save, yet the break still counts as unsaved.
            EXPECT_TRUE(file.HasPendingEdits());
            bench.context.sourceIO.SetFileLayer(nullptr);
            EXPECT_EQ(file.SaveEdits(), 0);
            EXPECT_EQ(ReadFile(bench.Path("f.c")), Inserted(original, 40, "//* Fails */\r\n"));
            EXPECT_FALSE(file.HasPendingEdits());
        }
    }
}

TEST(PageBreakEdits, ASaveRemovesSpareCopiesTheFileHoldsAndNamesTheOthers) {
    EditBench bench;
    const std::string original = Numbered(10);
    ZSourceFile& file = bench.Open("f.c", original, MakeAttributes(2));
    struct stat source {};
    ASSERT_EQ(::stat(bench.Path("f.c").c_str(), &source), 0);
    // Copies left by interrupted in-place rewrites: when each was last written
    // against the source, and what it holds.
    struct Spare {
        const char* name;
        // Sets the copy's time against the source's: 10 makes it newer, so the source has not been
        // written since, and -100 makes it older.
        int secondsAfterSource;
        std::string text;
        bool removed;
        // Whether a message must mention the copy. A removed copy is named too, so that its
        // disappearance is not silent.
        bool named;
    };
    // A newer copy is removed whatever it holds, and an older one only when its text equals the
    // source. The older copy with another text is kept. A suffix of "x" or "07" does not belong to
    // a spare copy, so those files are neither touched nor mentioned.
    const Spare spares[] = {
        {"f.c.~KORDEL~", 10, Inserted(original, 40, "//* Lost */\r\n"), true,
         true},                                        // source untouched since
        {"f.c.~KORDEL~1", -100, original, true, true}, // the source holds it
        {"f.c.~KORDEL~2", -100, Inserted(original, 20, "//* Only */\r\n"), false,
         true},                                       // may be the only text
        {"f.c.~KORDEL~x", 10, "other", false, false}, // not such a copy
        {"f.c.~KORDEL~07", 10, "other", false, false},
    };
    for (const Spare& s : spares) {
        test::WriteFile(bench.Path(s.name), s.text);
        const timespec times[2] = {{source.st_mtim.tv_sec + s.secondsAfterSource, 0},
                                   {source.st_mtim.tv_sec + s.secondsAfterSource, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, bench.Path(s.name).c_str(), times, 0), 0);
    }
    Insert(file, 40, kTopicBreak, "Saved");
    ASSERT_EQ(file.SaveEdits(), 0);
    EXPECT_EQ(ReadFile(bench.Path("f.c")), Inserted(original, 40, "//* Saved */\r\n"));
    for (const Spare& s : spares)
        EXPECT_EQ(fs::exists(bench.Path(s.name)), !s.removed) << s.name;
    const auto& asked = bench.prompts.questions();
    // One question for each outcome, not for each file: 1046 lists the removed copies, joined by a
    // comma and a blank, and 1047 the kept one.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].messageId, 1046);
    EXPECT_EQ(asked[0].arg1, "f.c");
    EXPECT_EQ(asked[0].arg2, bench.Path("f.c.~KORDEL~") + ", " + bench.Path("f.c.~KORDEL~1"));
    EXPECT_EQ(asked[1].messageId, 1047);
    EXPECT_EQ(asked[1].arg2, bench.Path("f.c.~KORDEL~2"));

    // The copy that may hold the only text is named at every save until the
    // user has dealt with it.
    bench.prompts.Clear();
    Insert(file, 20, kHardBreak, "");
    ASSERT_EQ(file.SaveEdits(), 0);
    // The removed copies are gone by now, so a single question remains for the kept one.
    ASSERT_EQ(bench.prompts.questions().size(), 1u);
    EXPECT_EQ(bench.prompts.questions()[0].messageId, 1047);
    EXPECT_TRUE(fs::exists(bench.Path("f.c.~KORDEL~2")));
}

// The display as a view reads it, line by line, without moving the cursor.
std::vector<std::string> Shown(ZSourceFile& file) {
    std::vector<std::string> lines;
    DisplayLine line;
    // Stops at the first number for which ReadDisplayLine finds no line, so it needs no count
    // beforehand.
    for (uint32_t n = 0; file.ReadDisplayLine(n, line) != kNoDisplayLine; ++n) {
        std::string text = std::to_string(line.drawKind) + " p" + std::to_string(line.page.major) +
                           "." + std::to_string(line.page.minor) + " s" +
                           std::to_string(line.sourceLine) + " |";
        for (const std::string& segment : line.segments)
            text += segment + "|";
        lines.push_back(text);
    }
    return lines;
}

// Every display line read for drawing is the line the cursor shows there,
// and reading it leaves the cursor, and the segment it was in, as they were.
TEST(PageBreakEdits, ReadingADisplayLineGivesWhatTheCursorShowsAndLeavesTheCursor) {
    EditBench bench;
    ZSourceFile& file = bench.Open("main.c", Numbered(90), MakeAttributes(2, 40));
    Insert(file, 300, kGroupTopicBreak, "Group");
    Insert(file, 500, kTopicBreak, "Topic");
    Insert(file, 700, kHardBreak, nullptr);
    // The titled breaks must have produced a table of contents, so that its lines are among those
    // compared below.
    ASSERT_GT(file.ContentsLines(), 0u);
    DisplayLine read;
    const uint32_t total = file.TotalDisplayLines();
    for (uint32_t n = 0; n < total; ++n) {
        file.SeekDisplayLine(n);
        std::vector<std::string> segments;
        std::string segment;
        // Takes one segment before the reads below, so the cursor is part-way through its line
        // when they happen. A read that disturbed that place would lose or repeat a segment.
        int kind = file.NextDisplaySegment(segment);
        // Half-way through its segments, the cursor's line is read elsewhere.
        ASSERT_EQ(file.ReadDisplayLine((n * 7 + 3) % total, read), (n * 7 + 3) % total);
        ASSERT_EQ(file.ReadDisplayLine(total + 5, read), kNoDisplayLine);
        // A read past the end must empty the result; otherwise the segments of the line read just
        // before would still be in it.
        EXPECT_TRUE(read.segments.empty());
        // An empty segment ends the line. The kind returned with it is the last one stored, and
        // that is the value drawKind is checked against.
        for (; !segment.empty(); kind = file.NextDisplaySegment(segment))
            segments.push_back(segment);
        ASSERT_EQ(file.CurrentDisplayLine(), n);
        ASSERT_EQ(file.ReadDisplayLine(n, read), n);
        EXPECT_EQ(file.CurrentDisplayLine(), n);
        EXPECT_EQ(read.segments, segments) << "line " << n;
        EXPECT_EQ(read.drawKind, kind) << "line " << n;
        EXPECT_EQ(read.state, file.Pages().LineState()) << "line " << n;
        EXPECT_EQ(read.page, file.CurrentPageNumber()) << "line " << n;
        EXPECT_EQ(read.pageBreakKind, file.PageBreakKind()) << "line " << n;
        EXPECT_EQ(read.indexPage, file.IndexPageNumber()) << "line " << n;
        EXPECT_EQ(read.sourceLine, file.SourceLineNumber(n)) << "line " << n;
    }
}

// Drawing between any two steps of an edit changes nothing the edit does: the
// same edits (cursor placed, then insert, update, delete, undo, redo, save)
// with reads of random lines between every two steps give the same file and
// the same display as without them.
TEST(PageBreakEdits, ReadsBetweenTheStepsOfEditsLeaveTheEditsAsTheyWere) {
    struct Outcome {
        std::string bytes;
        std::vector<std::string> shown;
        std::vector<uint32_t> cursor;
        bool operator==(const Outcome&) const = default;
    };
    // One script run with and without the reads. Each run has its own bench, so the two share
    // neither file nor history.
    auto edit = [](bool withReads) {
        EditBench bench;
        ZSourceFile& file = bench.Open("main.c", Numbered(120), MakeAttributes(2, 40));
        // The fixed seed gives the same sequence of lines at each run, so a failure can be
        // repeated.
        std::minstd_rand random(2026);
        DisplayLine read;
        Outcome outcome;
        auto step = [&] {
            // The cursor is noted in both runs and before the reads, which keeps the two lists
            // equally long. A read that moved it would show at the next step.
            outcome.cursor.push_back(file.CurrentDisplayLine());
            if (!withReads)
                return;
            const uint32_t total = file.TotalDisplayLines();
            // Numbers run up to total + 2, so some reads may also ask for lines past the end.
            for (int i = 0; i < 4; ++i)
                file.ReadDisplayLine(static_cast<uint32_t>(random() % (total + 3)), read);
        };
        file.SeekDisplayLine(LineAt(file, 300));
        step();
        file.InsertPageBreak(kTopicBreak, "One");
        step();
        file.SeekDisplayLine(LineAt(file, 800));
        step();
        file.InsertPageBreak(kGroupTopicBreak, "Two");
        step();
        // One line below the break line, not on it: the update must act on the break of the page
        // the cursor is in.
        file.SeekDisplayLine(BreakLineAt(file, 300) + 1);
        step();
        file.UpdatePageBreak(kTopicBreak, "One again");
        step();
        bench.history.Undo(file);
        step();
        bench.history.Redo(file);
        step();
        file.SeekDisplayLine(BreakLineAt(file, 800));
        step();
        file.DeletePageBreak();
        step();
        bench.history.Undo(file);
        step();
        file.SeekDisplayLine(LineAt(file, 1000));
        step();
        file.InsertPageBreak(kHardBreak, nullptr);
        step();
        EXPECT_EQ(file.SaveEdits(), 0);
        outcome.bytes = ReadFile(bench.Path("main.c"));
        outcome.shown = Shown(file);
        // The first page-break line shows the (temporary) directory.
        std::string dir = bench.dir.path();
        // The directory is shown in capitals, so the path is raised the same way before the
        // search. It differs between the two benches and would make equal displays compare as
        // different.
        for (char& c : dir)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (std::string& line : outcome.shown)
            if (const auto at = line.find(dir); at != std::string::npos)
                line.replace(at, dir.size(), "DIR");
        return outcome;
    };
    const Outcome quiet = edit(false);
    // Guards the comparison: two runs that both changed nothing would also be equal.
    EXPECT_NE(quiet.bytes, Numbered(120));
    const Outcome drawn = edit(true);
    EXPECT_EQ(drawn.bytes, quiet.bytes);
    EXPECT_EQ(drawn.cursor, quiet.cursor);
    EXPECT_EQ(drawn.shown, quiet.shown);
}

} // namespace
} // namespace marlinde
