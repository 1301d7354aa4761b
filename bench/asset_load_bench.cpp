// The design flow's asset load from the pack's zip archive (the build's assets.zip, read in
// place) against the folder pack: every asset the design flow reads (design_flow_assets.txt),
// (1) read as bytes through FileUtils the way the texture cache and the property-list reader
// do (fullPathFor, then readBytes of that path), and (2) loaded: read, then each picture
// decoded and each property list parsed. Both read files the page cache holds. Apart: (3)
// pointing FileUtils at the pack (the archive is opened and indexed; a folder is only checked)
// and (4) the runner's start-up check of the whole pack against its manifest (each file's size,
// and the first bytes of each picture). Arg 0: the folder, 1: the archive.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/pack_check.h"
#include "petal/file_utils.h"
#include "petal/png_codec.h"
#include "petal/property_list.h"

namespace {

using petal::FileUtils;

const std::vector<std::string>& designFlowAssets() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> read;
        std::ifstream list(NAILART_BENCH_SOURCE_DIR "/design_flow_assets.txt");
        std::string line;
        while (std::getline(list, line)) {
            if (!line.empty() && line.front() != '#') {
                read.push_back(line);
            }
        }
        return read;
    }();
    return names;
}

// Points the shared FileUtils at the folder (arg 0) or the archive (arg 1); false when it fails.
bool usePack(const benchmark::State& state) {
    return runner::useAssetPack(state.range(0) == 1 ? NAILART_BENCH_ARCHIVE : NAILART_BENCH_ASSETS)
        .empty();
}

void label(benchmark::State& state) {
    state.SetLabel(state.range(0) == 1 ? "archive" : "folder");
}

// Labels the run and points FileUtils at its pack; false (the run skipped) when that fails.
bool readyForDesignFlow(benchmark::State& state) {
    label(state);
    if (designFlowAssets().empty() || !usePack(state)) {
        state.SkipWithError("no asset pack or no list of the design flow's assets");
        return false;
    }
    return true;
}

void BM_DesignFlowRead(benchmark::State& state) {
    if (!readyForDesignFlow(state)) {
        return;
    }
    const std::vector<std::string>& names = designFlowAssets();
    const FileUtils& files = FileUtils::shared();
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& name : names) {
            const std::vector<uint8_t> read = files.readBytes(files.fullPathFor(name));
            bytes += static_cast<double>(read.size());
            benchmark::DoNotOptimize(read.data());
        }
    }
    state.counters["files"] = static_cast<double>(names.size());
    state.counters["MB"] = bytes / 1e6;
}

void BM_DesignFlowLoad(benchmark::State& state) {
    if (!readyForDesignFlow(state)) {
        return;
    }
    const std::vector<std::string>& names = designFlowAssets();
    const FileUtils& files = FileUtils::shared();
    for (auto _ : state) {
        for (const std::string& name : names) {
            if (name.ends_with(".png")) {
                const std::string path = files.fullPathFor(name);
                const petal::Image image = petal::decodePng(files.readBytes(path), path);
                benchmark::DoNotOptimize(image.width());
            } else if (name.ends_with(".plist")) {
                const petal::PlistReadResult list = petal::loadPropertyList(name);
                benchmark::DoNotOptimize(list.root.size());
            } else {
                benchmark::DoNotOptimize(files.readText(name).size());
            }
        }
    }
    state.counters["files"] = static_cast<double>(names.size());
}

void BM_UsePack(benchmark::State& state) {
    label(state);
    for (auto _ : state) {
        if (!usePack(state)) {
            state.SkipWithError("no asset pack");
            return;
        }
    }
}

void BM_PackCheck(benchmark::State& state) {
    label(state);
    if (!usePack(state)) {
        state.SkipWithError("no asset pack");
        return;
    }
    size_t faults = 0;
    for (auto _ : state) {
        faults = runner::checkAssetPack().size();
        benchmark::DoNotOptimize(faults);
    }
    state.counters["faults"] = static_cast<double>(faults);
}

BENCHMARK(BM_DesignFlowRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignFlowLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsePack)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
