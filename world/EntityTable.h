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

// The Mode of a caco that attacks or a skull that charges: it stands still.
inline constexpr int32_t AttackingMode = 10;

namespace EntityTableText {

// Reads a literal that is canonical decimal text (an optional minus sign, then
// digits without a leading zero; "0" but not "-0") and fits in 32 bits. False
// for any other text: no cell ever holds it.
constexpr bool ParseCanonical(std::string_view text, int32_t& value) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 10) {
        return false;
    }
    if (digits.front() == '0' && (digits.size() > 1 || negative)) {
        return false;
    }
    int64_t magnitude = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        magnitude = magnitude * 10 + (c - '0');
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) {
        return false;
    }
    value = static_cast<int32_t>(signedValue);
    return true;
}

// Whether the canonical text of a orders before that of b.
bool CanonicalBefore(int32_t a, int32_t b);

}  // namespace EntityTableText

// The number of entries of the first column.
inline int RowCount(const EntityTable& table) {
    return static_cast<int>(table.Columns().front().size());
}

// Appends one cell per column, in column order; the new row is the last row.
void AppendRow(EntityTable& table, std::initializer_list<int32_t> cells);

// The cell's canonical decimal text.
std::string CellText(const EntityTable& table, int column, int row);

// The cell's value as an integer.
inline int32_t CellInt(const EntityTable& table, int column, int row) {
    return table.Columns()[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

// Replaces the cell by the canonical text of the integer.
inline void SetCellInt(EntityTable& table, int column, int row, int32_t value) {
    table.Columns()[static_cast<size_t>(column)][static_cast<size_t>(row)] = value;
}

// Replaces the cell by a literal; the literal is canonical decimal text.
void SetCellText(EntityTable& table, int column, int row, std::string_view literal);

// True when the cell's text equals the literal character for character.
// Canonical texts and integers match one to one, so that is when the literal
// is the canonical text of the cell's value.
inline bool CellIs(const EntityTable& table, int column, int row, std::string_view literal) {
    int32_t value = 0;
    return EntityTableText::ParseCanonical(literal, value) && CellInt(table, column, row) == value;
}

// True when the two cells of the row hold the same text.
inline bool CellTextEquals(const EntityTable& table, int firstColumn, int secondColumn, int row) {
    return CellInt(table, firstColumn, row) == CellInt(table, secondColumn, row);
}

// True when the text of the first cell orders before that of the second:
// compared by character code from the left, a prefix ordering first.
inline bool CellTextBefore(const EntityTable& table, int firstColumn, int secondColumn, int row) {
    const int32_t first = CellInt(table, firstColumn, row);
    const int32_t second = CellInt(table, secondColumn, row);
    // Texts of one digit each order as their values do.
    if (first >= 0 && first <= 9 && second >= 0 && second <= 9) {
        return first < second;
    }
    return EntityTableText::CanonicalBefore(first, second);
}

// Removes the row from every column; later rows move up by one.
void DeleteRow(EntityTable& table, int row);

// Removes every row.
void ClearTable(EntityTable& table);

// One scan over the rows, from the first to the last, that removes every row
// for which endsRow(row) says true; endsRow is called once per row, in row
// order, with the row's index from before the scan, and may read and change
// that row only (and any other table). The rows that end leave the table
// together when the scan is over.
//
// A step that scans for rows to remove starts its scan again at the first
// row after each removal. This one scan gives exactly what that gives when
// looking at a kept row a second time would neither change it nor end it,
// and when what a removal does (to Health, other tables, the engine) never
// decides whether another row ends. Every step of the world is so: its tests
// read only the row itself, and the only change they make to a kept row, a
// caco's frame set back to 6, comes out the same when made twice. It saves
// going over the table once per removal.
template <typename EndsRow>
void RemoveRowsWhere(EntityTable& table, EndsRow endsRow) {
    auto& columns = table.Columns();
    const size_t count = columns.front().size();
    size_t kept = 0;  // rows before this index are in their final places
    for (size_t row = 0; row < count; ++row) {
        if (endsRow(static_cast<int>(row))) {
            continue;
        }
        if (kept != row) {
            for (auto& column : columns) {
                column[kept] = column[row];
            }
        }
        ++kept;
    }
    for (auto& column : columns) {
        column.resize(kept);
    }
}

// The canonical decimal text of an integer.
std::string CanonicalText(int32_t value);

extern EntityTable CacoTable;   // X, Y, Mode, AttackFrame
extern EntityTable SkullTable;  // X, Y, Mode, Anim
extern EntityTable FireTable;   // X, Y, Growth
extern EntityTable DeathTable;  // X, Y, Kind, Frame, LastFrame, Extra
