/*
 * Drives PointerTable with items whose hashes the test picks and compares its contents with a
 * std::set of the same pointers. Items are told apart by address, so equal hashes still mean
 * different elements. The second test covers the table without slots, before the first insert and
 * after Clear.
 */
#include "overview/PointerTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>
#include <vector>

namespace marlinde {
namespace {

struct Item {
    std::size_t hash; // chosen by the test, so that runs collide and wrap
};
struct ItemHash {
    std::size_t operator()(const Item* item) const { return item->hash; }
};
using Table = PointerTable<Item, ItemHash>;

bool Holds(const Table& table, const Item& item) {
    return table.Find(item.hash, [&item](const Item* held) { return held == &item; }) == &item;
}

// Removals from the middle of long, colliding and wrapping runs leave every
// other element findable, checked against a plain set after each step.
TEST(PointerTable, RemovalsKeepEveryOtherElementFindable) {
    for (const std::size_t spread : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
        std::vector<Item> items(300);
        std::mt19937 random(static_cast<unsigned>(spread));
        // With spread 3 the hashes are 0 to 2 or the three largest size_t values; with 1000, sums
        // past the maximum wrap round to small ones.
        for (Item& item : items)
            item.hash = random() % spread + (random() % 2 ? ~std::size_t{0} - 2 : 0);
        Table table;
        std::set<const Item*> reference;
        for (int step = 0; step < 3000; ++step) {
            Item& item = items[random() % items.size()];
            // Toggling by the reference set means no item is inserted twice.
            if (reference.count(&item)) {
                EXPECT_TRUE(table.Erase(&item));
                reference.erase(&item);
            } else {
                table.Insert(&item);
                reference.insert(&item);
            }
            // The full comparison runs at steps 0, 97, 194 and so on, then after each step from
            // 2901.
            if (step % 97 != 0 && step <= 2900)
                continue;
            for (const Item& each : items) {
                ASSERT_EQ(Holds(table, each), reference.count(&each) == 1)
                    << "spread " << spread << " step " << step;
            }
        }
        EXPECT_EQ(table.Size(), reference.size());
        // At most half the slots are filled: 150 elements need at least 300.
        EXPECT_LE(table.Size() * 2, table.Capacity());
    }
}

TEST(PointerTable, AnElementNotHeldIsNeitherFoundNorErased) {
    Item a{5}, b{5};
    Table table;
    EXPECT_FALSE(table.Erase(&a)); // no slots at all yet
    EXPECT_FALSE(table.Contains(&a));
    table.Insert(&a);
    // b shares hash 5 with a, so matching by hash alone would erase a.
    EXPECT_FALSE(table.Erase(&b));
    EXPECT_FALSE(table.Contains(nullptr));
    EXPECT_TRUE(Holds(table, a));
    table.Clear();
    EXPECT_FALSE(Holds(table, a));
    EXPECT_EQ(table.Capacity(), 0u);
}

} // namespace
} // namespace marlinde
