#include "petal/file_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "io/file_read.h"
#include "io/path_rules.h"
#include "petal/atomic_write.h"
#include "petal/log.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.files";

// Absolute, normalised form of `directory` (relative to the working directory); empty on error.
std::string absoluteDirectory(std::string_view directory) {
    if (directory.empty() || directory.find('\0') != std::string_view::npos) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
    if (error) {
        return {};
    }
    return detail::normalAbsolutePath(absolute.string());
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

bool FileUtils::setAssetRoot(std::string_view directory) {
    const std::string absolute = absoluteDirectory(directory);
    std::error_code error;
    if (absolute.empty() || !std::filesystem::is_directory(absolute, error)) {
        logWarning(kTag, "asset root '%.*s' is not a directory", static_cast<int>(directory.size()),
                   directory.data());
        return false;
    }
    assetRoot_ = absolute;
    return true;
}

bool FileUtils::setWritableDirectory(std::string_view directory) {
    const std::string absolute = absoluteDirectory(directory);
    if (absolute.empty()) {
        logWarning(kTag, "writable directory '%.*s' is not a usable path",
                   static_cast<int>(directory.size()), directory.data());
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(absolute, error);
    if (error || !std::filesystem::is_directory(absolute, error)) {
        logWarning(kTag, "cannot create writable directory %s: %s", absolute.c_str(),
                   error ? error.message().c_str() : "not a directory");
        return false;
    }
    writableDirectory_ = absolute;
    // Writes killed in an earlier run (pictures, settings) leave their temporaries here.
    removeStaleTemporariesIn(absolute);
    return true;
}

std::string FileUtils::writablePath() const {
    if (writableDirectory_.empty()) {
        return {};
    }
    return writableDirectory_ == "/" ? writableDirectory_ : writableDirectory_ + "/";
}

FileUtils::WriteObserver FileUtils::setWriteObserver(WriteObserver observer) {
    WriteObserver old = std::move(writeObserver_);
    writeObserver_ = std::move(observer);
    return old;
}

std::string FileUtils::resolveForRead(std::string_view nameOrPath) const {
    const std::string shown(nameOrPath);
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        const std::string path = detail::normalAbsolutePath(nameOrPath);
        if (!path.empty() && (detail::isBelowDirectory(path, assetRoot_) ||
                              detail::isBelowDirectory(path, writableDirectory_))) {
            return path;
        }
        logWarning(kTag, "refusing '%s': outside the asset root and the writable directory",
                   shown.c_str());
        return {};
    }
    if (!detail::isSafeRelativeName(nameOrPath)) {
        logWarning(kTag, "refusing asset name '%s': it would leave the asset root", shown.c_str());
        return {};
    }
    if (assetRoot_.empty()) {
        logWarning(kTag, "cannot find '%s': no asset root is set", shown.c_str());
        return {};
    }
    return detail::normalAbsolutePath(assetRoot_ + "/" + shown);
}

std::string FileUtils::resolveForWrite(std::string_view nameOrPath) const {
    const std::string shown(nameOrPath);
    if (writableDirectory_.empty()) {
        logWarning(kTag, "cannot write '%s': no writable directory is set", shown.c_str());
        return {};
    }
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        const std::string path = detail::normalAbsolutePath(nameOrPath);
        if (!path.empty() && nameOrPath.back() != '/' &&
            detail::isBelowDirectory(path, writableDirectory_)) {
            return path;
        }
        logWarning(kTag, "refusing to write '%s': outside the writable directory", shown.c_str());
        return {};
    }
    if (!detail::isSafeRelativeName(nameOrPath)) {
        logWarning(kTag, "refusing to write '%s': it would leave the writable directory",
                   shown.c_str());
        return {};
    }
    return detail::normalAbsolutePath(writableDirectory_ + "/" + shown);
}

std::string FileUtils::fullPathFor(std::string_view nameOrPath) const {
    std::string path = resolveForRead(nameOrPath);
    if (path.empty() || !isRegularFile(path)) {
        return {};
    }
    return path;
}

bool FileUtils::exists(std::string_view nameOrPath) const {
    return !fullPathFor(nameOrPath).empty();
}

bool FileUtils::readInto(std::string_view nameOrPath, std::string& out) const {
    out.clear();
    const std::string path = resolveForRead(nameOrPath);
    if (path.empty()) {
        return false;
    }
    std::string reason;
    if (detail::readWholeFile(path, out, &reason) != detail::ReadStatus::Ok) {
        logWarning(kTag, "cannot read %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}

std::vector<uint8_t> FileUtils::readBytes(std::string_view nameOrPath) const {
    std::string text;
    if (!readInto(nameOrPath, text)) {
        return {};
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string FileUtils::readText(std::string_view nameOrPath) const {
    std::string text;
    readInto(nameOrPath, text);
    return text;
}

bool FileUtils::writeBytes(std::string_view nameOrPath, std::span<const uint8_t> bytes) {
    const std::string path = resolveForWrite(nameOrPath);
    if (path.empty() || !writeFileAtomic(path, bytes)) {
        return false;
    }
    if (writeObserver_) {
        writeObserver_(path);
    }
    return true;
}

bool FileUtils::writeText(std::string_view nameOrPath, std::string_view text) {
    return writeBytes(nameOrPath, std::span<const uint8_t>(
                                      reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool FileUtils::removeFile(std::string_view nameOrPath) {
    const std::string path = resolveForWrite(nameOrPath);
    if (path.empty()) {
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        logWarning(kTag, "cannot remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace petal
