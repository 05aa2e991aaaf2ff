#pragma once

#include "app/UserPrompts.h"

#include <cstdio>
#include <string>

namespace marlinde {

// The prompt interface of the command line. On a terminal the questions are
// asked there; otherwise they get fixed answers: OK/Yes only when the user
// said --yes beforehand, else the command stops with the question's text.
class BatchPrompts : public UserPrompts {
public:
    struct Options {
        bool interactive = false; // standard input is a terminal
        bool yes = false;         // --yes
        bool precis = false;      // --precis: binary files become a precis
        // Listings: a file's message is kept for the listing (LastText) and
        // answered OK, so the run goes on with the next file.
        bool collectFileMessages = false;
        std::FILE* in = stdin;
        std::FILE* err = stderr;
        // The listing's stream: what it holds is written out before anything
        // goes to err, so that the two keep their order on one terminal or file.
        std::FILE* out = stdout;
    };

    explicit BatchPrompts(Options options) : options_(options) {}

    PromptAnswer Ask(MessageId id, PromptButtons buttons, PromptIcon icon,
                     std::string_view arg1 = {}, std::string_view arg2 = {}) override;
    bool AskCategory(CategoryRequest& request) override;

    // A question was answered Cancel/No because no one could be asked: the
    // command failed for want of --yes.
    bool Refused() const { return refused_; }
    // Files skipped because their category is not known or they are binary.
    int Skipped() const { return skipped_; }
    // The last message shown, for the caller's summary and for tests.
    const std::string& LastText() const { return lastText_; }

private:
    PromptAnswer AskTerminal(const std::string& text, PromptButtons buttons);
    void Show(const std::string& text, const char* note);

    Options options_;
    bool refused_ = false;
    int skipped_ = 0;
    std::string lastText_;
};

} // namespace marlinde
