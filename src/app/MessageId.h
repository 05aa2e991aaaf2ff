#pragma once

namespace marlinde {

// A message of the message table, by its id: what a failure travels as and
// what a prompt shows. The ids the code names are here; Id() gives the number
// the table and the prompt interface take.
enum class MessageId : int {
    InvalidExtension = 1010,
    ConfirmPrint = 1017, // 1018: the same for several files
    SoftBreaksOneFile = 1019,
    SoftBreaksFiles = 1020,
    ConfirmUpdate = 1021, // 1022: the same for several files
    SoftPageListEnd = 1023,
    SoftPageListStart = 1024,
    NotFound = 1029,
    HardIoError = 1037,
    SharingViolation = 1038,
    ReasonUnknown = 1042,
    ChangedMeanwhile = 1043,
    PartlyRewritten = 1044,
    NothingToPrint = 1045, // Print of a schedule in which no page changed
    FallbackQuestion = 1057,
    NotUpdatable = 1061,
    BinaryQuestion = 1096,
    EmptyFile = 1097,
    NoNonBlankLines = 1098,
    TooManyLines = 1099,
    TelltaleNotAvailable = 1100,
    TelltaleDamaged = 1101,
    NoDefaultPrinter = 1128,
    NoPrinterDevice = 1129,
    TitleTooLong = 1139,
};

constexpr int Id(MessageId id) {
    return static_cast<int>(id);
}

// The table's ids start here. A status below it is no message but a plain
// result (0 done; the few codes of pagination and of the print engine, such
// as 1 declined or 2 cancelled), which nobody is shown.
inline constexpr int kFirstMessageId = 1000;
constexpr bool IsMessageId(int status) {
    return status >= kFirstMessageId;
}

} // namespace marlinde
