#pragma once

#include "app/MessageId.h"

namespace marlinde {

// The plain answers of a PDF destination asked to get ready for a document.
enum class PrepareResult : int {
    Ready,
    Declined, // the user named no file
};

// What getting ready came to: a plain answer, or the message that says why
// the document cannot be delivered (a file that cannot be written).
class PrepareOutcome {
public:
    constexpr PrepareOutcome(PrepareResult result) : declined_(result == PrepareResult::Declined) {}
    constexpr PrepareOutcome(MessageId message) : message_(Id(message)) {}
    // A file operation's status: 0, or the message id of its failure.
    static constexpr PrepareOutcome OfStatus(int status) {
        return status == 0 ? PrepareOutcome(PrepareResult::Ready)
                           : PrepareOutcome(MessageOf(status));
    }

    constexpr bool Ready() const { return !declined_ && message_ == 0; }
    constexpr bool Declined() const { return declined_; }
    constexpr bool IsMessage() const { return message_ != 0; }
    // The message; meaningful only when IsMessage().
    constexpr MessageId Message() const { return MessageOf(message_); }

    friend constexpr bool operator==(PrepareOutcome, PrepareOutcome) = default;

private:
    bool declined_ = false;
    int message_ = 0;
};

} // namespace marlinde
