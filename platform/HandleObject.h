// The objects behind the handles of the POSIX platforms (Linux, the web
// page): each handle is a HandleObject of some kind, and CloseHandle
// (platform_posix.cpp) deletes it.
#pragma once

#include "platform/Platform.h"

namespace platform {

struct HandleObject {
    virtual ~HandleObject() = default;
};

// The object behind a handle, or null where the handle is none, invalid or
// of another kind. The two values that are no object are told apart before
// anything is read through the handle.
template <typename Object>
Object* ObjectOf(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return dynamic_cast<Object*>(static_cast<HandleObject*>(handle));
}

}  // namespace platform
