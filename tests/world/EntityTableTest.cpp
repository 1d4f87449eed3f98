// The table operations and their text rules: canonical decimal cells, exact
// text equality, character-code order.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/world/WorldFixture.h"
#include "world/EntityTable.h"

namespace {

// A two-column table for the text tests: cell 0 and cell 1 of row 0.
EntityTable PairTable(int32_t first, int32_t second) {
    EntityTable table(2);
    AppendRow(table, {first, second});
    return table;
}

TEST(EntityTable, CellsReadBackAsCanonicalDecimalText) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // INT32_MIN is among the cases because it has no positive counterpart in 32 bits: a conversion
    // that drops the sign first and then writes the digits would overflow on it.
    const Case cases[] = {{-5, "-5"},
                          {0, "0"},
                          {40, "40"},
                          {7, "7"},
                          {INT32_MAX, "2147483647"},
                          {INT32_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        EntityTable table(1);
        // The cell starts at 1, a value no case uses, so a write that did nothing would be
        // noticed.
        AppendRow(table, {1});
        SetCellInt(table, 0, 0, c.value);
        EXPECT_EQ(CellText(table, 0, 0), c.text) << c.value;
        EXPECT_EQ(CellInt(table, 0, 0), c.value);
        EXPECT_EQ(CanonicalText(c.value), c.text);
    }
}

TEST(EntityTable, SetCellTextStoresTheLiterals) {
    for (const char* literal : {"1", "2", "6", "10"}) {
        EntityTable table(1);
        AppendRow(table, {0});
        SetCellText(table, 0, 0, literal);
        // The text must come back exactly as given, and must also match in CellIs, which the
        // attack tests use to check modes.
        EXPECT_EQ(CellText(table, 0, 0), literal);
        EXPECT_TRUE(CellIs(table, 0, 0, literal));
    }
}

TEST(EntityTable, CellIsComparesTextCharacterForCharacter) {
    struct Case {
        int32_t cell;
        const char* literal;
        bool equal;
    };
    // Text such as "010", "+10" or " 10" would equal 10 if it were read as a number, and must not
    // match here. "4294967296" is 2 to the power of 32, which would shrink to 0 in 32 bits, so it
    // guards against a numeric comparison as well.
    const Case cases[] = {
        {10, "10", true},
        {1, "10", false},
        {100, "10", false},
        {0, "0", true},
        {0, "-0", false},
        {10, "010", false},
        {10, "+10", false},
        {10, " 10", false},
        {10, "10 ", false},
        {0, "", false},
        {-40, "-40", true},
        {40, "-40", false},
        {INT32_MAX, "2147483647", true},
        {INT32_MIN, "-2147483648", true},
        {INT32_MIN, "2147483648", false},
        {0, "4294967296", false},
    };
    for (const Case& c : cases) {
        EntityTable table = PairTable(c.cell, 0);
        EXPECT_EQ(CellIs(table, 0, 0, c.literal), c.equal)
            << "cell " << c.cell << " against \"" << c.literal << "\"";
    }
}

TEST(EntityTable, CellTextBeforeOrdersByCharacterCode) {
    struct Case {
        int32_t first;
        int32_t second;
        bool before;
    };
    // The first differing character decides: "10" comes before "7" because '1' is below '7'. A
    // text that is the beginning of another comes first, as "1" before "10". The minus sign is
    // below the digits, and "-10" comes before "-5". Equal texts are not before each other.
    const Case cases[] = {
        {6, 7, true},
        {7, 7, false},
        {10, 7, true},
        {7, 10, false},
        {1, 10, true},
        {10, 1, false},
        {-1, 0, true},
        {-5, -10, false},
        {-10, -5, true},
        {100, 99, true},
        {0, 0, false},
        {-1, -1, false},
        {INT32_MIN, INT32_MAX, true},
    };
    for (const Case& c : cases) {
        EntityTable table = PairTable(c.first, c.second);
        EXPECT_EQ(CellTextBefore(table, 0, 1, 0), c.before)
            << "\"" << c.first << "\" before \"" << c.second << "\"";
        // Each integer has one canonical text, so equal text and equal value mean the same here.
        EXPECT_EQ(CellTextEquals(table, 0, 1, 0), c.first == c.second);
    }
}

TEST(EntityTable, RowsKeepAppendOrderAndDeleteRowClosesTheGap) {
    EntityTable table(SkullColumn::Count);
    EXPECT_EQ(RowCount(table), 0);
    AppendRow(table, {10, 11, 12, 13});
    AppendRow(table, {20, 21, 22, 23});
    AppendRow(table, {30, 31, 32, 33});
    ASSERT_EQ(RowCount(table), 3);

    DeleteRow(table, 1);
    EXPECT_EQ(Rows(table), (TableRows{{10, 11, 12, 13}, {30, 31, 32, 33}}));
    // Each column is a list of its own, so a removal has to shorten them all; one left out would
    // pair its cells with the wrong rows.
    for (const auto& column : table.Columns()) {
        EXPECT_EQ(column.size(), 2u);
    }

    // The same index twice, because the remaining row moves down to 0 after the first removal.
    DeleteRow(table, 0);
    DeleteRow(table, 0);
    EXPECT_EQ(RowCount(table), 0);

    AppendRow(table, {1, 2, 3, 4});
    AppendRow(table, {5, 6, 7, 8});
    ClearTable(table);
    EXPECT_EQ(RowCount(table), 0);
    for (const auto& column : table.Columns()) {
        EXPECT_TRUE(column.empty());
    }
}

TEST(EntityTable, RemoveRowsWhereVisitsEachRowOnceInOrderAndKeepsTheRest) {
    EntityTable table(2);
    for (int32_t i = 0; i < 8; ++i) {
        AppendRow(table, {i, 10 * i});
    }
    std::vector<int32_t> seen;
    // The callback is given the row's index from before any removal, although rows 0, 3 and 4 are
    // already marked to go when later ones are visited.
    RemoveRowsWhere(table, [&](int row) {
        int32_t value = CellInt(table, 0, row);
        seen.push_back(value);
        EXPECT_EQ(value, row) << "the index from before the scan";
        SetCellInt(table, 1, row, CellInt(table, 1, row) + 1);  // a kept row may change
        // Chosen to cover the first row, two neighbours and the last row.
        return value == 0 || value == 3 || value == 4 || value == 7;
    });
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The kept rows close up in their old order and carry the change made in the callback: row 2
    // had 20 and now holds 21.
    EXPECT_EQ(Rows(table), (TableRows{{1, 11}, {2, 21}, {5, 51}, {6, 61}}));
    for (const auto& column : table.Columns()) {
        EXPECT_EQ(column.size(), 4u);
    }

    RemoveRowsWhere(table, [](int) { return true; });
    EXPECT_EQ(RowCount(table), 0);
    // A second run on the table just emptied must do nothing.
    RemoveRowsWhere(table, [](int) { return true; });
    EXPECT_EQ(RowCount(table), 0);
}

}  // namespace
