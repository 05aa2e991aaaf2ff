#pragma once

#include "app/FileCategory.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marlinde {

class FileSettings;
class Profile;

// The 34-byte attributes record of a file: house style, category and the
// extension's attributes. The bytes are the record (the telltale file stores
// them as they are); every accessor reads or writes its field in place:
//
//   0      lineWidth
//   1      linesPerPage
//   2      bits 4-7 category, bits 0-3 formatKind
//   3      bits 0-3 tabSetting - 1, bits 4-5 commentStyle, bit 6 wordWrap,
//          bit 7 highlightFunctions
//   4      languageOptions
//   5-9    commentCode, NUL-terminated, at most 4 characters
//   10-14  boldCode, NUL-terminated, at most 4 characters
//   15-31  displayName, NUL-terminated, at most 16 characters
//   32     generalOptions: bit 0 sourceLine, bit 1 functionPickup
//   33     reserved, zero
class ExtensionAttributes {
public:
    static constexpr std::size_t kSize = 34;
    using Bytes = std::array<std::uint8_t, kSize>;

    static constexpr std::size_t kMaxCodeLength = 4;
    static constexpr std::size_t kMaxDisplayNameLength = 16;

    // formatKind values beyond the categories.
    static constexpr int kListing = 9;
    static constexpr int kDump = 10;
    static constexpr int kPrecis = 11;

    // languageOptions bits, by category.
    static constexpr std::uint8_t kCMarkers = 0x01;           // C++ and C
    static constexpr std::uint8_t kExtraBlockComments = 0x02; // C++ and C
    static constexpr std::uint8_t kHashComments = 0x04;       // C++ and C
    static constexpr std::uint8_t kQuoteComments = 0x01;      // Fortran
    static constexpr std::uint8_t kFreeForm = 0x02;           // Fortran
    static constexpr std::uint8_t kSuppressComments = 0x01;   // Text
    static constexpr std::uint8_t kOnlyBlockComments = 0x02;  // Text
    static constexpr std::uint8_t kRemoveCommentCode = 0x04;  // Text
    static constexpr std::uint8_t kRemoveBoldCode = 0x08;     // Text
    static constexpr std::uint8_t kInitialBlanks = 0x10;      // Text
    static constexpr std::uint8_t kNoHeader = 0x20;           // Text

    // generalOptions bits.
    static constexpr std::uint8_t kSourceLine = 0x01;
    static constexpr std::uint8_t kFunctionPickup = 0x02;

    // A blank record: all bytes zero, category and formatKind 8.
    ExtensionAttributes();

    // The record's bytes, exactly as stored.
    const Bytes& Encode() const { return bytes_; }
    void EncodeTo(std::uint8_t* out) const;
    // A record from stored bytes. Kept as read, except that each string field
    // is made NUL-terminated within its field, so that a damaged record can
    // never make a reader run past it or be written back malformed.
    static ExtensionAttributes Decode(const std::uint8_t* in);
    static ExtensionAttributes Decode(const Bytes& in) { return Decode(in.data()); }

    bool operator==(const ExtensionAttributes&) const = default;

    int lineWidth() const { return bytes_[0]; }
    void setLineWidth(int value);
    int linesPerPage() const { return bytes_[1]; }
    void setLinesPerPage(int value);
    int category() const { return bytes_[2] >> 4; }
    void setCategory(int value);
    void setCategory(FileCategory value) { setCategory(static_cast<int>(value)); }
    int formatKind() const { return bytes_[2] & 0x0F; }
    void setFormatKind(int value);
    int tabSetting() const { return (bytes_[3] & 0x0F) + 1; } // 1 to 16
    void setTabSetting(int value);                            // cut to 1..16
    int commentStyle() const { return (bytes_[3] >> 4) & 0x03; }
    void setCommentStyle(int value);
    bool wordWrap() const { return (bytes_[3] & 0x40) != 0; }
    void setWordWrap(bool on);
    bool highlightFunctions() const { return (bytes_[3] & 0x80) != 0; }
    void setHighlightFunctions(bool on);
    std::uint8_t languageOptions() const { return bytes_[4]; }
    void setLanguageOptions(std::uint8_t value) { bytes_[4] = value; }
    bool languageOption(std::uint8_t bit) const { return (bytes_[4] & bit) != 0; }
    void setLanguageOption(std::uint8_t bit, bool on);
    std::string commentCode() const { return Text(5, 5); }
    void setCommentCode(std::string_view value) { SetText(5, 5, value); }
    std::string boldCode() const { return Text(10, 5); }
    void setBoldCode(std::string_view value) { SetText(10, 5, value); }
    std::string displayName() const { return Text(15, 17); }
    void setDisplayName(std::string_view value) { SetText(15, 17, value); }
    std::uint8_t generalOptions() const { return bytes_[32]; }
    void setGeneralOptions(std::uint8_t value) { bytes_[32] = value; }
    bool sourceLine() const { return (bytes_[32] & kSourceLine) != 0; }
    void setSourceLine(bool on);
    bool functionPickup() const { return (bytes_[32] & kFunctionPickup) != 0; }
    void setFunctionPickup(bool on);

    // True for the kinds that have an options dialog: 0, 1, 2, 4, 5, 6.
    bool HasOptions() const;

    // Builds the record for a file (its real name; empty for none): a blank
    // record, classified by the file's extension (the user may be asked),
    // then, when classified, the house style of `settings` and the extension's
    // attributes.
    void InitForFile(FileSettings& settings, std::string_view fileName);

    // Sets category and formatKind from the standard list, reads the
    // extension's attributes, and asks the user with the category dialog
    // when the extension is unknown or has no name, or when the file is an
    // extension query (its base name begins with "?").
    void ClassifyFile(FileSettings& settings, std::string_view fileName);
    // Whether InitForFile of this name would ask the user for its category
    // (nothing is asked or written here).
    static bool AsksCategory(const FileSettings& settings, std::string_view fileName);

    // Reads the attribute entries of `extension` ("???" for none) according
    // to the current category.
    void LoadFromProfile(const Profile& profile, std::string_view extension);
    // Writes them back.
    void SaveToProfile(Profile& profile, std::string_view extension) const;

    // The extension under which a file's attributes are kept: that of the
    // file's 8.3 key; "???" when it has none. A directory part is ignored.
    static std::string AttributeExtension(std::string_view fileName);

private:
    // ClassifyFile up to its question: whether the question must be asked.
    bool ClassifyFromSettings(const FileSettings& settings, std::string_view fileName);

public:
    // The profile's boolean rule for entry `keyName`.`extension` of section
    // Attributes: "1", "ON", "Y", "YES", "TRUE" (any case) are true, any other
    // text is false, a missing or empty entry gives `defaultValue`.
    static bool ReadProfileBool(const Profile& profile, std::string_view keyName,
                                std::string_view extension, bool defaultValue);

private:
    std::string Text(std::size_t offset, std::size_t width) const;
    void SetText(std::size_t offset, std::size_t width, std::string_view value);

    Bytes bytes_{};
};

// On the first start (Initialized in Options reads 0) writes the first-start
// attribute entries and then Initialized=1; afterwards writes nothing.
void WriteDefaultAttributes(Profile& profile);

// Sets the options that the first-start entries give `extension` (for the
// record's category), such as free form for f90; the others stay as they are.
void ApplyFirstStartOptions(ExtensionAttributes& record, std::string_view extension);

// The profile key names of the options that are on in `record`
// (generalOptions, then the languageOptions bits of its category).
std::vector<std::string> OptionsSet(const ExtensionAttributes& record);

} // namespace marlinde
