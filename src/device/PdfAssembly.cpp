/*
 * Joins PDF parts into one document, and reads back the strings a single page shows. Both jobs
 * rest on a small tokenizer and on Value, which looks up a key in an object's text. AssemblePdf
 * reads the parts through their cross-reference tables, settles the new object numbers first and
 * then writes the objects in one pass, noting their offsets for the table at the end. ReadKeyPage
 * works without a table: it scans the bytes from a given offset for objects, inflates the page's
 * content and follows its text operators. Failure is reported as false; AssemblePdf sets its
 * result only on success, while ReadKeyPage may leave its result partly filled.
 */
#include "device/PdfAssembly.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include <zlib.h>

namespace marlinde {

// The parts come from Cairo's PDF surface: one cross-reference table, each
// object's bytes from its offset up to the next object (or the table), no
// object streams. Joining them needs no general PDF reader: each part's
// objects are copied with their numbers moved on, references rewritten in the
// text before a stream and the stream's bytes copied as they are; the page
// tree, outline, links, information and catalog are written anew.

namespace {

// PDF's own white space, the null byte included, so no locale can change how a token ends.
bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
// A delimiter ends the token before it without any space: "/Font<<" is a name and then an opening
// dictionary.
bool IsDelimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

// Numbers and keywords ("obj", "R", "stream") both come as kRegular, so callers tell them apart by
// their text. kOther is a single delimiter such as "[".
enum class Token { kEnd, kRegular, kName, kString, kDictOpen, kDictClose, kOther };

// Reads a PDF object's text one token at a time, strings and comments
// skipped whole so that nothing inside them is taken for a reference.
class Tokens {
public:
    // The text is only viewed, and the tokens handed out are views into it, so it has to outlive
    // both.
    Tokens(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    // Sets `token` to the exact bytes, brackets and slash included. At the end of the text it
    // returns kEnd and leaves `token` as it was.
    Token Next(std::string_view& token) {
        for (;;) {
            while (at_ < text_.size() && IsSpace(text_[at_]))
                ++at_;
            if (at_ >= text_.size())
                return Token::kEnd;
            if (text_[at_] != '%')
                break;
            // Stops at the line end; the outer loop then skips white space again, since another
            // comment may follow.
            while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r')
                ++at_;
        }
        start_ = at_;
        const char c = text_[at_];
        Token kind = Token::kOther;
        if (c == '(') {
            // Parentheses nest in a literal string: in "(a(b)c)" the depth goes 1, 2, 1, 0 and
            // only the last one ends it.
            int depth = 0;
            while (at_ < text_.size()) {
                const char s = text_[at_++];
                // The escaped byte is skipped with its backslash, so "\(" and "\)" do not change
                // the depth.
                if (s == '\\')
                    ++at_;
                else if (s == '(')
                    ++depth;
                else if (s == ')' && --depth == 0)
                    break;
            }
            kind = Token::kString;
        } else if (c == '<' && at_ + 1 < text_.size() && text_[at_ + 1] == '<') {
            at_ += 2;
            kind = Token::kDictOpen;
        } else if (c == '>' && at_ + 1 < text_.size() && text_[at_ + 1] == '>') {
            at_ += 2;
            kind = Token::kDictClose;
        } else if (c == '<') {
            // Hexadecimal strings do not nest, so the first ">" closes one.
            while (at_ < text_.size() && text_[at_] != '>')
                ++at_;
            ++at_;
            kind = Token::kString;
        } else if (c == '/') {
            ++at_;
            while (at_ < text_.size() && !IsSpace(text_[at_]) && !IsDelimiter(text_[at_]))
                ++at_;
            kind = Token::kName;
        } else if (IsDelimiter(c)) {
            ++at_;
        } else {
            while (at_ < text_.size() && !IsSpace(text_[at_]) && !IsDelimiter(text_[at_]))
                ++at_;
            kind = Token::kRegular;
        }
        // A backslash as the last byte, or a hexadecimal string left open, moves the position past
        // the end. Callers cut the text at at(), and substr throws for a position beyond the size.
        at_ = std::min(at_, text_.size());
        token = text_.substr(start_, at_ - start_);
        return kind;
    }
    // start() is where the last token began and at() the byte after it; CopyObject cuts the text
    // around a reference with the two.
    std::size_t start() const { return start_; }
    std::size_t at() const { return at_; }

private:
    std::string_view text_;
    std::size_t at_;
    std::size_t start_ = 0;
};

// The whole token has to be a decimal integer: "0000000015" gives 15, while "12.5", "R" and an
// empty token give none.
std::optional<long long> Integer(std::string_view token) {
    long long value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

void AppendNumber(std::string& out, long long value) {
    // Room for any 64-bit value with its sign (at most 20 characters), so the conversion cannot
    // fail.
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}
// Two decimals whatever the process's locale says.
void AppendReal(std::string& out, double value) {
    char buffer[48];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    // A value too long for the buffer adds nothing; 595.276 adds "595.28".
    out.append(buffer, error == std::errc() ? end : buffer);
}
// The generation is fixed at 0, which holds because the objects of the joined document are written
// as "N 0 obj".
void AppendRef(std::string& out, long long number) {
    AppendNumber(out, number);
    out += " 0 R";
}

// A text string: literal where it is printable ASCII, else UTF-16 with its
// byte order mark.
void AppendText(std::string& out, std::string_view utf8) {
    // An empty text counts as plain and becomes "()".
    const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    if (plain) {
        out += '(';
        for (char c : utf8) {
            // Escaped so that they cannot end the string early: a(b is written as (a\(b).
            if (c == '(' || c == ')' || c == '\\')
                out += '\\';
            out += c;
        }
        out += ')';
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    // Four digits with the highest first, the byte order that the mark FEFF announces.
    auto unit = [&](std::uint32_t u) {
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHex[(u >> shift) & 0xF];
    };
    out += "<FEFF";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the UTF-8 sequence and its low bits the start of the
        // value. For C3 A9, n is 2 and c goes from 3 to 3 << 6 | 0x29 = 0xE9, written 00E9.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        std::uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        // The second condition keeps a sequence cut off at the end of the text from reading past
        // it.
        for (int k = 1; k < n && i + k < utf8.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(n);
        // Beyond 16 bits a character takes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
        // upper ten bits give D83D and lower ten DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            unit(0xD800 | (c >> 10));
            unit(0xDC00 | (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    out += '>';
}

// What a part holds: where each object is, the page tree's root and pages,
// the catalog and the document information.
struct Part {
    // A view of the caller's bytes, which must stay in place while the part is used.
    std::string_view pdf;
    // The pair is the first byte and the one after the last. The map is ordered by number, which
    // makes the renumbering repeatable.
    std::map<long long, std::pair<std::size_t, std::size_t>> objects; // number: bytes
    // 0 means not found; the numbers of objects in use start at 1.
    long long catalog = 0, info = 0, pagesRoot = 0;
    // Object numbers in page order: page 1 of the part is at index 0.
    std::vector<long long> pages;
};

// The value after `key` in an object's dictionary: a reference's number or
// the raw token.
std::optional<std::string_view> Value(std::string_view object, std::string_view key,
                                      long long* reference = nullptr) {
    // The first occurrence of the key counts, at any depth of the dictionary. For a value that is
    // itself a dictionary or an array, only its opening token is returned.
    Tokens tokens(object, 0);
    std::string_view token;
    for (Token kind; (kind = tokens.Next(token)) != Token::kEnd;) {
        // Behind this keyword come a stream's raw bytes, which must not be read as tokens.
        if (kind == Token::kRegular && token == "stream")
            return std::nullopt;
        if (kind != Token::kName || token != key)
            continue;
        if (tokens.Next(token) == Token::kEnd)
            return std::nullopt;
        const std::string_view value = token;
        // With `reference` given, the value has to read "N G R": "/Root 12 0 R" stores 12 and
        // returns "12". On failure *reference keeps its old value.
        if (reference != nullptr) {
            std::string_view generation, r;
            const auto number = Integer(value);
            if (!number || tokens.Next(generation) != Token::kRegular ||
                tokens.Next(r) != Token::kRegular || r != "R")
                return std::nullopt;
            *reference = *number;
        }
        return value;
    }
    return std::nullopt;
}

// An unknown number gives an empty view, in which Value finds nothing and CopyObject no header, so
// callers fail without a check of their own.
std::string_view Object(const Part& part, long long number) {
    auto it = part.objects.find(number);
    if (it == part.objects.end())
        return {};
    return part.pdf.substr(it->second.first, it->second.second - it->second.first);
}

// Works back from the end of the file: the "startxref" offset leads to the table, the trailer to
// the catalog, the catalog to the page tree root and that to the pages.
bool ReadPart(std::string_view pdf, Part& part) {
    part.pdf = pdf;
    // Searched from the end because the last one is the valid one and the same bytes may occur
    // earlier, in a stream. The 9 added below is the length of the word.
    const std::size_t mark = pdf.rfind("startxref");
    if (mark == std::string_view::npos)
        return false;
    Tokens tail(pdf, mark + 9);
    std::string_view token;
    if (tail.Next(token) != Token::kRegular)
        return false;
    const auto xref = Integer(token);
    // The table has to lie before this mark, as the trailer is cut out between the two.
    if (!xref || *xref < 0 || static_cast<std::size_t>(*xref) >= mark)
        return false;
    Tokens table(pdf, static_cast<std::size_t>(*xref));
    if (table.Next(token) != Token::kRegular || token != "xref")
        return false;
    std::vector<std::pair<std::size_t, long long>> offsets; // offset, number
    for (;;) {
        if (table.Next(token) != Token::kRegular)
            return false;
        if (token == "trailer")
            break;
        const auto first = Integer(token);
        std::string_view countToken;
        if (!first || table.Next(countToken) != Token::kRegular)
            return false;
        const auto count = Integer(countToken);
        if (!count || *count < 0)
            return false;
        // A section "0 12" is followed by 12 entries for the objects 0 to 11; an entry's object
        // number follows from its place alone.
        for (long long i = 0; i < *count; ++i) {
            std::string_view offset, generation, use;
            if (table.Next(offset) != Token::kRegular ||
                table.Next(generation) != Token::kRegular || table.Next(use) != Token::kRegular)
                return false;
            const auto at = Integer(offset);
            if (!at || *at < 0 || static_cast<std::size_t>(*at) >= static_cast<std::size_t>(*xref))
                return false;
            // Free entries ("f") pass the same checks but describe no object.
            if (use == "n")
                offsets.emplace_back(static_cast<std::size_t>(*at), *first + i);
        }
    }
    // The loop ended just after reading "trailer", so the position is where its dictionary starts.
    const std::string_view trailer = pdf.substr(table.at(), mark - table.at());
    if (!Value(trailer, "/Root", &part.catalog) || !Value(trailer, "/Info", &part.info))
        return false;
    // Object numbers need not follow the order in the file, but an object's end is the start of
    // the next one in it. With offsets 15 and 300 and the table at 900, the objects span 15 to 300
    // and 300 to 900.
    std::sort(offsets.begin(), offsets.end());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const std::size_t end =
            i + 1 < offsets.size() ? offsets[i + 1].first : static_cast<std::size_t>(*xref);
        part.objects[offsets[i].second] = {offsets[i].first, end};
    }
    if (!Value(Object(part, part.catalog), "/Pages", &part.pagesRoot))
        return false;
    // The page tree of a part is one level: the root's kids are the pages.
    const std::string_view root = Object(part, part.pagesRoot);
    // The 5 added below is the length of "/Kids".
    const std::size_t kids = root.find("/Kids");
    if (kids == std::string_view::npos)
        return false;
    Tokens list(root, kids + 5);
    if (list.Next(token) != Token::kOther || token != "[")
        return false;
    for (;;) {
        std::string_view number, generation, r;
        const Token kind = list.Next(number);
        if (kind == Token::kOther && number == "]")
            break;
        // A kid takes three tokens, "N G R"; only the number is kept. An empty list is accepted
        // and gives a part without pages.
        const auto page = Integer(number);
        if (kind != Token::kRegular || !page || list.Next(generation) != Token::kRegular ||
            list.Next(r) != Token::kRegular || r != "R")
            return false;
        part.pages.push_back(*page);
    }
    return true;
}

// Copies a part's object under its new number: references rewritten before
// any stream, the rest as it is; a page's links go in before its
// dictionary closes.
bool CopyObject(std::string& out, std::string_view object, const Part& part,
                const std::map<long long, long long>& renumber, long long pagesRoot,
                const std::vector<long long>* annotations) {
    // Writes everything after the "N G obj" header, which the caller has already put out with the
    // new number. `annotations` may be null or empty; then the dictionary gets no addition.
    Tokens tokens(object, 0);
    std::string_view token, n, g;
    if (tokens.Next(n) != Token::kRegular || tokens.Next(g) != Token::kRegular ||
        tokens.Next(token) != Token::kRegular || token != "obj")
        return false;
    // Up to here the object's text is already in `out`, as it was or rewritten. Unchanged text is
    // not copied at once but together, before the next change or at the end.
    std::size_t copied = tokens.at();
    // The last two regular tokens and where the first began: "N G R" is a
    // reference when nothing else came between them.
    std::string_view last[2];
    std::size_t lastStart[2] = {0, 0};
    // How many regular tokens came in a row, counted to 2 at most.
    int regulars = 0;
    int depth = 0;
    std::size_t dictEnd = std::string_view::npos; // the outermost ">>"
    bool ended = false;
    for (Token kind; (kind = tokens.Next(token)) != Token::kEnd;) {
        // The scan ends before a stream's bytes, which could look like references. An object
        // without either keyword is incomplete and refused below.
        if (kind == Token::kRegular && (token == "stream" || token == "endobj")) {
            ended = true;
            break;
        }
        if (kind == Token::kRegular && token == "R" && regulars == 2) {
            const auto target = Integer(last[0]);
            if (!target || !Integer(last[1]))
                return false;
            // The parts' page tree roots are not copied, so a page's /Parent is pointed at the new
            // root. A reference to anything else without a new number, such as the part's catalog,
            // fails the whole assembly.
            long long moved = pagesRoot;
            if (*target != part.pagesRoot) {
                auto it = renumber.find(*target);
                if (it == renumber.end())
                    return false;
                moved = it->second;
            }
            // With 4 renumbered to 19, "/Contents 4 0 R" is copied up to the 4, "19 0 R" is
            // written and copying resumes after the R.
            out.append(object.substr(copied, lastStart[0] - copied));
            AppendRef(out, moved);
            copied = tokens.at();
            regulars = 0;
            continue;
        }
        if (kind == Token::kRegular) {
            // Keeps the latest two: in "7 4 0 R" the 0 pushes the 7 out, leaving 4 and 0 when the
            // R comes.
            if (regulars == 2) {
                last[0] = last[1];
                lastStart[0] = lastStart[1];
            }
            const int slot = regulars == 2 ? 1 : regulars;
            last[slot] = token;
            lastStart[slot] = tokens.start();
            regulars = std::min(regulars + 1, 2);
            continue;
        }
        // A name, string or bracket in between means the numbers before it cannot belong to a
        // later R.
        regulars = 0;
        if (kind == Token::kDictOpen)
            ++depth;
        else if (kind == Token::kDictClose && --depth == 0)
            dictEnd = tokens.start();
    }
    if (!ended)
        return false;
    if (annotations != nullptr && !annotations->empty()) {
        // The links can only go into text that has not been written yet.
        if (dictEnd == std::string_view::npos || dictEnd < copied)
            return false;
        // Copies up to the closing ">>", and copying later resumes at the ">>" itself, so the new
        // entry is the last in the dictionary.
        out.append(object.substr(copied, dictEnd - copied));
        out += "/Annots [";
        for (long long a : *annotations) {
            out += ' ';
            AppendRef(out, a);
        }
        out += " ]\n";
        copied = dictEnd;
    }
    // The rest goes out byte for byte, with any stream and the "endobj".
    out.append(object.substr(copied));
    return true;
}

} // namespace

// For parts without pages written beside them; a place marked `own` then makes it fail.
bool AssemblePdf(const std::vector<std::string>& parts, const std::vector<PdfPagePlace>& places,
                 const std::vector<PdfBookmark>& outline, const std::vector<PdfLink>& links,
                 const std::string& title, std::string& pdf) {
    return AssemblePdf(parts, {}, places, outline, links, title, pdf);
}

// The numbers are given out in a fixed order: the parts' objects, the pages beside them, the page
// tree root, the links, the outline, the information and the catalog. Because this is complete
// before the first byte is written, an object can refer to one that comes later.
bool AssemblePdf(const std::vector<std::string>& parts, const std::vector<PdfPartText>& texts,
                 const std::vector<PdfPagePlace>& places, const std::vector<PdfBookmark>& outline,
                 const std::vector<PdfLink>& links, const std::string& title, std::string& pdf) {
    // `texts` is indexed by part, so it is either empty or has one entry for each part.
    if (parts.empty() || places.empty() || (!texts.empty() && texts.size() != parts.size()))
        return false;
    std::vector<Part> read(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!ReadPart(parts[i], read[i]))
            return false;

    // New numbers: each part's objects in turn, then the document's own.
    long long next = 1;
    // Catalog, information and page tree root get no number, since the document has its own. If
    // the first part has 10 objects, 7 of them are numbered 1 to 7 and the second part starts at
    // 8.
    std::vector<std::map<long long, long long>> renumber(parts.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        for (const auto& [number, bytes] : read[i].objects)
            if (number != read[i].catalog && number != read[i].info && number != read[i].pagesRoot)
                renumber[i][number] = next++;
    // Each page written beside a part: its page object, then its content.
    std::vector<long long> ownFirst(texts.size());
    // The page object with index j gets ownFirst + 2 * j and its content the number after that;
    // the writing below relies on this pairing.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ownFirst[i] = next;
        next += 2 * static_cast<long long>(texts[i].pages.size());
    }
    const long long pagesRoot = next++;

    std::vector<long long> pages;
    // Part and object (the negated page for one written beside it): page.
    std::map<std::pair<std::size_t, long long>, std::size_t> pageOf;
    // The order of the places is the page order of the document, and links and bookmarks count
    // pages by it, from 1.
    for (const PdfPagePlace& place : places) {
        if (place.part < 0 || place.part >= static_cast<int>(read.size()))
            return false;
        const auto p = static_cast<std::size_t>(place.part);
        if (place.own) {
            // The minus sign keeps these keys apart from real object numbers: page 2 beside part 0
            // is {0, -2}. Placing the same page twice makes emplace fail and the assembly with it,
            // as a page object can stand only once in the page tree.
            if (texts.empty() || place.page < 1 ||
                place.page > static_cast<int>(texts[p].pages.size()) ||
                !pageOf
                     .emplace(std::make_pair(p, -static_cast<long long>(place.page)), pages.size())
                     .second)
                return false;
            pages.push_back(ownFirst[p] + 2 * (place.page - 1));
            continue;
        }
        if (place.page < 1 || place.page > static_cast<int>(read[p].pages.size()))
            return false;
        const long long old = read[p].pages[static_cast<std::size_t>(place.page - 1)];
        // The same rule for a page drawn in the part: it must have been copied and may be placed
        // only once.
        auto it = renumber[p].find(old);
        if (it == renumber[p].end() || !pageOf.emplace(std::make_pair(p, old), pages.size()).second)
            return false;
        pages.push_back(it->second);
    }
    const auto pageCount = static_cast<int>(pages.size());

    std::vector<std::vector<long long>> annotations(pages.size());
    std::vector<std::pair<const PdfLink*, long long>> linkObjects;
    for (const PdfLink& link : links) {
        // A link from or to a page that does not exist is left out without failing the document.
        if (link.page < 1 || link.page > pageCount || link.target < 1 || link.target > pageCount)
            continue;
        // The page lists the number that the link object receives in the next statement, so the
        // two must stay together.
        annotations[static_cast<std::size_t>(link.page - 1)].push_back(next);
        linkObjects.emplace_back(&link, next++);
    }

    // The outline: each entry under the last one of the level above.
    struct Node {
        // Nodes refer to one another by index because the vector grows and would invalidate
        // pointers.
        const PdfBookmark* entry;
        long long number;
        std::optional<std::size_t> parent; // none: under the outline's root
        std::vector<std::size_t> kids;
        int descendants = 0;
        long long prev = 0, following = 0;
    };
    std::vector<Node> nodes;
    std::vector<std::size_t> top;
    std::vector<std::size_t> lastAt; // the last entry at each level
    // 0 stands for no outline at all. It is tested when the outline and the catalog are written.
    const long long outlineRoot = outline.empty() ? 0 : next++;
    for (const PdfBookmark& entry : outline) {
        if (entry.page < 1 || entry.page > pageCount)
            continue;
        // An entry can be at most one level below the one before it: after an entry at level 0,
        // one at level 3 is treated as level 1. This also guarantees that lastAt[level - 1]
        // exists.
        const auto level =
            static_cast<std::size_t>(std::clamp(entry.level, 0, static_cast<int>(lastAt.size())));
        const std::size_t id = nodes.size();
        Node node{&entry, next++, std::nullopt, {}};
        if (level > 0)
            node.parent = lastAt[level - 1];
        // Must come before `siblings` is taken, which may refer to a list inside `nodes` that this
        // call can move.
        nodes.push_back(node);
        std::vector<std::size_t>& siblings = node.parent ? nodes[*node.parent].kids : top;
        if (!siblings.empty()) {
            nodes[siblings.back()].following = nodes[id].number;
            nodes[id].prev = nodes[siblings.back()].number;
        }
        siblings.push_back(id);
        // The entry counts for its parent and for every ancestor above that.
        for (std::optional<std::size_t> up = node.parent; up; up = nodes[*up].parent)
            ++nodes[*up].descendants;
        // Forgets the deeper levels: after entries at 0, 1, 2 and then 1, an entry at 2 goes under
        // the second one at level 1.
        lastAt.resize(level);
        lastAt.push_back(id);
    }
    const long long info = next++;
    // The last number given out; from here `next` is also the size of the cross-reference table.
    const long long catalog = next++;

    std::string out;
    // Only an estimate, to spare the string from growing step by step; too small a value costs
    // time and nothing else.
    std::size_t size = 4096 + 160 * (outline.size() + links.size()) + 12 * pages.size();
    for (const std::string& part : parts)
        size += part.size();
    for (const PdfPartText& text : texts)
        for (const PdfOwnPage& page : text.pages)
            size += page.content.size() + 320 + 24 * page.fonts.size();
    out.reserve(size);
    // The comment with bytes above 0x7F marks the file as binary for programs that would treat it
    // as text.
    out += "%PDF-1.5\n%\xB5\xED\xAE\xFB\n";
    // Indexed by object number. 0 means not written, which is unambiguous because the header takes
    // up the first bytes.
    std::vector<std::size_t> offsets(static_cast<std::size_t>(next), 0);
    auto begin = [&](long long number) {
        offsets[static_cast<std::size_t>(number)] = out.size();
        AppendNumber(out, number);
        out += " 0 obj\n";
    };

    for (std::size_t i = 0; i < read.size(); ++i) {
        for (const auto& [number, moved] : renumber[i]) {
            // Only a page that has a place can have links; any other object is copied with null.
            auto page = pageOf.find({i, number});
            offsets[static_cast<std::size_t>(moved)] = out.size();
            AppendNumber(out, moved);
            out += " 0 obj\n";
            if (!CopyObject(out, Object(read[i], number), read[i], renumber[i], pagesRoot,
                            page != pageOf.end() ? &annotations[page->second] : nullptr))
                return false;
        }
    }

    for (std::size_t i = 0; i < texts.size(); ++i) {
        const PdfPartText& text = texts[i];
        std::string fonts;
        std::vector<std::string> fontEntries(text.fonts.size());
        for (std::size_t f = 0; f < text.fonts.size(); ++f) {
            const auto& [name, object] = text.fonts[f];
            auto it = renumber[i].find(object);
            // The font is an object of the same part, named by its old number. The name goes into
            // the page as it stands, so it must be one complete name token with its slash.
            if (it == renumber[i].end() || name.size() < 2 || name.front() != '/' ||
                !std::all_of(name.begin() + 1, name.end(),
                             [](char c) { return !IsSpace(c) && !IsDelimiter(c); }))
                return false;
            fontEntries[f] = name + ' ';
            AppendRef(fontEntries[f], it->second);
        }
        for (std::size_t j = 0; j < text.pages.size(); ++j) {
            const PdfOwnPage& own = text.pages[j];
            // Has to match the numbers set in ownFirst, which the page tree already uses.
            const long long number = ownFirst[i] + 2 * static_cast<long long>(j);
            begin(number);
            out += "<< /Type /Page\n   /Parent ";
            AppendRef(out, pagesRoot);
            out += "\n   /MediaBox [ 0 0 ";
            AppendReal(out, text.width);
            out += ' ';
            AppendReal(out, text.height);
            out += " ]\n   /Contents ";
            AppendRef(out, number + 1);
            out += "\n   /Resources << /Font <<";
            // A page lists its fonts as indexes into the part's fonts.
            for (int f : own.fonts) {
                if (f < 0 || f >= static_cast<int>(fontEntries.size()))
                    return false;
                out += ' ';
                out += fontEntries[static_cast<std::size_t>(f)];
            }
            out += " >> >>\n";
            // Places count from 1 and j from 0, so j = 1 looks up -2.
            auto placed = pageOf.find({i, -static_cast<long long>(j + 1)});
            if (placed != pageOf.end() && !annotations[placed->second].empty()) {
                out += "   /Annots [";
                for (long long a : annotations[placed->second]) {
                    out += ' ';
                    AppendRef(out, a);
                }
                out += " ]\n";
            }
            out += ">>\nendobj\n";
            begin(number + 1);
            out += "<< /Length ";
            // The content is stored as already deflated, hence the filter. The length leaves out
            // the line break before "endstream".
            AppendNumber(out, static_cast<long long>(own.content.size()));
            out += "\n   /Filter /FlateDecode\n>>\nstream\n";
            out += own.content;
            out += "\nendstream\nendobj\n";
        }
    }

    // A single flat level in document order, which is why the pages above name this object as
    // their parent.
    begin(pagesRoot);
    out += "<< /Type /Pages\n   /Kids [";
    for (long long page : pages) {
        out += ' ';
        AppendRef(out, page);
    }
    out += " ]\n   /Count ";
    AppendNumber(out, pageCount);
    out += "\n>>\nendobj\n";

    for (const auto& [link, number] : linkObjects) {
        begin(number);
        out += "<< /Type /Annot\n   /Subtype /Link\n   /Rect [ ";
        // Four numbers for two opposite corners. The border of zeros draws no frame, and /Fit
        // shows the whole target page.
        for (double v : {link->x0, link->y0, link->x1, link->y1}) {
            AppendReal(out, v);
            out += ' ';
        }
        out += "]\n   /Border [ 0 0 0 ]\n   /Dest [ ";
        AppendRef(out, pages[static_cast<std::size_t>(link->target - 1)]);
        out += " /Fit ]\n>>\nendobj\n";
    }

    if (outlineRoot != 0) {
        begin(outlineRoot);
        out += "<< /Type /Outlines\n";
        // If all the bookmarks pointed outside the document, the root is still written, because it
        // has a number, but without /First and /Last.
        if (!top.empty()) {
            out += "   /First ";
            AppendRef(out, nodes[top.front()].number);
            out += "\n   /Last ";
            AppendRef(out, nodes[top.back()].number);
            out += '\n';
        }
        out += "   /Count ";
        // Only the top entries count, since the entries below them start closed.
        AppendNumber(out, static_cast<long long>(top.size()));
        out += "\n>>\nendobj\n";
        for (const Node& node : nodes) {
            begin(node.number);
            out += "<< /Title ";
            AppendText(out, node.entry->title);
            out += "\n   /Parent ";
            AppendRef(out, node.parent ? nodes[*node.parent].number : outlineRoot);
            if (node.prev != 0) {
                out += "\n   /Prev ";
                AppendRef(out, node.prev);
            }
            if (node.following != 0) {
                out += "\n   /Next ";
                AppendRef(out, node.following);
            }
            if (!node.kids.empty()) {
                out += "\n   /First ";
                AppendRef(out, nodes[node.kids.front()].number);
                out += "\n   /Last ";
                AppendRef(out, nodes[node.kids.back()].number);
                // Closed: the count of what opening it shows, negated.
                out += "\n   /Count ";
                AppendNumber(out, -node.descendants);
            }
            out += "\n   /Dest [ ";
            AppendRef(out, pages[static_cast<std::size_t>(node.entry->page - 1)]);
            // Null positions and a zoom of 0 leave the reader's own position and zoom as they are.
            out += " /XYZ null null 0 ]\n>>\nendobj\n";
        }
    }

    begin(info);
    out += "<< /Title ";
    AppendText(out, title);
    out += "\n   /Creator (Marlinde)";
    // The producer and date are those Cairo gave the first part.
    const std::string_view firstInfo = Object(read.front(), read.front().info);
    for (std::string_view key : {"/Producer", "/CreationDate"}) {
        // The token is copied with its brackets and escapes, so it needs no new encoding. Anything
        // that is not a string, such as a reference with the part's old number, is left out.
        if (auto value = Value(firstInfo, key);
            value && !value->empty() && (value->front() == '(' || value->front() == '<')) {
            out += "\n   ";
            out += key;
            out += ' ';
            out += *value;
        }
    }
    out += "\n>>\nendobj\n";

    begin(catalog);
    out += "<< /Type /Catalog\n   /Pages ";
    AppendRef(out, pagesRoot);
    if (outlineRoot != 0) {
        out += "\n   /Outlines ";
        AppendRef(out, outlineRoot);
    }
    out += "\n>>\nendobj\n";

    // Taken before the word "xref" is written, because "startxref" must give exactly this
    // position.
    const std::size_t xref = out.size();
    out += "xref\n0 ";
    AppendNumber(out, next);
    out += "\n0000000000 65535 f \n";
    for (long long number = 1; number < next; ++number) {
        char entry[32];
        const std::size_t at = offsets[static_cast<std::size_t>(number)];
        // A number that was given out but never written would leave a broken reference, so the
        // document is refused.
        if (at == 0)
            return false;
        const auto [end, error] = std::to_chars(entry, entry + 20, at);
        const std::size_t digits = static_cast<std::size_t>(end - entry);
        if (error != std::errc() || digits > 10)
            return false;
        // An entry is exactly 20 bytes, as readers compute its position: 1234 becomes "0000001234
        // 00000 n " and a line break. An offset of more than ten digits does not fit and was
        // refused above.
        out.append(10 - digits, '0');
        out.append(entry, digits);
        out += " 00000 n \n";
    }
    out += "trailer\n<< /Size ";
    AppendNumber(out, next);
    out += "\n   /Root ";
    AppendRef(out, catalog);
    out += "\n   /Info ";
    AppendRef(out, info);
    out += "\n>>\nstartxref\n";
    AppendNumber(out, static_cast<long long>(xref));
    out += "\n%%EOF\n";
    // Only here does the caller's string change; after any failure it still holds what it held
    // before.
    pdf = std::move(out);
    return true;
}

namespace {

// The bytes a string token stands for.
std::string Decode(std::string_view token) {
    // Takes a whole string token with its brackets. Any other token gives an empty string.
    std::string out;
    if (token.size() >= 2 && token.front() == '<') {
        int half = -1;
        for (char c : token.substr(1)) {
            int v = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            // Skips white space between digits, and also the closing ">", which is still in the
            // text.
            if (v < 0)
                continue;
            if (half < 0) {
                half = v;
            } else {
                out += static_cast<char>(half << 4 | v);
                half = -1;
            }
        }
        // An odd last digit counts as if a 0 followed: <4A6> gives the bytes 4A and 60.
        if (half >= 0)
            out += static_cast<char>(half << 4);
        return out;
    }
    if (token.size() < 2 || token.front() != '(')
        return out;
    const std::string_view body = token.substr(1, token.size() - 2);
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        // A backslash with nothing after it is kept as an ordinary byte.
        if (c != '\\' || i + 1 >= body.size()) {
            out += c;
            continue;
        }
        c = body[++i];
        switch (c) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        // A backslash at the end of a line joins it to the next and adds nothing; CR LF counts as
        // one line end.
        case '\r':
            if (i + 1 < body.size() && body[i + 1] == '\n')
                ++i;
            break;
        case '\n':
            break;
        default:
            if (c >= '0' && c <= '7') {
                int v = 0;
                // One to three octal digits: \101 is 8 * 8 + 1 = 65, an A. The loop stops one past
                // the last digit, so i goes back one for the outer loop to step on.
                for (int k = 0; k < 3 && i < body.size() && body[i] >= '0' && body[i] <= '7'; ++k)
                    v = v * 8 + (body[i++] - '0');
                --i;
                out += static_cast<char>(v & 0xFF);
            } else {
                // The backslash is dropped and the character kept, which covers \(, \) and \\.
                out += c;
            }
        }
    }
    return out;
}

// Appends to `out`, which may already hold some bytes when the data turns out to be damaged and
// the result is false.
bool Inflate(std::string_view data, std::string& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    // zlib declares its input pointer as non-const but does not write through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    char buffer[16384];
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    // Only a stream that reached its end counts; data cut short stops with another status. Bytes
    // after the end, such as the line break before "endstream", are ignored.
    return status == Z_STREAM_END;
}

// Also takes integers. The content loop below relies on the refusal of everything else to tell
// operators from operands.
std::optional<double> Real(std::string_view token) {
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

} // namespace

// `from` is where the page's bytes start, and only objects from there on are seen. `lineOf` turns
// a vertical text position into the key of a line, so strings whose positions it maps to the same
// key are joined.
bool ReadKeyPage(std::string_view pdf, std::size_t from, const std::function<int(double)>& lineOf,
                 KeyPageText& text) {
    if (from > pdf.size())
        return false;
    // The objects Cairo wrote for the page, by number.
    std::map<long long, std::string_view> objects;
    // The blank before "obj" keeps "endobj" from matching.
    for (std::size_t at = from; (at = pdf.find(" obj", at)) != std::string_view::npos; at += 4) {
        std::size_t start = pdf.rfind('\n', at);
        // The header is looked for from the start of its line, but never before `from`.
        start = start == std::string_view::npos || start < from ? from : start + 1;
        Tokens head(pdf.substr(start, at + 4 - start), 0);
        std::string_view n, g, obj;
        // The line has to read "N G obj" up to this point; a chance match in other text is passed
        // over.
        if (head.Next(n) != Token::kRegular || head.Next(g) != Token::kRegular ||
            head.Next(obj) != Token::kRegular || obj != "obj" || !Integer(n))
            continue;
        const std::size_t end = pdf.find("endobj", at);
        if (end == std::string_view::npos)
            return false;
        objects[*Integer(n)] = pdf.substr(at + 4, end - at - 4);
        // Goes on behind the body, so nothing inside this object is taken for another header.
        at = end;
    }
    std::string_view page;
    for (const auto& [number, body] : objects) {
        // Compares the whole token, so the page tree's "/Pages" does not match.
        if (auto type = Value(body, "/Type"); type && *type == "/Page")
            page = body;
    }
    long long contents = 0, resources = 0;
    // Contents and resources must be references to objects found in the scan; a dictionary written
    // directly into the page is refused.
    if (page.empty() || !Value(page, "/Contents", &contents) ||
        !Value(page, "/Resources", &resources) || !objects.count(contents) ||
        !objects.count(resources))
        return false;

    // The fonts the page names.
    const std::string_view dict = objects[resources];
    std::size_t fontKey = std::string_view::npos;
    {
        // Goes by tokens, so "/Font" inside a string or as the start of a longer name does not
        // count.
        Tokens tokens(dict, 0);
        std::string_view token;
        for (Token kind; (kind = tokens.Next(token)) != Token::kEnd;)
            if (kind == Token::kName && token == "/Font") {
                fontKey = tokens.at();
                break;
            }
    }
    if (fontKey == std::string_view::npos)
        return false;
    {
        Tokens tokens(dict, fontKey);
        std::string_view token;
        if (tokens.Next(token) != Token::kDictOpen)
            return false;
        for (;;) {
            std::string_view name, number, generation, r;
            const Token kind = tokens.Next(name);
            if (kind == Token::kDictClose)
                break;
            if (kind != Token::kName || tokens.Next(number) != Token::kRegular ||
                tokens.Next(generation) != Token::kRegular || tokens.Next(r) != Token::kRegular ||
                r != "R" || !Integer(number))
                return false;
            // "/F1 7 0 R" is stored as "/F1" with 7. The slash stays, since Tf names the font that
            // way and AssemblePdf requires it of a font's name.
            text.fonts[std::string(name)] = *Integer(number);
        }
    }

    // The content: each string shown, at the line its text position is on.
    const std::string_view stream = objects[contents];
    const std::size_t data = stream.find("stream");
    const std::size_t dataEnd = stream.rfind("endstream");
    // An "endstream" alone puts `data` three bytes behind `dataEnd` and is refused here. Only
    // deflated content can be read.
    if (data == std::string_view::npos || dataEnd == std::string_view::npos || dataEnd < data ||
        stream.substr(0, data).find("/FlateDecode") == std::string_view::npos)
        return false;
    // The 6 is the length of "stream"; the line end after it, LF or CR LF, is not part of the
    // data.
    std::size_t begin = data + 6;
    if (begin < stream.size() && stream[begin] == '\r')
        ++begin;
    if (begin < stream.size() && stream[begin] == '\n')
        ++begin;
    std::string content;
    if (!Inflate(stream.substr(begin, dataEnd - begin), content))
        return false;
    // In the order a b c d e f, so m[4] and m[5] are the position where the line starts.
    // Transformations by "cm" are not included.
    double m[6] = {1, 0, 0, 1, 0, 0}; // the text line matrix
    std::string font;
    // PDF puts the operands first, so tokens gather here until an operator uses them.
    std::vector<std::pair<Token, std::string_view>> operands;
    bool inArray = false;
    // Adds a string's bytes to its line in the order of the content, whatever the horizontal
    // position. Fails when no font has been set.
    auto show = [&](std::string_view token) {
        if (font.empty())
            return false;
        auto& line = text.lines[lineOf(m[5])];
        // A line has room for one font name, so a second font on the same line makes the page
        // unreadable here.
        if (!line.first.empty() && line.first != font)
            return false;
        line.first = font;
        line.second += Decode(token);
        return true;
    };
    Tokens tokens(content, 0);
    std::string_view token;
    for (Token kind; (kind = tokens.Next(token)) != Token::kEnd;) {
        if (kind == Token::kOther && token == "[") {
            inArray = true;
            operands.emplace_back(kind, token);
            continue;
        }
        if (kind == Token::kOther && token == "]") {
            inArray = false;
            operands.emplace_back(kind, token);
            continue;
        }
        // A word that is not a number is an operator, except inside an array. Dictionaries do not
        // occur in the plain text content accepted here.
        if (kind != Token::kRegular || inArray || Real(token)) {
            if (kind == Token::kDictOpen || kind == Token::kDictClose)
                return false;
            operands.emplace_back(kind, token);
            continue;
        }
        // Counts operands from the back: number(0) is the last one. None when it is missing or not
        // a number.
        auto number = [&](std::size_t i) -> std::optional<double> {
            if (operands.size() < i + 1)
                return std::nullopt;
            const auto& [k, t] = operands[operands.size() - 1 - i];
            return k == Token::kRegular ? Real(t) : std::nullopt;
        };
        if (token == "BT") {
            const double identity[6] = {1, 0, 0, 1, 0, 0};
            std::copy(identity, identity + 6, m);
        } else if (token == "Tm") {
            for (std::size_t i = 0; i < 6; ++i) {
                // The operands stand in matrix order, so the first of the six is number(5) and
                // goes to m[0].
                const auto v = number(5 - i);
                if (!v)
                    return false;
                m[i] = *v;
            }
        } else if (token == "Td" || token == "TD") {
            const auto tx = number(1), ty = number(0);
            if (!tx || !ty)
                return false;
            // The offset is measured in the line's own scale: after "10 0 0 -10 50 700 Tm", "0 1.2
            // Td" leaves x at 50 and moves y to 700 - 12 = 688. The leading that TD also sets is
            // not needed, as the operators that use it are refused below.
            m[4] += *tx * m[0] + *ty * m[2];
            m[5] += *tx * m[1] + *ty * m[3];
        } else if (token == "Tf") {
            // The name comes before the size, which plays no part here.
            if (operands.size() < 2 || operands[operands.size() - 2].first != Token::kName)
                return false;
            font = std::string(operands[operands.size() - 2].second);
        } else if (token == "Tj") {
            if (operands.empty() || operands.back().first != Token::kString ||
                !show(operands.back().second))
                return false;
        } else if (token == "TJ") {
            std::size_t open = operands.size();
            // Walks back to the array's "[", leaving `open` at the first element.
            while (open > 0 &&
                   !(operands[open - 1].first == Token::kOther && operands[open - 1].second == "["))
                --open;
            if (open == 0)
                return false;
            // The numbers between the strings only adjust spacing and are passed over: [(ab) -20
            // (c)] adds abc.
            for (std::size_t i = open; i < operands.size(); ++i)
                if (operands[i].first == Token::kString && !show(operands[i].second))
                    return false;
        } else {
            // Only the state a page of text sets up; anything drawn some other
            // way (a path, an image, a rendering mode) is not a glyph's string.
            static constexpr std::string_view kKept[] = {
                "q",  "Q",  "cm", "rg", "RG", "g",  "G",   "gs", "ET",  "Tc", "Tw",
                "Tz", "TL", "Ts", "cs", "CS", "sc", "scn", "SC", "SCN", "k",  "K"};
            // The operators in the list are accepted without effect; any other ends the reading.
            if (std::find(std::begin(kKept), std::end(kKept), token) == std::end(kKept))
                return false;
        }
        // Operands belong to one operator only; left over, they would be taken for those of the
        // next.
        operands.clear();
    }
    // A page that shows no text also succeeds, with no lines added.
    return true;
}

} // namespace marlinde
