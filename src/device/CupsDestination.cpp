/*
 * Submits a finished PDF to CUPS as one job and looks up printers with their default sheets.
 * Delivery goes from memory to a temporary file and from there to the print queue, and the file is
 * removed again whether or not the job was accepted. What CUPS allocates is freed in the function
 * that fetched it, after the strings needed have been copied out.
 */
#include "device/CupsDestination.h"

#include "app/MessageId.h"

#include <cups/cups.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace marlinde {

namespace {

constexpr int kJobRefused = Id(MessageId::EndPageFailed); // the document did not reach the printer

std::string TemporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

} // namespace

int CupsDestination::Deliver(const std::string& pdf, const std::string& jobName) {
    detail_.clear();
    job_ = 0;
    // mkstemp replaces the six X's in this string, so afterwards path names the real file.
    std::string path = TemporaryDirectory() + "/marlinde-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        detail_ = "cannot make a temporary file for the job";
        return kJobRefused;
    }
    bool written = true;
    // A write may take only part of the data, so done moves on by what was taken. An interrupted
    // call is tried again; 0 bytes or another error ends the loop.
    for (std::size_t done = 0; done < pdf.size() && written;) {
        const ssize_t n = ::write(fd, pdf.data() + done, pdf.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<std::size_t>(n);
    }
    // The file is closed even after a failed write, and an error from close counts too, as a write
    // error may be reported only then.
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(path.c_str());
        detail_ = "cannot write the job's temporary file";
        return kJobRefused;
    }
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : options_)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    // Added last, so it replaces a document-format among the job's own options: the file holds a
    // PDF whatever they say.
    count = cupsAddOption("document-format", CUPS_FORMAT_PDF, count, &options);
    job_ = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer_.c_str(), path.c_str(), jobName.c_str(), count,
                          options);
    cupsFreeOptions(count, options);
    ::unlink(path.c_str());
    if (job_ <= 0) {
        job_ = 0;
        const char* reason = cupsLastErrorString();
        detail_ = reason != nullptr ? reason : "the job was refused";
        return kJobRefused;
    }
    return 0;
}

std::vector<PrinterEntry> ListPrinters() {
    std::vector<PrinterEntry> out;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance != nullptr)
            continue;
        PrinterEntry entry;
        entry.name = dests[i].name;
        entry.isDefault = dests[i].is_default != 0;
        if (const char* info =
                cupsGetOption("printer-info", dests[i].num_options, dests[i].options))
            entry.description = info;
        out.push_back(std::move(entry));
    }
    cupsFreeDests(count, dests);
    return out;
}

std::string DefaultPrinter() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest == nullptr)
        return {};
    std::string name = dest->name;
    cupsFreeDests(1, dest);
    return name;
}

bool FindPrinter(const std::string& name, PaperLayout& paper) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (dest == nullptr)
        return false;
    // Without these details the printer still counts as found, and paper keeps the caller's
    // values.
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        cups_size_t size{};
        // Sizes in hundredths of a millimetre; a sheet no printer has is not taken.
        if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) && size.width > 2540 &&
            size.length > 2540) {
            // An A4 sheet is 21000 wide, and 21000 * 72 / 2540 gives 595.28 points. The margins
            // need millimetres, so they are only divided by 100.
            constexpr double kPoints = 72.0 / 2540.0;
            paper.width = size.width * kPoints;
            paper.height = size.length * kPoints;
            paper.margins = SheetMargins{size.left / 100.0, size.top / 100.0, size.right / 100.0,
                                         size.bottom / 100.0};
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return true;
}

bool ParsePrintOption(const std::string& text, PrintOptions& options) {
    cups_option_t* parsed = nullptr;
    const int count = cupsParseOptions(text.c_str(), 0, &parsed);
    // Text with no option in it is false. One option without a value also makes the result false,
    // but the good ones around it are still added.
    bool ok = count > 0;
    for (int i = 0; i < count; ++i) {
        if (parsed[i].value == nullptr || *parsed[i].value == '\0')
            ok = false;
        else
            options.emplace_back(parsed[i].name, parsed[i].value);
    }
    cupsFreeOptions(count, parsed);
    return ok;
}

} // namespace marlinde
