/*
 * Defines the four shared tables and their row and text operations. Cells stay integers, and text
 * is formatted on demand in a small buffer. Appending, deleting and clearing touch every column,
 * keeping them equally long, which RowCount relies on because it reads only the first.
 */
#include "world/EntityTable.h"

#include <cassert>
#include <charconv>

EntityTable CacoTable(CacoColumn::Count);
EntityTable SkullTable(SkullColumn::Count);
EntityTable FireTable(FireColumn::Count);
EntityTable DeathTable(DeathColumn::Count);

namespace {

// Canonical text fits in 11 characters: a sign and ten digits.
struct CellChars {
    char text[12];
    int length;
    // The view points into this struct, so it must not outlive it; callers use it within one
    // expression.
    std::string_view View() const { return {text, static_cast<size_t>(length)}; }
};

CellChars Format(int32_t value) {
    CellChars chars{};
    // to_chars writes no terminating zero, so the length comes from its end pointer. Even
    // -2147483648 takes 11 of the 12 characters, so the conversion cannot fail.
    auto result = std::to_chars(chars.text, chars.text + sizeof chars.text, value);
    chars.length = static_cast<int>(result.ptr - chars.text);
    return chars;
}

}  // namespace

EntityTable::EntityTable(int columnCount) : columns_(static_cast<size_t>(columnCount)) {}

void AppendRow(EntityTable& table, std::initializer_list<int32_t> cells) {
    // A shorter list would leave the columns unequal in length.
    assert(static_cast<int>(cells.size()) == table.ColumnCount());
    auto& columns = table.Columns();
    size_t column = 0;
    for (int32_t cell : cells) {
        columns[column++].push_back(cell);
    }
}

std::string CellText(const EntityTable& table, int column, int row) {
    return std::string(Format(CellInt(table, column, row)).View());
}

void SetCellText(EntityTable& table, int column, int row, std::string_view literal) {
    int32_t value = 0;
    [[maybe_unused]] bool canonical = EntityTableText::ParseCanonical(literal, value);
    assert(canonical && "cells hold canonical decimal text only");
    SetCellInt(table, column, row, value);
}

void DeleteRow(EntityTable& table, int row) {
    for (auto& column : table.Columns()) {
        column.erase(column.begin() + row);
    }
}

void ClearTable(EntityTable& table) {
    for (auto& column : table.Columns()) {
        column.clear();
    }
}

// The minus sign orders before digits, so -1 comes before 0, but also before -5.
bool EntityTableText::CanonicalBefore(int32_t a, int32_t b) {
    // std::string_view compares characters as unsigned char, by code.
    return Format(a).View() < Format(b).View();
}

std::string CanonicalText(int32_t value) {
    return std::string(Format(value).View());
}
