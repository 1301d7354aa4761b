#include "common/pack_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "common/runner_options.h"

namespace runner {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1a, '\n'};

// The problem of one listed file, empty when it is sound. One open, one fstat and one read a
// file: the pack has hundreds, and the check runs at every launch.
std::string problemOf(const std::filesystem::path& path, const std::string& name) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return "missing";
    }
    struct stat status {};
    std::string problem;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = "missing";
    } else if (status.st_size == 0) {
        problem = "empty";
    } else if (name.ends_with(".png")) {
        std::array<unsigned char, kPngSignature.size()> head{};
        if (::read(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size()) ||
            head != kPngSignature) {
            problem = "not a PNG file";
        }
    }
    ::close(fd);
    return problem;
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
