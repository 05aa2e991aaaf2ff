#include "ScanTestSupport.h"

#include "session/ZApp.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace marlinde::test {
namespace {

constexpr int kText = 6;
constexpr int kC = 2;

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

TEST(Paginate, EmptyAndBlankFilesAreRefused) {
    ScanBench bench;
    EXPECT_EQ(bench.Paginate("empty.txt", "", MakeAttributes(kText)).PaginationStatus(),
              MessageId::EmptyFile);
    EXPECT_EQ(
        bench.Paginate("blank.txt", "  \t\r\n\n \f\n", MakeAttributes(kText)).PaginationStatus(),
        MessageId::NoNonBlankLines);
    // A marker alone counts as blank.
    EXPECT_EQ(bench.Paginate("m.c", "/**/\n", MakeAttributes(kC)).PaginationStatus(),
              MessageId::NoNonBlankLines);
    // A status sticks until reset.
    ZSourceFile& file = *bench.file;
    bench.dir.Write("m.c", "x;\n");
    file.Paginate();
    EXPECT_EQ(file.PaginationStatus(), MessageId::NoNonBlankLines);
    file.ResetStatus();
    file.Paginate();
    EXPECT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
}

TEST(Paginate, LineLimitCountsPiecesOfSplitLines) {
    ScanBench bench;
    std::string lines = Repeat("x\n", 64000);
    EXPECT_EQ(bench.Paginate("ok.txt", lines, MakeAttributes(kText)).PaginationStatus(),
              PaginationResult::Paginated);
    EXPECT_EQ(bench.file->RecordCount(), 64000);
    EXPECT_EQ(bench.Paginate("long.txt", lines + "x\n", MakeAttributes(kText)).PaginationStatus(),
              MessageId::TooManyLines);
    // 63,999 lines and one that splits into two pieces.
    std::string split = Repeat("x\n", 63999) + std::string(150, 'y') + "\n";
    EXPECT_EQ(bench.Paginate("split.txt", split, MakeAttributes(kText)).PaginationStatus(),
              MessageId::TooManyLines);
}

TEST(Paginate, UnterminatedLastLineReadsBackWithLineEnd) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate("t.txt", "one\ntwo", MakeAttributes(kText));
    ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
    ASSERT_EQ(file.RecordCount(), 2);
    EXPECT_EQ(file.Record(1)->ByteCount(), 5); // two bytes beyond the file
    std::vector<ShownLine> lines = ShownLines(file);
    EXPECT_EQ(lines[1].text, "two\\r\\n");
    // Through the reader itself too.
    char bytes[8] = {};
    EXPECT_EQ(bench.context.sourceIO.Read(bytes, 5, 4), 5);
    EXPECT_EQ(std::string(bytes, 5), "two\r\n");
}

TEST(Paginate, BinaryQuestion) {
    struct Case {
        PromptAnswer answer;
        PaginationOutcome status;
        int formatKind;
    };
    for (Case c : {Case{PromptAnswer::No, PaginationResult::DeclinedBinary, kText},
                   Case{PromptAnswer::Cancel, PaginationResult::Cancelled, kText},
                   Case{PromptAnswer::Yes, MessageId::EmptyFile, 11}}) {
        ScanBench bench;
        bench.prompts.QueueAnswer(c.answer);
        ZSourceFile& file =
            bench.Paginate("b.txt", std::string("ab\ncd\0ef\n", 9), MakeAttributes(kText));
        ASSERT_EQ(bench.prompts.questions().size(), 1u);
        EXPECT_EQ(bench.prompts.questions()[0].messageId, 1096);
        EXPECT_EQ(bench.prompts.questions()[0].buttons, PromptButtons::YesNoCancel);
        EXPECT_EQ(bench.prompts.questions()[0].arg1, "b.txt");
        // Yes switches to the precis and paginates again without asking again;
        // this file has no printable run of five, so its precis is empty.
        EXPECT_EQ(file.PaginationStatus(), c.status);
        EXPECT_EQ(file.Attributes().formatKind(), c.formatKind);
    }
    ScanBench dump;
    ZSourceFile& file = dump.Paginate("b.bin", std::string("\0\1\2", 3), MakeAttributes(10));
    EXPECT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
    EXPECT_TRUE(dump.prompts.questions().empty());
}

// Every display line of a file as a view reads it: draw kind and segments
// (the first page-break line's title, the directory, left out).
std::vector<std::string> Shown(ZSourceFile& file) {
    std::vector<std::string> lines;
    DisplayLine line;
    for (uint32_t n = 0; file.ReadDisplayLine(n, line) == n; ++n) {
        std::string text = std::to_string(line.drawKind) + "|";
        for (const std::string& segment : line.segments)
            text += n == 0 ? "" : segment + "|";
        lines.push_back(text);
    }
    return lines;
}

// The binary question comes once the scan has let go of the reader and the
// scan state: a prompt that itself paginates another file and draws its
// lines while it is open (other windows repainting under the dialog) leaves
// both files right, and the file's directory is not locked while the user
// thinks it over.
TEST(Paginate, WhatRunsWhileTheBinaryQuestionIsOpenMayPaginateAndDraw) {
    const std::string binary = std::string("printable words\n\0\0\1", 19) + "and more of them\n";
    const std::string other = "int a;\n/** Topic */\nint b; /* c */\n";
    // What each file gives with nothing in between.
    ScanBench alone;
    const auto otherAlone = Shown(alone.Paginate("other.c", other, MakeAttributes(kC)));
    alone.prompts.QueueAnswer(PromptAnswer::Yes);
    const auto precisAlone = Shown(alone.Paginate("b.txt", binary, MakeAttributes(kText)));
    ASSERT_FALSE(precisAlone.empty());

    struct Busy : ScriptedPrompts {
        ScanBench* bench = nullptr;
        std::unique_ptr<ZSourceFile> other;
        std::vector<std::string> otherShown;
        bool directoryFree = false;
        PromptAnswer Ask(MessageId id, PromptButtons buttons, PromptIcon icon,
                         std::string_view arg1, std::string_view arg2) override {
            const int fd = ::open(bench->dir.path().c_str(), O_RDONLY | O_DIRECTORY);
            directoryFree = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
            other = std::make_unique<ZSourceFile>(bench->context, bench->dir.path(), "other.c",
                                                  MakeAttributes(kC));
            other->Paginate();
            otherShown = Shown(*other);
            return ScriptedPrompts::Ask(id, buttons, icon, arg1, arg2);
        }
    };
    for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
        ScanBench bench;
        Busy prompts;
        prompts.bench = &bench;
        prompts.QueueAnswer(answer);
        bench.context.prompts = &prompts;
        bench.dir.Write("other.c", other);
        ZSourceFile& file = bench.Paginate("b.txt", binary, MakeAttributes(kText));
        ASSERT_EQ(prompts.questions().size(), 1u);
        EXPECT_TRUE(prompts.directoryFree);
        ASSERT_TRUE(prompts.other);
        EXPECT_EQ(prompts.other->PaginationStatus(), PaginationResult::Paginated);
        EXPECT_EQ(prompts.otherShown, otherAlone);
        EXPECT_EQ(Shown(*prompts.other), otherAlone); // after the question, still right
        if (answer == PromptAnswer::Yes) {
            EXPECT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
            EXPECT_EQ(Shown(file), precisAlone);
        } else {
            EXPECT_EQ(file.PaginationStatus(), PaginationResult::DeclinedBinary);
        }
    }
}

// While a scan holds the reader, a call from inside it is met as busy: a
// pagination does nothing, a display read leaves the line as it was read.
TEST(Paginate, ACallFromInsideAScanMeetsTheReaderBusy) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate("a.c", "int a;\nint b;\n", MakeAttributes(kC));
    DisplayLine line;
    ASSERT_EQ(file.ReadDisplayLine(1, line), 1u);
    const std::vector<std::string> before = line.segments;
    ZSourceFile second(bench.context, bench.dir.path(), "a.c", MakeAttributes(kC));
    {
        PaginationBusy scan(bench.context); // as the scan holds it
        EXPECT_EQ(file.ReadDisplayLine(2, line), ZSourceFile::kDisplayBusy);
        EXPECT_EQ(line.line, 1u);
        EXPECT_EQ(line.segments, before);
        second.Paginate();
        EXPECT_EQ(second.PaginationStatus(), PaginationResult::Busy);
        EXPECT_EQ(second.TotalDisplayLines(), 0u);
    }
    EXPECT_EQ(file.ReadDisplayLine(2, line), 2u);
    second.ResetStatus();
    second.Paginate();
    EXPECT_EQ(second.PaginationStatus(), PaginationResult::Paginated);
}

TEST(Paginate, TheApplicationsReaderAsksThroughItsPrompts) {
    TempDirectory dir;
    ScriptedPrompts prompts;
    prompts.QueueAnswer(PromptAnswer::Cancel);
    ZApp app(dir.path() + "/MARLINDE.INI", prompts, [](int) {});
    dir.Write("b.txt", std::string("a\0b\n", 4));
    ZSourceFile file(app.pagination(), dir.path(), "b.txt", MakeAttributes(kText));
    file.Paginate();
    EXPECT_EQ(file.PaginationStatus(), PaginationResult::Cancelled);
    ASSERT_EQ(prompts.questions().size(), 1u);
    EXPECT_EQ(prompts.questions()[0].messageId, 1096);
    EXPECT_EQ(app.pagination().editHistory, &app.editHistory());
}

TEST(Paginate, UnclassifiedAndUnreadableFiles) {
    ScanBench bench;
    ExtensionAttributes none; // category 8
    EXPECT_EQ(bench.Paginate("a.txt", "x\n", none).PaginationStatus(), PaginationResult::Cancelled);
    ZSourceFile missing(bench.context, bench.dir.path(), "missing.txt", MakeAttributes(kText));
    missing.Paginate();
    EXPECT_EQ(missing.PaginationStatus(), MessageId::NotFound);
    ZSourceFile dir(bench.context, bench.dir.path(), ".", MakeAttributes(kText));
    dir.Paginate();
    EXPECT_EQ(dir.PaginationStatus(), MessageId::InvalidFile);
}

TEST(Paginate, FormFeeds) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate("f.txt", "\fa\nb\fc\n", MakeAttributes(kText));
    std::vector<ShownLine> lines = ShownLines(file);
    // At the start of a line a form feed is a line of its own; elsewhere it
    // starts the next line, which it then forms alone.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "\\x0C");
    EXPECT_EQ(lines[0].kind, LineKind::Blank);
    EXPECT_EQ(lines[1].text, "a\\n");
    EXPECT_EQ(lines[2].text, "b");
    EXPECT_EQ(lines[3].text, "\\x0C");
    EXPECT_EQ(lines[4].text, "c\\n");
}

TEST(Paginate, ControlBytesInTheText) {
    ScanBench bench;
    // Bytes 7 and 26 are dropped; a byte 1 is kept (it ends the input only
    // where a chunk was cut inside a line), so nothing after it is lost.
    ZSourceFile& file = bench.Paginate("c.txt",
                                       "a\x07\x1A\x01"
                                       "b\nnext\n",
                                       MakeAttributes(kText));
    std::vector<ShownLine> lines = ShownLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "a\\x01b\\n");
    EXPECT_EQ(lines[0].bytes, 6);
    EXPECT_EQ(lines[1].text, "next\\n");
}

TEST(Paginate, LongLinesSplitAtWhiteSpaceOrTheLimit) {
    ScanBench bench;
    // A space at column 95 (0-based 94) of a 200-character line, width 100.
    std::string spaced = std::string(94, 'a') + " " + std::string(105, 'b');
    ZSourceFile& file = bench.Paginate("s.txt", spaced + "\n", MakeAttributes(kText, 100));
    std::vector<ShownLine> lines = ShownLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].bytes, 95);
    EXPECT_EQ(lines[0].inset, 0);
    EXPECT_EQ(lines[1].text, std::string(100, 'b'));
    EXPECT_EQ(lines[1].inset, 31);
    EXPECT_EQ(lines[2].text, "bbbbb\\n");
    EXPECT_EQ(lines[2].inset, 31); // third piece: still part of the same source line

    // No space in the last 30 characters before the limit: cut at the limit.
    std::string solid = std::string(60, 'a') + " " + std::string(139, 'b');
    lines = ShownLines(bench.Paginate("n.txt", solid + "\n", MakeAttributes(kText, 100)));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].bytes, 100);

    // Trailing blanks beyond the width do not split.
    lines = ShownLines(
        bench.Paginate("t.txt", std::string(100, 'a') + "      \r\n", MakeAttributes(kText, 100)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].bytes, 108);
}

TEST(Paginate, ShortContinuationIsInsetUnderTheEndOfTheFirstPart) {
    ScanBench bench;
    // Width 40: "aaaa... bbb" splits after the space; the short rest is inset.
    std::string line = std::string(38, 'a') + " bbbbbbbbbb\n";
    ExtensionAttributes attributes = MakeAttributes(kText, 40);
    std::vector<ShownLine> lines = ShownLines(bench.Paginate("i.txt", line, attributes));
    ASSERT_EQ(lines.size(), 2u);
    // len1 38, len2 10: shown 28 columns in, inset 40 - 28 = 12.
    EXPECT_EQ(lines[1].inset, 12);
    EXPECT_EQ(lines[1].text, std::string(28, ' ') + "bbbbbbbbbb\\n");
    attributes.setWordWrap(true);
    lines = ShownLines(bench.Paginate("w.txt", line, attributes));
    EXPECT_EQ(lines[1].inset, 31);
}

TEST(Paginate, NoTextLineTakesMoreThan127Bytes) {
    ScanBench bench;
    // Width 255 would let these lines grow past what a record counts.
    struct Case {
        const char* name;
        std::string text;
    };
    std::string euro = "\xE2\x82\xAC";
    for (const Case& c :
         {Case{"blanks", std::string(120, 'a') + std::string(40, ' ') + "\n"},
          Case{"utf8", Repeat(euro, 100) + "\n"}, Case{"crlf", std::string(126, 'a') + "\r\n"},
          Case{"unended", std::string(126, 'a')}, Case{"tabs", std::string(200, '\t') + "x\n"}}) {
        SCOPED_TRACE(c.name);
        ZSourceFile& file = bench.Paginate("x.txt", c.text, MakeAttributes(kText, 255));
        ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
        int total = 0;
        for (int i = 0; i < file.RecordCount(); ++i) {
            EXPECT_LE(file.Record(i)->ByteCount(), 127);
            total += file.Record(i)->ByteCount();
        }
        // An unterminated last line takes the two bytes of its line end.
        EXPECT_EQ(total, static_cast<int>(c.text.size()) + (c.text.back() == '\n' ? 0 : 2));
        // Read back, the line end split off the last line is still there.
        if (c.text.back() != '\n') {
            EXPECT_EQ(ShownLines(file).back().text, "\\n");
        }
    }
    // UTF-8 sequences count one column and are never cut.
    std::vector<ShownLine> lines =
        ShownLines(bench.Paginate("u.txt", Repeat(euro, 30) + "\n", MakeAttributes(kText, 20)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].bytes, 60);
    EXPECT_EQ(lines[1].bytes, 31);
}

TEST(Paginate, LineLongerThanAChunkIsCutAtTheChunk) {
    ScanBench bench;
    std::string text = std::string(40000, 'a') + "\nend\n";
    ZSourceFile& file = bench.Paginate("big.txt", text, MakeAttributes(kText, 100));
    ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
    long total = 0;
    for (int i = 0; i < file.RecordCount(); ++i) {
        total += file.Record(i)->ByteCount();
    }
    EXPECT_EQ(total, static_cast<long>(text.size()));
    EXPECT_EQ(ShownLines(file).back().text, "end\\n");
}

TEST(Paginate, RecordsLiveInPooledBlocksAndTheBufferIsReleased) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate("r.txt", Repeat("line\n", 1000), MakeAttributes(kText));
    EXPECT_EQ(file.RecordCount(), 1000);
    EXPECT_FALSE(bench.context.sourceIO.InUse());
    EXPECT_FALSE(bench.context.sourceIO.ReadLockHeld());
    // No text of the file is left in memory: not in the read buffer, not in
    // the line buffer.
    const char* buffer = bench.context.sourceIO.Buffer();
    EXPECT_EQ(std::string(buffer, SourceIO::kBufferSize).find_first_not_of('\0'),
              std::string::npos);
    bench.context.sourceIO.ReleaseBuffer();
    EXPECT_EQ(std::string(bench.context.scanState.line, ScanState::kLineBufferSize).find("line"),
              std::string::npos);
    // 1,000 records of 4 bytes: three full record blocks, one area.
    EXPECT_EQ(bench.context.blocks.AreasHeld(), 1);
    bench.file.reset();
    EXPECT_EQ(bench.context.blocks.AreasHeld(), 0);
}

// After the scan a file holds only full record blocks: the records beyond
// them and the page breaks with their titles lie in storage sized to them,
// and read back as scanned, on either side of a block boundary. An edit
// after that takes its node from a block of its own.
TEST(Paginate, ScanStorageKeepsOnlyFullBlocksAndReadsBackTheSame) {
    for (const int lines : {1, 253, 254, 255, 600}) {
        SCOPED_TRACE(lines);
        ScanBench bench;
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += i % 100 == 50 ? "/** Part " + std::to_string(i) + " */\n"
                                  : "x" + std::to_string(i) + ";\n";
        ZSourceFile& file = bench.Paginate("s.c", text, MakeAttributes(kC));
        ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
        const auto held = [&bench] {
            return bench.context.blocks.AreasHeld() * BlockAllocator::kBlocksPerArea -
                   bench.context.blocks.FreeBlocks();
        };
        EXPECT_EQ(held(), lines / ZSourceFile::kRecordsPerBlock);
        ASSERT_EQ(file.RecordCount(), lines);
        const std::vector<ShownLine> shown = ShownLines(file);
        int titled = 0;
        for (int i = 0; i < lines; ++i) {
            if (i % 100 == 50) {
                EXPECT_EQ(shown[static_cast<std::size_t>(i)].kind, LineKind::Marker);
                continue;
            }
            EXPECT_EQ(shown[static_cast<std::size_t>(i)].text, "x" + std::to_string(i) + ";\\n");
        }
        for (const PageBreak* b = file.FirstBreak()->next; b; b = b->next, ++titled)
            EXPECT_EQ(std::string(b->title, b->titleLength),
                      "Part " + std::to_string(50 + 100 * titled));
        EXPECT_EQ(titled, (lines + 49) / 100);
        EXPECT_EQ(file.LastBreak()->next, nullptr);
        std::string directory = bench.dir.path();
        for (char& c : directory)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(std::string(file.FirstBreak()->title), directory);

        file.InsertPageBreak(file.TotalDisplayLines() - 1, kHardBreak, "");
        int hard = 0;
        for (const PageBreak* b = file.FirstBreak(); b; b = b->next)
            hard += b->kind == kHardBreak;
        EXPECT_EQ(hard, 1);
        EXPECT_EQ(held(), lines / ZSourceFile::kRecordsPerBlock + 1);
    }
}

// The release clears what the reads filled: a file of several chunks (the
// last one short), then a small one read into the same buffer.
TEST(Paginate, NoTextStaysInTheBufferAfterFilesOfEverySize) {
    ScanBench bench;
    for (const std::string& text : {Repeat("a long file's line\n", 5000), Repeat("short\n", 3)}) {
        ZSourceFile& file = bench.Paginate("r.txt", text, MakeAttributes(kText));
        ASSERT_TRUE(file.PaginationStatus().Paginated());
        const char* buffer = bench.context.sourceIO.Buffer();
        EXPECT_EQ(std::string(buffer, SourceIO::kBufferSize).find_first_not_of('\0'),
                  std::string::npos)
            << text.size() << " bytes";
        bench.context.sourceIO.ReleaseBuffer();
    }
}

// The scanner goes after the scan and is made again for display: what the
// scan counted stays, lines read back as they were scanned, and the answers
// that follow the directory still follow it.
TEST(Paginate, FileKeepsWhatItsScannerFoundAfterTheScan) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate(
        "k.c", "int a; /* note */\n/* block\n   goes on */\n\nint b;\n", MakeAttributes(kC));
    ASSERT_TRUE(file.PaginationStatus().Paginated());
    const int code = file.CodeLines();
    const int comments = file.CommentLines();
    EXPECT_GT(code, 0);
    EXPECT_GT(comments, 0);
    const std::vector<ShownLine> lines = ShownLines(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "int a; |/* note */|\\n");
    EXPECT_EQ(lines[2].kind, LineKind::BlockComment);
    EXPECT_EQ(file.CodeLines(), code);
    EXPECT_EQ(file.CommentLines(), comments);
    EXPECT_TRUE(file.CanUpdate());
    file.SetDirectoryWritable(false);
    EXPECT_FALSE(file.CanUpdate());
    EXPECT_FALSE(file.IsEditable());
}

} // namespace
} // namespace marlinde::test
