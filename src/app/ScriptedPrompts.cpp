/*
 * Answers message prompts and category questions from queued replies instead of a user, and
 * records each question, with the refusals of category answers, for later inspection.
 */
#include "app/ScriptedPrompts.h"

#include "app/CategoryChoice.h"
#include "app/ExtensionAttributes.h"

namespace marlinde {

PromptAnswer ScriptedPrompts::Ask(MessageId id, PromptButtons buttons, PromptIcon icon,
                                  std::string_view arg1, std::string_view arg2) {
    // The arguments are copied because the views may not outlive the call.
    questions_.push_back({Id(id), buttons, icon, std::string(arg1), std::string(arg2)});
    if (!answers_.empty()) {
        PromptAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    // Reached only once the queue is empty; unlike a queued answer, the default is not used up.
    if (defaultAnswer_) {
        return *defaultAnswer_;
    }
    switch (buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Yes;
    case PromptButtons::RetryCancel:
        return PromptAnswer::Cancel;
    default:
        return PromptAnswer::Ok;
    }
}

bool ScriptedPrompts::AskCategory(CategoryRequest& request) {
    // Without a record, 8 and an empty name also fill in whatever the answer leaves out.
    const int checked = request.record ? request.record->formatKind() : 8;
    const std::string shownName = request.record ? request.record->displayName() : std::string();
    categoryQuestions_.push_back(
        {request.extension, request.title, request.fixedCategory, checked, shownName});
    // A refused answer is used up and the next one tried: one refused, then one accepted, records
    // one question and one refusal and returns true. Running out counts as cancelling.
    while (!categoryAnswers_.empty()) {
        CategoryAnswer a = categoryAnswers_.front();
        categoryAnswers_.pop_front();
        if (!a.ok) {
            return false;
        }
        const int category = (a.category && !request.fixedCategory) ? *a.category : checked;
        const std::string name = a.displayName ? *a.displayName : shownName;
        if (int refusal = CategoryChoiceRefusal(category, name)) {
            categoryRefusals_.push_back(refusal);
            continue;
        }
        ApplyCategoryChoice(request, category, name);
        return true;
    }
    return false;
}

void ScriptedPrompts::Clear() {
    answers_.clear();
    defaultAnswer_.reset();
    categoryAnswers_.clear();
    questions_.clear();
    categoryQuestions_.clear();
    categoryRefusals_.clear();
}

} // namespace marlinde
