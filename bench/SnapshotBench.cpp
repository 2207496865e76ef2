// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving and loading a plant snapshot: the capture and the text alone, and
// the whole file round with its sync to the disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <variant>

#include "model/Kretslopp.h"
#include "model/Snapshot.h"
#include "model/Steg.h"

namespace {

// A plant that has run for a while with its pump started, so that every
// value has all its digits.
struct RunningPlant {
    RunningPlant() {
        k.p1->open();
        for (int i = 0; i < 500; ++i) {
            dynamiksteg(k.first, steglangd(kTickIntervalMs));
        }
    }
    NullGraphics canvas;
    Kretslopp k{canvas};
};

// A folder for the files, removed at the end.
struct Folder {
    Folder() {
        std::string name =
            (std::filesystem::temp_directory_path() / "morvika-bench-XXXXXX").string();
        path = ::mkdtemp(name.data()) != nullptr ? name : std::string();
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

void BM_CaptureAndText(benchmark::State& state) {
    RunningPlant plant;
    for (auto _ : state) {
        benchmark::DoNotOptimize(snapshot::to_text(snapshot::capture(plant.k, 500)));
    }
}
BENCHMARK(BM_CaptureAndText)->Unit(benchmark::kMicrosecond);

void BM_TextAndRestore(benchmark::State& state) {
    RunningPlant plant;
    const std::string text = snapshot::to_text(snapshot::capture(plant.k, 500));
    for (auto _ : state) {
        auto parsed = snapshot::from_text(text);
        snapshot::restore(plant.k, *parsed);
    }
}
BENCHMARK(BM_TextAndRestore)->Unit(benchmark::kMicrosecond);

// Saving as the window does: captured, written beside the target, synced and
// renamed over it.
void BM_SaveFile(benchmark::State& state) {
    RunningPlant plant;
    Folder folder;
    const std::string file = (folder.path / "plant.morvika").string();
    for (auto _ : state) {
        if (!snapshot::save_file(file, snapshot::capture(plant.k, 500)).ok()) {
            state.SkipWithError("the snapshot could not be saved");
            break;
        }
    }
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMicrosecond);

// Loading as the window does: read, checked and put into the plant.
void BM_LoadFile(benchmark::State& state) {
    RunningPlant plant;
    Folder folder;
    const std::string file = (folder.path / "plant.morvika").string();
    if (!snapshot::save_file(file, snapshot::capture(plant.k, 500)).ok()) {
        state.SkipWithError("the snapshot could not be saved");
        return;
    }
    for (auto _ : state) {
        auto loaded = snapshot::load_file(file);
        if (!loaded.ok()) {
            state.SkipWithError("the snapshot could not be loaded");
            break;
        }
        snapshot::restore(plant.k, *loaded);
    }
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMicrosecond);

}  // namespace
