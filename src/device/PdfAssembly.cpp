/*
 * Joins separately written PDFs into one document with a single page order, outline and set of
 * links. ReadPart indexes each part through its cross-reference table; AssemblePdf then hands out
 * the new object numbers before it writes anything, so an object can refer to one that comes
 * later. CopyObject moves the old objects across under those numbers, and the new objects and the
 * table of offsets follow. The indexes are views into the caller's parts, which must stay
 * unchanged during the call. One malformed part or page place fails the whole join.
 */
#include "device/PdfAssembly.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace marlinde {

// The parts come from Cairo's PDF surface: one cross-reference table, each
// object's bytes from its offset up to the next object (or the table), no
// object streams. Joining them needs no general PDF reader: each part's
// objects are copied with their numbers moved on, references rewritten in the
// text before a stream and the stream's bytes copied as they are; the page
// tree, outline, links, information and catalog are written anew.

namespace {

// PDF counts the NUL byte as white space, which isspace does not, and leaves out the vertical tab.
bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool IsDelimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

// kRegular covers numbers and bare words alike, such as 12, R, obj or stream. kOther is a lone
// delimiter such as [ and kEnd means that no token is left.
enum class Token { kEnd, kRegular, kName, kString, kDictOpen, kDictClose, kOther };

// Reads a PDF object's text one token at a time, strings and comments
// skipped whole so that nothing inside them is taken for a reference.
class Tokens {
public:
    Tokens(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    // Sets token to a view into the text and moves past it. At kEnd the caller's token keeps its
    // old value.
    Token Next(std::string_view& token) {
        for (;;) {
            while (at_ < text_.size() && IsSpace(text_[at_]))
                ++at_;
            if (at_ >= text_.size())
                return Token::kEnd;
            if (text_[at_] != '%')
                break;
            while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r')
                ++at_;
        }
        start_ = at_;
        const char c = text_[at_];
        Token kind = Token::kOther;
        // Parentheses may nest inside a string: (a(b)c) takes depth through 1, 2, 1 and 0 and is
        // one token. A backslash skips the character after it, so an escaped parenthesis does not
        // count.
        if (c == '(') {
            int depth = 0;
            while (at_ < text_.size()) {
                const char s = text_[at_++];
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
            // A lone < opens a hex string. The double brackets have to be tested first, or a
            // dictionary would be read as one.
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
        // An unclosed hex string, or a backslash as the very last character, leaves at_ one past
        // the text. Without this, at() could hand a caller a position outside it.
        at_ = std::min(at_, text_.size());
        token = text_.substr(start_, at_ - start_);
        return kind;
    }
    // These two bound the last token read, so that a caller can cut the text around it.
    std::size_t start() const { return start_; }
    std::size_t at() const { return at_; }

private:
    std::string_view text_;
    std::size_t at_;
    std::size_t start_ = 0;
};

// The whole token must be a number: 0000000015 gives 15, while 1.5, 12a and an empty token give
// none.
std::optional<long long> Integer(std::string_view token) {
    long long value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

void AppendNumber(std::string& out, long long value) {
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}
// Two decimals whatever the process's locale says.
void AppendReal(std::string& out, double value) {
    char buffer[48];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    out.append(buffer, error == std::errc() ? end : buffer);
}
void AppendRef(std::string& out, long long number) {
    AppendNumber(out, number);
    out += " 0 R";
}

// A text string: literal where it is printable ASCII, else UTF-16 with its
// byte order mark.
void AppendText(std::string& out, std::string_view utf8) {
    // An empty text counts as plain and becomes ().
    const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    if (plain) {
        out += '(';
        for (char c : utf8) {
            // Left bare, one of these could end the string early or change the meaning of the
            // character after it.
            if (c == '(' || c == ')' || c == '\\')
                out += '\\';
            out += c;
        }
        out += ')';
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    // Writes one UTF-16 unit as four hex digits, highest first: 0xE9 becomes 00E9.
    auto unit = [&](std::uint32_t u) {
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHex[(u >> shift) & 0xF];
    };
    out += "<FEFF";
    // The first byte gives the length and the upper bits, and each further byte adds six more. For
    // C3 A9, c starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        std::uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        // The test on i + k keeps a sequence cut off by the end of the text from being read past
        // it.
        for (int k = 1; k < n && i + k < utf8.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(n);
        if (c >= 0x10000) {
            // Beyond 16 bits a character takes two units. 0x1F600 less 0x10000 is 0xF600; its
            // upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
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
    std::string_view pdf;
    // The end of each range is exclusive.
    std::map<long long, std::pair<std::size_t, std::size_t>> objects; // number: bytes
    long long catalog = 0, info = 0, pagesRoot = 0;
    std::vector<long long> pages;
};

// The value after `key` in an object's dictionary: a reference's number or
// the raw token.
std::optional<std::string_view> Value(std::string_view object, std::string_view key,
                                      long long* reference = nullptr) {
    // Nesting is not tracked: the first name equal to key counts, at whatever depth it stands. The
    // search stops at a stream, whose bytes are not PDF syntax.
    Tokens tokens(object, 0);
    std::string_view token;
    for (Token kind; (kind = tokens.Next(token)) != Token::kEnd;) {
        if (kind == Token::kRegular && token == "stream")
            return std::nullopt;
        if (kind != Token::kName || token != key)
            continue;
        if (tokens.Next(token) == Token::kEnd)
            return std::nullopt;
        const std::string_view value = token;
        // A reference is three tokens, as in 7 0 R. Its number is stored only when all three are
        // there; otherwise the caller's variable is untouched and the result is empty.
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

std::string_view Object(const Part& part, long long number) {
    // An unknown number gives an empty view, in which Value finds nothing, so callers can pass the
    // result straight on.
    auto it = part.objects.find(number);
    if (it == part.objects.end())
        return {};
    return part.pdf.substr(it->second.first, it->second.second - it->second.first);
}

bool ReadPart(std::string_view pdf, Part& part) {
    part.pdf = pdf;
    // Searched from the end, because the same word could also turn up among a stream's bytes.
    const std::size_t mark = pdf.rfind("startxref");
    if (mark == std::string_view::npos)
        return false;
    Tokens tail(pdf, mark + 9);
    std::string_view token;
    if (tail.Next(token) != Token::kRegular)
        return false;
    const auto xref = Integer(token);
    if (!xref || *xref < 0 || static_cast<std::size_t>(*xref) >= mark)
        return false;
    Tokens table(pdf, static_cast<std::size_t>(*xref));
    if (table.Next(token) != Token::kRegular || token != "xref")
        return false;
    std::vector<std::pair<std::size_t, long long>> offsets; // offset, number
    // Each subsection opens with its first object number and a count, followed by three tokens per
    // entry. After "0 3" come the entries of objects 0, 1 and 2.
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
        for (long long i = 0; i < *count; ++i) {
            std::string_view offset, generation, use;
            if (table.Next(offset) != Token::kRegular ||
                table.Next(generation) != Token::kRegular || table.Next(use) != Token::kRegular)
                return false;
            const auto at = Integer(offset);
            if (!at || *at < 0 || static_cast<std::size_t>(*at) >= static_cast<std::size_t>(*xref))
                return false;
            // Only entries marked n are objects. Free ones have to be well formed too, but are not
            // kept.
            if (use == "n")
                offsets.emplace_back(static_cast<std::size_t>(*at), *first + i);
        }
    }
    const std::string_view trailer = pdf.substr(table.at(), mark - table.at());
    if (!Value(trailer, "/Root", &part.catalog) || !Value(trailer, "/Info", &part.info))
        return false;
    // The table is ordered by number, not by position. Once sorted by offset, each object ends
    // where the next begins: offsets 15, 90 and 200 with the table at 350 give the ranges 15 to
    // 90, 90 to 200 and 200 to 350.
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
    const std::size_t kids = root.find("/Kids");
    if (kids == std::string_view::npos)
        return false;
    // Starts just past the five characters of /Kids. The array has to stand there itself; a
    // reference to one is refused.
    Tokens list(root, kids + 5);
    if (list.Next(token) != Token::kOther || token != "[")
        return false;
    for (;;) {
        std::string_view number, generation, r;
        const Token kind = list.Next(number);
        if (kind == Token::kOther && number == "]")
            break;
        const auto page = Integer(number);
        if (kind != Token::kRegular || !page || list.Next(generation) != Token::kRegular ||
            list.Next(r) != Token::kRegular || r != "R")
            return false;
        // The position in this list, counted from 1, is the page number by which a PdfPagePlace
        // names the page within its part.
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
    Tokens tokens(object, 0);
    std::string_view token, n, g;
    if (tokens.Next(n) != Token::kRegular || tokens.Next(g) != Token::kRegular ||
        tokens.Next(token) != Token::kRegular || token != "obj")
        return false;
    // The caller has already written the new header, so the old one is checked and dropped, and
    // copying starts behind it.
    std::size_t copied = tokens.at();
    // The last two regular tokens and where the first began: "N G R" is a
    // reference when nothing else came between them.
    std::string_view last[2];
    std::size_t lastStart[2] = {0, 0};
    int regulars = 0;
    int depth = 0;
    std::size_t dictEnd = std::string_view::npos; // the outermost ">>"
    bool ended = false;
    for (Token kind; (kind = tokens.Next(token)) != Token::kEnd;) {
        // Stopping here keeps a stream's bytes from being read as tokens. They go out unchanged
        // with the rest of the object at the end.
        if (kind == Token::kRegular && (token == "stream" || token == "endobj")) {
            ended = true;
            break;
        }
        if (kind == Token::kRegular && token == "R" && regulars == 2) {
            const auto target = Integer(last[0]);
            if (!target || !Integer(last[1]))
                return false;
            long long moved = pagesRoot;
            // The root of each part's page tree gives way to one new root, so it has no entry in
            // renumber and a page's /Parent is pointed at the new one here.
            if (*target != part.pagesRoot) {
                auto it = renumber.find(*target);
                // The target is not carried over, as with a part's catalog. Failing is better than
                // leaving a number that now belongs to another object.
                if (it == renumber.end())
                    return false;
                moved = it->second;
            }
            // The text since the last rewrite goes out as it stood, then the new reference. If
            // object 5 is now 12, "/Font 5 0 R" becomes "/Font 12 0 R".
            out.append(object.substr(copied, lastStart[0] - copied));
            AppendRef(out, moved);
            copied = tokens.at();
            regulars = 0;
            continue;
        }
        if (kind == Token::kRegular) {
            // A third token in a row pushes out the oldest. In "[10 5 0 R]" the pair is first 10
            // and 5, then 5 and 0 when R arrives, so the 10 stays as it is.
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
        regulars = 0;
        if (kind == Token::kDictOpen)
            ++depth;
        else if (kind == Token::kDictClose && --depth == 0)
            dictEnd = tokens.start();
    }
    if (!ended)
        return false;
    if (annotations != nullptr && !annotations->empty()) {
        // The links can go in only at a closing bracket that has not been copied yet.
        if (dictEnd == std::string_view::npos || dictEnd < copied)
            return false;
        out.append(object.substr(copied, dictEnd - copied));
        out += "/Annots [";
        for (long long a : *annotations) {
            out += ' ';
            AppendRef(out, a);
        }
        out += " ]\n";
        copied = dictEnd;
    }
    out.append(object.substr(copied));
    return true;
}

} // namespace

bool AssemblePdf(const std::vector<std::string>& parts, const std::vector<PdfPagePlace>& places,
                 const std::vector<PdfBookmark>& outline, const std::vector<PdfLink>& links,
                 const std::string& title, std::string& pdf) {
    if (parts.empty() || places.empty())
        return false;
    std::vector<Part> read(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!ReadPart(parts[i], read[i]))
            return false;

    // New numbers: each part's objects in turn, then the document's own.
    long long next = 1;
    std::vector<std::map<long long, long long>> renumber(parts.size());
    // The catalog, information and page tree root are left out because the document gets its own.
    // If a part holds objects 1 to 5 and three of them are these, the other two become 1 and 2,
    // and the next part goes on from 3.
    for (std::size_t i = 0; i < read.size(); ++i)
        for (const auto& [number, bytes] : read[i].objects)
            if (number != read[i].catalog && number != read[i].info && number != read[i].pagesRoot)
                renumber[i][number] = next++;
    const long long pagesRoot = next++;

    std::vector<long long> pages;
    std::map<std::pair<std::size_t, long long>, std::size_t> pageOf; // part, object: page
    // The places come in the order of the finished document, whichever part holds each page, and
    // pages collects the new object numbers in that order.
    for (const PdfPagePlace& place : places) {
        if (place.part < 0 || place.part >= static_cast<int>(read.size()))
            return false;
        const auto p = static_cast<std::size_t>(place.part);
        if (place.page < 1 || place.page > static_cast<int>(read[p].pages.size()))
            return false;
        const long long old = read[p].pages[static_cast<std::size_t>(place.page - 1)];
        auto it = renumber[p].find(old);
        // The emplace fails for a page that is placed twice. One object cannot stand for two pages
        // with links of their own, so the join fails.
        if (it == renumber[p].end() || !pageOf.emplace(std::make_pair(p, old), pages.size()).second)
            return false;
        pages.push_back(it->second);
    }
    const auto pageCount = static_cast<int>(pages.size());

    std::vector<std::vector<long long>> annotations(pages.size());
    std::vector<std::pair<const PdfLink*, long long>> linkObjects;
    for (const PdfLink& link : links) {
        // A link from or to a page the document does not have is dropped, whereas a bad page place
        // fails the join.
        if (link.page < 1 || link.page > pageCount || link.target < 1 || link.target > pageCount)
            continue;
        // The number is fixed now because the page, which lists its links, is written before the
        // link objects are.
        annotations[static_cast<std::size_t>(link.page - 1)].push_back(next);
        linkObjects.emplace_back(&link, next++);
    }

    // The outline: each entry under the last one of the level above.
    struct Node {
        const PdfBookmark* entry;
        long long number;
        // An index rather than a pointer, since nodes still grows and may move its elements.
        std::optional<std::size_t> parent; // none: under the outline's root
        std::vector<std::size_t> kids;
        int descendants = 0;
        long long prev = 0, following = 0;
    };
    std::vector<Node> nodes;
    std::vector<std::size_t> top;
    std::vector<std::size_t> lastAt; // the last entry at each level
    // Object numbers start at 1, so 0 can stand for no outline. If all entries are dropped below,
    // the root is still written, with a count of 0.
    const long long outlineRoot = outline.empty() ? 0 : next++;
    for (const PdfBookmark& entry : outline) {
        if (entry.page < 1 || entry.page > pageCount)
            continue;
        // An entry can be at most one level deeper than the one before it. Levels 0 and 3 in a row
        // become 0 and 1, so lastAt always has a parent to offer.
        const auto level =
            static_cast<std::size_t>(std::clamp(entry.level, 0, static_cast<int>(lastAt.size())));
        const std::size_t id = nodes.size();
        Node node{&entry, next++, std::nullopt, {}};
        if (level > 0)
            node.parent = lastAt[level - 1];
        nodes.push_back(node);
        // Taken only after the push_back, which may move the nodes and would leave an earlier
        // reference dangling.
        std::vector<std::size_t>& siblings = node.parent ? nodes[*node.parent].kids : top;
        if (!siblings.empty()) {
            nodes[siblings.back()].following = nodes[id].number;
            nodes[id].prev = nodes[siblings.back()].number;
        }
        siblings.push_back(id);
        // Each ancestor counts the new entry, not just its parent: a chapter with one section that
        // holds one subsection ends up with 2.
        for (std::optional<std::size_t> up = node.parent; up; up = nodes[*up].parent)
            ++nodes[*up].descendants;
        // Forgets the deeper levels, so that a later entry cannot be hung under a branch that has
        // ended. After levels 0, 1, 2 and 1, lastAt holds the first and the fourth entry.
        lastAt.resize(level);
        lastAt.push_back(id);
    }
    const long long info = next++;
    // The last number handed out. From here on next is one above the highest, which sizes the
    // offsets and is written as /Size.
    const long long catalog = next++;

    // Built aside and moved into pdf at the very end, so a failed join leaves the caller's string
    // alone.
    std::string out;
    // Only an estimate, to spare regrowing the string while large parts are copied. Going over it
    // costs time and nothing else.
    std::size_t size = 4096 + 160 * (outline.size() + links.size()) + 12 * pages.size();
    for (const std::string& part : parts)
        size += part.size();
    out.reserve(size);
    // The bytes above 0x7F in the second line mark the file as binary for tools that might take it
    // for text. The header fills the first 15 bytes, so no object can have offset 0.
    out += "%PDF-1.5\n%\xB5\xED\xAE\xFB\n";
    std::vector<std::size_t> offsets(static_cast<std::size_t>(next), 0);
    // Notes the position before the header is written, since the table has to point at the
    // object's number.
    auto begin = [&](long long number) {
        offsets[static_cast<std::size_t>(number)] = out.size();
        AppendNumber(out, number);
        out += " 0 obj\n";
    };

    for (std::size_t i = 0; i < read.size(); ++i) {
        for (const auto& [number, moved] : renumber[i]) {
            // Only a placed page is found here and gets its links; for other objects CopyObject
            // receives null.
            auto page = pageOf.find({i, number});
            offsets[static_cast<std::size_t>(moved)] = out.size();
            AppendNumber(out, moved);
            out += " 0 obj\n";
            if (!CopyObject(out, Object(read[i], number), read[i], renumber[i], pagesRoot,
                            page != pageOf.end() ? &annotations[page->second] : nullptr))
                return false;
        }
    }

    // The new tree is a single level, with each page directly under the root, so /Count is simply
    // the number of kids.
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
        // The corners are written without conversion and must already be in the page's PDF
        // coordinates.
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
        if (!top.empty()) {
            out += "   /First ";
            AppendRef(out, nodes[top.front()].number);
            out += "\n   /Last ";
            AppendRef(out, nodes[top.back()].number);
            out += '\n';
        }
        out += "   /Count ";
        // Entries with kids are written closed, so only the top level shows at first and only it
        // is counted.
        AppendNumber(out, static_cast<long long>(top.size()));
        out += "\n>>\nendobj\n";
        for (const Node& node : nodes) {
            begin(node.number);
            out += "<< /Title ";
            AppendText(out, node.entry->title);
            out += "\n   /Parent ";
            AppendRef(out, node.parent ? nodes[*node.parent].number : outlineRoot);
            // Neighbours are held as object numbers, so 0 means there is none on that side and the
            // key is left out.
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
            // The nulls and the 0 leave the reader's position and zoom as they are, while a link's
            // /Fit scales the whole page into the window.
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
        // Only a value written in place as a string is taken, with its brackets and escapes as
        // they stand. A number or a reference into the part would mean nothing here and is
        // skipped.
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

    // Taken before the table is written, because startxref has to give the position of the word
    // xref.
    const std::size_t xref = out.size();
    out += "xref\n0 ";
    AppendNumber(out, next);
    out += "\n0000000000 65535 f \n";
    for (long long number = 1; number < next; ++number) {
        char entry[32];
        const std::size_t at = offsets[static_cast<std::size_t>(number)];
        // A number was handed out but its object was never written, so references to it would lead
        // nowhere.
        if (at == 0)
            return false;
        const auto [end, error] = std::to_chars(entry, entry + 20, at);
        const std::size_t digits = static_cast<std::size_t>(end - entry);
        if (error != std::errc() || digits > 10)
            return false;
        // An entry must be exactly 20 bytes, since readers find one by its number alone. Offset 15
        // gets eight zeros in front to make ten digits, and the fixed text adds the other ten
        // bytes.
        out.append(10 - digits, '0');
        out.append(entry, digits);
        out += " 00000 n \n";
    }
    out += "trailer\n<< /Size ";
    // The size counts the free entry for object 0 as well, so it is the highest number plus one.
    AppendNumber(out, next);
    out += "\n   /Root ";
    AppendRef(out, catalog);
    out += "\n   /Info ";
    AppendRef(out, info);
    out += "\n>>\nstartxref\n";
    AppendNumber(out, static_cast<long long>(xref));
    out += "\n%%EOF\n";
    pdf = std::move(out);
    return true;
}

} // namespace marlinde
