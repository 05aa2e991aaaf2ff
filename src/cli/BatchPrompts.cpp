/*
 * Answers the program's questions when it runs as a command, either by fixed rules or from a reply
 * typed at the terminal. Ask tries its cases in a set order: messages with only an OK button, the
 * binary-file question, retry questions, collected messages, --yes, the terminal, and last a
 * refusal, so a later case sees only what the earlier ones let through. Whichever way a question
 * is settled, its text is left in lastText_, while refused_ and skipped_ build up over the run for
 * the caller to read afterwards.
 */
#include "cli/BatchPrompts.h"

#include "app/MessageId.h"
#include "app/Messages.h"
#include "cli/TerminalText.h"

#include <unistd.h>

#include <cctype>

namespace marlinde {

namespace {

// The binary-file question: handle it as a precis?
constexpr MessageId kBinaryQuestion = MessageId::BinaryQuestion;

PromptAnswer Positive(PromptButtons buttons) {
    return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel
               ? PromptAnswer::Yes
               : PromptAnswer::Ok;
}

// Yes/No has no Cancel to give, so it falls back to No; with Yes/No/Cancel the answer is Cancel
// rather than No.
PromptAnswer Negative(PromptButtons buttons) {
    return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
}

const char* Choices(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::YesNo:
        return "[y]es/[n]o";
    case PromptButtons::YesNoCancel:
        return "[y]es/[n]o/[c]ancel";
    case PromptButtons::RetryCancel:
        return "[r]etry/[c]ancel";
    default:
        return "[o]k/[c]ancel";
    }
}

} // namespace

void BatchPrompts::Show(const std::string& text, const char* note) {
    // The text is kept as it came; only the copy printed to a terminal goes through TerminalText.
    lastText_ = text;
    // A name in a message may hold anything a file name can.
    const std::string shown = isatty(fileno(options_.err)) ? TerminalText(text) : text;
    std::fflush(options_.out);
    if (note && *note)
        std::fprintf(options_.err, "marlinde: %s\n  (%s)\n", shown.c_str(), note);
    else
        std::fprintf(options_.err, "marlinde: %s\n", shown.c_str());
    std::fflush(options_.err);
}

PromptAnswer BatchPrompts::AskTerminal(const std::string& text, PromptButtons buttons) {
    lastText_ = text;
    const std::string shown = isatty(fileno(options_.err)) ? TerminalText(text) : text;
    std::fflush(options_.out);
    // Asks again until the reply fits one of the offered choices; a blank line leaves c at 0,
    // which fits none.
    for (;;) {
        std::fprintf(options_.err, "%s\n%s? ", shown.c_str(), Choices(buttons));
        std::fflush(options_.err);
        char line[64];
        if (!std::fgets(line, sizeof line, options_.in)) {
            // The prompt ends without a newline, so one is written here to keep later output off
            // its line.
            std::fputc('\n', options_.err);
            return Negative(buttons); // end of input: nobody to answer
        }
        char c = 0;
        // Only the first character that is not a space counts, in lower case: "  Yes" gives 'y'.
        for (char* p = line; *p; ++p) {
            // The casts matter because isspace and tolower are undefined for negative values,
            // which a plain char can hold for bytes above 127.
            if (!std::isspace(static_cast<unsigned char>(*p))) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
                break;
            }
        }
        switch (buttons) {
        case PromptButtons::YesNo:
            if (c == 'y')
                return PromptAnswer::Yes;
            if (c == 'n')
                return PromptAnswer::No;
            break;
        case PromptButtons::YesNoCancel:
            if (c == 'y')
                return PromptAnswer::Yes;
            if (c == 'n')
                return PromptAnswer::No;
            if (c == 'c')
                return PromptAnswer::Cancel;
            break;
        case PromptButtons::RetryCancel:
            if (c == 'r')
                return PromptAnswer::Retry;
            if (c == 'c')
                return PromptAnswer::Cancel;
            break;
        default:
            // The prompt offers only o and c here, but y and n are taken as well.
            if (c == 'o' || c == 'y')
                return PromptAnswer::Ok;
            if (c == 'c' || c == 'n')
                return PromptAnswer::Cancel;
            break;
        }
    }
}

PromptAnswer BatchPrompts::Ask(MessageId id, PromptButtons buttons, PromptIcon,
                               std::string_view arg1, std::string_view arg2) {
    const std::string text = FormatMessage(id, arg1, arg2);
    if (buttons == PromptButtons::Ok) {
        Show(text, nullptr);
        return PromptAnswer::Ok;
    }
    // Settled before --yes is looked at: only --precis turns this answer into Yes.
    if (id == kBinaryQuestion) {
        if (options_.collectFileMessages) {
            lastText_ = text;
            // Counted here as well as below, since this branch returns without printing anything.
            if (!options_.precis)
                ++skipped_;
            return options_.precis ? PromptAnswer::Yes : PromptAnswer::No;
        }
        if (options_.precis) {
            Show(text, "answered yes: printed as a precis (--precis)");
            return PromptAnswer::Yes;
        }
        ++skipped_;
        Show(text, "answered no: the file is skipped; --precis prints it as a precis");
        return PromptAnswer::No;
    }
    if (buttons == PromptButtons::RetryCancel) {
        // Retrying without anyone to fix the cause would loop forever.
        Show(text, "answered cancel");
        refused_ = true;
        return PromptAnswer::Cancel;
    }
    if (options_.collectFileMessages) {
        lastText_ = text;
        return Positive(buttons);
    }
    // --yes answers beforehand, on a terminal too.
    if (options_.yes) {
        Show(text, "answered yes: --yes");
        return Positive(buttons);
    }
    if (options_.interactive)
        return AskTerminal(text, buttons);
    // Reached only without --yes and without a terminal, so the caller can tell this from a Cancel
    // the user typed.
    refused_ = true;
    Show(text, "stopped: no one to answer; give --yes to answer OK/Yes");
    return Negative(buttons);
}

bool BatchPrompts::AskCategory(CategoryRequest& request) {
    // Classifying needs the category dialog; the command line never asks it.
    ++skipped_;
    std::string name = request.title;
    // Keeps what stands before the first " - " of the title, so "a.xyz - Category" becomes
    // "a.xyz"; a title without it is used whole.
    if (auto cut = name.find(" - "); cut != std::string::npos)
        name.resize(cut);
    lastText_ = "the category of " + name +
                " is not known: skipped (classify its extension in the windows first)";
    if (!options_.collectFileMessages) {
        std::fflush(options_.out);
        std::fprintf(options_.err, "marlinde: %s\n", lastText_.c_str());
        std::fflush(options_.err);
    }
    return false;
}

} // namespace marlinde
