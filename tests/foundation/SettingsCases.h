// The tables of settings cases that more than one test reads: how the INI
// reader finds a value, and what a setting's text gives as a number and as a
// switch. The Windows build also runs every text through the system's own
// reader and compares.
#pragma once

#include <cstdint>
#include <string>

struct LookupCase {
    const char* what;
    std::string text;
    std::string expected;  // the value of key "speed" in section "main"; "<none>": missing
};

inline const LookupCase LookupCases[] = {
    {"plain", "[main]\nspeed=5\n", "5"},
    {"section and key in any letter case", "[MAIN]\nSPEED=5\n", "5"},
    {"blanks around names and value", "  [ main ]  \n \t speed \t=\t 5 \t\n", "5"},
    {"blanks inside the value stay", "[main]\nspeed=5 6\n", "5 6"},
    {"carriage returns end lines", "[main]\r\nspeed=5\r\n", "5"},
    {"comment lines", "[main]\n;speed=1\n  ; speed=2\nspeed=5\n", "5"},
    {"a comment after a value belongs to it", "[main]\nspeed=5 ; fast\n", "5 ; fast"},
    {"double quotes removed", "[main]\nspeed=\"5\"\n", "5"},
    {"single quotes removed", "[main]\nspeed='5'\n", "5"},
    {"only one pair of quotes", "[main]\nspeed=\"\"5\"\"\n", "\"5\""},
    {"unmatched quotes stay", "[main]\nspeed=\"5'\n", "\"5'"},
    {"a lone quote stays", "[main]\nspeed=\"\n", "\""},
    {"quoted blanks stay", "[main]\nspeed=\" 5 \"\n", " 5 "},
    {"first key wins", "[main]\nspeed=5\nspeed=6\n", "5"},
    {"first key wins across a repeated section", "[main]\nspeed=5\n[main]\nspeed=6\n", "5"},
    {"a repeated section is not read", "[main]\n[other]\n[main]\nspeed=6\n", "<none>"},
    {"a repeated section right after the first is not read", "[main]\n[main]\nspeed=6\n", "<none>"},
    {"other sections ignored", "[other]\nspeed=1\n[main]\nspeed=5\n[more]\nspeed=2\n", "5"},
    {"only in another section", "[other]\nspeed=1\n", "<none>"},
    {"before any section", "speed=1\n[main]\n", "<none>"},
    {"section name must be whole", "[mainx]\nspeed=1\n[xmain]\nspeed=2\n", "<none>"},
    {"key name must be whole", "[main]\nspeeds=1\nspee=2\n", "<none>"},
    {"empty value", "[main]\nspeed=\n", ""},
    {"key without equals sign", "[main]\nspeed\n", "<none>"},
    {"key without equals sign hides a later one", "[main]\nspeed\nspeed=5\n", "<none>"},
    {"equals signs in the value", "[main]\nspeed==5=\n", "=5="},
    {"text after the section's bracket", "[main] ; tuning\nspeed=5\n", "5"},
    {"no line end at the end", "[main]\nspeed=5", "5"},
    {"a byte-order mark", "\xEF\xBB\xBF[main]\nspeed=5\n", "5"},
    {"8-bit letters stay the file's bytes", "[main]\nspeed=Caf\xE9 \xCD\xE5\xE1\xEE\n",
     "Caf\xE9 \xCD\xE5\xE1\xEE"},
    {"a value ends at a zero byte", std::string("[main]\nspeed=5") + '\0' + "6\n", "5"},
    {"empty text", "", "<none>"},
};

// What a key's value in the file gives, with the reader's own steps (quotes,
// blanks, the 0x rewrite) before the conversion.
struct SettingCase {
    std::string line;
    int32_t integer;  // the value read with default 300
    bool flag;        // the value read as a switch with default on
};

inline const SettingCase SettingCases[] = {
    {"k=0", 0, false},
    {"k=1", 1, true},
    {"k=2", 2, true},
    {"k=-1", -1, true},
    {"k=true", 300, true},
    {"k=false", 300, true},
    {"k=off", 300, true},
    {"k=on", 300, true},
    {"k=$0", 0, false},
    {"k=0x0", 0, false},
    {"k=0x", 300, true},
    {"k=0x1F", 31, true},
    {"k=$1F", 31, true},
    {"k=FFFFFFFF", 300, true},
    {"k=$FFFFFFFF", -1, true},
    {"k=-$1F", -31, true},
    {"k=", 300, true},
    {"k", 300, true},
    {"k =   45  ", 45, true},
    {"k=\"45\"", 45, true},
    {"k='45'", 45, true},
    {"k=\" 45\"", 45, true},
    {"k=\"45 \"", 300, true},
    {"k=\"45'", 300, true},
    {"k=250ms", 300, true},
    {"k=2147483648", 300, true},
    {"k=-2147483648", INT32_MIN, true},
};
