// A table of parallel columns: row i is the i-th entry of every column, and
// every cell is a signed 32-bit integer whose text is its canonical decimal
// form ("-5", "0", "40": no plus sign, no leading zeros, no blanks).
//
// Cells are stored as integers, which is what their canonical text stands
// for; the text operations (CellText, CellIs, CellTextBefore) work on that
// canonical text exactly, character by character, so "10" orders before "7"
// and a cell holding 1 or 100 is not the text "10".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class EntityTable {
  public:
    explicit EntityTable(int columnCount);

    int ColumnCount() const { return static_cast<int>(columns_.size()); }

    // Everything below is reached through the free functions further down.
    std::vector<std::vector<int32_t>>& Columns() { return columns_; }
    const std::vector<std::vector<int32_t>>& Columns() const { return columns_; }

  private:
    std::vector<std::vector<int32_t>> columns_;
};

// Column indices of the four tables, in column order.
namespace CacoColumn {
enum : int { X = 0, Y, Mode, AttackFrame, Count };
}
namespace SkullColumn {
enum : int { X = 0, Y, Mode, Anim, Count };
}
namespace FireColumn {
enum : int { X = 0, Y, Growth, Count };
}
namespace DeathColumn {
enum : int { X = 0, Y, Kind, Frame, LastFrame, Extra, Count };
}

// The number of entries of the first column.
int RowCount(const EntityTable& table);

// Appends one cell per column, in column order; the new row is the last row.
void AppendRow(EntityTable& table, std::initializer_list<int32_t> cells);

// The cell's canonical decimal text.
std::string CellText(const EntityTable& table, int column, int row);

// The cell's value as an integer.
int32_t CellInt(const EntityTable& table, int column, int row);

// Replaces the cell by the canonical text of the integer.
void SetCellInt(EntityTable& table, int column, int row, int32_t value);

// Replaces the cell by a literal; the literal is canonical decimal text.
void SetCellText(EntityTable& table, int column, int row, std::string_view literal);

// True when the cell's text equals the literal character for character.
bool CellIs(const EntityTable& table, int column, int row, std::string_view literal);

// True when the two cells of the row hold the same text.
bool CellTextEquals(const EntityTable& table, int firstColumn, int secondColumn, int row);

// True when the text of the first cell orders before that of the second:
// compared by character code from the left, a prefix ordering first.
bool CellTextBefore(const EntityTable& table, int firstColumn, int secondColumn, int row);

// Removes the row from every column; later rows move up by one.
void DeleteRow(EntityTable& table, int row);

// Removes every row.
void ClearTable(EntityTable& table);

// The canonical decimal text of an integer.
std::string CanonicalText(int32_t value);

extern EntityTable CacoTable;   // X, Y, Mode, AttackFrame
extern EntityTable SkullTable;  // X, Y, Mode, Anim
extern EntityTable FireTable;   // X, Y, Growth
extern EntityTable DeathTable;  // X, Y, Kind, Frame, LastFrame, Extra
