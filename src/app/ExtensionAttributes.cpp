/*
 * Keeps the print attributes of a file extension in a small fixed byte record and moves them
 * between that record, the profile's "Attributes" section and the user's answers. InitForFile
 * resets the record, has it classified from the standard list or by asking, copies the general
 * settings in and then loads the profile values again. Loading and saving both go by the category,
 * so it must be set before either. The option tables tie profile keys to bits and are shared by
 * loading, saving, the first-start defaults and the listing of options.
 */
#include "app/ExtensionAttributes.h"

#include "app/FileSettings.h"
#include "app/Profile.h"
#include "app/ShortNameKey.h"
#include "app/StandardList.h"
#include "app/UserPrompts.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace marlinde {

namespace {

constexpr const char* kAttributes = "Attributes";

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 sequences pass through
// untouched and the length stays the same.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// Builds the entry name, so "Name" and "cpp" give "Name.cpp".
std::string KeyOf(std::string_view keyName, std::string_view extension) {
    std::string key(keyName);
    key += '.';
    key += extension;
    return key;
}

// At most `limit` bytes of `s`, never ending inside a UTF-8 sequence.
std::string_view CutText(std::string_view s, std::size_t limit) {
    // Text ends at the first NUL. When there is none, find returns npos and min turns it into the
    // full size.
    s = s.substr(0, std::min(s.find('\0'), s.size()));
    if (s.size() <= limit) {
        return s;
    }
    std::size_t n = limit;
    // Back off over continuation bytes to the lead byte, and drop the lead
    // byte too when its sequence does not fit.
    std::size_t lead = n;
    // s[n] is the first byte to be cut off. With limit 4 and the bytes a b c C3 A9, s[4] is a
    // continuation byte, lead moves back to 3, and "abc" remains without half a character.
    while (lead > 0 && (static_cast<unsigned char>(s[lead]) & 0xC0) == 0x80) {
        --lead;
    }
    if (lead < n || (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) {
        n = lead;
    }
    return s.substr(0, n);
}

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(high, value));
}

struct DefaultEntry {
    const char* key;
    const char* value;
};

// Each key joins an option and an extension with a dot. Case varies here ("Comment.Bat",
// "FreeForm.F90" against the option "freeForm"), so ApplyFirstStartOptions compares without regard
// to case.
constexpr DefaultEntry kFirstStartEntries[] = {
    {"Name.ASM", "Assembler"},
    {"Name.AWK", "Awk program"},
    {"Bold.AWK", "func"},
    {"Comment.AWK", "#"},
    {"Name.BAS", "Basic program"},
    {"Name.BAT", "Batch job"},
    {"Comment.Bat", "REM"},
    {"Name.C", "C program"},
    {"Name.CPP", "C++ program"},
    {"Name.DEF", "Windows link inf"},
    {"Name.F03", "Fortran 2003"},
    {"FreeForm.F03", "1"},
    {"Name.F08", "Fortran 2008"},
    {"FreeForm.F08", "1"},
    {"Name.F90", "Fortran 90"},
    {"FreeForm.F90", "1"},
    {"Name.F95", "Fortran 95"},
    {"FreeForm.F95", "1"},
    {"Name.FOR", "Fortran program"},
    {"QuoteComments.FOR", "1"},
    {"Name.FRM", "VBasic form"},
    {"Name.H", "C++ header"},
    {"Name.INC", "Asm header"},
    {"Name.MAK", "Make file"},
    {"Comment.MAK", "#"},
    {"Name.PAS", "Pascal program"},
    {"Name.RC", "Resource file"},
    {"Name.S", "GNU assembler"},
    {"CMarkers.S", "1"},
    {"HashComments.S", "1"},
    {"Name.TXT", "Notes"},
    {"Bold.TXT", "!"},
    {"Comment.TXT", "/"},
    {"RemoveCommentCode.TXT", "1"},
    {"RemoveBoldCode.TXT", "1"},
    {"OnlyBlockComments.TXT", "1"},
};

// Ties a profile key to its mask in the language option byte. An option added to one of the tables
// below is at once loaded, saved and listed for that category.
struct OptionKey {
    const char* key;
    std::uint8_t bit;
};

constexpr OptionKey kCppOptions[] = {
    {"cMarkers", ExtensionAttributes::kCMarkers},
    {"extraBlockComments", ExtensionAttributes::kExtraBlockComments},
    {"hashComments", ExtensionAttributes::kHashComments},
};
constexpr OptionKey kFortranOptions[] = {
    {"quoteComments", ExtensionAttributes::kQuoteComments},
    {"freeForm", ExtensionAttributes::kFreeForm},
};
constexpr OptionKey kTextOptions[] = {
    {"suppressComments", ExtensionAttributes::kSuppressComments},
    {"onlyBlockComments", ExtensionAttributes::kOnlyBlockComments},
    {"removeCommentCode", ExtensionAttributes::kRemoveCommentCode},
    {"removeBoldCode", ExtensionAttributes::kRemoveBoldCode},
    {"initialBlanks", ExtensionAttributes::kInitialBlanks},
    {"noHeader", ExtensionAttributes::kNoHeader},
};

} // namespace

ExtensionAttributes::ExtensionAttributes() {
    setCategory(FileCategory::Unclassified);
    setFormatKind(static_cast<int>(FileCategory::Unclassified));
}

// The caller must supply room for kSize bytes.
void ExtensionAttributes::EncodeTo(std::uint8_t* out) const {
    std::memcpy(out, bytes_.data(), kSize);
}

// Reads exactly kSize bytes. The last byte of each of the three text fields is forced to zero,
// which limits them to 4, 4 and 16 bytes; the numbers and flags are taken as they come, so a
// category may be anything from 0 to 15.
ExtensionAttributes ExtensionAttributes::Decode(const std::uint8_t* in) {
    ExtensionAttributes r;
    std::memcpy(r.bytes_.data(), in, kSize);
    r.bytes_[5 + 4] = 0;
    r.bytes_[10 + 4] = 0;
    r.bytes_[15 + 16] = 0;
    return r;
}

// Out-of-range values stick at the ends instead of wrapping: 300 is stored as 255 and -5 as 0.
void ExtensionAttributes::setLineWidth(int value) {
    bytes_[0] = static_cast<std::uint8_t>(Clamp(value, 0, 255));
}

void ExtensionAttributes::setLinesPerPage(int value) {
    bytes_[1] = static_cast<std::uint8_t>(Clamp(value, 0, 255));
}

// Category and format kind share byte 2, the category in the high four bits. Both set to 6 give
// 0x66. Larger values are masked, not clamped: 18 is stored as 2.
void ExtensionAttributes::setCategory(int value) {
    bytes_[2] = static_cast<std::uint8_t>((bytes_[2] & 0x0F) | ((value & 0x0F) << 4));
}

void ExtensionAttributes::setFormatKind(int value) {
    bytes_[2] = static_cast<std::uint8_t>((bytes_[2] & 0xF0) | (value & 0x0F));
}

// Byte 3 holds the tab setting in bits 0-3, the comment style in bits 4-5, word wrap in bit 6 and
// function highlighting in bit 7; each setter must preserve the others. Tabs of 1 to 16 are stored
// less one, so 8 becomes 7 and both 0 and 1 become 0.
void ExtensionAttributes::setTabSetting(int value) {
    bytes_[3] = static_cast<std::uint8_t>((bytes_[3] & 0xF0) | (Clamp(value, 1, 16) - 1));
}

// Only the low two bits are kept, so 4 would turn into 0. Callers with unchecked values have to
// clamp first, as InitForFile does.
void ExtensionAttributes::setCommentStyle(int value) {
    bytes_[3] = static_cast<std::uint8_t>((bytes_[3] & 0xCF) | ((value & 0x03) << 4));
}

void ExtensionAttributes::setWordWrap(bool on) {
    bytes_[3] = static_cast<std::uint8_t>(on ? (bytes_[3] | 0x40) : (bytes_[3] & ~0x40));
}

void ExtensionAttributes::setHighlightFunctions(bool on) {
    bytes_[3] = static_cast<std::uint8_t>(on ? (bytes_[3] | 0x80) : (bytes_[3] & ~0x80));
}

// Takes a mask such as kFreeForm, not a bit number.
void ExtensionAttributes::setLanguageOption(std::uint8_t bit, bool on) {
    bytes_[4] = static_cast<std::uint8_t>(on ? (bytes_[4] | bit) : (bytes_[4] & ~bit));
}

void ExtensionAttributes::setSourceLine(bool on) {
    bytes_[32] =
        static_cast<std::uint8_t>(on ? (bytes_[32] | kSourceLine) : (bytes_[32] & ~kSourceLine));
}

void ExtensionAttributes::setFunctionPickup(bool on) {
    bytes_[32] = static_cast<std::uint8_t>(on ? (bytes_[32] | kFunctionPickup)
                                              : (bytes_[32] & ~kFunctionPickup));
}

// Stops at a NUL or at width - 1 bytes, so a field without a terminator cannot run into the next
// one.
std::string ExtensionAttributes::Text(std::size_t offset, std::size_t width) const {
    const char* p = reinterpret_cast<const char*>(bytes_.data() + offset);
    std::size_t n = 0;
    while (n + 1 < width && p[n] != '\0') {
        ++n;
    }
    return std::string(p, n);
}

// The whole field is cleared first, so nothing of a longer old text remains, and the cut to width
// - 1 keeps the final zero. The value must not point into this same field, since it would be
// erased before the copy.
void ExtensionAttributes::SetText(std::size_t offset, std::size_t width, std::string_view value) {
    std::string_view cut = CutText(value, width - 1);
    std::memset(bytes_.data() + offset, 0, width);
    if (!cut.empty()) {
        std::memcpy(bytes_.data() + offset, cut.data(), cut.size());
    }
}

// Goes by the format kind, not the category. The two can differ, because they are set separately.
bool ExtensionAttributes::HasOptions() const {
    switch (formatKind()) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
        return true;
    default:
        return false;
    }
}

std::string ExtensionAttributes::AttributeExtension(std::string_view fileName) {
    std::size_t slash = fileName.rfind('/');
    if (slash != std::string_view::npos) {
        // Directories are dropped first, so that a dot in one, as in "src.d/Makefile", is not
        // taken for the start of an extension.
        fileName.remove_prefix(slash + 1);
    }
    return ClassificationExtension(fileName);
}

// A missing entry and an empty one both give the default. Any other text outside the accepted
// words counts as false, even when the default is true: "0", "off" and "maybe" all switch the
// option off.
bool ExtensionAttributes::ReadProfileBool(const Profile& profile, std::string_view keyName,
                                          std::string_view extension, bool defaultValue) {
    std::string value = Upper(profile.GetString(kAttributes, KeyOf(keyName, extension)));
    if (value.empty()) {
        return defaultValue;
    }
    return value == "1" || value == "ON" || value == "Y" || value == "YES" || value == "TRUE";
}

// Replaces the comment code and all options, but leaves line width, page length, tab setting and
// the other layout values alone.
void ExtensionAttributes::LoadFromProfile(const Profile& profile, std::string_view extension) {
    const int cat = category();
    const char code = CodeFromCategory(cat);
    setCommentCode(code ? std::string_view(&code, 1) : std::string_view());

    std::string name = profile.GetString(kAttributes, KeyOf("Name", extension));
    // An extension without a stored name keeps the name already in the record, which is how the
    // ".CPP file" set by InitForFile survives.
    if (!name.empty()) {
        setDisplayName(name);
    }

    setGeneralOptions(0);
    setSourceLine(ReadProfileBool(profile, "sourceLine", extension, true));
    setFunctionPickup(ReadProfileBool(profile, "functionPickup", extension, true));

    // Cleared first because only the keys of the current category are read below; bits set under
    // another category would otherwise stay on.
    setLanguageOptions(0);
    auto readBits = [&](const auto& keys) {
        for (const OptionKey& k : keys) {
            setLanguageOption(k.bit, ReadProfileBool(profile, k.key, extension, false));
        }
    };
    switch (static_cast<FileCategory>(cat)) {
    case FileCategory::Assembler: {
        // An assembler's comment code may be set as a text file's is.
        std::string code = Upper(
            CutText(profile.GetString(kAttributes, KeyOf("Comment", extension)), kMaxCodeLength));
        // An empty entry keeps the code derived from the category. Text files differ: there the
        // entry is taken as it is, so a missing one leaves no comment code.
        if (!code.empty()) {
            setCommentCode(code);
        }
        break;
    }
    case FileCategory::CppC:
        readBits(kCppOptions);
        break;
    case FileCategory::Fortran:
        readBits(kFortranOptions);
        break;
    case FileCategory::Text:
        setCommentCode(Upper(
            CutText(profile.GetString(kAttributes, KeyOf("Comment", extension)), kMaxCodeLength)));
        setBoldCode(Upper(
            CutText(profile.GetString(kAttributes, KeyOf("Bold", extension)), kMaxCodeLength)));
        readBits(kTextOptions);
        break;
    default:
        break;
    }
}

// Options are written as "1" or "0" even when they are off, so that a later load does not fall
// back to a default of true.
void ExtensionAttributes::SaveToProfile(Profile& profile, std::string_view extension) const {
    Profile::Batch batch(profile);
    auto writeBool = [&](const char* key, bool on) {
        profile.WriteString(kAttributes, KeyOf(key, extension), on ? "1" : "0");
    };
    auto writeBits = [&](const auto& keys) {
        for (const OptionKey& k : keys) {
            writeBool(k.key, languageOption(k.bit));
        }
    };
    profile.WriteString(kAttributes, KeyOf("Name", extension), displayName());
    // Written for every category, though LoadFromProfile reads it back only for assembler and text
    // files.
    profile.WriteString(kAttributes, KeyOf("Comment", extension), commentCode());
    writeBool("sourceLine", sourceLine());
    writeBool("functionPickup", functionPickup());
    switch (static_cast<FileCategory>(category())) {
    case FileCategory::CppC:
        writeBits(kCppOptions);
        break;
    case FileCategory::Fortran:
        writeBits(kFortranOptions);
        break;
    case FileCategory::Text:
        profile.WriteString(kAttributes, KeyOf("Bold", extension), boldCode());
        writeBits(kTextOptions);
        break;
    default:
        break;
    }
}

// True when the user has to be asked: the extension is not in the standard list or is listed as
// unknown, there is no display name, or the name begins with '?'. The record is changed in either
// case. A name it held before the call counts as a display name, so callers start with a fresh
// record.
bool ExtensionAttributes::ClassifyFromSettings(const FileSettings& settings,
                                               std::string_view fileName) {
    const std::string extension = AttributeExtension(fileName);
    std::string_view entry = FindStandardEntry(settings.standardList(), extension);
    // The category code is the fourth character of a list entry, so a non-empty entry must have at
    // least four.
    const int cat = entry.empty() ? static_cast<int>(FileCategory::DontKnow)
                                  : static_cast<int>(CategoryFromCode(entry[3]));
    setCategory(cat);
    setFormatKind(cat);
    LoadFromProfile(settings.profile(), extension);

    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
    std::string_view base = fileName.substr(fileName.rfind('/') + 1);
    const bool query = !base.empty() && base.front() == '?';
    return cat == static_cast<int>(FileCategory::DontKnow) || displayName().empty() || query;
}

// Works on a temporary record, so asking the question changes neither a caller's record nor the
// settings.
bool ExtensionAttributes::AsksCategory(const FileSettings& settings, std::string_view fileName) {
    ExtensionAttributes probe;
    return !fileName.empty() && probe.ClassifyFromSettings(settings, fileName);
}

// Leaves the record Unclassified when the user declines, which InitForFile takes as the sign to
// stop.
void ExtensionAttributes::ClassifyFile(FileSettings& settings, std::string_view fileName) {
    if (!ClassifyFromSettings(settings, fileName)) {
        return;
    }
    const std::string extension = AttributeExtension(fileName);
    std::string_view base = fileName.substr(fileName.rfind('/') + 1);
    const bool query = !base.empty() && base.front() == '?';

    CategoryRequest request;
    // The prompt gets this very record, so its answer can arrive here directly; the category is
    // therefore read again after the call.
    request.record = this;
    request.extension = extension;
    request.profile = &settings.profile();
    request.fixedCategory = query;
    request.title =
        query ? "Attributes of Extension " + Upper(extension) : Upper(base) + " - What is it? ";
    if (!settings.prompts().AskCategory(request)) {
        setCategory(FileCategory::Unclassified);
        setFormatKind(static_cast<int>(FileCategory::Unclassified));
        return;
    }
    const char code = CodeFromCategory(category());
    // Remembers a newly answered extension so that the next file of that kind is found in the
    // list. Names with '?', categories without a code and extensions already listed leave the list
    // alone.
    if (!query && code != '\0' && FindStandardEntry(settings.standardList(), extension).empty()) {
        std::string list = settings.standardList();
        InsertStandardEntry(list, code, extension);
        settings.SetStandardList(list);
    }
}

// An empty name or a declined question ends early, without the general settings being copied in.
void ExtensionAttributes::InitForFile(FileSettings& settings, std::string_view fileName) {
    *this = ExtensionAttributes();
    if (fileName.empty()) {
        return;
    }
    ClassifyFile(settings, fileName);
    if (category() == static_cast<int>(FileCategory::Unclassified)) {
        return;
    }
    setLineWidth(settings.lineWidth());
    setLinesPerPage(settings.linesPerPage());
    setTabSetting(settings.CurrentTabSetting());
    // The field keeps two bits by masking, so clamping first makes a setting of 4 become 2 rather
    // than 0.
    setCommentStyle(Clamp(settings.commenting(), 0, 2));
    setHighlightFunctions(settings.highlighting() != 0);
    setWordWrap(settings.useWordWrap() != 0);
    const std::string extension = AttributeExtension(fileName);
    // Set before the load, so that a name from the profile replaces it. For "cpp" it reads ".CPP
    // file".
    setDisplayName("." + Upper(extension) + " file");
    if (category() != static_cast<int>(FileCategory::DontKnow)) {
        // Loaded a second time because the answer may have changed the category, and because the
        // display name was just overwritten.
        LoadFromProfile(settings.profile(), extension);
    } else {
        // A file nobody could classify has no comment code, whatever the
        // category shown before the answer brought along.
        setCommentCode({});
    }
}

// Does its work once per profile: the Initialized mark keeps later starts from writing over
// entries the user has edited.
void WriteDefaultAttributes(Profile& profile) {
    if (profile.GetInt("Options", "Initialized", 0) != 0) {
        return;
    }
    Profile::Batch batch(profile);
    for (const DefaultEntry& e : kFirstStartEntries) {
        profile.WriteString(kAttributes, e.key, e.value);
    }
    profile.WriteInt("Options", "Initialized", 1);
}

// Sets the built-in option defaults straight into the record, without a profile. The record's
// category must be set already, since it decides which option table is searched.
void ApplyFirstStartOptions(ExtensionAttributes& record, std::string_view extension) {
    auto equal = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    auto apply = [&](std::string_view key, bool on, const auto& keys) {
        for (const OptionKey& k : keys)
            if (equal(key, k.key))
                record.setLanguageOption(k.bit, on);
    };
    for (const DefaultEntry& e : kFirstStartEntries) {
        const std::string_view entry = e.key;
        const std::size_t dot = entry.find('.');
        // "FreeForm.F90" splits into the option "FreeForm" and the extension "F90", which also
        // matches "f90".
        if (dot == std::string_view::npos || !equal(entry.substr(dot + 1), extension))
            continue;
        const std::string_view key = entry.substr(0, dot);
        // Entries such as "Name.F90" or "Comment.MAK" also come through here with on false, but
        // their keys match no option and so change nothing.
        const bool on = std::string_view(e.value) == "1";
        if (equal(key, "sourceLine"))
            record.setSourceLine(on);
        else if (equal(key, "functionPickup"))
            record.setFunctionPickup(on);
        switch (static_cast<FileCategory>(record.category())) {
        case FileCategory::CppC:
            apply(key, on, kCppOptions);
            break;
        case FileCategory::Fortran:
            apply(key, on, kFortranOptions);
            break;
        case FileCategory::Text:
            apply(key, on, kTextOptions);
            break;
        default:
            break;
        }
    }
}

// Gives the two general options first, then the language options in table order. Bits that do not
// belong to the record's category are not listed: a Fortran record with all but quoteComments set
// gives sourceLine, functionPickup and freeForm.
std::vector<std::string> OptionsSet(const ExtensionAttributes& record) {
    std::vector<std::string> names;
    if (record.sourceLine())
        names.emplace_back("sourceLine");
    if (record.functionPickup())
        names.emplace_back("functionPickup");
    auto add = [&](const auto& keys) {
        for (const OptionKey& k : keys)
            if (record.languageOption(k.bit))
                names.emplace_back(k.key);
    };
    switch (static_cast<FileCategory>(record.category())) {
    case FileCategory::CppC:
        add(kCppOptions);
        break;
    case FileCategory::Fortran:
        add(kFortranOptions);
        break;
    case FileCategory::Text:
        add(kTextOptions);
        break;
    default:
        break;
    }
    return names;
}

} // namespace marlinde
