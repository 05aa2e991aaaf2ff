#pragma once

#include <string_view>

namespace marlinde {

struct CategoryRequest;

// The model side of the category dialog's OK, shared by the real dialog and
// the scripted one of the tests.

// 0 when OK may close the dialog with `category` (0-7) checked and `name`
// entered; otherwise the message to show (the NameNeeded… message of the category: a
// name is needed unless the answer is "Don't know").
int CategoryChoiceRefusal(int category, std::string_view name);

// Applies an accepted choice: the record's category and formatKind become
// `category`, its displayName `name` (cut to 16 characters), and the record
// is saved to the profile under the request's extension.
void ApplyCategoryChoice(CategoryRequest& request, int category, std::string_view name);

// "Options...": the record takes the checked category (and formatKind); when
// that category has options and the record's formatKind was another one, its
// attributes are first read again from the profile for the new category, so
// the options shown are those of the new category. True when the caller is
// to open the options dialog.
bool PrepareLanguageOptions(CategoryRequest& request, int category);

} // namespace marlinde
