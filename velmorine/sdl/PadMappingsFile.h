// Pad mappings in SDL's text format (the format of SDL's community
// gamecontrollerdb.txt): one pad a line, `<guid>,<name>,a:b0,b:b1,...,
// platform:Linux,`. They are added to the mappings SDL carries, so that a
// pad SDL does not know, or knows wrongly, plays as the player wrote it.
#pragma once

#include <string>
#include <string_view>

namespace velmorine {

// The file the engine reads at start, in the current directory: the game's
// folder.
inline constexpr const char* kPadMappingsFile = "gamecontrollerdb.txt";

// Adds each line of `text` that is for this platform (it names this platform
// in its `platform:` field, or names none); blank lines and lines starting
// with # are passed over. Returns the one line to tell of lines SDL refused,
// or "" when it took them all. `fileName` names the text in that line.
std::string AddPadMappings(std::string_view text, std::string_view fileName);

// Adds the mappings of the file, if there is one. A file that cannot be read
// or holds lines SDL refuses is told with one line on standard error; the
// lines that read are used, and the game goes on either way.
void AddPadMappingsFile(const std::string& name);

}  // namespace velmorine
