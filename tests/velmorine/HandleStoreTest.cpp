/*
 * Checks that a handle store numbers items from 1 in the order they are added, finds them by
 * handle and gives them all back at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmorine/core/HandleStore.h"

namespace velmorine {
namespace {

TEST(HandleStore, EveryAddIsANewNonZeroHandle) {
    HandleStore<int*> store;
    int first = 1;
    const uint32_t a = store.Add(&first);
    const uint32_t b = store.Add(&first);  // the same item again
    const uint32_t silent = store.Add(nullptr);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(silent, 3u);
    ASSERT_NE(store.Find(a), nullptr);
    EXPECT_EQ(*store.Find(a), &first);
    EXPECT_EQ(*store.Find(b), &first);
    // Find returns a pointer to the stored item, so a stored null gives a non-null result that
    // points at null, while an unknown handle gives null itself.
    ASSERT_NE(store.Find(silent), nullptr) << "a handle that stands for nothing is still valid";
    EXPECT_EQ(*store.Find(silent), nullptr);
    EXPECT_EQ(store.Find(0), nullptr);
    EXPECT_EQ(store.Find(silent + 1), nullptr);
    EXPECT_EQ(store.Find(0xFFFFFFFF), nullptr);

    EXPECT_EQ(store.TakeAll(), (std::vector<int*>{&first, &first, nullptr}));
    EXPECT_EQ(store.Find(a), nullptr);
    EXPECT_EQ(store.Count(), 0u);
    // TakeAll also restarts the numbering, so a handle kept from before it may name a new item.
    EXPECT_EQ(store.Add(nullptr), 1u);
}

TEST(HandleStore, ItemsAreVisitedInHandleOrderAndChangedInPlace) {
    HandleStore<std::string> store;
    store.Add("a");
    store.Add("b");
    for (std::string& item : store) {
        item += "!";
    }
    EXPECT_EQ(*store.Find(1), "a!");
    EXPECT_EQ(*store.Find(2), "b!");
    EXPECT_EQ(store.Count(), 2u);
}

}  // namespace
}  // namespace velmorine
