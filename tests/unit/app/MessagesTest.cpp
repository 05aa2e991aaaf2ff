/*
 * Checks the message table and the lookups built around it: texts by number, replacement of %1 and
 * %2, command prompts, help contexts and the mapping from errno values to messages. Texts are
 * compared exactly, so any edit to a quoted string has to be made here as well. A missing text is
 * a null pointer from the lookup functions but an empty string from FormatMessage.
 */
#include "app/Messages.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <string>

using namespace marlinde;

TEST(Messages, EveryQuotedMessageHasItsText) {
    // The numbers are not contiguous, so they are listed one by one. A message added to the table
    // is covered only once its number is added here.
    const int ids[] = {1000, 1001, 1002, 1003, 1009, 1010, 1011, 1017, 1018, 1019, 1020, 1021, 1022,
                       1023, 1024, 1025, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037,
                       1038, 1039, 1040, 1041, 1042, 1056, 1057, 1058, 1059, 1060, 1061, 1096, 1097,
                       1098, 1099, 1100, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1128, 1129, 1130,
                       1131, 1133, 1134, 1135, 1136, 1137, 1139, 1140, 1141, 1142, 1143, 1144, 1145,
                       1147, 1148, 1152, 1153, 1154, 1155, 1156, 1157, 1158, 1168, 1169, 1170, 1171,
                       1172, 1173, 1174, 1175, 1176, 1177, 1178, 1179, 1180, 1181, 1182};
    for (int id : ids) {
        const char* text = MessageText(id);
        // This must stop the test on null, because building a std::string from a null pointer on
        // the next line is undefined.
        ASSERT_NE(text, nullptr) << id;
        EXPECT_NE(std::string(text), "") << id;
    }
}

TEST(Messages, TextsKeepTheirOddSpellingAndSpacing) {
    // The digit selects the argument, not its position in the text: here %2 comes before %1. The
    // double blank is part of the expected text.
    EXPECT_STREQ(MessageText(1017), "Print %2  from file %1?");
    EXPECT_STREQ(MessageText(1039), "File %1 cannot be opened - Lock Violation");
    EXPECT_STREQ(MessageText(1100),
                 "Telltale file %1 is not available.  It is probably temporarily "
                 "in use by another program.  Try Retry or if that fails, Cancel "
                 "to terminate Marlinde. ");
    EXPECT_STREQ(MessageText(1140),
                 "You are using C style markers and have specified a title which contains the "
                 "characters '/*', '*/\" or '//' which interfere with C comments.");
    EXPECT_STREQ(MessageText(1113), "You must supply a name (up to 16 characters) for Basic  files "
                                    "with this extension, eg 'Basic form' or Basic program'.");
    // The property explanations come in two parts shown one after the other.
    EXPECT_EQ(std::string(MessageText(1171)).back(), 'a');
    // The leading blank matters: message 1171 ends in "a", so the two parts join as "a decimal
    // fraction".
    EXPECT_STREQ(MessageText(1172), " decimal fraction so that adding a hard page break only "
                                    "affects pages belonging to the same topic.");
}

TEST(Messages, UnknownIdsHaveNoText) {
    // 999 and 1183 lie just outside the range of the numbers listed above, and 1004 falls into a
    // gap within it.
    for (int id : {0, 999, 1004, 1183, -1, 32795}) {
        EXPECT_EQ(MessageText(id), nullptr) << id;
        EXPECT_EQ(FormatMessage(id, "x"), "") << id;
    }
}

TEST(Messages, FormatReplacesBothArgumentsOnce) {
    EXPECT_EQ(FormatMessage(1019, "main.c", "3 soft page breaks"),
              "File main.c contains 3 soft page breaks.  Are you sure you still want to print?");
    EXPECT_EQ(FormatMessage(1178, "1", "12.1"), "Line 1 of Page 12.1");
    // A replacement is never scanned again, and a missing argument is empty.
    EXPECT_EQ(FormatMessage(1097, "%2%1"), "File %2%1 is empty.");
    // The blanks on both sides of the empty argument remain, which leaves two in a row.
    EXPECT_EQ(FormatMessage(1097), "File  is empty.");
    // Only %1 and %2 are placeholders. A lone percent sign and %3 are copied unchanged, even
    // though an argument was supplied.
    EXPECT_EQ(FormatText("100% %3 %", "a"), "100% %3 %");
}

TEST(Messages, CommandPromptsAndHelpContexts) {
    EXPECT_STREQ(CommandPrompt(57607), "Print  scheduled pages.");
    EXPECT_STREQ(CommandPrompt(32825), "Go back to previous screen ");
    EXPECT_STREQ(CommandPrompt(32871), "Modify the colors used in editiviews");
    EXPECT_EQ(CommandPrompt(32830), nullptr); // Line Up has none
    // The context is 0x30000 plus the message number: 1017 is 0x3F9. For commands the base is
    // 0x10000, and 57607 is 0xE107.
    EXPECT_EQ(MessageHelpContext(1017), 0x303F9);
    EXPECT_EQ(CommandHelpContext(57607), 0x1E107);
    // Some prompts share the context of the message before them: 1018 yields that of 1017, 1020
    // that of 1019 and 1022 that of 1021. Others, such as 1097 (0x449), have their own.
    EXPECT_EQ(PromptHelpContext(1018), 0x303F9);
    EXPECT_EQ(PromptHelpContext(1020), MessageHelpContext(1019));
    EXPECT_EQ(PromptHelpContext(1022), MessageHelpContext(1021));
    EXPECT_EQ(PromptHelpContext(1097), 0x30449);
}

TEST(Messages, ErrnoTable) {
    struct Case {
        int error;
        int message;
    };
    // Several causes may share one message, as ENOTDIR, ENAMETOOLONG and ELOOP share 1030, while 0
    // means no error and no message. The nonzero results are all among the numbers whose text is
    // checked above.
    for (Case c : {Case{0, 0}, Case{ENOENT, 1029}, Case{ENOTDIR, 1030}, Case{ENAMETOOLONG, 1030},
                   Case{ELOOP, 1030}, Case{EMFILE, 1031}, Case{ENFILE, 1031}, Case{EACCES, 1032},
                   Case{EPERM, 1032}, Case{EROFS, 1032}, Case{EISDIR, 1033},
                   Case{EWOULDBLOCK, 1038}, Case{ENOSPC, 1040}, Case{EDQUOT, 1040}, Case{EIO, 1037},
                   Case{ESPIPE, 1036}, Case{EINVAL, 1042}}) {
        EXPECT_EQ(MessageForErrno(c.error), c.message) << c.error;
    }
}
