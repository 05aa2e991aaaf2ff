/*
 * Holds the program's user-visible wording in two constant tables, one for messages and one for
 * command prompts, and finds a text in either by binary search on its id. A failed system call's
 * errno is first mapped to a message id, that id selects a template, and the template's %1 and %2
 * are then filled with the caller's arguments. The tables must stay in ascending id order, since
 * the search depends on it and nothing here checks it. Nothing is modified at run time, so the
 * functions share no changing state and can be called in any order.
 */
#include "app/Messages.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace marlinde {

namespace {

// One row of either table. The two tables have separate id spaces, so a number means something
// only together with the table it is looked up in.
struct Entry {
    int id;
    // Points at a string literal, which lives as long as the program. That is why the lookups can
    // hand the pointer out with nothing for the caller to free, and why a row must not point at a
    // temporary buffer.
    const char* text;
};

// Sorted by id.
constexpr Entry kMessages[] = {
    {1000, "Table of Contents"},
    {1001, "The line width exceeds the number of characters supported by the text font.  Either "
           "reduce it or make the text font smaller."},
    {1002, "The header font must be small enough so that an average line can hold at least 20 "
           "characters more than the maximum specified as the line width.  Reduce either the font "
           "size or line width."},
    {1003, "The lines per page  exceed the maximum supported by the text font.  Either reduce it "
           "or make the text font smaller."},
    {1009, "You have used the indicated extension earlier."},
    {1010, "An extension must begin with a period and be followed by no more than 3 valid file "
           "characters."},
    {1011, "The character indicated in the wild card name is invalid."},
    {1017, "Print %2  from file %1?"},
    {1018, "Print %2  from %1 files?"},
    {1019, "File %1 contains %2.  Are you sure you still want to print?"},
    {1020, "The  %1 scheduled files  contain %2.  Are you sure you still want to print?"},
    {1021, "Mark %2 from file %1 up to date as far as printing is concerned?"},
    {1022, "Mark the %2 of  the %1 scheduled files up to date as far as printing is concerned?"},
    {1023, "You have reached the end of the soft page break  list"},
    {1024, "You have reached the start of the soft page break list"},
    {1025,
     "You must specify a display name for the file of up to 16 characters.  This will be printed "
     "on the initial header, and will be displayed in the description next to the toolbar."},
    {1028, "File %1 cannot be opened - Generic Error"},
    {1029, "File %1 cannot be opened - File Not Found"},
    {1030, "File %1 cannot be opened - Bad Path"},
    {1031, "File %1 cannot be opened - Too Many Open Files"},
    {1032, "File %1 cannot be opened - Access Denied"},
    {1033, "File %1 cannot be opened - Invalid File"},
    {1034, "File %1 cannot be opened - Remove Current Directory"},
    {1035, "File %1 cannot be opened - Directory Full"},
    {1036, "File %1 cannot be opened - Bad Seek"},
    {1037, "File %1 cannot be opened - Hard I/O Error"},
    {1038, "File %1 cannot be opened - Sharing Violation"},
    {1039, "File %1 cannot be opened - Lock Violation"},
    {1040, "File %1 cannot be opened - Disk Full"},
    {1041, "File %1 cannot be opened - End Of File"},
    {1042, "File %1 cannot be opened - Reason Unknown"},
    {1043, "File %1 has been changed by another program since Marlinde read it.  The page break "
           "changes were not written; the file has been paginated again."},
    {1044, "File %1 could not be rewritten completely.  Its new text, with the page break "
           "changes, is kept in %2."},
    {1045, "Nothing to print: no page changed since it was last printed."},
    {1046, "File %1 has been rewritten.  The copies that interrupted rewrites had kept of it are "
           "no longer needed, since the file holds their text, and were removed: %2"},
    {1047, "File %1 has been rewritten, but %2 still holds the complete text of an earlier "
           "rewrite that was interrupted, which the file may lack.  Compare the two, and remove "
           "the copy once the file has all of it."},
    {1048, "Nothing to mark: no page changed since it was last printed."},
    {1049, "Nothing to mark: the pages that changed are all in directories on read-only drives, "
           "whose telltale files cannot be written."},
    {1056,
     "The manual page range  is in error so no updates have been applied .  Edit it again to fix "
     "the problem.  The caret  will be positioned on the first character found to be in error."},
    {1057, "Fallback allows you to restore this directory's telltale file to the state it had "
           "prior to your last print.  Use it to repeat the printing (eg if a power failure caused "
           "Print Manager to lose the file.)"},
    {1058, "You cannot insert a page break within the table of contents because this is not part "
           "of your file but is synthesized by Marlinde itself.  You can double click on an index "
           "line to go to the page it represents."},
    {1059, "You cannot insert a page break past the end of the file."},
    {1060, "You cannot insert a pagebreak in C block comments when using C language markers.  Nor "
           "can you insert a marker in Pascal comments."},
    {1061, "You cannot update a  read only file  or a precis or dump file synthesized by Marlinde. "
           " Also a listing or text file without a specified comment code cannot be updated since "
           "Marlinde cannot construct  comments . "},
    {1096, "File %1 contains binary data which cannot be printed.   Would you like to handle it as "
           "a precis file containing just the printable elements?."},
    {1097, "File %1 is empty."},
    {1098, "File %1 has no non blank lines."},
    {1099, "File %1 has more than 64,000 display lines at this line width."},
    {1100, "Telltale file %1 is not available.  It is probably temporarily in use by another "
           "program.  Try Retry or if that fails, Cancel to terminate Marlinde. "},
    // A telltale file that does not read whole.
    {1101, "Telltale file %1 is damaged.  The records that could be read are kept, and the next "
           "print or update writes a sound file."},
    {1112, "You must supply a name (up to 16 characters) for assembler files with this extension, "
           "eg 'Asm program' or 'Asm header'."},
    {1113, "You must supply a name (up to 16 characters) for Basic  files with this extension, eg "
           "'Basic form' or Basic program'."},
    {1114, "You must supply a name (up to 16 characters) for C or C++ files with this extension, "
           "eg 'C  program' or 'C++ header'."},
    {1115, "You must supply a name (up to 16 characters) for data  files with this extension, eg "
           "'Status record', 'Object file'."},
    {1116, "You must supply a name (up to 16 characters) for Fortran files with this extension, eg "
           "'Fortran source'."},
    {1117, "You must supply a name (up to 16 characters) for Pascal files with this extension, eg "
           "'Pascal program'."},
    {1118, "You must supply a name (up to 16 characters) for text  files with this extension, eg "
           "'Batch job',  'Make file', 'Profile file'."},
    {1128, "There is no default printer.  Please use Print Manager to establish one using letter "
           "or A4 paper with portrait orientation."},
    {1129, "The program cannot create a printer DC from the printer defaults."},
    {1130, "The line width exceeds the width of the page.  Use File|Page Setup or File|Style to "
           "reduce the line width."},
    {1131, "The page is too small to print the number of lines you have specified in the current "
           "text font.   Use File|Page Setup or File|Style to reduce the lines per page."},
    {1133, "There was an error executing StartPage() at the start of a page."},
    {1134, "There was an error executing EndPage() at the end of a page."},
    {1135,
     "There was an error executing StartDoc() at the beginning of the first file to be printed."},
    {1136,
     "The path to the primary editor is invalid.  Specify either the fully qualified path starting "
     "with the drive letter,  or the registration database ClassName, or leave the entry blank."},
    {1137, "The path to the secondary editor is invalid.  Specify either the fully qualified path "
           "starting with the drive letter,  or the registration database class name,  or leave "
           "the entry blank."},
    {1139, "The title is too long.  Close this dialog box and the caret will mark the first "
           "extraneous character."},
    {1140, "You are using C style markers and have specified a title which contains the characters "
           "'/*', '*/\" or '//' which interfere with C comments."},
    {1141, "The class name you have specified for the primary editor has no shell entry  in the "
           "registration data base."},
    {1142, "The class name you have specified for the secondary editor has no shell entry  in the "
           "registration data base."},
    {1143, "The primary editor has no shell open command specified for it in the registration data "
           "base."},
    {1144, "The secondary editor has no shell open command specified for it in the registration "
           "data base."},
    {1145, "The wild card list defining files to exclude from the primary editor is not  valid."},
    {1147, "You have specified a title which contains '{', '(*', '*)', or '}'.  This interferes "
           "with other Pascal comments."},
    {1148, "A Title consisting of just a single exclamation mark is invalid.  An initial ! denotes "
           "a group topic but it must be followed by the text of the group topic title itself."},
    {1152, "%1 from this directory %2 scheduled for printing"},
    {1153, "No pages in this file have changed since they were last printed by Marlinde.  There is "
           "nothing to print."},
    {1154,
     "This file is scheduled for printing but no pages have changed since they were last printed "
     "by Marlinde.  It will simply be removed from the schedule list when you print."},
    {1155, "This file has been updated since it was last printed by Marlinde, or it was "
           "incompletely printed then.  There are probably pages needing printing."},
    {1156, "This file is scheduled for printing; Marlinde has detected that %1 printing."},
    {1157, "No pages from this file have been printed by Marlinde."},
    {1158, "This file is scheduled for printing; You have manually selected %1 for printing."},
    {1168, "Soft Page Break Starting Page %1"},
    {1169, "Marlinde inserts a soft page break automatically every %1 lines.  You normally insert "
           "your own topic, group topic or hard page breaks to eliminate soft page breaks."},
    {1170, "Hard Page Break Starting Page %1"},
    {1171, "A hard page break is created by inserting a page break with a blank title. The page it "
           "introduces has no independent table of contents entry but shares the title of any "
           "preceding topic.  In this case the page number has a"},
    {1172, " decimal fraction so that adding a hard page break only affects pages belonging to the "
           "same topic."},
    {1173, "Topic Page Break Starting Page %1"},
    {1174, "A page break assigned a title is given an integral page number and an entry in the "
           "table of contents.   Use Update from the shorcut menu or double click on the line to "
           "update the title."},
    {1175, "Group Topic Page Break Starting Page %1"},
    {1176, "A page break assigned a title beginning with an ! mark is given a page number which is "
           "a multiple of 10.  In the table of contents a blank line precedes its entry to "
           "emphasise that it begins a group of related topics."},
    {1177, "  (The initial ! mark only appears during title editing.) Use Update from the shorcut "
           "menu or double click on the line to update the title."},
    {1178, "Line %1 of Page %2"},
    {1179, "You can insert a hard page, topic or group topic before this line to make it the first "
           "of a new page.   Either use the Insert command from the shortcut menu or select the "
           "line by clicking with the left mouse button then "},
    {1180, "hit Insert.   Double clicking on a space is a shortcut which closes any title being "
           "edited and opens a new title for editing just before the  line on which you clicked."},
    {1181, "Table of Contents Line Indexing Page %1"},
    {1182, "You can use the Goto command from the shortcut menu or double click on the index line "
           "itself to go to the start of this page."},
    // The platform's standard message of a number field out of its range.
    {61714, "Please enter an integer between %1 and %2."},
};

// Status-bar prompts of the commands, sorted by command id.
constexpr Entry kPrompts[] = {
    {32788, "Change the directory displayed by the overview"},
    {32795, "List every file of the directory."},
    {32796, "List the files whose extension is in the standard list."},
    {32797, "List the files that match the specific wildcards."},
    {32798, "List only the files that have pages to print."},
    {32802, "Change the specific wildcards list"},
    {32803, "Modify the definition of the standard extensions."},
    {32804, "Sort the lists by extension, then by name."},
    {32811, "To overview window and then to overview's parent directory."},
    {32814, "Change  default tab setting  for all files of current directory & subdirectories."},
    {32818, "Go to next soft pagebreak (to correct pagination)."},
    {32820, "Return to the previous soft page break."},
    {32823, "Go to first print page of document."},
    {32824, "Go to  last print page of document."},
    {32825, "Go back to previous screen "},
    {32826, "Go to next screen"},
    {32827, "Go to next print page of document."},
    {32828, "Go to  previous print page of document."},
    {32832, "Page  99.99"},
    {32836, "Invoke your editor on this file."},
    {32837, "Set up rapid entry to text editor"},
    {32839, "Change the file's printing and display attributes."},
    {32840, "Alerts you before printing when there are soft page breaks."},
    {32852, "Show information about the files currently scheduled & memory usage."},
    {32853, "Restore previous version of telltale file after print problem."},
    {32855, "Delete the selected page break line"},
    {32856, "Add or update a page break according to the line selected."},
    {32857, "Modify attributes of the standard extensions"},
    {32858, "Add this file to the schedule list."},
    {32859, "Display this file to edit its page breaks, scheduling it first."},
    {32860, "List the files of this directory."},
    {32861, "Show this entry's state."},
    {32862, "Remove this directory's files from the schedule list."},
    {32863, "Remove this file from the schedule list."},
    {32864, "Update to topic, group topic or hard page break."},
    {32865, "Show this line's properties"},
    {32866, "Delete this page break"},
    {32867, "Insert a page break before this text line."},
    {32868, "Go to the page indexed by this line."},
    {32869, "Show the editing windows' text in bold and italic type instead of colours."},
    {32871, "Modify the colors used in editiviews"},
    {35000, "Remove the selected entry from the schedule list."},
    {35001, "Display the selected scheduled file to edit its page breaks."},
    {35002, "Remove every entry from the schedule list."},
    {35003, "Add the selected files to the schedule list."},
    {35004, "Read the directory again and redraw both lists."},
    {35005, "Select every file of the list that is not scheduled yet."},
    {57605, "Set house styles for page printing."},
    {57607, "Print  scheduled pages."},
    {57609, "Set  scheduled pages up to date on telltale file without printing."},
    {57643, "Undo the last action"},
    {57644, "Redo the previously undone action"},
    {57668, "Display help for clicked on buttons, menus and windows"},
};

// Serves both tables: taking the array by reference lets the compiler deduce N, so a row can be
// added without updating a length anywhere. The rows must be in ascending order of id. A row out
// of place may be missed, or may hide others from the search, without any error at build or run
// time. If an id occurred twice, the first of the two rows would be returned and the second never
// reached.
template <std::size_t N>
const char* Lookup(const Entry (&table)[N], int id) {
    // Finds the first row whose id is not less than the one asked for, which need not be an exact
    // match. Asked for 1004 in the message table, it passes 1003 and stops at 1009. The comparison
    // takes the row on the left and the plain number on the right, because that is how lower_bound
    // calls it.
    auto it = std::lower_bound(std::begin(table), std::end(table), id,
                               [](const Entry& e, int v) { return e.id < v; });
    // Two ways to miss: the id is greater than the last one in the table, or it falls in a gap, as
    // 1004 does when the search stops at 1009. The end test has to come first, since the end
    // iterator must not be dereferenced.
    if (it == std::end(table) || it->id != id) {
        return nullptr;
    }
    return it->text;
}

} // namespace

// The result is the raw template, with any %1 or %2 still in it. Use FormatMessage where the
// placeholders have to be filled; it also takes care of the null that an unknown id gives here.
const char* MessageText(int id) {
    return Lookup(kMessages, id);
}

// Takes the bare command id, not the help context number: 32788 finds a prompt, while 32788 +
// 0x10000 is past the end of the table and gives null. HelpTopicText subtracts the offset before
// it calls this.
const char* CommandPrompt(int commandId) {
    return Lookup(kPrompts, commandId);
}

std::string FormatText(std::string_view text, std::string_view arg1, std::string_view arg2) {
    std::string out;
    // Enough room when each placeholder occurs at most once. A text that repeats one may need
    // more, and the string then grows by itself, so this affects speed and not the result.
    out.reserve(text.size() + arg1.size() + arg2.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test guards the look at the following character, so a percent sign at the
        // very end is copied as it stands. So is one followed by anything other than 1 or 2. Just
        // one digit is read: "%12" becomes the first argument followed by a 2.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? arg1 : arg2;
            // Steps onto the digit, and the loop's own increment then steps past it. Without this
            // the digit would be copied into the output after the argument.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Looks the template up and passes it on to FormatText. Callers must give the arguments in the
// order the template numbers them, which can differ from the order in which they are read: message
// 1018 wants the number of files first and what is printed second.
std::string FormatMessage(int id, std::string_view arg1, std::string_view arg2) {
    const char* text = MessageText(id);
    // The null test must come before the call, because building a string_view from a null pointer
    // is undefined. Each text in the table has wording besides its placeholders, so an empty
    // result can only mean an unknown id, even when both arguments are empty.
    return text ? FormatText(text, arg1, arg2) : std::string();
}

// Works on the value passed in and does not read errno itself, so a caller should save errno
// before making another call that could overwrite it. Several causes are folded into one message
// where the user would be told the same thing. The nonzero results are all ids present in the
// message table with %1 standing for the file, so they can go to FormatMessage with the path as
// first argument.
int MessageForErrno(int error) {
    switch (error) {
    // Success stays 0, which is below kFirstMessageId, so IsMessageId tells it apart from every
    // failure returned below.
    case 0:
        return 0;
    case ENOENT:
        return Id(MessageId::NotFound);
    // In these three the path itself cannot be followed: a component is not a directory, a name is
    // too long, or symbolic links nest too deeply.
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return Id(MessageId::BadPath);
    // EMFILE is the limit of this process and ENFILE that of the whole system.
    case EMFILE:
    case ENFILE:
        return Id(MessageId::TooManyOpenFiles);
    // A read-only file system refuses a write just as missing permission does, so it shares their
    // message.
    case EACCES:
    case EPERM:
    case EROFS:
        return Id(MessageId::AccessDenied);
    // Typically a directory opened for writing, as if it were a file.
    case EISDIR:
        return Id(MessageId::InvalidFile);
    // On Linux this has the same value as EAGAIN, so adding a separate EAGAIN case would be a
    // duplicate label and fail to compile.
    case EWOULDBLOCK:
        return Id(MessageId::SharingViolation);
    // An exhausted disk quota is reported as a full disk, though the disk itself may still have
    // room.
    case ENOSPC:
    case EDQUOT:
        return Id(MessageId::DiskFull);
    case EIO:
        return Id(MessageId::HardIoError);
    // The error for seeking on something that has no position, such as a pipe.
    case ESPIPE:
        return Id(MessageId::BadSeek);
    // An errno without a case of its own still yields a message, so a failure is not mistaken for
    // success. EEXIST, for example, ends up here as 1042.
    default:
        return Id(MessageId::ReasonUnknown);
    }
}

} // namespace marlinde
