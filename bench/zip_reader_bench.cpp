// Reading the asset pack's archive (the build's assets.zip) with our zlib-based reader
// (petal/zip_archive.h) against libzip, the zip library Debian ships: (1) opening the archive
// and building its index (libzip with and without its check of the local headers, which ours
// always makes), (2) reading every entry by name, whole and CRC-checked, with the
// archive open already, for all entries (arg 0) and for the deflated ones only (arg 1, where
// inflating is the work). Both read a file the page cache holds. Counters: entries and
// megabytes read a pass.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "petal/zip_archive.h"

namespace {

using petal::ZipArchive;
using petal::ZipEntry;

// The entries a pass reads: all of them, or the deflated ones.
std::vector<const ZipEntry*> entriesFor(const ZipArchive& archive, bool deflatedOnly) {
    std::vector<const ZipEntry*> chosen;
    for (const ZipEntry& entry : archive.entries()) {
        if (!deflatedOnly || entry.method == 8) {
            chosen.push_back(&entry);
        }
    }
    return chosen;
}

void countRead(benchmark::State& state, const std::vector<const ZipEntry*>& entries) {
    double bytes = 0;
    for (const ZipEntry* entry : entries) {
        bytes += entry->size;
    }
    state.counters["entries"] = static_cast<double>(entries.size());
    state.counters["MB"] = bytes / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_OpenOurs(benchmark::State& state) {
    for (auto _ : state) {
        const auto archive = ZipArchive::openFile(NAILART_BENCH_ARCHIVE);
        if (!archive) {
            state.SkipWithError("no asset archive");
            return;
        }
        benchmark::DoNotOptimize(archive->entries().size());
    }
}

void BM_OpenLibzip(benchmark::State& state) {
    for (auto _ : state) {
        int error = 0;
        const int flags = ZIP_RDONLY | (state.range(0) == 1 ? ZIP_CHECKCONS : 0);
        zip_t* archive = zip_open(NAILART_BENCH_ARCHIVE, flags, &error);
        if (archive == nullptr) {
            state.SkipWithError("libzip cannot open the asset archive");
            return;
        }
        // libzip builds its name index on the first lookup.
        benchmark::DoNotOptimize(zip_name_locate(archive, "assets/asset_manifest.txt", 0));
        zip_discard(archive);
    }
}

void BM_ReadEntriesOurs(benchmark::State& state) {
    const auto archive = ZipArchive::openFile(NAILART_BENCH_ARCHIVE);
    if (!archive) {
        state.SkipWithError("no asset archive");
        return;
    }
    const std::vector<const ZipEntry*> entries = entriesFor(*archive, state.range(0) == 1);
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        for (const ZipEntry* entry : entries) {
            if (!archive->readBytes(entry->name, bytes)) {
                state.SkipWithError("an entry could not be read");
                return;
            }
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    countRead(state, entries);
}

void BM_ReadEntriesLibzip(benchmark::State& state) {
    const auto ours = ZipArchive::openFile(NAILART_BENCH_ARCHIVE);
    int error = 0;
    zip_t* archive = zip_open(NAILART_BENCH_ARCHIVE, ZIP_RDONLY, &error);
    if (!ours || archive == nullptr) {
        state.SkipWithError("no asset archive");
        return;
    }
    const std::vector<const ZipEntry*> entries = entriesFor(*ours, state.range(0) == 1);
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        for (const ZipEntry* entry : entries) {
            // As a reader by name does: look the entry up, size the buffer, read it whole (libzip
            // checks the CRC-32 once the whole entry is read).
            zip_stat_t stat;
            zip_file_t* file = nullptr;
            if (zip_stat(archive, entry->name.c_str(), 0, &stat) != 0 ||
                (file = zip_fopen_index(archive, stat.index, 0)) == nullptr) {
                state.SkipWithError("libzip cannot open an entry");
                zip_discard(archive);
                return;
            }
            bytes.resize(stat.size);
            const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
            zip_fclose(file);
            if (got != static_cast<zip_int64_t>(stat.size)) {
                state.SkipWithError("libzip cannot read an entry");
                zip_discard(archive);
                return;
            }
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    zip_discard(archive);
    countRead(state, entries);
}

BENCHMARK(BM_OpenOurs)->Unit(benchmark::kMicrosecond);
// Arg 1: with ZIP_CHECKCONS, which checks the local headers against the directory as ours does.
BENCHMARK(BM_OpenLibzip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadEntriesOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEntriesLibzip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
