#pragma once

#include <iosfwd>
#include <string>

namespace marlinde {

class ZApp;
class ZSourceFile;

struct ShowOptions {
    bool kinds = false; // each line preceded by its draw kind and a blank
    int width = 0;      // display width; 0 = the file's line width
    // Output to a terminal: control characters and invalid bytes are drawn
    // visibly (TerminalText) instead of written as they are.
    bool terminal = false;
    bool errorsToTerminal = false; // the same for the messages
};

// `marlinde --show FILE`: writes the file's display lines to `out` as the
// editing window shows them, one per line: a page-break line as its page
// number, a rule and (for topics) the title; every other line as its text.
// The file's attributes come from its directory's telltale record, else from
// its extension; an unknown extension is reported, never asked about. Gives
// the exit status: 0, or 1 when the file cannot be shown (said on `err`).
int ShowFile(ZApp& app, const std::string& path, const ShowOptions& options, std::ostream& out,
             std::ostream& err);

// The display lines of a paginated file, as ShowFile writes them.
void WriteDisplayLines(ZSourceFile& file, const ShowOptions& options, std::ostream& out);

} // namespace marlinde
