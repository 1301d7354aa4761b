#include "common/pack_check.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "common/runner_options.h"

namespace runner {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1a, '\n'};

// The problem of one listed file, empty when it is sound.
std::string problemOf(const std::filesystem::path& path, const std::string& name) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return "missing";
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0) {
        return "empty";
    }
    if (name.ends_with(".png")) {
        std::array<char, kPngSignature.size()> head{};
        std::ifstream in(path, std::ios::binary);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        for (size_t i = 0; i < head.size(); ++i) {
            if (!in || static_cast<unsigned char>(head[i]) != kPngSignature[i]) {
                return "not a PNG file";
            }
        }
    }
    return {};
}

}  // namespace

std::vector<PackFault> checkAssetPack(const std::string& directory) {
    const std::filesystem::path root(directory);
    std::ifstream manifest(root / kPackManifestName);
    if (!manifest) {
        return {{kPackManifestName, "missing"}};
    }
    std::vector<PackFault> faults;
    std::string name;
    while (std::getline(manifest, name)) {
        if (!name.empty() && name.back() == '\r') {
            name.pop_back();
        }
        if (name.empty()) {
            continue;
        }
        // A name that climbs out of the pack is itself damage of the manifest.
        if (name.find("..") != std::string::npos || name.front() == '/') {
            faults.push_back({name, "not a name inside the pack"});
            continue;
        }
        std::string problem = problemOf(root / name, name);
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
    for (size_t i = 0; i < faults.size() && i < listed; ++i) {
        text += (i == 0 ? " " : ", ") + faults[i].name + " (" + faults[i].problem + ")";
    }
    if (faults.size() > listed) {
        text += ", and " + std::to_string(faults.size() - listed) + " more";
    }
    return text;
}

}  // namespace runner
