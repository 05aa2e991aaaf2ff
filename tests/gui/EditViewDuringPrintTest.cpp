#include "PrintBesideWindowHarness.h"

#include <ostream>

namespace marlinde {
namespace {

using test::DirectoryFree;
using test::EditHarness;
using test::PaintCounter;
using test::PrintBesideWindow;

// What the window and the print's directory were after a page spooled.
struct Seen {
    bool painted, same, locked;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& s) {
        return out << "painted " << s.painted << ", same " << s.same << ", locked " << s.locked;
    }
};

// While a print of another file holds the reader, the editing window
// repaints from the lines it read last (the same picture), the print keeps
// its read lock and prints what it prints with no window; afterwards the
// window reads its file again.
TEST(EditViewDuringPrint, RepaintsWhatItReadLastAndLeavesThePrintItsLock) {
    EditHarness h;
    h.view().ScrollTo(h.file->ContentsLines() + 4);
    QApplication::processEvents();
    const QImage before = h.Picture();
    PrintBesideWindow print(h);
    const auto alone = print.Print(false);
    ASSERT_EQ(alone.result, PrintResult::Printed);
    ASSERT_EQ(alone.texts.size(), 2u);

    PaintCounter counter;
    h.viewport()->installEventFilter(&counter);
    std::vector<Seen> seen;
    const auto printed = print.Print(true, [&](int) {
        seen.push_back(
            {counter.paints > 0, h.Picture() == before, !DirectoryFree(print.dir.path())});
        counter.paints = 0;
    });
    h.viewport()->removeEventFilter(&counter);
    ASSERT_EQ(printed.result, PrintResult::Printed);
    EXPECT_EQ(seen, std::vector<Seen>(2, Seen{true, true, true}));
    EXPECT_EQ(printed.texts, alone.texts);

    // The reader is free again: the window reads its own file, and scrolled
    // shows other lines than it kept.
    h.viewport()->repaint();
    EXPECT_EQ(h.Picture(), before);
    h.view().ScrollTo(h.file->ContentsLines() + 8);
    EXPECT_NE(h.Picture(), before);
    h.view().ScrollTo(h.file->ContentsLines() + 4);
    EXPECT_EQ(h.Picture(), before);
}

} // namespace
} // namespace marlinde
