// The one way the engine hands out handles: textures, fonts, timers, samples
// and the backend's textures are each kept in a HandleStore. Handles count up
// from 1 in the order of adding, every add a new handle; 0 is never one. A
// handle stays valid until TakeAll forgets them all, after which they count
// from 1 again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmorine {

template <typename Item>
class HandleStore {
  public:
    uint32_t Add(Item item) {
        items_.push_back(std::move(item));
        return static_cast<uint32_t>(items_.size());
    }

    // The item behind a handle, or nullptr for 0 and handles never given out.
    // The pointer holds until the next Add.
    Item* Find(uint32_t handle) {
        return handle == 0 || handle > items_.size() ? nullptr : &items_[handle - 1];
    }
    const Item* Find(uint32_t handle) const {
        return handle == 0 || handle > items_.size() ? nullptr : &items_[handle - 1];
    }

    size_t Count() const { return items_.size(); }

    // Every item, in handle order.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

    // Forgets every handle and gives back the items, in handle order.
    std::vector<Item> TakeAll() {
        std::vector<Item> items;
        items.swap(items_);
        return items;
    }

  private:
    std::vector<Item> items_;
};

}  // namespace velmorine
