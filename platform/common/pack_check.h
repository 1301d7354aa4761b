// pack_check.h - the asset pack against its manifest, checked once at start-up.
//
// Every name the manifest (kPackManifestName) lists must be a regular file of the pack, not
// empty, and a ".png" one must start with the PNG signature. A pack with faults still runs (a
// lost picture is drawn as the texture cache's checkerboard); the faults are named in one
// Warning so that a broken install is plain from the first line of the log.
#pragma once

#include <string>
#include <vector>

namespace runner {

struct PackFault {
    std::string name;     ///< as the manifest lists it
    std::string problem;  ///< "missing", "empty", "not a PNG file"
};

/// The faults of the pack in `directory`, in manifest order. Without a readable manifest, one
/// fault naming the manifest itself.
std::vector<PackFault> checkAssetPack(const std::string& directory);

/// One line naming the faults: "asset pack DIR: 2 of its files are missing or damaged: a.png
/// (missing), b.png (not a PNG file)"; past `listed` faults, "and N more".
std::string describePackFaults(const std::string& directory, const std::vector<PackFault>& faults,
                               size_t listed = 20);

}  // namespace runner
