/*
 * Polls the size of a raw sound file until enough frames are there, then turns its bytes into
 * left-channel samples in which a test can look for a peak or an onset.
 */
#include "tests/velmorine_audio/DiskOutput.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace velmorine::testing {

constexpr size_t kFrameBytes = 4;

size_t FramesWritten(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A file that does not exist yet counts as zero frames, so WaitForFrames keeps polling. The
    // division drops a frame that is only partly written: 10 bytes give 2 frames.
    return error ? 0 : static_cast<size_t>(size) / kFrameBytes;
}

bool WaitForFrames(const std::string& path, size_t frames, double timeoutSeconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (FramesWritten(path) < frames) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<int16_t> ReadLeftChannel(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<int16_t> left;
    uint8_t frame[kFrameBytes];
    // A partial frame at the end fails the read and is left out.
    while (in.read(reinterpret_cast<char*>(frame), kFrameBytes)) {
        // The low byte comes first: 0x30, 0xF8 give 0xF830, which is -2000.
        left.push_back(static_cast<int16_t>(frame[0] | (frame[1] << 8)));
    }
    return left;
}

int Peak(const std::vector<int16_t>& samples, size_t first, size_t last) {
    int peak = 0;
    for (size_t i = first; i < std::min(last, samples.size()); ++i) {
        // Widened to int first, so that -32768 has a magnitude, 32768.
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

size_t FirstAbove(const std::vector<int16_t>& samples, int level, size_t from) {
    for (size_t i = from; i < samples.size(); ++i) {
        if (std::abs(static_cast<int>(samples[i])) > level) {
            return i;
        }
    }
    return samples.size();
}

}  // namespace velmorine::testing
