// How the world's timer handlers scale with the size of the tables. The caco
// and skull tables grow for as long as a game lasts, so every handler is run
// at 100, 10,000 and 100,000 rows per table; movement and a shot's row
// removal also run on plain integer arrays for comparison.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Velmorine_header.h"
#include "world/Attacks.h"
#include "world/DeathAnimations.h"
#include "world/EntityTable.h"
#include "world/GameState.h"
#include "world/Random.h"
#include "world/Settings.h"
#include "world/Spawning.h"
#include "world/Wrapping.h"

namespace {

void SilentPlaySample(uint32_t) {}

// A world of the given size: every table holds `rows` rows in a steady
// state, so repeated runs of a handler do the same work (no fire reaches
// "40", no charge reaches 40, dead cacos fall from far above the screen).
void FillWorld(int rows) {
    EngineBinding.PlaySample = SilentPlaySample;
    Settings = {};
    Settings.speed = 3;
    GameState = {};
    GameState.ViewOffset = -200;
    SeedRandom(1);
    for (EntityTable* table : {&CacoTable, &SkullTable, &FireTable, &DeathTable}) {
        ClearTable(*table);
    }
    for (int i = 0; i < rows; ++i) {
        int32_t mode = i % 7 == 0 ? 10 : i % 5;
        AppendRow(CacoTable, {24 + i % 1000, 300 - i % 500, mode, mode == 10 ? 1 : mode});
        AppendRow(SkullTable, {-60 + i % 1100, 20 + i % 340, mode, mode == 10 ? -2000000000 : 1});
        AppendRow(FireTable, {100 + i % 600, 100, 1});
        AppendRow(DeathTable, {i % 600, -2000000000 + i, 1, 6, 7, 0});
    }
}

void Rows(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(10'000)->Arg(100'000);
}

template <void (*Handler)()>
void BM_Handler(benchmark::State& state) {
    FillWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Handler();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(BM_Handler, MoveEnemies)->Apply(Rows);
BENCHMARK_TEMPLATE(BM_Handler, ToggleSkullAnim)->Apply(Rows);
BENCHMARK_TEMPLATE(BM_Handler, StartCacoAttack)->Apply(Rows);
BENCHMARK_TEMPLATE(BM_Handler, StartSkullAttack)->Apply(Rows);
BENCHMARK_TEMPLATE(BM_Handler, StepSkullCharge)->Apply(Rows);
BENCHMARK_TEMPLATE(BM_Handler, GrowFires)->Apply(Rows);
BENCHMARK_TEMPLATE(BM_Handler, StepDeathFrames)->Apply(Rows);
BENCHMARK_TEMPLATE(BM_Handler, StepDeathFall)->Apply(Rows);

// StepCacoAttack spits fires, which would grow the fire table run by run;
// each run starts from the same few attackers instead.
void BM_StepCacoAttack(benchmark::State& state) {
    FillWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        StepCacoAttack();
        state.PauseTiming();
        ClearTable(FireTable);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepCacoAttack)->Apply(Rows);

// One second of play at the default-game pace of 40 ms movement, a caco and
// a skull spawned, attack steps and starts, fire growth, death frames and
// falls, each as often as its timer fires in a second.
void BM_SecondOfPlay(benchmark::State& state) {
    FillWorld(static_cast<int>(state.range(0)));
    struct Beat {
        void (*handler)();
        int perSecond;
    };
    const Beat beats[] = {
        {MoveEnemies, 25},     {SpawnCaco, 1},        {SpawnSkull, 1},     {ToggleSkullAnim, 7},
        {StepSkullCharge, 17}, {StartSkullAttack, 1}, {StepCacoAttack, 8}, {StartCacoAttack, 1},
        {GrowFires, 20},       {StepDeathFrames, 12}, {StepDeathFall, 33},
    };
    for (auto _ : state) {
        for (const Beat& beat : beats) {
            for (int i = 0; i < beat.perSecond; ++i) {
                beat.handler();
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SecondOfPlay)->Apply(Rows);

// The movement step written straight on plain arrays, for comparison.
struct PlainEnemies {
    std::vector<int32_t> x, y, mode;
};

void MovePlain(PlainEnemies& cacos, PlainEnemies& skulls, int32_t speed) {
    auto sideways = [speed](int32_t x, int32_t mode) {
        if (mode >= 0 && mode <= 2) {
            return WrapAdd(x, speed);
        }
        if (mode >= 3 && mode <= 5) {
            return WrapSub(x, speed);
        }
        return x;
    };
    for (size_t i = 0; i < cacos.x.size(); ++i) {
        if (cacos.mode[i] != 10) {
            cacos.y[i] = WrapSub(cacos.y[i], speed);
        }
        cacos.x[i] = sideways(cacos.x[i], cacos.mode[i]);
    }
    for (size_t i = 0; i < skulls.x.size(); ++i) {
        skulls.x[i] = sideways(skulls.x[i], skulls.mode[i]);
    }
}

void BM_MoveEnemiesPlainArrays(benchmark::State& state) {
    FillWorld(static_cast<int>(state.range(0)));
    PlainEnemies cacos{CacoTable.Columns()[CacoColumn::X], CacoTable.Columns()[CacoColumn::Y],
                       CacoTable.Columns()[CacoColumn::Mode]};
    PlainEnemies skulls{SkullTable.Columns()[SkullColumn::X], SkullTable.Columns()[SkullColumn::Y],
                        SkullTable.Columns()[SkullColumn::Mode]};
    for (auto _ : state) {
        MovePlain(cacos, skulls, Settings.speed);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveEnemiesPlainArrays)->Apply(Rows);

// A shot takes one row out of the middle of a table; a spawn puts one back
// at the end, so the table keeps its size.
void BM_ShotDeleteRow(benchmark::State& state) {
    FillWorld(static_cast<int>(state.range(0)));
    int middle = static_cast<int>(state.range(0) / 2);
    for (auto _ : state) {
        DeleteRow(SkullTable, middle);
        AppendRow(SkullTable, {0, 20, 1, 1});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShotDeleteRow)->Apply(Rows);

void BM_ShotDeleteRowPlainArrays(benchmark::State& state) {
    FillWorld(static_cast<int>(state.range(0)));
    std::vector<std::vector<int32_t>> columns = SkullTable.Columns();
    size_t middle = static_cast<size_t>(state.range(0) / 2);
    for (auto _ : state) {
        for (auto& column : columns) {
            column.erase(column.begin() + static_cast<std::ptrdiff_t>(middle));
        }
        for (auto& column : columns) {
            column.push_back(1);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShotDeleteRowPlainArrays)->Apply(Rows);

}  // namespace
