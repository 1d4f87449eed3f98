// What the tests' stand-in engines share, expanded from the interface list:
// the text of a call, as they log it, and one tag type per operation for
// their answers.
//
// A call's text is the export name with its arguments in call order:
//   DrawSprite2D_Simple(7, 1, 416, 48, 64, 5, 1, 5, 0, 0)
//   DrawText2D(3, 4, 5, "<text bytes>", 16711680, 255, 1.5)
//   AddTimer(300)        (procedures are left out)
//   GetMousePos()        (so is the address it fills)
//
// A stand-in defines each operation as a function that logs its call and
// returns Respond(stand_in::<name>{}, arguments...). Respond is declared
// here for every operation, answering nothing (0 for a result); a stand-in
// overloads it, with the operation's exact parameters, for the operations
// it answers otherwise.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "interface/EngineInterface.h"

namespace stand_in {

#define GALLERY_OPERATION_TAG(result, name, parameters, arguments) \
    struct name {                                                  \
        using Result = result;                                     \
    };
#define GALLERY_NO_TAG(name)
VELMORINE_VERSION_ENTRY_POINT(GALLERY_OPERATION_TAG)
VELMORINE_ENTRY_POINTS(GALLERY_OPERATION_TAG, GALLERY_NO_TAG)
#undef GALLERY_OPERATION_TAG
#undef GALLERY_NO_TAG

template <typename Value>
void AppendArgument(std::string& line, bool& first, Value value) {
    if constexpr (std::is_same_v<Value, const char*>) {
        line += first ? "" : ", ";
        line +=
            value == nullptr ? std::string("NULL") : std::string("\"").append(value).append("\"");
    } else if constexpr (std::is_pointer_v<Value>) {
        return;  // a procedure, or the address an operation fills
    } else if constexpr (std::is_floating_point_v<Value>) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        line += first ? "" : ", ";
        line += buffer;
    } else {
        line += first ? "" : ", ";
        line += std::to_string(static_cast<int64_t>(value));
    }
    first = false;
}

template <typename... Arguments>
std::string CallText(const char* name, Arguments... arguments) {
    std::string line = name;
    line += '(';
    [[maybe_unused]] bool first = true;  // unused when there are no arguments
    (AppendArgument(line, first, arguments), ...);
    line += ')';
    return line;
}

// The answer of an operation that a stand-in does not answer itself.
template <typename Operation, typename... Arguments>
typename Operation::Result Respond(Operation, Arguments...) {
    if constexpr (!std::is_void_v<typename Operation::Result>) {
        return typename Operation::Result{};
    }
}

}  // namespace stand_in
