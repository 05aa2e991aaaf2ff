#pragma once

#include "app/MessageId.h"

#include <string>
#include <string_view>

namespace marlinde {

// The text of message `id`, exactly as shown to the user; nullptr for an id
// that has no text.
const char* MessageText(int id);

// The message's text with every %1 replaced by `arg1` and every %2 by `arg2`
// (in one pass, so a replacement is never scanned again); empty for an
// unknown id.
std::string FormatMessage(int id, std::string_view arg1 = {}, std::string_view arg2 = {});
inline const char* MessageText(MessageId id) {
    return MessageText(Id(id));
}
inline std::string FormatMessage(MessageId id, std::string_view arg1 = {},
                                 std::string_view arg2 = {}) {
    return FormatMessage(Id(id), arg1, arg2);
}

// The same replacement on any text (the command prompts, the parts of the
// property explanations).
std::string FormatText(std::string_view text, std::string_view arg1 = {},
                       std::string_view arg2 = {});

// The message for a failed system call's errno, the one table every file
// operation reports through: 0 for 0, ReasonUnknown for an errno it does not
// name. EWOULDBLOCK is a lock held by another program (SharingViolation).
int MessageForErrno(int error);

// Help context of a message box showing message `id`.
constexpr int MessageHelpContext(int id) {
    return id + 0x30000;
}

// Help context of a prompt showing message `id`: the schedule prompts for
// several files share the context of their single-file message, and so does
// the soft page break warning for several files.
constexpr int PromptHelpContext(int id) {
    switch (static_cast<MessageId>(id)) {
    case MessageId::ConfirmPrintFiles:
        return MessageHelpContext(Id(MessageId::ConfirmPrint));
    case MessageId::SoftBreaksFiles:
        return MessageHelpContext(Id(MessageId::SoftBreaksOneFile));
    case MessageId::ConfirmUpdateFiles:
        return MessageHelpContext(Id(MessageId::ConfirmUpdate));
    default:
        return MessageHelpContext(id);
    }
}

// The status-bar prompt of a command; nullptr for a command without one.
const char* CommandPrompt(int commandId);

// Help context of a command.
constexpr int CommandHelpContext(int commandId) {
    return commandId + 0x10000;
}

} // namespace marlinde
