// A fresh world for every test: all global state back to its program-start
// values, empty tables, a recording engine, and random draws that the test
// scripts and records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

#include "tests/support/RecordingEngine.h"
#include "world/EntityTable.h"

// A table's rows, cell values in column order, for comparing whole tables.
using TableRows = std::vector<std::vector<int32_t>>;
TableRows Rows(const EntityTable& table);
void Fill(EntityTable& table, const TableRows& rows);

class WorldTest : public ::testing::Test {
  protected:
    WorldTest();
    ~WorldTest() override;

    // The values the next draws return, in order; once they run out a draw
    // gives 0.
    void Script(std::initializer_list<int32_t> values);

    // Gives every sample a distinct handle (SndFire 101 ... SndGameOver 109),
    // so a PlaySample line tells which sample played.
    static void NumberSamples();

    RecordingEngine engine;
    std::deque<int32_t> scripted;
    std::vector<int32_t> drawRanges;  // the n of every draw, in order
};
