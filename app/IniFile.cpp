/*
 * Finds settings in INI text held in memory and turns them into strings, integers and switches.
 * ReadBool builds on ReadInteger and that on ReadString, which picks the in-memory text or the
 * platform's reader by fromText_. A text lookup scans from the top again and keeps no position, so
 * the order of reads does not matter. The views the helpers pass along point into text_;
 * AsReadValue makes the copy that leaves the class.
 */
#include "app/IniFile.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/IntegerText.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

// The next line of the text (without its end), advancing past it. A line
// ends at a line feed or a carriage return.
std::string_view NextLine(std::string_view& rest) {
    size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    // With no line end left, end + 1 would wrap to 0 and FindValue's loop would never finish, so
    // the rest is dropped whole. A CR LF pair yields an extra empty line, which FindValue skips.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line;
}

// The raw value of the first line of that key in the first section of that
// name. As in the system's reader, a later section of the same name is not
// read, and a line of the key without an equals sign makes the key missing.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    bool inSection = false;
    while (!text.empty()) {
        std::string_view line = Trimmed(NextLine(text));
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // A header without its closing bracket is ignored and leaves the current section in
            // force.
            size_t close = line.find(']');
            if (close != std::string_view::npos) {
                if (inSection) {
                    return std::nullopt;
                }
                inSection = SameName(Trimmed(line.substr(1, close - 1)), section);
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        // Without an equals sign the whole line becomes the name, so a bare key is still
        // recognised below.
        size_t equals = line.find('=');
        std::string_view name = Trimmed(line.substr(0, equals));
        if (SameName(name, key)) {
            if (equals == std::string_view::npos) {
                return std::nullopt;
            }
            return Trimmed(line.substr(equals + 1));
        }
    }
    return std::nullopt;
}

std::string AsReadValue(std::string_view value) {
    // The order matters: the zero byte cuts first, so the quote test sees the real last character,
    // and the length limit comes last, so removed quotes do not count towards it.
    value = value.substr(0, value.find('\0'));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, IniFile::ValueCapacity));
}

}  // namespace

void IniFile::DropByteOrderMark(std::string& text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    }
}

IniFile IniFile::FromText(std::string text) {
    IniFile ini;
    ini.fromText_ = true;
    ini.text_ = std::move(text);
    DropByteOrderMark(ini.text_);
    return ini;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    return fromText_ ? ReadTextValue(section, key, defaultValue)
                     : ReadFileValue(section, key, defaultValue);
}

std::string IniFile::ReadTextValue(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    // A key that is present with nothing after its equals sign gives an empty string, not the
    // default.
    std::optional<std::string_view> value = FindValue(text_, section, key);
    return value ? AsReadValue(*value) : std::string(defaultValue);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t defaultValue) const {
    std::string text = ReadString(section, key, "");
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // For example, 0x1F becomes $1F and converts to 31, while a bare 0x is left as it is and
        // fails to convert.
        text.replace(0, 2, "$");
    }
    return ConvertToInt32Or(text, defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // The default travels as 1 or 0, so a word such as true does not convert and gives the
    // default, while 2 or -1 reads as true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}
