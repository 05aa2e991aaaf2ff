#include "TelltaleTestSupport.h"

#include "app/Messages.h"
#include "history/TelltaleImage.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace marlinde {
namespace {

using namespace marlinde::testing;

TelltaleImage ReadImage(const std::string& path) {
    TelltaleImage image;
    image.Parse(ReadBytes(path));
    return image;
}

TEST(ZTelltale, FirstWriteCreatesTheFileAndNoFallbackCopy) {
    TempDir dir;
    Touch(dir / "a.c");
    History h(dir.path());
    EXPECT_EQ(h.telltale.Status(h.Entry("a.c")), TelltaleStatus::NeverPrinted);
    EXPECT_FALSE(h.telltale.StoredAttributes(h.Entry("a.c")));
    EXPECT_FALSE(h.telltale.StoredPages(h.Entry("a.c")));

    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    ASSERT_EQ(h.telltale.Write(), 0);
    const auto bytes = ReadBytes(dir / "marlinde.tta");
    ASSERT_EQ(bytes.size(), 8u); // nothing stored, nothing pending
    EXPECT_EQ(telltale::Get32(bytes.data()), 8u);
    const uint32_t created = telltale::Get32(bytes.data() + 4);
    EXPECT_GE(created, before);
    EXPECT_LE(created, static_cast<uint32_t>(std::time(nullptr)));
    EXPECT_EQ(h.telltale.created(), created);
    EXPECT_FALSE(std::filesystem::exists(dir / "autosave.tta"));
    EXPECT_TRUE(h.directory.TelltaleExists());
    EXPECT_FALSE(h.directory.AutosaveExists());
    EXPECT_TRUE(h.prompts.asked.empty());
}

TEST(ZTelltale, SecondWriteRotatesTheFirstAndFallbackRestoresIt) {
    TempDir dir;
    Touch(dir / "a.c");
    Touch(dir / "b.c");
    History h(dir.path());
    h.Print("a.c", Pages({1, 2}), Pages({1, 2}));
    ASSERT_EQ(h.telltale.Write(), 0);
    const auto first = ReadBytes(dir / "marlinde.tta");
    const uint32_t created = h.telltale.created();

    h.Print("b.c", Pages({1}), Pages({1}));
    ASSERT_EQ(h.telltale.Write(), 0);
    EXPECT_EQ(ReadBytes(dir / "autosave.tta"), first);
    EXPECT_NE(ReadBytes(dir / "marlinde.tta"), first);
    EXPECT_EQ(h.telltale.created(), created); // kept from the first write
    EXPECT_EQ(h.telltale.Status(h.Entry("b.c")), TelltaleStatus::Unchanged);
    EXPECT_TRUE(h.directory.AutosaveExists());

    ASSERT_EQ(h.telltale.RestoreFallback(), 0);
    EXPECT_EQ(ReadBytes(dir / "marlinde.tta"), first);
    EXPECT_FALSE(std::filesystem::exists(dir / "autosave.tta"));
    EXPECT_FALSE(h.directory.AutosaveExists());
    EXPECT_EQ(h.telltale.Status(h.Entry("b.c")), TelltaleStatus::NeverPrinted);
    EXPECT_EQ(h.telltale.Status(h.Entry("a.c")), TelltaleStatus::Unchanged);
    // A second fallback has nothing to restore and changes nothing.
    EXPECT_EQ(h.telltale.RestoreFallback(), 0);
    EXPECT_EQ(ReadBytes(dir / "marlinde.tta"), first);
    // No temporary file is left behind.
    std::size_t names = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++names;
    EXPECT_EQ(names, 3u);
}

TEST(ZTelltale, RecordMergesPrintedPagesWithMatchingStoredOnes) {
    TempDir dir;
    Touch(dir / "m.c");
    History h(dir.path());
    h.Print("m.c", Pages({1, 2, 3, 4}), Pages({1, 2, 3, 4}));
    ASSERT_EQ(h.telltale.Write(), 0);

    // Pages 2 and 3 changed and are printed; 1 and 4 still match.
    auto now = Pages({1, 2, 3, 4});
    now[1].signature = now[2].signature = 77;
    h.Print("m.c", now, {now[1], now[2]});
    ASSERT_EQ(h.telltale.Write(), 0);
    auto stored = h.telltale.StoredPages(h.Entry("m.c"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(Drain(*stored), now);
    EXPECT_EQ(stored->Count(), 4u);
    EXPECT_EQ(h.telltale.Status(h.Entry("m.c")), TelltaleStatus::Unchanged);

    // Page 3 changed again and was not printed: it is dropped, and the file is
    // no longer complete on paper.
    auto later = now;
    later[2].signature = 99;
    h.Print("m.c", later, {});
    ASSERT_EQ(h.telltale.Write(), 0);
    stored = h.telltale.StoredPages(h.Entry("m.c"));
    EXPECT_EQ(Drain(*stored), (std::vector<PageEntry>{now[0], now[1], now[3]}));
    EXPECT_EQ(h.telltale.Status(h.Entry("m.c")), TelltaleStatus::Changed);
    const auto image = ReadImage(dir / "marlinde.tta");
    ASSERT_EQ(image.records().size(), 1u);
    EXPECT_EQ(image.records()[0].completeTime(), 0u);
}

TEST(ZTelltale, WriteDropsDeletedFilesAndCarriesOverTheOthersUnchanged) {
    TempDir dir;
    for (const char* n : {"gone.c", "kept.c", "new.c", "empty.c"})
        Touch(dir / n);
    History h(dir.path());
    h.Print("gone.c", Pages({1}), Pages({1}));
    h.Print("kept.c", Pages({1, 2, 3}), Pages({1, 3}));
    h.Print("empty.c", Pages({1}), Pages({1}));
    ASSERT_EQ(h.telltale.Write(), 0);
    const auto first = ReadImage(dir / "marlinde.tta");
    ASSERT_EQ(first.records().size(), 3u);
    const TelltaleRecordView* kept = first.Find(h.Entry("kept.c").Key().data());
    ASSERT_TRUE(kept);
    const std::vector<uint8_t> keptBytes(kept->bytes, kept->bytes + kept->size);

    std::filesystem::remove(dir / "gone.c");
    h.Print("new.c", Pages({1}), Pages({1}));
    h.Print("empty.c", Pages({1}, 5), {}); // changed and not printed: no page left
    ASSERT_EQ(h.telltale.Write(), 0);
    const auto second = ReadImage(dir / "marlinde.tta");
    EXPECT_FALSE(second.damaged());
    ASSERT_EQ(second.records().size(), 2u);
    EXPECT_FALSE(second.Find(h.Entry("gone.c").Key().data()));
    EXPECT_FALSE(second.Find(h.Entry("empty.c").Key().data()));
    EXPECT_TRUE(second.Find(h.Entry("new.c").Key().data()));
    const TelltaleRecordView* carried = second.Find(h.Entry("kept.c").Key().data());
    ASSERT_TRUE(carried);
    EXPECT_EQ(std::vector<uint8_t>(carried->bytes, carried->bytes + carried->size), keptBytes);
    EXPECT_EQ(h.telltale.Status(h.Entry("kept.c")), TelltaleStatus::Changed); // page 2 left out
}

TEST(ZTelltale, StatusComparesTheCompleteTimeWithTheFilesTime) {
    TempDir dir;
    Touch(dir / "s.c");
    History h(dir.path());
    h.Print("s.c", Pages({1}), Pages({1}));
    ASSERT_EQ(h.telltale.Write(), 0);
    ZFileEntry entry = h.Entry("s.c");
    EXPECT_EQ(h.telltale.Status(entry), TelltaleStatus::Unchanged);
    EXPECT_EQ(h.telltale.StoredAttributes(entry)->lineWidth(), 80);
    entry.time += 1;
    EXPECT_EQ(h.telltale.Status(entry), TelltaleStatus::Changed);
    // A record that left pages out never counts as unchanged, even for a file
    // whose time reads 0.
    ZFileEntry zero = ZFileEntry::FromName("z.c", true, 0);
    Touch(dir / "z.c");
    h.telltale.Record(zero, ExtensionAttributes(), List(Pages({1, 2})), List(Pages({1})));
    ASSERT_EQ(h.telltale.Write(), 0);
    EXPECT_EQ(h.telltale.Status(zero), TelltaleStatus::Changed);
}

// A record's attributes are kept as read, whatever their values, but a record
// saying the file was never classified cannot have been written for a
// paginated file: the file is classified again instead of skipped for good.
TEST(ZTelltale, StoredAttributesOfEveryCategoryButUnclassified) {
    TempDir dir;
    History h(dir.path());
    for (int category = 0; category < 16; ++category) {
        const std::string name = "f" + std::to_string(category) + ".c";
        Touch(dir / name);
        ExtensionAttributes attributes;
        attributes.setCategory(category);
        attributes.setFormatKind(15 - category);
        attributes.setLineWidth(category == 3 ? 0 : 255);
        attributes.setLinesPerPage(0);
        h.telltale.Record(h.Entry(name), attributes, List(Pages({1})), List(Pages({1})));
    }
    ASSERT_EQ(h.telltale.Write(), 0);
    History again(dir.path());
    for (int category = 0; category < 16; ++category) {
        const ZFileEntry entry = again.Entry("f" + std::to_string(category) + ".c");
        const auto stored = again.telltale.StoredAttributes(entry);
        EXPECT_EQ(stored.has_value(), category != 8) << category;
        if (stored) {
            EXPECT_EQ(stored->category(), category);
            EXPECT_EQ(stored->formatKind(), 15 - category);
            EXPECT_EQ(stored->lineWidth(), category == 3 ? 0 : 255);
            EXPECT_EQ(stored->linesPerPage(), 0);
        }
        EXPECT_TRUE(again.telltale.StoredPages(entry)) << category; // its pages still count
    }
}

TEST(ZTelltale, AFileWithMorePagesThanARecordHoldsIsNotComplete) {
    TempDir dir;
    Touch(dir / "huge.txt");
    Touch(dir / "next.txt");
    History h(dir.path());
    std::vector<PageEntry> pages;
    for (int i = 1; i <= 5000; ++i)
        pages.push_back(PageEntry{i << 16, static_cast<uint32_t>(i)});
    EXPECT_EQ(h.Print("huge.txt", pages, pages), telltale::kMaxPageEntries);
    EXPECT_EQ(h.Print("next.txt", Pages({1}), Pages({1})), 1u);
    ASSERT_EQ(h.telltale.Write(), 0);
    const auto bytes = ReadBytes(dir / "marlinde.tta");
    for (std::size_t at = 0; at < bytes.size(); at += telltale::Get32(bytes.data() + at))
        EXPECT_LE(telltale::Get32(bytes.data() + at), telltale::kMaxBlockLength);
    const auto image = ReadImage(dir / "marlinde.tta");
    EXPECT_FALSE(image.damaged());
    const TelltaleRecordView* huge = image.Find(h.Entry("huge.txt").Key().data());
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->pageCount(), telltale::kMaxPageEntries);
    EXPECT_EQ(huge->completeTime(), 0u);
    EXPECT_EQ(h.telltale.Status(h.Entry("huge.txt")), TelltaleStatus::Changed);
    EXPECT_EQ(h.telltale.Status(h.Entry("next.txt")), TelltaleStatus::Unchanged);

    // Printing pages 4000-5000 again: the stored pages before them fill the
    // record first, so only 4000-4091 of those printed are held.
    const std::vector<PageEntry> tail(pages.begin() + 3999, pages.end());
    EXPECT_EQ(h.Print("huge.txt", pages, tail), telltale::kMaxPageEntries - 3999);
}

// Says every directory is on a read-only mount.
class ReadOnlyMount : public TelltaleFileLayer {
public:
    bool IsReadOnlyMount(const std::string&) override { return true; }
};

// Says this user may not create files anywhere (as for a normal user in
// /usr/include).
class NoWritePermission : public TelltaleFileLayer {
public:
    bool MayCreateFiles(const std::string&) override { return false; }
};

TEST(ZTelltale, AReadOnlyMountIsNeverWritten) {
    ReadOnlyMount readOnlyMount;
    NoWritePermission noWritePermission;
    for (TelltaleFileLayer* layer :
         std::initializer_list<TelltaleFileLayer*>{&readOnlyMount, &noWritePermission}) {
        TempDir dir;
        Touch(dir / "a.c");
        WriteBytes(dir / "marlinde.tta", {8, 0, 0, 0, 1, 0, 0, 0});
        WriteBytes(dir / "autosave.tta", {8, 0, 0, 0, 2, 0, 0, 0});
        History h(dir.path(), layer);
        EXPECT_FALSE(h.directory.IsWritable());
        h.Print("a.c", Pages({1}), Pages({1}));
        EXPECT_EQ(h.telltale.Write(), 0);
        EXPECT_EQ(h.telltale.PendingCount(), 0u);
        EXPECT_TRUE(h.prompts.asked.empty()); // no Retry/Cancel, nothing to end
        EXPECT_EQ(ReadBytes(dir / "marlinde.tta"), (std::vector<uint8_t>{8, 0, 0, 0, 1, 0, 0, 0}));
        EXPECT_EQ(ReadBytes(dir / "autosave.tta"), (std::vector<uint8_t>{8, 0, 0, 0, 2, 0, 0, 0}));
    }
    // The permission test itself: only a directory this user may not write in
    // says no; one that is merely missing may come back (a network mount).
    TelltaleFileLayer real;
    TempDir dir;
    EXPECT_TRUE(real.MayCreateFiles(dir.path()));
    EXPECT_TRUE(real.MayCreateFiles(dir / "missing"));
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        EXPECT_FALSE(real.MayCreateFiles(dir.path()));
        ::chmod(dir.path().c_str(), 0755);
    }
}

TEST(ZTelltale, APipeNamedLikeTheTelltaleHoldsNothingUp) {
    TempDir dir;
    Touch(dir / "a.c");
    ASSERT_EQ(::mkfifo((dir / "marlinde.tta").c_str(), 0600), 0);
    // In a child with an alarm: a read that blocked on the pipe would hang the
    // whole test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);
        History h(dir.path());
        h.Print("a.c", Pages({1}), Pages({1}));
        // Not a telltale file: said so (no question about a file in use),
        // given up as Cancel gives it up, and nothing is replaced.
        const bool ok = h.telltale.Write() == 1033 && h.prompts.asked == std::vector<int>{1033} &&
                        h.terminated == ZTelltale::kTerminateStatus;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    struct stat st;
    ASSERT_EQ(::stat((dir / "marlinde.tta").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(ZTelltale, ALockHeldElsewhereAsksRetryOrCancel) {
    TempDir dir;
    Touch(dir / "a.c");
    History h(dir.path());
    ASSERT_EQ(h.telltale.Write(), 0);
    const auto before = ReadBytes(dir / "marlinde.tta");

    const int other = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // Retry twice while the other still holds it, then it lets go.
    int asks = 0;
    h.prompts.onAsk = [&](int) {
        if (++asks == 2)
            ::flock(other, LOCK_UN);
    };
    h.prompts.answers = {PromptAnswer::Retry, PromptAnswer::Retry};
    h.Print("a.c", Pages({1}), Pages({1}));
    EXPECT_EQ(h.telltale.Write(), 0);
    EXPECT_EQ(h.prompts.asked, (std::vector<int>{1100, 1100}));
    EXPECT_EQ(h.prompts.args[0], dir / "marlinde.tta");
    EXPECT_EQ(h.terminated, 0);
    EXPECT_EQ(h.telltale.Status(h.Entry("a.c")), TelltaleStatus::Unchanged);

    // Cancel ends the program; when the end is held back here, nothing has
    // been written and the record is still pending.
    const auto written = ReadBytes(dir / "marlinde.tta");
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    h.prompts.onAsk = nullptr;
    h.prompts.asked.clear();
    h.Print("a.c", Pages({1, 2}), Pages({1, 2}));
    EXPECT_EQ(h.telltale.Write(), ZTelltale::kNotAvailableMessage);
    EXPECT_EQ(h.prompts.asked, (std::vector<int>{1100}));
    EXPECT_EQ(h.terminated, ZTelltale::kTerminateStatus);
    EXPECT_EQ(ReadBytes(dir / "marlinde.tta"), written);
    EXPECT_EQ(ReadBytes(dir / "autosave.tta"), before);
    EXPECT_EQ(h.telltale.PendingCount(), 1u);
    ::close(other);
}

TEST(ZTelltale, AReloadGivenUpErasesNoHistory) {
    TempDir dir;
    for (const char* n : {"a.c", "b.c", "c.c"})
        Touch(dir / n);
    History h(dir.path());
    h.Print("a.c", Pages({1, 2}), Pages({1, 2}));
    h.Print("b.c", Pages({1}), Pages({1}));
    ASSERT_EQ(h.telltale.Write(), 0);
    const auto written = ReadBytes(dir / "marlinde.tta");

    // Another program holds the directory past the wait: the reload is given
    // up, and what was loaded of this directory is still there to look up.
    const int other = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(h.directory.Set(dir.path()), ZTelltale::kNotAvailableMessage);
    EXPECT_EQ(h.telltale.Status(h.Entry("b.c")), TelltaleStatus::Unchanged);
    // Records made now have no history under them: none is written, even
    // once the lock is free, and the file stays as it was.
    h.Print("a.c", Pages({1, 2}, 7), {});
    ::flock(other, LOCK_UN);
    EXPECT_EQ(h.telltale.Write(), ZTelltale::kNotAvailableMessage);
    EXPECT_EQ(ReadBytes(dir / "marlinde.tta"), written);
    EXPECT_EQ(h.telltale.PendingCount(), 0u);
    ::close(other);

    // A record without a page made without the stored one (written by
    // another Marlinde after this one loaded) leaves the stored one alone.
    ASSERT_EQ(h.directory.Set(dir.path()), 0);
    History second(dir.path());
    second.Print("c.c", Pages({1}), Pages({1}));
    ASSERT_EQ(second.telltale.Write(), 0);
    h.Print("c.c", Pages({1}, 3), {});
    ASSERT_EQ(h.telltale.Write(), 0);
    EXPECT_EQ(h.telltale.Status(h.Entry("c.c")), TelltaleStatus::Unchanged);
    EXPECT_EQ(ReadImage(dir / "marlinde.tta").records().size(), 3u);
}

TEST(ZTelltaleDeathTest, CancelEndsTheProgramAtOnce) {
    TempDir dir;
    Touch(dir / "a.c");
    WriteBytes(dir / "marlinde.tta", {8, 0, 0, 0, 1, 0, 0, 0});
    const int other = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EXIT(
        {
            FakePrompts prompts; // answers Cancel
            TempDir profile;
            ZApp app(profile / "MARLINDE.INI", prompts, ZApp::ExitProcess);
            app.telltale().SetLockPatience(0);
            app.currentDirectory().Set(dir.path());
        },
        ::testing::ExitedWithCode(ZTelltale::kTerminateStatus), "");
    ::close(other);
    EXPECT_EQ(ReadBytes(dir / "marlinde.tta"), (std::vector<uint8_t>{8, 0, 0, 0, 1, 0, 0, 0}));
}

TEST(ZTelltale, ADamagedFileIsReportedOnceAndWrittenSoundlyNextTime) {
    TempDir dir;
    Touch(dir / "a.c");
    Touch(dir / "b.c");
    {
        History h(dir.path());
        h.Print("a.c", Pages({1}), Pages({1}));
        h.Print("b.c", Pages({1, 2}), Pages({1, 2}));
        ASSERT_EQ(h.telltale.Write(), 0);
    }
    auto bytes = ReadBytes(dir / "marlinde.tta");
    bytes.resize(bytes.size() - 3); // b.c's record now runs past the file's end
    telltale::Put32(bytes.data(), static_cast<uint32_t>(bytes.size()));
    WriteBytes(dir / "marlinde.tta", bytes);

    History h(dir.path());
    EXPECT_TRUE(h.telltale.LoadedDamaged());
    EXPECT_EQ(h.prompts.asked, (std::vector<int>{ZTelltale::kDamagedMessage}));
    EXPECT_EQ(h.prompts.args[0], dir / "marlinde.tta");
    EXPECT_NE(FormatMessage(ZTelltale::kDamagedMessage, dir / "marlinde.tta").find(dir.path()),
              std::string::npos);
    EXPECT_EQ(h.telltale.Status(h.Entry("a.c")), TelltaleStatus::Unchanged);
    EXPECT_EQ(h.telltale.Status(h.Entry("b.c")), TelltaleStatus::NeverPrinted);
    h.telltale.Load();
    EXPECT_EQ(h.prompts.asked.size(), 1u); // once

    ASSERT_EQ(h.telltale.Write(), 0);
    EXPECT_EQ(h.prompts.asked.size(), 1u); // the write reads the same bytes again
    const auto image = ReadImage(dir / "marlinde.tta");
    EXPECT_FALSE(image.damaged());
    EXPECT_EQ(image.records().size(), 1u);
    EXPECT_EQ(ReadBytes(dir / "autosave.tta"), bytes); // the damaged file is kept aside
}

// Fails the n-th call of one operation once, with a given error.
class FaultyLayer : public TelltaleFileLayer {
public:
    std::string failAt; // "create#1", "write#2", "sync#1", "close#1", "link#1", "rename#2", ...
    int error = ENOSPC;
    bool failed = false;

    int CreateNew(const std::string& p, unsigned m, int& fd) override {
        return Fail("create") ? error : TelltaleFileLayer::CreateNew(p, m, fd);
    }
    int Write(int fd, const uint8_t* d, std::size_t n) override {
        if (Fail("write")) {
            TelltaleFileLayer::Write(fd, d, n / 2); // a short write first, as a full disk does
            return error;
        }
        return TelltaleFileLayer::Write(fd, d, n);
    }
    int Sync(int fd) override { return Fail("sync") ? error : TelltaleFileLayer::Sync(fd); }
    int Close(int fd) override {
        const int e = TelltaleFileLayer::Close(fd);
        return Fail("close") ? error : e;
    }
    int Link(const std::string& a, const std::string& b) override {
        return Fail("link") ? error : TelltaleFileLayer::Link(a, b);
    }
    int Rename(const std::string& a, const std::string& b) override {
        return Fail("rename") ? error : TelltaleFileLayer::Rename(a, b);
    }

private:
    bool Fail(const std::string& op) {
        const std::string k = op + "#" + std::to_string(++counts_[op]);
        if (failed || k != failAt)
            return false;
        failed = true;
        return true;
    }
    std::map<std::string, int> counts_;
};

TEST(ZTelltale, AFailureAtAnyStepLeavesACompleteOldOrNewFile) {
    TempDir dir;
    Touch(dir / "big.txt");
    Touch(dir / "small.c");
    std::vector<PageEntry> pages;
    for (int i = 1; i <= 4091; ++i)
        pages.push_back(PageEntry{i << 16, static_cast<uint32_t>(i)});
    std::vector<uint8_t> old, older;
    {
        History h(dir.path());
        h.Print("small.c", Pages({1}), Pages({1}));
        ASSERT_EQ(h.telltale.Write(), 0);
        h.Print("big.txt", pages, pages);
        ASSERT_EQ(h.telltale.Write(), 0);
        old = ReadBytes(dir / "marlinde.tta");
        older = ReadBytes(dir / "autosave.tta");
    }
    // The new file has two blocks: big.txt's record does not fit behind small.c's.
    const char* steps[] = {"create#1", "write#1", "write#2",  "sync#1",
                           "close#1",  "link#1",  "rename#1", "rename#2"};
    // A full disk or a hard error is said as such and given up as Cancel
    // gives it up; only a file held by another program asks Retry/Cancel.
    for (int err : {ENOSPC, EIO}) {
        for (const char* step : steps) {
            // Fresh files: a rotation given up may leave both names on one file.
            std::filesystem::remove(dir / "marlinde.tta");
            std::filesystem::remove(dir / "autosave.tta");
            WriteBytes(dir / "marlinde.tta", old);
            WriteBytes(dir / "autosave.tta", older);
            FaultyLayer layer;
            layer.failAt = step;
            layer.error = err;
            History h(dir.path(), &layer);
            h.prompts.answers = {PromptAnswer::Retry};
            h.Print("small.c", Pages({1, 2}), Pages({1, 2}));
            const int result = h.telltale.Write();
            const std::string what = std::string(step) + " " + std::to_string(err);
            const int message = err == ENOSPC ? 1040 : 1037;
            ASSERT_TRUE(layer.failed) << what;
            EXPECT_EQ(h.prompts.asked, (std::vector<int>{message})) << what;
            EXPECT_EQ(result, message) << what;
            EXPECT_EQ(h.terminated, ZTelltale::kTerminateStatus) << what;
            const auto image = ReadImage(dir / "marlinde.tta");
            EXPECT_FALSE(image.damaged()) << what;
            EXPECT_EQ(ReadBytes(dir / "marlinde.tta"), old) << what;
            // The fallback copy is the older file, or (given up after the
            // rotation) the old one: never anything else.
            const auto autosave = ReadBytes(dir / "autosave.tta");
            EXPECT_TRUE(autosave == older || autosave == old) << what;
            EXPECT_FALSE(std::filesystem::exists(dir / ".marlinde.tta.new")) << what;
            EXPECT_FALSE(std::filesystem::exists(dir / ".autosave.tta.new")) << what;
        }
    }
}

// No hard links here: the old file is copied aside instead.
class NoLinks : public TelltaleFileLayer {
public:
    int Link(const std::string&, const std::string&) override { return EPERM; }
};

TEST(ZTelltale, WithoutHardLinksTheOldFileIsCopiedAside) {
    TempDir dir;
    Touch(dir / "a.c");
    NoLinks layer;
    History h(dir.path(), &layer);
    h.Print("a.c", Pages({1}), Pages({1}));
    ASSERT_EQ(h.telltale.Write(), 0);
    const auto first = ReadBytes(dir / "marlinde.tta");
    h.Print("a.c", Pages({1, 2}), Pages({1, 2}));
    ASSERT_EQ(h.telltale.Write(), 0);
    EXPECT_EQ(ReadBytes(dir / "autosave.tta"), first);
    EXPECT_TRUE(h.prompts.asked.empty());
}

// Counts the reads of the telltale file.
class CountingLayer : public TelltaleFileLayer {
public:
    int reads = 0;
    int ReadFile(const std::string& p, std::vector<uint8_t>& b, std::size_t limit) override {
        ++reads;
        return TelltaleFileLayer::ReadFile(p, b, limit);
    }
};

// What a fresh load of the file shows of `names`: state and stored pages.
std::vector<std::string> Shown(History& h, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names) {
        std::string line =
            n + " " + std::to_string(static_cast<int>(h.telltale.Status(h.Entry(n))));
        if (auto pages = h.telltale.StoredPages(h.Entry(n)))
            for (const PageEntry& p : Drain(*pages))
                line += " " + std::to_string(p.page) + ":" + std::to_string(p.signature);
        out.push_back(line);
    }
    return out;
}

TEST(ZTelltale, TheFileIsReadOncePerVersionAndAWriteLeavesWhatItWrote) {
    TempDir dir;
    const std::vector<std::string> names = {"a.c", "b.c", "big.txt"};
    for (const std::string& n : names)
        Touch(dir / n);
    std::vector<PageEntry> big;
    for (int i = 1; i <= 4091; ++i)
        big.push_back(PageEntry{i << 16, static_cast<uint32_t>(i)});
    {
        History first(dir.path());
        first.Print("a.c", Pages({1, 2}), Pages({1, 2}));
        first.Print("b.c", Pages({1}), Pages({1}));
        ASSERT_EQ(first.telltale.Write(), 0);
    }
    CountingLayer layer;
    History h(dir.path(), &layer);
    EXPECT_EQ(layer.reads, 1);
    // The load before recording, and the write, find the file as it was read.
    ASSERT_EQ(h.telltale.Load(), 0);
    h.Print("a.c", Pages({1, 2, 3}), Pages({3}));
    ASSERT_EQ(h.telltale.Write(), 0);
    EXPECT_EQ(layer.reads, 1);
    // Many writes of a large record (their old copies packed away in time):
    // the records held are always those of the file.
    for (int round = 0; round < 40; ++round) {
        h.Print("big.txt", big, std::vector<PageEntry>(big.begin(), big.begin() + round + 1));
        ASSERT_EQ(h.telltale.Write(), 0);
    }
    EXPECT_EQ(layer.reads, 1);
    {
        History fresh(dir.path());
        EXPECT_EQ(Shown(h, names), Shown(fresh, names));
        // Another Marlinde writes meanwhile: the next write reads its file.
        fresh.Print("b.c", Pages({1, 2}), Pages({1, 2}));
        ASSERT_EQ(fresh.telltale.Write(), 0);
    }
    h.Print("a.c", Pages({1, 2, 3, 4}), Pages({4}));
    ASSERT_EQ(h.telltale.Write(), 0);
    EXPECT_EQ(layer.reads, 2);
    ASSERT_EQ(h.telltale.Load(), 0);
    EXPECT_EQ(layer.reads, 2);
    History fresh(dir.path());
    EXPECT_EQ(Shown(h, names), Shown(fresh, names));
    EXPECT_EQ(fresh.telltale.StoredPages(fresh.Entry("b.c"))->Count(), 2u);
    EXPECT_EQ(fresh.telltale.StoredPages(fresh.Entry("a.c"))->Count(), 4u);
}

} // namespace
} // namespace marlinde
