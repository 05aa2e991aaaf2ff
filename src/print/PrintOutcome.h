#pragma once

#include "app/MessageId.h"

#include <iosfwd>

namespace marlinde {

// The plain results of printing, which nobody is shown.
enum class PrintResult : int {
    Printed = 0,   // the file's pages went out (for a step of the job: it went through)
    Cancelled = 2, // the user cancelled the run
};

// What printing a file (or a step of it) came to: a plain result, or the
// message that says why it failed.
class PrintOutcome {
public:
    constexpr PrintOutcome() = default;
    constexpr PrintOutcome(PrintResult result) : code_(static_cast<int>(result)) {}
    constexpr PrintOutcome(MessageId message) : code_(Id(message)) {}

    constexpr bool Printed() const { return code_ == 0; }
    constexpr bool Cancelled() const { return code_ == static_cast<int>(PrintResult::Cancelled); }
    constexpr bool IsMessage() const { return IsMessageId(code_); }
    // The message; meaningful only when IsMessage().
    constexpr MessageId Message() const { return MessageOf(code_); }

    friend constexpr bool operator==(PrintOutcome, PrintOutcome) = default;

private:
    int code_ = 0;
};

// How a test failure shows an outcome.
void PrintTo(PrintOutcome outcome, std::ostream* out);

} // namespace marlinde
