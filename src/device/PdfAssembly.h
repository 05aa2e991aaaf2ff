#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marlinde {

// Where a page of the document is: a page (1-based) of one of the parts, or
// with `own` one of the pages whose text was written beside that part.
struct PdfPagePlace {
    int part = 0;
    int page = 0;
    bool own = false;
};

// A page whose content stream was written beside a part in the part's fonts:
// its stream deflated and the fonts it names (indices into the part's).
struct PdfOwnPage {
    std::string content;
    std::vector<int> fonts;
};

// What was written beside a part: the part's font resources (name and object
// number in the part) and the pages, all on the same sheet.
struct PdfPartText {
    std::vector<std::pair<std::string, long long>> fonts;
    std::vector<PdfOwnPage> pages;
    double width = 0, height = 0;
};

// An entry of the document's outline at a page (1-based): level 0 at the
// top, each other level under the last entry of the level above.
struct PdfBookmark {
    int level = 0;
    std::string title; // UTF-8
    int page = 0;
};

// A link annotation on a page that goes to its target page; the rectangle
// in points from the sheet's bottom left.
struct PdfLink {
    int page = 0; // 1-based
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int target = 0;
};

// Joins the parts, each a complete PDF, into one document with `places`
// as its pages in order, the outline, the links and the title (the Creator
// is the program, the producer and date those of the first part); a link
// or an entry to a page the document lacks is left out. False, and `pdf`
// untouched, when a part cannot be read, a place is not in its part, or the
// result cannot be written without a warning.
bool AssemblePdf(const std::vector<std::string>& parts, const std::vector<PdfPagePlace>& places,
                 const std::vector<PdfBookmark>& outline, const std::vector<PdfLink>& links,
                 const std::string& title, std::string& pdf);
// The same with the pages written beside each part (`texts` empty, or one for
// each part).
bool AssemblePdf(const std::vector<std::string>& parts, const std::vector<PdfPartText>& texts,
                 const std::vector<PdfPagePlace>& places, const std::vector<PdfBookmark>& outline,
                 const std::vector<PdfLink>& links, const std::string& title, std::string& pdf);

// What a page of key glyphs came out as: each line's font resource and the
// bytes of the text drawn on it, by line (the baseline's distance in points
// from the sheet's top, rounded by `lineOf`); and the font resources the page
// names with their object numbers.
struct KeyPageText {
    std::map<int, std::pair<std::string, std::string>> lines;
    std::map<std::string, long long> fonts;
};
// Reads the page Cairo wrote at the end of `pdf` (its objects from `from`
// on); false when it is not a page of text as Cairo writes them.
bool ReadKeyPage(std::string_view pdf, std::size_t from, const std::function<int(double)>& lineOf,
                 KeyPageText& text);
} // namespace marlinde
