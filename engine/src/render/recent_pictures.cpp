/*
 * Keeps shared decode jobs in one process-wide map by path, with a running total of their pixel
 * bytes. An entry is either written, matched by size and CRC, or unwritten, marked by a non-zero
 * ticket until settle clears it; find and findUnwritten each see one kind only. Both keeping
 * functions go through put, which replaces and evicts, and removals go through drop so that the
 * total stays right. Lookups stamp entries with the current generation, and nextGeneration removes
 * those whose stamp has fallen behind. There is no locking, so calls must come from one thread.
 */
#include "render/recent_pictures.h"

#include <zlib.h>

#include <algorithm>
#include <iterator>
#include <map>

#include "render/picture_jobs.h"

namespace petal::recent_pictures {
namespace {

// While `ticket` is set, `size` and `crc` are still 0 and mean nothing; `width` and `height` are
// filled only by keepUnwritten.
struct Entry {
    size_t size = 0;
    uint32_t crc = 0;
    std::shared_ptr<PictureJob> job;
    int64_t pixelBytes = 0;
    uint64_t used = 0;    // generation it was last asked for in
    uint64_t ticket = 0;  // while unwritten, else 0
    int width = 0;
    int height = 0;
};

struct Memory {
    std::map<std::string, Entry, std::less<>> entries;
    uint64_t generation = 1;
    uint64_t lastTicket = 0;
    bool askedThisGeneration = false;  // a new one starts only after something was asked for
    // Sum of `pixelBytes` over the entries; put and drop keep it in step with the map.
    int64_t bytes = 0;
};

Memory& memory() {
    static Memory kept;
    return kept;
}

uint32_t crcOf(std::span<const uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes a length of at most 4 GiB a call.
    for (size_t at = 0; at < bytes.size();) {
        // Pieces of 1 GiB fit zlib's 32-bit length, and the running CRC carries over from one to
        // the next.
        const size_t chunk = std::min<size_t>(bytes.size() - at, size_t{1} << 30);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(chunk));
        at += chunk;
    }
    return static_cast<uint32_t>(crc);
}

// Releases only the map's share of the job; others holding it keep it alive. `at` is invalid
// afterwards.
void drop(Memory& kept, std::map<std::string, Entry, std::less<>>::iterator at) {
    kept.bytes -= at->second.pixelBytes;
    kept.entries.erase(at);
}

}  // namespace

std::shared_ptr<PictureJob> find(const std::string& path, std::span<const uint8_t> bytes) {
    Memory& kept = memory();
    const auto found = kept.entries.find(path);
    // The ticket test matters because an unwritten entry's zero size and CRC would match empty
    // bytes. The CRC comes last, so the bytes are read through only when the path and size already
    // agree.
    if (found == kept.entries.end() || found->second.ticket != 0 ||
        found->second.size != bytes.size() || found->second.crc != crcOf(bytes)) {
        return nullptr;
    }
    found->second.used = kept.generation;
    kept.askedThisGeneration = true;
    return found->second.job;
}

namespace {

// Keeps `entry` under `path`, in place of an older one, within kMostBytes.
void put(const std::string& path, Entry entry) {
    Memory& kept = memory();
    if (const auto old = kept.entries.find(path); old != kept.entries.end()) {
        // The old entry goes first, or its bytes would stay in the total after being overwritten.
        drop(kept, old);
    }
    entry.used = kept.generation;
    kept.bytes += entry.pixelBytes;
    kept.entries[path] = std::move(entry);
    kept.askedThisGeneration = true;
    // Past the bound the least lately asked for go, never the one just kept.
    while (kept.bytes > kMostBytes && kept.entries.size() > 1) {
        auto oldest = kept.entries.end();
        for (auto at = kept.entries.begin(); at != kept.entries.end(); ++at) {
            if (at->first != path &&
                (oldest == kept.entries.end() || at->second.used < oldest->second.used)) {
                oldest = at;
            }
        }
        drop(kept, oldest);
    }
}

}  // namespace

void keep(const std::string& path, std::span<const uint8_t> bytes, std::shared_ptr<PictureJob> job,
          int64_t pixelBytes) {
    put(path, {.size = bytes.size(),
               .crc = crcOf(bytes),
               .job = std::move(job),
               .pixelBytes = pixelBytes});
}

uint64_t keepUnwritten(const std::string& path, std::shared_ptr<PictureJob> job, int width,
                       int height) {
    // Counting up before use keeps 0 free to mean that no write is pending.
    const uint64_t ticket = ++memory().lastTicket;
    put(path, {.job = std::move(job),
               .pixelBytes = int64_t{width} * height * 4,
               .ticket = ticket,
               .width = width,
               .height = height});
    return ticket;
}

std::shared_ptr<PictureJob> findUnwritten(const std::string& path, int& width, int& height) {
    Memory& kept = memory();
    const auto found = kept.entries.find(path);
    if (found == kept.entries.end() || found->second.ticket == 0) {
        // `width` and `height` are left as they were on a miss.
        return nullptr;
    }
    found->second.used = kept.generation;
    kept.askedThisGeneration = true;
    width = found->second.width;
    height = found->second.height;
    return found->second.job;
}

void settle(uint64_t ticket, std::span<const uint8_t> bytes) {
    if (ticket == 0) {
        return;  // nothing was kept
    }
    Memory& kept = memory();
    // Searched by ticket, not path: if the path was kept again meanwhile, its entry has another
    // ticket or none, and a late settle leaves it alone.
    for (auto at = kept.entries.begin(); at != kept.entries.end(); ++at) {
        if (at->second.ticket != ticket) {
            continue;
        }
        if (bytes.empty()) {
            drop(kept, at);
        } else {
            at->second.size = bytes.size();
            at->second.crc = crcOf(bytes);
            // From here on find can match the entry and findUnwritten no longer does.
            at->second.ticket = 0;
        }
        return;
    }
}

void nextGeneration() {
    Memory& kept = memory();
    if (!kept.askedThisGeneration) {
        return;  // let go of twice in a row (a screen and the next one's set-up)
    }
    kept.askedThisGeneration = false;
    ++kept.generation;
    for (auto at = kept.entries.begin(); at != kept.entries.end();) {
        // Taken before drop, which invalidates `at`.
        const auto next = std::next(at);
        // An entry last used in generation 4 survives the step to 5 and goes at the step to 6.
        if (at->second.used + 1 < kept.generation) {
            drop(kept, at);
        }
        at = next;
    }
}

void keepLastGeneration() {
    Memory& kept = memory();
    for (auto& [path, entry] : kept.entries) {
        if (entry.used + 1 == kept.generation) {
            // At generation 7 an entry stamped 6 becomes 7, so it outlives the step to 8. Setting
            // the flag makes sure that the next nextGeneration call does take that step.
            entry.used = kept.generation;
            kept.askedThisGeneration = true;
        }
    }
}

int count() {
    return static_cast<int>(memory().entries.size());
}

}  // namespace petal::recent_pictures
