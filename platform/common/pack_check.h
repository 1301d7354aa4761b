// pack_check.h - where the asset pack is, and the pack against its manifest, checked once at
// start-up.
//
// A pack is a folder, or a zip archive read in place (an Android app's package holds its pack
// under "assets/"); the folder inside the archive is the one holding the manifest
// (kPackManifestName). Every name the manifest lists must be a file of the pack, not empty, and
// a ".png" one must start with the PNG signature. A pack with faults still runs (a lost picture
// is drawn as the texture cache's checkerboard); the faults are named in one Warning so that a
// broken install is plain from the first line of the log.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace petal {
class ZipArchive;
}

namespace runner {

/// The folder of `archive` that holds the manifest: "" for its root, else the one nearest the
/// root ("assets"); nothing when no entry is a manifest.
std::optional<std::string> packFolderInArchive(const petal::ZipArchive& archive);

/// Points petal::FileUtils::shared()'s asset root at the pack `location`: a folder, or a zip
/// archive (a regular file) read from the folder packFolderInArchive finds. Empty when it is
/// set, else a one-line reason ("not a zip archive: ...").
std::string useAssetPack(const std::string& location);

struct PackFault {
    std::string name;     ///< as the manifest lists it
    std::string problem;  ///< "missing", "empty", "not a PNG file"
};

/// The faults of the pack petal::FileUtils::shared() reads its assets from, in manifest order.
/// Without a readable manifest, one fault naming the manifest itself.
std::vector<PackFault> checkAssetPack();

/// One line naming the faults: "asset pack PATH: 2 of its files are missing or damaged: a.png
/// (missing), b.png (not a PNG file)"; past `listed` faults, "and N more".
std::string describePackFaults(const std::string& directory, const std::vector<PackFault>& faults,
                               size_t listed = 20);

}  // namespace runner
