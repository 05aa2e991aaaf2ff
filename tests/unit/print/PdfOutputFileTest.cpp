/*
 * Checks that a PDF is written beside its target and takes the target's place only in Commit, once
 * its bytes end as a PDF should. Each case opens a PdfOutputFile, writes to it and commits or
 * drops it, then looks at the target and at what is left in the directory.
 */
#include "../app/TempDir.h"

#include "print/PdfOutputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace marlinde {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const std::string kPdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";

// Used to show that no partial file stays behind: one entry means that only the target is there.
std::size_t EntryCount(const std::string& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

TEST(PdfOutputFile, TakesThePlaceOfTheTargetOnlyWhenComplete) {
    TempDir dir;
    const std::string target = dir.File("out.pdf");
    WriteFile(target, "earlier");
    ::chmod(target.c_str(), 0640);

    // Bytes that do not end as a PDF ends: refused, the earlier file kept.
    PdfOutputFile cut;
    ASSERT_EQ(cut.Open(target), 0);
    EXPECT_EQ(cut.partialPath(), dir.File(".out.pdf.part.pdf"));
    // Leaves off 7 bytes, the whole "%%EOF" line and the line break before it, so the end marker
    // is missing altogether.
    ASSERT_TRUE(cut.Write(kPdf.data(), kPdf.size() - 7));
    EXPECT_EQ(cut.Commit(), 1037);
    EXPECT_EQ(ReadFile(target), "earlier");
    EXPECT_EQ(EntryCount(dir.path()), 1u);

    // Dropped unfinished: the same.
    {
        PdfOutputFile dropped;
        ASSERT_EQ(dropped.Open(target), 0);
        // The bytes are complete here, but without Commit the destructor has to discard them.
        dropped.Write(kPdf.data(), kPdf.size());
    }
    EXPECT_EQ(ReadFile(target), "earlier");
    EXPECT_EQ(EntryCount(dir.path()), 1u);

    // Complete: in place, with the permissions of the file it replaced.
    PdfOutputFile whole;
    ASSERT_EQ(whole.Open(target), 0);
    ASSERT_TRUE(whole.Write(kPdf.data(), kPdf.size()));
    EXPECT_EQ(whole.Commit(), 0);
    EXPECT_EQ(ReadFile(target), kPdf);
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(dir.path()), 1u);
}

TEST(PdfOutputFile, KeepsALinkAndRefusesWhatIsNoFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteFile(dir.File("real/doc.pdf"), "earlier");
    // The link is relative, so it must be resolved from its own directory. Replacing the link
    // itself would turn it into a plain file and leave real/doc.pdf with its earlier text.
    std::filesystem::create_symlink("real/doc.pdf", dir.File("link.pdf"));
    PdfOutputFile out;
    ASSERT_EQ(out.Open(dir.File("link.pdf")), 0);
    ASSERT_TRUE(out.Write(kPdf.data(), kPdf.size()));
    EXPECT_EQ(out.Commit(), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.pdf")));
    EXPECT_EQ(ReadFile(dir.File("real/doc.pdf")), kPdf);

    PdfOutputFile directory;
    // A directory as target and a missing parent directory are both refused at Open, under
    // different numbers.
    EXPECT_EQ(directory.Open(dir.File("real")), 1033);
    PdfOutputFile nowhere;
    EXPECT_EQ(nowhere.Open(dir.File("missing/doc.pdf")), 1029);
    EXPECT_EQ(nowhere.Commit(), 1029); // nothing open: nothing put in place
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing/doc.pdf")));
}

} // namespace
} // namespace marlinde
