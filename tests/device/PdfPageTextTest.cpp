/*
 * Checks PDF output from two sides: real printouts go through qpdf, pdftotext and pdffonts, while
 * hand-made page bytes go straight to the functions that read and join them. ReadKeyPage turns a
 * page in Cairo's form into a font and string bytes for each line that drew something. AssemblePdf
 * joins finished parts with pages written beside them, in the order a list of places gives. The
 * last test fills a PageSpool, finishes it and hands its parts, texts and places to AssemblePdf.
 * The tools must be installed, since the assertions compare their output.
 */
#include "../unit/engine/ScanTestSupport.h"
#include "ToolOutput.h"

#include "device/CairoFonts.h"
#include "device/CairoPageSpool.h"
#include "device/CairoPrinterSource.h"
#include "device/PdfAssembly.h"
#include "print/HouseFonts.h"
#include "print/SourceFilePrintSource.h"
#include "print/ZPrintJob.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>

namespace marlinde {
namespace {

// compressBound sizes the buffer for the worst case; compress then sets `size` to the length
// really used, and the resize cuts off the unused zeros. The result is a zlib stream, the form a
// PDF's FlateDecode filter reads.
std::string Deflated(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()));
    out.resize(size);
    return out;
}

// Prints one C file of `text` to a PDF in `dir`; its path.
std::string PrintC(test::TempDirectory& dir, const std::string& text) {
    dir.Write("t.c", text);
    PaginationContext context;
    ZSourceFile file(context, dir.path(), "t.c", test::MakeAttributes(2));
    file.Paginate();
    SourceFilePrintSource source(file);
    CairoPrinterSource printer;
    const std::string pdf = dir.path() + "/t.pdf";
    printer.SetPdfOutput(pdf);
    PrintSetup setup;
    setup.printer = &printer;
    setup.fonts = DefaultPrintingFonts();
    // The job's page count comes from the source, so the file is paginated and the source built on
    // it before this call.
    auto job = BeginPrintJob(setup, 1, static_cast<unsigned>(source.PagesToPrint().size()));
    EXPECT_TRUE(PrintFile(job, source).Printed());
    return pdf;
}

// Text beyond the Latin set goes in fonts of two-byte codes beside the
// Latin ones; bytes a string must escape and a glyph without ink come out as
// the text they stand for.
TEST(PdfPageText, TextOfEveryKindComesOutAsItWasWritten) {
    test::TempDirectory dir;
    // The literal is split after \xA0 because a hex escape takes in every hex digit that follows:
    // unsplit, the letter b would become part of the escape.
    const std::string pdf =
        PrintC(dir, "int main() { /* \xCE\xBB \xE2\x86\x92 \xE2\x82\xAC caf\xC3\xA9 a\xC2\xA0"
                    "b */ }\n"
                    "char* s = \"(paren) \\\\ back\\r\";\n");
    // ToolOutput returns standard output and no exit status, so the shell echoes the status as
    // text once qpdf's own output is discarded.
    EXPECT_EQ(test::ToolOutput("qpdf --check '" + pdf + "' >/dev/null 2>&1; echo $?"), "0\n");
    const std::string text = test::ToolOutput("pdftotext -layout '" + pdf + "' -");
    // The no-break space (C2 A0) between a and b is expected back as a plain space.
    EXPECT_NE(text.find("int main() { /* \xCE\xBB \xE2\x86\x92 \xE2\x82\xAC caf\xC3\xA9 a b */ }"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("char* s = \"(paren) \\\\ back\\r\";"), std::string::npos) << text;
    const std::string fonts = test::ToolOutput("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("CID TrueType"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("WinAnsi"), std::string::npos) << fonts;
    std::istringstream lines(fonts);
    std::string line;
    // pdffonts begins with a line of column names and a line of dashes; both are skipped so that
    // the loop sees fonts alone.
    std::getline(lines, line);
    std::getline(lines, line);
    int listed = 0;
    while (std::getline(lines, line)) {
        ++listed;
        // The three columns are emb, sub and uni; the last says that the font carries a map back
        // to Unicode.
        EXPECT_NE(line.find("yes yes yes"), std::string::npos) << line; // embedded subsets
    }
    // Without a minimum, an empty font list would pass the loop above unnoticed.
    EXPECT_GE(listed, 4);
}

// A page of key glyphs as Cairo writes one: the objects after `from`.
std::string KeyPage(const std::string& content, bool deflate = true) {
    // Object 3 holds the length of the stream as stored, after any deflating. With `deflate` false
    // the dictionary still names FlateDecode, so the stream contradicts its own filter. The header
    // line is 9 bytes long, the number the test passes to ReadKeyPage.
    const std::string stream = deflate ? Deflated(content) : content;
    return "%PDF-1.5\n1 0 obj\n<< /Type /Pages /Kids [ 5 0 R ] /Count 1 >>\nendobj\n"
           "2 0 obj\n<< /Length 3 0 R\n   /Filter /FlateDecode\n>>\nstream\n" +
           stream + "\nendstream\nendobj\n3 0 obj\n   " + std::to_string(stream.size()) +
           "\nendobj\n4 0 obj\n<<\n   /Font <<\n      /f-0-0 7 0 R\n      /f-0-1 8 0 R\n   "
           ">>\n>>\nendobj\n5 0 obj\n<< /Type /Page % 1\n   /Parent 1 0 R\n   /Contents 2 0 "
           "R\n   /Resources 4 0 R\n>>\nendobj\n";
}

TEST(PdfPageText, AKeyPageGivesEachLineItsFontAndBytes) {
    // Lines 10 points apart from 20 points down.
    auto lineOf = [](double y) { return static_cast<int>(std::lround((y - 20) / 10)); };
    const std::string head = "1 0 0 -1 0 842 cm\nq\n0 0 0 rg /a0 gs\nBT\n";
    KeyPageText text;
    ASSERT_TRUE(ReadKeyPage(KeyPage(head + "1.2 0 0 -1.2 57 20 Tm\n/f-0-0 1 Tf\n(A)Tj\n"
                                           "0 -8.333333 Td\n(\\()Tj\n0 -8.333333 Td\n"
                                           "[(\\134)]TJ\n/f-0-1 1 Tf\n0 -8.333333 Td\n"
                                           "<0001>Tj\n0 -16.666667 Td\n[<00 0a>]TJ\n"
                                           "ET\nQ\n"),
                            9, lineOf, text));
    // Strings are expected decoded: \134 is octal for a backslash, and the blank inside <00 0a>
    // does not count. The two-byte codes contain a zero byte, so their strings need an explicit
    // length; without it they would end before the first byte.
    const std::map<int, std::pair<std::string, std::string>> lines = {
        {0, {"/f-0-0", "A"}},
        {1, {"/f-0-0", "("}},
        {2, {"/f-0-0", "\\"}},
        {3, {"/f-0-1", std::string("\0\1", 2)}},
        {5, {"/f-0-1", std::string("\0\n", 2)}}, // line 4 drew nothing
    };
    EXPECT_EQ(text.lines, lines);
    // 7 and 8 are the object numbers that KeyPage's resource dictionary gives the two names.
    EXPECT_EQ(text.fonts, (std::map<std::string, long long>{{"/f-0-0", 7}, {"/f-0-1", 8}}));

    // Each entry is a page the reader must turn down instead of returning part of its text. The
    // last one is cut just before object 5, which leaves the content, its length and the resources
    // but no page object.
    struct Case {
        const char* what;
        std::string pdf;
    } refused[] = {
        {"a path", KeyPage(head + "1 0 0 -1 57 20 Tm /f-0-0 1 Tf (A)Tj ET 0 0 m 1 1 l f Q")},
        {"a line step", KeyPage(head + "1 0 0 -1 57 20 Tm /f-0-0 1 Tf (A)Tj T* (B)Tj ET")},
        {"a string before a font", KeyPage(head + "1 0 0 -1 57 20 Tm (A)Tj ET")},
        {"two fonts on a line", KeyPage(head + "/f-0-0 1 Tf (A)Tj /f-0-1 1 Tf (B)Tj ET")},
        {"not deflated", KeyPage(head + "/f-0-0 1 Tf (A)Tj ET", false)},
        {"no page", KeyPage("").substr(0, KeyPage("").find("5 0 obj"))},
    };
    for (const Case& c : refused) {
        KeyPageText ignored;
        EXPECT_FALSE(ReadKeyPage(c.pdf, 9, lineOf, ignored)) << c.what;
    }
}

// Pages written beside a part join the document in their places, in the
// part's fonts; a page naming what the part does not hold is refused.
TEST(PdfPageText, PagesWrittenBesideAPartJoinInTheirPlaces) {
    test::TempDirectory dir;
    const std::string part = test::ReadFile(PrintC(dir, "int one;\n"));
    std::smatch font;
    // Finds a font resource such as "/f-0-0 7 0 R": group 1 is the name without its slash, group 2
    // the object number. The match points into `part`, which therefore has to stay alive and
    // unchanged while `font` is used.
    ASSERT_TRUE(std::regex_search(part, font, std::regex("/(f-[0-9]+-0) ([0-9]+) 0 R")));
    const long long object = std::stoll(font[2]);

    PdfPartText text;
    text.width = 595;
    text.height = 842;
    text.fonts = {{"/" + font[1].str(), object}};
    // Each page's {0} is an index into text.fonts. In the second string, -600 moves the pen right
    // by 600 thousandths of the 12-point size, 7.2 points, a gap pdftotext reports as a space:
    // "beside it".
    for (const char* words : {"(written)Tj", "[(beside)-600(it)]TJ"})
        text.pages.push_back(
            PdfOwnPage{Deflated(std::string("1 0 0 -1 0 842 cm\nBT\n12 0 0 -12 72 100 Tm\n/") +
                                font[1].str() + " 1 Tf\n" + words + "\nET\n"),
                       {0}});
    std::string joined;
    // A place gives the part, a page number counted from 1, and whether the page is one written
    // beside the part. So {0, 2, true} puts "beside it" first, {0, 1} follows with the printed
    // page, and {0, 1, true} ends with "written".
    ASSERT_TRUE(AssemblePdf({part}, {text}, {{0, 2, true}, {0, 1}, {0, 1, true}}, {{0, "T.C", 1}},
                            {{2, 10, 10, 90, 20, 1}, {1, 10, 10, 90, 20, 3}}, "Marlinde: beside",
                            joined));
    const std::string pdf = dir.path() + "/joined.pdf";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before qpdf opens it.
    std::ofstream(pdf, std::ios::binary) << joined;
    EXPECT_EQ(test::ToolOutput("qpdf --check '" + pdf + "' >/dev/null 2>&1; echo $?"), "0\n");
    auto pageText = [&](int page) {
        const std::string p = std::to_string(page);
        return test::ToolOutput("pdftotext -f " + p + " -l " + p + " '" + pdf + "' -");
    };
    EXPECT_EQ(pageText(1), "beside it\n\n\f");
    EXPECT_NE(pageText(2).find("int one;"), std::string::npos);
    EXPECT_EQ(pageText(3), "written\n\n\f");
    EXPECT_NE(test::ToolOutput("pdffonts '" + pdf + "'").find("yes yes yes"), std::string::npos);

    // Copies the text accepted above and applies one change, so that a refusal can be put down to
    // that change.
    auto with = [&](auto change) {
        std::vector<PdfPartText> texts{text};
        change(texts.front());
        return texts;
    };
    struct Case {
        const char* what;
        std::vector<PdfPartText> texts;
        std::vector<PdfPagePlace> places;
    } refused[] = {
        {"no such page", {text}, {{0, 3, true}}},
        {"nothing beside the part", {}, {{0, 1, true}}},
        {"a font the part lacks",
         with([](PdfPartText& t) { t.fonts[0].second = 99999; }),
         {{0, 1, true}}},
        {"a font not listed", with([](PdfPartText& t) { t.pages[0].fonts = {1}; }), {{0, 1, true}}},
        {"a name that is no name",
         with([](PdfPartText& t) { t.fonts[0].first = "/f 0"; }),
         {{0, 1, true}}},
        {"a page twice", {text}, {{0, 1, true}, {0, 1, true}}},
        {"texts for no part", {text, text}, {{0, 1}}},
    };
    for (const Case& c : refused) {
        // A refused assembly must also leave the caller's output as it was, hence the preset
        // value.
        std::string out = "kept";
        EXPECT_FALSE(AssemblePdf({part}, c.texts, c.places, {}, {}, "x", out)) << c.what;
        EXPECT_EQ(out, "kept") << c.what;
    }
}

// Pages with a made-up slant are Cairo's to draw, the others the writers'
// own: mixed in the parts of several writers, every page keeps its place.
TEST(PdfPageText, PagesCairoDrawsAndOwnPagesKeepTheirOrder) {
    const std::string file =
        CairoFonts::Shared().FileOf(DeviceFont{"Liberation Mono", -166, 400, false});
    ASSERT_FALSE(file.empty());
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    auto open = [&](bool slant) {
        FT_Face face = nullptr;
        EXPECT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
        return std::make_unique<FontFace>(face, FaceSource{file, 0, false, slant});
    };
    {
        auto upright = open(false);
        auto slanted = open(true);
        // Fills the table for the 128 ASCII codes; the last field is true for codes that share the
        // space's glyph. The entries keep plain pointers to the face, so the face must outlive the
        // table and whatever draws with it.
        auto table = [](FontFace& face) {
            AsciiGlyphs glyphs;
            glyphs.pixels = 166;
            for (char32_t c = 0; c < 128; ++c) {
                const unsigned index = face.GlyphIndex(c);
                glyphs.glyphs[c] = AsciiGlyphs::Glyph{&face, index, face.Advance64(index, 166),
                                                      index == face.GlyphIndex(U' ')};
            }
            return glyphs;
        };
        const AsciiGlyphs plain = table(*upright), slant = table(*slanted);

        const SpoolSheet sheet{595, 842, 1000, 1000, 0.06};
        PageSpool spool(sheet, 3);
        // Three full blocks and five pages more, so Finish also has to deal with a block that was
        // never filled.
        const int count = 3 * static_cast<int>(PageSpool::kPagesPerBlock) + 5;
        for (int page = 1; page <= count; ++page) {
            // DrawnText refers to its characters by offset and length within the page's bytes. The
            // offset is the size before the text is appended, so the append has to come after the
            // push_back.
            DrawnPage drawn = spool.Blank();
            const std::string text = "page " + std::to_string(page);
            // Every third page slanted: some blocks all the writers' own,
            // some mixed.
            drawn.texts.push_back(DrawnText{page % 3 == 0 ? &slant : &plain, 0, 500.0,
                                            drawn.bytes.size(), text.size()});
            drawn.bytes += text;
            spool.Add(std::move(drawn));
        }
        ASSERT_TRUE(spool.Finish());
        std::string joined;
        ASSERT_TRUE(
            AssemblePdf(spool.parts(), spool.texts(), spool.places(), {}, {}, "order", joined));
        test::TempDirectory dir;
        const std::string pdf = dir.path() + "/order.pdf";
        std::ofstream(pdf, std::ios::binary) << joined;
        EXPECT_EQ(test::ToolOutput("qpdf --check '" + pdf + "' >/dev/null 2>&1; echo $?"), "0\n");
        std::istringstream pages(test::ToolOutput("pdftotext '" + pdf + "' -"));
        std::string all((std::istreambuf_iterator<char>(pages)), std::istreambuf_iterator<char>());
        std::string expected;
        // The whole output is compared, so a page that is lost, repeated or out of place shows up.
        // pdftotext ends each page with a form feed.
        for (int page = 1; page <= count; ++page)
            expected += "page " + std::to_string(page) + "\n\n\f";
        EXPECT_EQ(all, expected);
        // Both kinds of page must really have occurred; otherwise the order check would say
        // nothing about mixing them.
        bool own = false, cairo = false;
        for (const PdfPagePlace& place : spool.places())
            (place.own ? own : cairo) = true;
        EXPECT_TRUE(own && cairo);
    }
    // The inner block has ended by now, so the faces' wrappers are gone before the library;
    // FT_Done_FreeType destroys any face still open in it.
    FT_Done_FreeType(library);
}

} // namespace
} // namespace marlinde
