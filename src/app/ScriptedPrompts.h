#pragma once

#include "app/UserPrompts.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace marlinde {

// Prompts answered from a script, for tests and the command line. Every
// question is recorded. Message boxes take the next scripted answer, else the
// default answer (when none is set: OK, Yes, or Cancel for Retry/Cancel, so
// that an unscripted retry loop always ends).
//
// Category dialogs take the next scripted CategoryAnswer and behave as the
// real dialog does on OK: a refused answer (no name, not "Don't know") is
// recorded with its message and the next answer is tried, as a user would
// try again; with no answer left the dialog is cancelled.
class ScriptedPrompts : public UserPrompts {
public:
    struct Question {
        int messageId;
        PromptButtons buttons;
        PromptIcon icon;
        std::string arg1;
        std::string arg2;
    };

    struct CategoryQuestion {
        std::string extension;
        std::string title;
        bool fixedCategory;
        int checkedCategory;     // the radio button checked on opening (the record's formatKind)
        std::string displayName; // the name shown on opening
    };

    struct CategoryAnswer {
        bool ok = true;
        // The category checked on OK; empty keeps the one checked on opening.
        // Ignored when the category is fixed.
        std::optional<int> category;
        // The name entered; empty keeps the name shown on opening.
        std::optional<std::string> displayName;
    };

    PromptAnswer Ask(MessageId id, PromptButtons buttons, PromptIcon icon,
                     std::string_view arg1 = {}, std::string_view arg2 = {}) override;
    bool AskCategory(CategoryRequest& request) override;

    void QueueAnswer(PromptAnswer answer) { answers_.push_back(answer); }
    void SetDefaultAnswer(PromptAnswer answer) { defaultAnswer_ = answer; }
    void QueueCategoryAnswer(CategoryAnswer answer) { categoryAnswers_.push_back(answer); }

    const std::vector<Question>& questions() const { return questions_; }
    const std::vector<CategoryQuestion>& categoryQuestions() const { return categoryQuestions_; }
    // Messages by which the category dialog refused an OK.
    const std::vector<int>& categoryRefusals() const { return categoryRefusals_; }
    std::size_t pendingAnswers() const { return answers_.size(); }
    std::size_t pendingCategoryAnswers() const { return categoryAnswers_.size(); }

    void Clear();

private:
    std::deque<PromptAnswer> answers_;
    std::optional<PromptAnswer> defaultAnswer_;
    std::deque<CategoryAnswer> categoryAnswers_;
    std::vector<Question> questions_;
    std::vector<CategoryQuestion> categoryQuestions_;
    std::vector<int> categoryRefusals_;
};

} // namespace marlinde
