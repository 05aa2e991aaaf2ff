#pragma once

#include <string>
#include <vector>

namespace marlinde {

// Where a page of the document is: a page (1-based) of one of the parts.
struct PdfPagePlace {
    int part = 0;
    int page = 0;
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

} // namespace marlinde
