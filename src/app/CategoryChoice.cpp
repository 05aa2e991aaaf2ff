/*
 * Checks the answer of the category dialog and carries it into the extension record that the
 * request points to. A choice is first tested for refusal, then applied and saved; opening the
 * options takes a separate path that may reload the record. The request's record and profile may
 * both be null.
 */
#include "app/CategoryChoice.h"

#include "app/ExtensionAttributes.h"
#include "app/UserPrompts.h"

namespace marlinde {

namespace {

// In category order.
constexpr MessageId kNameNeeded[] = {
    MessageId::NameNeededAssembler, MessageId::NameNeededBasic,   MessageId::NameNeededC,
    MessageId::NameNeededData,      MessageId::NameNeededFortran, MessageId::NameNeededPascal,
    MessageId::NameNeededText,
};

} // namespace

int CategoryChoiceRefusal(int category, std::string_view name) {
    if (category == static_cast<int>(FileCategory::DontKnow) || !name.empty()) {
        return 0;
    }
    // A category outside 0 to 6 falls back to the first message instead of indexing past the
    // table.
    return Id(kNameNeeded[category >= 0 && category < 7 ? category : 0]);
}

void ApplyCategoryChoice(CategoryRequest& request, int category, std::string_view name) {
    if (!request.record) {
        return;
    }
    request.record->setCategory(category);
    request.record->setFormatKind(category);
    request.record->setDisplayName(name);
    if (request.profile) {
        request.record->SaveToProfile(*request.profile, request.extension);
    }
}

bool PrepareLanguageOptions(CategoryRequest& request, int category) {
    if (!request.record) {
        return false;
    }
    ExtensionAttributes& record = *request.record;
    // Must be compared before setFormatKind overwrites the old value.
    const bool changed = record.formatKind() != category;
    record.setCategory(category);
    record.setFormatKind(category);
    if (!record.HasOptions()) {
        return false;
    }
    // Comes after the setters because LoadFromProfile chooses its keys by the record's category.
    if (changed && request.profile) {
        record.LoadFromProfile(*request.profile, request.extension);
    }
    return true;
}

} // namespace marlinde
