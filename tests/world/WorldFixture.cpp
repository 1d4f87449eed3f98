/*
 * Gives each world test a clean set of globals and control over the random draws. The constructor
 * resets the world and installs an override that notes each range asked for and answers from the
 * test's script; the destructor undoes both. Fill and Rows carry plain lists of numbers into the
 * tables and back out for comparison.
 */
#include "tests/world/WorldFixture.h"

#include "world/GameStart.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Random.h"
#include "world/Settings.h"

TableRows Rows(const EntityTable& table) {
    TableRows rows;
    for (int row = 0; row < RowCount(table); ++row) {
        std::vector<int32_t> cells;
        for (int column = 0; column < table.ColumnCount(); ++column) {
            cells.push_back(CellInt(table, column, row));
        }
        rows.push_back(cells);
    }
    return rows;
}

void Fill(EntityTable& table, const TableRows& rows) {
    for (const auto& cells : rows) {
        auto& columns = table.Columns();
        for (size_t column = 0; column < columns.size(); ++column) {
            // Rows are added after those already there. A row with too few cells makes at() throw;
            // extra cells are ignored.
            columns[column].push_back(cells.at(column));
        }
    }
}

namespace {

void ResetWorld() {
    GameState = {};
    Settings = {};
    TextureSet = {};
    SampleSet = {};
    HudFont = 0;
    for (uint32_t& timer : BehaviourTimers) {
        timer = 0;
    }
    ShotTimer = 0;
    GameOverTimer = 0;
    ShotCycleHandler = nullptr;
    ClearTable(CacoTable);
    ClearTable(SkullTable);
    ClearTable(FireTable);
    ClearTable(DeathTable);
}

}  // namespace

WorldTest::WorldTest() {
    ResetWorld();
    SetRandomOverrideForTests([this](int32_t n) {
        drawRanges.push_back(n);
        // An unscripted draw gives 0, which is valid for any range.
        if (scripted.empty()) {
            return 0;
        }
        int32_t value = scripted.front();
        scripted.pop_front();
        return value;
    });
}

WorldTest::~WorldTest() {
    // The override holds a pointer to this fixture, so it must not outlive it.
    SetRandomOverrideForTests({});
    ResetWorld();
}

void WorldTest::Script(std::initializer_list<int32_t> values) {
    scripted.insert(scripted.end(), values.begin(), values.end());
}

void WorldTest::NumberSamples() {
    SampleSet = {101, 102, 103, 104, 105, 106, 107, 108, 109};
}
