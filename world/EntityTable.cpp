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
    std::string_view View() const { return {text, static_cast<size_t>(length)}; }
};

CellChars Format(int32_t value) {
    CellChars chars{};
    auto result = std::to_chars(chars.text, chars.text + sizeof chars.text, value);
    chars.length = static_cast<int>(result.ptr - chars.text);
    return chars;
}

// Reads a literal that is canonical decimal text (an optional minus sign, then
// digits without a leading zero; "0" but not "-0") and fits in 32 bits. False
// for any other text: no cell ever holds it.
bool ParseCanonical(std::string_view text, int32_t& value) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') {
        digits.remove_prefix(1);
    }
    if (digits.empty() || (digits.front() == '0' && (digits.size() > 1 || text.size() > 1))) {
        return false;
    }
    int32_t parsed = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

EntityTable::EntityTable(int columnCount) : columns_(static_cast<size_t>(columnCount)) {}

int RowCount(const EntityTable& table) {
    return static_cast<int>(table.Columns().front().size());
}

void AppendRow(EntityTable& table, std::initializer_list<int32_t> cells) {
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

int32_t CellInt(const EntityTable& table, int column, int row) {
    return table.Columns()[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

void SetCellInt(EntityTable& table, int column, int row, int32_t value) {
    table.Columns()[static_cast<size_t>(column)][static_cast<size_t>(row)] = value;
}

void SetCellText(EntityTable& table, int column, int row, std::string_view literal) {
    int32_t value = 0;
    [[maybe_unused]] bool canonical = ParseCanonical(literal, value);
    assert(canonical && "cells hold canonical decimal text only");
    SetCellInt(table, column, row, value);
}

// Canonical text and integers match one to one, so the cell equals the
// literal character for character exactly when the literal is canonical text
// of the cell's value.
bool CellIs(const EntityTable& table, int column, int row, std::string_view literal) {
    int32_t value = 0;
    return ParseCanonical(literal, value) && CellInt(table, column, row) == value;
}

bool CellTextEquals(const EntityTable& table, int firstColumn, int secondColumn, int row) {
    return CellInt(table, firstColumn, row) == CellInt(table, secondColumn, row);
}

bool CellTextBefore(const EntityTable& table, int firstColumn, int secondColumn, int row) {
    // std::string_view compares characters as unsigned char, by code.
    return Format(CellInt(table, firstColumn, row)).View() <
           Format(CellInt(table, secondColumn, row)).View();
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

std::string CanonicalText(int32_t value) {
    return std::string(Format(value).View());
}
