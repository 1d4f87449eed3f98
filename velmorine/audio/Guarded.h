// Data shared between threads, reachable only with its lock held: the work
// is handed in and runs under the lock, so no caller can forget to take it.
// A thread that must never wait (the sound device's) uses TryWith and does
// the work another time when the lock is busy.
#pragma once

#include <mutex>
#include <utility>

namespace velmorine::audio {

template <typename Data>
class Guarded {
  public:
    template <typename... Args>
    explicit Guarded(Args&&... args) : data_(std::forward<Args>(args)...) {}

    // Runs work(data), waiting for the lock; returns what the work returns.
    template <typename Work>
    decltype(auto) With(Work&& work) {
        const std::lock_guard lock(mutex_);
        return std::forward<Work>(work)(data_);
    }

    // Runs work(data) only when the lock is free at once; false, with
    // nothing run, when another thread holds it.
    template <typename Work>
    bool TryWith(Work&& work) {
        const std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock()) {
            return false;
        }
        std::forward<Work>(work)(data_);
        return true;
    }

  private:
    std::mutex mutex_;
    Data data_;
};

}  // namespace velmorine::audio
