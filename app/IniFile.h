// A reader of settings files, named by UTF-8 paths. On Windows a file is read
// by the system's own private-profile reader (GetPrivateProfileStringW, the
// file's bytes taken as 8-bit text); elsewhere, and for text handed in, by
// this reader of INI text with the same conventions: section and key names
// match without regard to letter case; blanks around names and values are
// dropped; lines whose first non-blank character is ';' are comments; one
// pair of matching quotes (" or ') around a value is removed; the first line
// of a key in the first section of that name counts (a later section of the
// same name is not read, and a key line without an equals sign makes the key
// missing); a value is cut to ValueCapacity characters and ends at a zero
// byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class IniFile {
  public:
    // A value is read into a buffer of 2048 characters, its zero included.
    static constexpr size_t ValueCapacity = 2047;
    // Text beyond this many bytes of a file is not read.
    static constexpr size_t ReadLimit = 16u << 20;

    // Reads the file (a missing or unreadable one reads as empty text).
    explicit IniFile(const std::string& fileName);
    // Reads the text with this reader, on every platform.
    static IniFile FromText(std::string text);

    // The key's value, or the default when the section or key is missing.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // The value as an integer; a value of more than two characters beginning
    // with 0x or 0X is read as $ and the rest. The default when it does not
    // convert.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;

    // True when the value reads as an integer other than 0.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  private:
    IniFile() = default;
    static void DropByteOrderMark(std::string& text);
    // The value from text_, by this reader's conventions.
    std::string ReadTextValue(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const;
    // The value from the file, by the platform's reader (IniFile_<platform>.cpp).
    std::string ReadFileValue(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const;

    bool fromText_ = false;
    std::string fileName_;
    std::string text_;
};
