#include "device/PdfAssembly.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <memory>

namespace marlinde {

namespace {

using Handle = QPDFObjectHandle;

Handle Array(std::vector<Handle> items) {
    return Handle::newArray(items);
}

// The outline as a tree of dictionaries under `root`: each entry under the
// last one of the level above, all of them closed (a reader opens them).
void AddOutline(QPDF& out, Handle root, const std::vector<PdfBookmark>& entries,
                const std::vector<Handle>& pages) {
    struct Node {
        Handle item;
        int parent = -1; // -1: the root
        std::vector<int> kids;
        int descendants = 0;
    };
    std::vector<Node> nodes;
    std::vector<int> top;
    std::vector<int> last; // the last entry at each level
    for (const PdfBookmark& entry : entries) {
        if (entry.page < 1 || entry.page > static_cast<int>(pages.size()))
            continue;
        const auto level =
            static_cast<std::size_t>(std::clamp(entry.level, 0, static_cast<int>(last.size())));
        Node node;
        node.item = out.makeIndirectObject(Handle::newDictionary());
        node.item.replaceKey("/Title", Handle::newUnicodeString(entry.title));
        node.item.replaceKey("/Dest", Array({pages[static_cast<std::size_t>(entry.page - 1)],
                                             Handle::newName("/XYZ"), Handle::newNull(),
                                             Handle::newNull(), Handle::newInteger(0)}));
        node.parent = level == 0 ? -1 : last[level - 1];
        const int id = static_cast<int>(nodes.size());
        (node.parent < 0 ? top : nodes[static_cast<std::size_t>(node.parent)].kids).push_back(id);
        for (int up = node.parent; up >= 0; up = nodes[static_cast<std::size_t>(up)].parent)
            ++nodes[static_cast<std::size_t>(up)].descendants;
        nodes.push_back(node);
        last.resize(level);
        last.push_back(id);
    }
    auto link = [&](Handle parent, const std::vector<int>& kids) {
        for (std::size_t i = 0; i < kids.size(); ++i) {
            Handle item = nodes[static_cast<std::size_t>(kids[i])].item;
            item.replaceKey("/Parent", parent);
            if (i > 0)
                item.replaceKey("/Prev", nodes[static_cast<std::size_t>(kids[i - 1])].item);
            if (i + 1 < kids.size())
                item.replaceKey("/Next", nodes[static_cast<std::size_t>(kids[i + 1])].item);
        }
        if (!kids.empty()) {
            parent.replaceKey("/First", nodes[static_cast<std::size_t>(kids.front())].item);
            parent.replaceKey("/Last", nodes[static_cast<std::size_t>(kids.back())].item);
        }
    };
    for (Node& node : nodes) {
        link(node.item, node.kids);
        if (node.descendants > 0) // closed: the count of what opening shows, negated
            node.item.replaceKey("/Count", Handle::newInteger(-node.descendants));
    }
    link(root, top);
    root.replaceKey("/Count", Handle::newInteger(static_cast<long long>(top.size())));
}

void AddLinks(QPDF& out, const std::vector<PdfLink>& links, const std::vector<Handle>& pages) {
    const auto count = static_cast<int>(pages.size());
    for (const PdfLink& link : links) {
        if (link.page < 1 || link.page > count || link.target < 1 || link.target > count)
            continue;
        Handle annotation = Handle::newDictionary();
        annotation.replaceKey("/Type", Handle::newName("/Annot"));
        annotation.replaceKey("/Subtype", Handle::newName("/Link"));
        annotation.replaceKey("/Rect",
                              Array({Handle::newReal(link.x0, 2), Handle::newReal(link.y0, 2),
                                     Handle::newReal(link.x1, 2), Handle::newReal(link.y1, 2)}));
        annotation.replaceKey("/Border", Array({Handle::newInteger(0), Handle::newInteger(0),
                                                Handle::newInteger(0)}));
        annotation.replaceKey("/Dest", Array({pages[static_cast<std::size_t>(link.target - 1)],
                                              Handle::newName("/Fit")}));
        Handle page = pages[static_cast<std::size_t>(link.page - 1)];
        Handle annotations = page.getKey("/Annots");
        if (!annotations.isArray()) {
            annotations = Handle::newArray();
            page.replaceKey("/Annots", annotations);
        }
        annotations.appendItem(out.makeIndirectObject(annotation));
    }
}

// A string of the first part's document information, copied.
void CopyInfo(QPDF& from, Handle to, const char* key) {
    Handle info = from.getTrailer().getKey("/Info");
    if (info.isDictionary() && info.getKey(key).isString())
        to.replaceKey(key, Handle::newString(info.getKey(key).getStringValue()));
}

} // namespace

bool AssemblePdf(const std::vector<std::string>& parts, const std::vector<PdfPagePlace>& places,
                 const std::vector<PdfBookmark>& outline, const std::vector<PdfLink>& links,
                 const std::string& title, std::string& pdf) {
    if (parts.empty())
        return false;
    try {
        std::vector<std::unique_ptr<QPDF>> documents;
        std::vector<std::vector<QPDFPageObjectHelper>> partPages;
        for (const std::string& part : parts) {
            auto document = std::make_unique<QPDF>();
            document->setSuppressWarnings(true);
            document->processMemoryFile("part.pdf", part.data(), part.size());
            partPages.push_back(QPDFPageDocumentHelper(*document).getAllPages());
            documents.push_back(std::move(document));
        }
        QPDF out;
        out.setSuppressWarnings(true);
        out.emptyPDF();
        for (const PdfPagePlace& place : places) {
            if (place.part < 0 || place.part >= static_cast<int>(parts.size()))
                return false;
            const auto& pages = partPages[static_cast<std::size_t>(place.part)];
            if (place.page < 1 || place.page > static_cast<int>(pages.size()))
                return false;
            out.addPage(pages[static_cast<std::size_t>(place.page - 1)].getObjectHandle(), false);
        }
        std::vector<Handle> pages;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(out).getAllPages())
            pages.push_back(page.getObjectHandle());

        Handle info = out.makeIndirectObject(Handle::newDictionary());
        info.replaceKey("/Title", Handle::newUnicodeString(title));
        info.replaceKey("/Creator", Handle::newString("Marlinde"));
        CopyInfo(*documents.front(), info, "/Producer");
        CopyInfo(*documents.front(), info, "/CreationDate");
        out.getTrailer().replaceKey("/Info", info);
        if (!outline.empty()) {
            Handle root = out.makeIndirectObject(Handle::newDictionary());
            root.replaceKey("/Type", Handle::newName("/Outlines"));
            AddOutline(out, root, outline, pages);
            out.getRoot().replaceKey("/Outlines", root);
        }
        AddLinks(out, links, pages);

        QPDFWriter writer(out);
        writer.setOutputMemory();
        writer.setDeterministicID(true);
        writer.setMinimumPDFVersion(documents.front()->getPDFVersion());
        writer.write();
        for (const auto& document : documents)
            if (!document->getWarnings().empty())
                return false;
        if (!out.getWarnings().empty())
            return false;
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        pdf.assign(reinterpret_cast<const char*>(written->getBuffer()), written->getSize());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace marlinde
