/*
 * Checks how questions are answered on the command line, with and without someone at a terminal.
 * Temporary files play the terminal: the typed text is read from one and the question's text lands
 * in the other. Make hands both to a BatchPrompts, which answers from its options or from the
 * typed lines and keeps track of what it refused and skipped.
 */
#include "cli/BatchPrompts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace marlinde {
namespace {

// Streams over text for the terminal's side of a question.
struct Terminal {
    // The BatchPrompts built on these streams holds the bare pointers, so the Terminal has to
    // outlive it.
    std::FILE* in = std::tmpfile();
    std::FILE* err = std::tmpfile();
    explicit Terminal(const char* typed = "") {
        std::fputs(typed, in);
        // Moves back to the start for reading; C also requires a repositioning between writing and
        // reading the same stream.
        std::rewind(in);
    }
    ~Terminal() {
        std::fclose(in);
        std::fclose(err);
    }
    std::string Shown() {
        std::rewind(err);
        std::string s;
        // An int, not a char, so that a 0xff byte is not taken for EOF.
        for (int c; (c = std::fgetc(err)) != EOF;)
            s += static_cast<char>(c);
        return s;
    }
};

BatchPrompts Make(Terminal& t, bool interactive, bool yes, bool precis = false) {
    BatchPrompts::Options o;
    o.interactive = interactive;
    o.yes = yes;
    o.precis = precis;
    o.in = t.in;
    o.err = t.err;
    return BatchPrompts(o);
}

TEST(BatchPrompts, WithoutTerminalOnlyYesConfirms) {
    struct Case {
        bool yes;
        PromptButtons buttons;
        PromptAnswer expected;
        bool refused;
    };
    // Yes stands in for Ok and Yes but not for Retry, which still ends in Cancel and counts as
    // refused. A box with Ok alone offers nothing to refuse.
    const Case cases[] = {
        {false, PromptButtons::OkCancel, PromptAnswer::Cancel, true},
        {false, PromptButtons::YesNo, PromptAnswer::No, true},
        {true, PromptButtons::OkCancel, PromptAnswer::Ok, false},
        {true, PromptButtons::YesNo, PromptAnswer::Yes, false},
        {true, PromptButtons::RetryCancel, PromptAnswer::Cancel, true},
        {false, PromptButtons::Ok, PromptAnswer::Ok, false},
    };
    for (const auto& c : cases) {
        Terminal t;
        auto prompts = Make(t, false, c.yes);
        EXPECT_EQ(
            prompts.Ask(MessageId::ConfirmPrint, c.buttons, PromptIcon::Question, "a.c", "3 pages"),
            c.expected);
        EXPECT_EQ(prompts.Refused(), c.refused);
        // The question's own text is shown either way.
        EXPECT_NE(t.Shown().find("Print 3 pages  from file a.c?"), std::string::npos) << t.Shown();
    }
}

TEST(BatchPrompts, BinaryQuestionFollowsPrecisAndCategoryIsNeverAsked) {
    // The typed "y" stays unused: skip answers No although it is interactive and has yes set, so
    // precis alone decides this question.
    Terminal t("y\n");
    auto skip = Make(t, true, true);
    EXPECT_EQ(skip.Ask(MessageId::BinaryQuestion, PromptButtons::YesNoCancel, PromptIcon::Question,
                       "x.bin"),
              PromptAnswer::No);
    EXPECT_EQ(skip.Skipped(), 1);
    auto precis = Make(t, false, false, true);
    EXPECT_EQ(precis.Ask(MessageId::BinaryQuestion, PromptButtons::YesNoCancel,
                         PromptIcon::Question, "x.bin"),
              PromptAnswer::Yes);
    EXPECT_FALSE(precis.Refused());

    CategoryRequest request;
    request.title = "MAIN.XYZ - What is it? ";
    EXPECT_FALSE(skip.AskCategory(request));
    EXPECT_EQ(skip.Skipped(), 2);
    EXPECT_NE(t.Shown().find("MAIN.XYZ"), std::string::npos);
}

TEST(BatchPrompts, TerminalAsksUntilAnAnswerFits) {
    // "maybe" fits neither button and is passed over; "  OK" is taken despite its blanks and
    // capitals. The "n" is left for the second question, and the third finds the input at its end.
    Terminal t("maybe\n  OK\nn\n");
    auto prompts = Make(t, true, false);
    EXPECT_EQ(
        prompts.Ask(MessageId::FallbackQuestion, PromptButtons::OkCancel, PromptIcon::Question),
        PromptAnswer::Ok);
    EXPECT_EQ(prompts.Ask(MessageId::SoftBreaksOneFile, PromptButtons::YesNo,
                          PromptIcon::Exclamation, "a.c", "2"),
              PromptAnswer::No);
    // End of input answers no, never hangs.
    EXPECT_EQ(prompts.Ask(MessageId::ConfirmPrint, PromptButtons::OkCancel, PromptIcon::Question),
              PromptAnswer::Cancel);
    EXPECT_FALSE(prompts.Refused());
}

} // namespace
} // namespace marlinde
