// petal/atomic_write.h - replacing a file so that a crash leaves either the old or the new content.
//
// `writeFileAtomic` writes the bytes to "<path>.tmp-<pid>" in the target's directory, syncs that
// file, renames it over the target and syncs the directory. A process killed at any moment leaves
// the target complete (old or new), at worst with a stray temporary beside it, which
// `removeStaleTemporaries` clears once its writer is gone.
//
// The writer holds an exclusive lock (flock) on its temporary from its creation until it has its
// final name; the lock goes with the writer's process. The clean-up removes a temporary only when
// it can take that lock without waiting, so it never removes what a live writer, of this process
// or of another instance of the game, is writing, and it does remove what a dead writer left even
// when its process id now belongs to another running process.
//
// These functions write wherever they are told; game code writes through FileUtils, which keeps
// writes inside the writable directory and tells its observer.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace petal {

/// Replaces the file at `path` (absolute or relative to the working directory) with `bytes`.
/// Returns false with a log line on any failure; the temporary is then removed and the old
/// content, if any, is untouched. A `path` that exists and is not a regular file (a device, a
/// pipe, a directory) is refused, never replaced.
bool writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes);

/// The checks `writeFileAtomic` makes before it writes a byte: `path` is a file path, and what
/// stands under that name now, if anything, is a regular file. False, logged as writeFileAtomic
/// logs it, otherwise. Lets a caller that writes later refuse what cannot be written at once.
bool mayWriteFileAtomic(const std::string& path);

/// The moments of `writeFileAtomic` at which a process may be stopped: before each step, and
/// `Done` once the new content is in place.
enum class AtomicWriteStep { Create, Write, Sync, Close, Rename, SyncDirectory, Done };

/// Called with the target path at each step of every `writeFileAtomic` (empty: none), so a test
/// can see what the disk holds if the writer were killed there. Returns the previous probe.
using AtomicWriteProbe = std::function<void(const std::string& path, AtomicWriteStep step)>;
AtomicWriteProbe setAtomicWriteProbe(AtomicWriteProbe probe);

/// Removes the "<path>.tmp-<pid>" files beside `path` that no live writer holds (see the file
/// comment); only regular files, never through a symlink. Returns how many were removed.
int removeStaleTemporaries(const std::string& path);

/// Removes every "<name>.tmp-<pid>" in `directory` that no live writer holds, each with an Info
/// line under "petal.files". Returns how many were removed.
int removeStaleTemporariesIn(const std::string& directory);

}  // namespace petal
