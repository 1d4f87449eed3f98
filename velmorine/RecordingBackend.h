// A backend that passes every call on to another and writes what is drawn
// into a draw recording (VELMORINE_RECORD_DRAWS): the pictures as they are
// given to the backend, and each frame's clear, draws, fills and present.
#pragma once

#include <memory>
#include <string>

#include "velmorine/Backend.h"

namespace velmorine {

std::unique_ptr<Backend> MakeRecordingBackend(std::unique_ptr<Backend> inner,
                                              const std::string& path);

}  // namespace velmorine
