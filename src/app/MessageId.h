#pragma once

namespace marlinde {

// A message of the message table, by its id: what a failure travels as and
// what a prompt shows. The ids the code names are here; Id() gives the number
// the table takes and a status carries.
enum class MessageId : int {
    ContentsHeading = 1000,

    // House style refusals.
    TextFontTooWide = 1001,
    HeaderFontTooWide = 1002,
    TooManyLinesForFont = 1003,

    // Extension and wildcard lists.
    ExtensionUsedEarlier = 1009,
    InvalidExtension = 1010,
    InvalidWildcard = 1011,

    // Schedule questions; each "Files" one is its single-file message for
    // several files.
    ConfirmPrint = 1017,
    ConfirmPrintFiles = 1018,
    SoftBreaksOneFile = 1019,
    SoftBreaksFiles = 1020,
    ConfirmUpdate = 1021,
    ConfirmUpdateFiles = 1022,

    // Ends of the soft page break list.
    SoftPageListEnd = 1023,
    SoftPageListStart = 1024,

    NoDisplayName = 1025,

    // File operations (the errno table gives most of them).
    GenericError = 1028,
    NotFound = 1029,
    BadPath = 1030,
    TooManyOpenFiles = 1031,
    AccessDenied = 1032,
    InvalidFile = 1033,
    BadSeek = 1036,
    HardIoError = 1037,
    SharingViolation = 1038,
    DiskFull = 1040,
    ReasonUnknown = 1042,
    ChangedMeanwhile = 1043,
    PartlyRewritten = 1044,
    NothingToPrint = 1045, // Print of a schedule in which no page changed
    SparesRemoved = 1046,
    SpareHeld = 1047,
    NothingToMark = 1048,     // Update of a schedule in which no page changed
    ChangesOnReadOnly = 1049, // Update of a schedule whose changed pages are all read-only

    PageRangeInError = 1056, // a manual page range that cannot be applied
    FallbackQuestion = 1057,

    // Page-break edits refused.
    NoBreakInContents = 1058,
    NoBreakPastEnd = 1059,
    NoBreakInComment = 1060,
    NotUpdatable = 1061,

    // Pagination.
    BinaryQuestion = 1096,
    EmptyFile = 1097,
    NoNonBlankLines = 1098,
    TooManyLines = 1099,
    TelltaleNotAvailable = 1100,
    TelltaleDamaged = 1101,

    // A name is needed for a file of this category (in category order).
    NameNeededAssembler = 1112,
    NameNeededBasic = 1113,
    NameNeededC = 1114,
    NameNeededData = 1115,
    NameNeededFortran = 1116,
    NameNeededPascal = 1117,
    NameNeededText = 1118,

    // Printing.
    NoDefaultPrinter = 1128,
    NoPrinterDevice = 1129,
    LineWiderThanPage = 1130,
    PageTooSmall = 1131,
    StartPageFailed = 1133,
    EndPageFailed = 1134,
    StartDocFailed = 1135,

    // External editors: each secondary one is its primary one plus one.
    PrimaryEditorInvalid = 1136,
    SecondaryEditorInvalid = 1137,
    PrimaryEditorNoEntry = 1141,
    SecondaryEditorNoEntry = 1142,
    PrimaryEditorNoCommand = 1143,
    SecondaryEditorNoCommand = 1144,
    EditorExclusionInvalid = 1145,

    // Page-break titles refused.
    TitleTooLong = 1139,
    TitleInCComment = 1140,
    TitleInPascalComment = 1147,
    TitleOnlyGroupMark = 1148,

    ScheduledCount = 1152,

    // What the overview says of a file.
    NothingChanged = 1153,
    ScheduledNothingChanged = 1154,
    UpdatedSincePrint = 1155,
    ScheduledChangedPages = 1156,
    NeverPrinted = 1157,
    ScheduledSelectedPages = 1158,

    // A display line's properties: caption and explanation.
    SoftBreakCaption = 1168,
    SoftBreakExplanation = 1169,
    HardBreakCaption = 1170,
    HardBreakExplanation = 1171,
    HardBreakExplanationEnd = 1172,
    TopicBreakCaption = 1173,
    TopicBreakExplanation = 1174,
    GroupBreakCaption = 1175,
    GroupBreakExplanation = 1176,
    GroupBreakExplanationEnd = 1177,
    TextLineCaption = 1178,
    TextLineExplanation = 1179,
    TextLineExplanationEnd = 1180,
    ContentsLineCaption = 1181,
    ContentsLineExplanation = 1182,

    // The platform's standard message of a number field out of its range.
    IntegerOutOfRange = 61714,
};

constexpr int Id(MessageId id) {
    return static_cast<int>(id);
}

// The several-files message of a schedule question about one file.
constexpr MessageId ForSeveralFiles(MessageId oneFile) {
    switch (oneFile) {
    case MessageId::ConfirmPrint:
        return MessageId::ConfirmPrintFiles;
    case MessageId::SoftBreaksOneFile:
        return MessageId::SoftBreaksFiles;
    case MessageId::ConfirmUpdate:
        return MessageId::ConfirmUpdateFiles;
    default:
        return oneFile;
    }
}

// The table's ids start here. A status below it is no message but a plain
// result (0 done), which nobody is shown; the plain results of a pagination
// and of printing are PaginationResult and PrintResult.
inline constexpr int kFirstMessageId = 1000;
constexpr bool IsMessageId(int status) {
    return status >= kFirstMessageId;
}

// The message a status carries (a status that is 0 or a message id, as the
// file operations return).
constexpr MessageId MessageOf(int status) {
    return static_cast<MessageId>(status);
}

} // namespace marlinde
