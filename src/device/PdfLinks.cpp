/*
 * Parses a finished PDF held in memory with qpdf, hangs a link annotation on a page for each
 * usable entry, and writes the document back into the same string. The page list is taken once,
 * and both the page that carries a link and the page it leads to are looked up in it. The string
 * is replaced only after the writer has finished, so an exception on the way leaves it as it was.
 */
#include "device/CairoPrintDevice.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace marlinde {

// Cairo 1.16's own link annotations are broken (no destination, a damaged
// cross-reference table), so the links of the table of contents are added to
// the finished document here.
bool AddPdfLinks(std::string& pdf, const std::vector<PdfLink>& links) {
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        // qpdf reads from this buffer in place, so `pdf` must stay unchanged until the writer is
        // done.
        document.processMemoryFile("marlinde.pdf", pdf.data(), pdf.size());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
        const auto count = static_cast<int>(pages.size());
        for (const PdfLink& link : links) {
            // With 5 pages the usable numbers are 1 to 5, which become indices 0 to 4 below;
            // another entry is passed over without failing the call.
            if (link.page < 1 || link.page > count || link.target < 1 || link.target > count)
                continue;
            QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
            annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
            annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Link"));
            annotation.replaceKey(
                "/Rect",
                QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                    QPDFObjectHandle::newReal(link.x0, 2), QPDFObjectHandle::newReal(link.y0, 2),
                    QPDFObjectHandle::newReal(link.x1, 2), QPDFObjectHandle::newReal(link.y1, 2)}));
            annotation.replaceKey("/Border", QPDFObjectHandle::parse("[0 0 0]"));
            annotation.replaceKey(
                "/Dest", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                             pages[static_cast<std::size_t>(link.target - 1)].getObjectHandle(),
                             QPDFObjectHandle::newName("/Fit")}));
            QPDFObjectHandle page =
                pages[static_cast<std::size_t>(link.page - 1)].getObjectHandle();
            QPDFObjectHandle annotations = page.getKey("/Annots");
            // An array already on the page is extended, so its earlier annotations stay.
            if (!annotations.isArray()) {
                annotations = QPDFObjectHandle::newArray();
                page.replaceKey("/Annots", annotations);
            }
            annotations.appendItem(document.makeIndirectObject(annotation));
        }
        QPDFWriter writer(document);
        writer.setOutputMemory();
        // Derives the file ID from the content, so equal input gives equal bytes.
        writer.setDeterministicID(true);
        writer.write();
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        pdf.assign(reinterpret_cast<const char*>(written->getBuffer()), written->getSize());
        // Suppressed warnings are still collected; one makes the answer false although `pdf`
        // already holds the new document.
        return document.getWarnings().empty();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace marlinde
