/*
 * Finds the asset pack, points the shared FileUtils at it and compares its files with the
 * manifest. useAssetPack comes first, since checkAssetPack reads through whatever root that set;
 * for an archive it relies on packFolderInArchive to choose the root. The check returns its faults
 * as data, and describePackFaults turns them into one line for the caller to show.
 */
#include "common/pack_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <sstream>

#include "common/runner_options.h"
#include "petal/file_utils.h"
#include "petal/zip_archive.h"

namespace runner {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The problem of one listed file, empty when it is sound. Its size and at most its first eight
// bytes are read: the pack has hundreds of files, and the check runs at every launch.
std::string problemOf(const petal::FileUtils& files, const std::string& name) {
    const std::optional<uint64_t> size = files.fileSize(name);
    if (!size) {
        return "missing";
    }
    if (*size == 0) {
        return "empty";
    }
    if (name.ends_with(".png")) {
        // The four-iterator std::equal also compares lengths, so a file shorter than the signature
        // fails instead of being read past its end. The suffix test is case-sensitive: a name
        // ending in ".PNG" is checked for presence and size alone.
        const std::vector<uint8_t> head = files.readFirstBytes(name, kPngSignature.size());
        if (!std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin(), head.end())) {
            return "not a PNG file";
        }
    }
    return {};
}

}  // namespace

std::optional<std::string> packFolderInArchive(const petal::ZipArchive& archive) {
    const std::string manifest = kPackManifestName;
    std::optional<std::string> nearest;
    for (const petal::ZipEntry& entry : archive.entries()) {
        // An entry the archive reader has marked with a fault cannot serve as the manifest, so it
        // must not decide the folder either.
        if (!entry.fault.empty()) {
            continue;
        }
        std::string folder;
        if (entry.name != manifest) {
            if (!entry.name.ends_with("/" + manifest)) {
                continue;
            }
            // Cuts the manifest name and the slash before it, so a manifest directly under
            // "assets/" gives "assets". One at the root leaves the folder empty.
            folder = entry.name.substr(0, entry.name.size() - manifest.size() - 1);
        }
        // Counts folder levels: "" is 0, "assets" is 1 and "a/b" is 2. The comparison is strict,
        // so among equally deep manifests the first in entry order stays.
        const auto depth = [](const std::string& name) {
            return name.empty() ? 0 : 1 + std::count(name.begin(), name.end(), '/');
        };
        if (!nearest || depth(folder) < depth(*nearest)) {
            nearest = folder;
        }
    }
    return nearest;
}

std::string useAssetPack(const std::string& location) {
    petal::FileUtils& files = petal::FileUtils::shared();
    struct stat info {};
    // Anything that is not a regular file, a path that does not exist included, is tried as a
    // folder, and setAssetRoot decides whether it will do.
    if (::stat(location.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return files.setAssetRoot(location) ? std::string() : "no such directory: " + location;
    }
    std::string reason;
    std::shared_ptr<const petal::ZipArchive> archive =
        petal::ZipArchive::openFile(location, &reason);
    if (!archive) {
        return location + " is not a zip archive that can be read: " + reason;
    }
    const std::optional<std::string> folder = packFolderInArchive(*archive);
    if (!folder) {
        return "the archive " + location + " holds no asset pack (no " + kPackManifestName + ")";
    }
    // The archive is handed over here, so the folder has to be looked up in it beforehand.
    if (!files.setOpenedAssetArchive(std::move(archive), *folder, &reason)) {
        return "the archive " + location + " cannot be read: " + reason;
    }
    return {};
}

std::vector<PackFault> checkAssetPack() {
    const petal::FileUtils& files = petal::FileUtils::shared();
    if (!files.exists(kPackManifestName)) {
        return {{kPackManifestName, "missing"}};
    }
    std::istringstream manifest(files.readText(kPackManifestName));
    std::vector<PackFault> faults;
    std::string name;
    while (std::getline(manifest, name)) {
        // getline leaves the carriage return of a CRLF line in place, and with it no name would
        // match its file.
        if (!name.empty() && name.back() == '\r') {
            name.pop_back();
        }
        if (name.empty()) {
            continue;
        }
        // A name that climbs out of the pack is itself damage of the manifest.
        if (name.find("..") != std::string::npos || name.front() == '/') {
            // Such a name is reported without being looked up. The test is for two dots anywhere,
            // so "a..b.png" is refused as well.
            faults.push_back({name, "not a name inside the pack"});
            continue;
        }
        std::string problem = problemOf(files, name);
        if (!problem.empty()) {
            faults.push_back({name, std::move(problem)});
        }
    }
    return faults;
}

std::string describePackFaults(const std::string& directory, const std::vector<PackFault>& faults,
                               size_t listed) {
    std::string text = "asset pack " + directory + ": " + std::to_string(faults.size()) +
                       (faults.size() == 1 ? " of its files is" : " of its files are") +
                       " missing or damaged:";
    // With 25 faults and a limit of 20, twenty are named and the line ends in ", and 5 more".
    for (size_t i = 0; i < faults.size() && i < listed; ++i) {
        text += (i == 0 ? " " : ", ") + faults[i].name + " (" + faults[i].problem + ")";
    }
    if (faults.size() > listed) {
        text += ", and " + std::to_string(faults.size() - listed) + " more";
    }
    return text;
}

}  // namespace runner
