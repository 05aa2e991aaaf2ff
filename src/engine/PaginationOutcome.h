#pragma once

#include "app/MessageId.h"

#include <iosfwd>

namespace marlinde {

// The plain results of a pagination, which nobody is shown.
enum class PaginationResult : int {
    Paginated = 0,
    DeclinedBinary = 1, // binary data, not to be read as a precis
    Cancelled = 2,      // the binary question cancelled, or a file of no category
    Busy = 3,           // asked from inside another file's scan: nothing was done
    FoundBinary = 4,    // the scan met binary data; Paginate asks about it
    RetryAsPrecis = 6,  // the user chose a precis: the file is scanned again as one
};

// What a file's last pagination came to: a plain result, or the message that
// says why the file could not be paginated.
class PaginationOutcome {
public:
    constexpr PaginationOutcome() = default;
    constexpr PaginationOutcome(PaginationResult result) : code_(static_cast<int>(result)) {}
    constexpr PaginationOutcome(MessageId message) : code_(Id(message)) {}

    constexpr bool Paginated() const { return code_ == 0; }
    constexpr bool IsMessage() const { return IsMessageId(code_); }
    // The message; meaningful only when IsMessage().
    constexpr MessageId Message() const { return MessageOf(code_); }
    // The number a report prints: the plain result's or the message id.
    constexpr int Code() const { return code_; }

    friend constexpr bool operator==(PaginationOutcome, PaginationOutcome) = default;

private:
    int code_ = 0;
};

// How a test failure shows an outcome.
void PrintTo(PaginationOutcome outcome, std::ostream* out);

} // namespace marlinde
