// Hands out sample handles. Every load gets a new handle, even for a file
// loaded before, so that two roles can share one file and still be told
// apart. A handle may stand for nothing (a file that could not be read, a
// load without sound): it is valid, and plays silence.
#pragma once

#include <cstdint>
#include <vector>

namespace velmorine::audio {

template <typename Item>
class HandleTable {
  public:
    // Handles count up from 1; 0 is never handed out.
    uint32_t Add(Item* item) {
        items_.push_back(item);
        return static_cast<uint32_t>(items_.size());
    }

    // The item behind a handle, or nullptr for a silent or unknown handle.
    Item* Find(uint32_t handle) const {
        if (handle == 0 || handle > items_.size()) {
            return nullptr;
        }
        return items_[handle - 1];
    }

    // Forgets every handle and gives back the items for releasing.
    std::vector<Item*> TakeAll() {
        std::vector<Item*> items;
        items.swap(items_);
        return items;
    }

  private:
    std::vector<Item*> items_;
};

}  // namespace velmorine::audio
