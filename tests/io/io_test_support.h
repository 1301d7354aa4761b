// Helpers for the I/O tests: whole-file access and a fixture with fresh asset and writable
// directories (scratch directories and log capture come from tests/support).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "petal/file_utils.h"
#include "support/log_capture.h"
#include "support/scratch_dir.h"

namespace petal::test {

/// Whole content of `path`; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::string content;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            content.append(buffer, count);
        }
        std::fclose(file);
    }
    return content;
}

/// Replaces `path` with `content` (plainly, not atomically).
inline void writeFile(const std::string& path, const std::string& content) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

/// Names in `directory`, sorted.
inline std::vector<std::string> listDir(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Points FileUtils::shared() at a fresh scratch asset root and writable directory for one
/// test (each test sets its own; nothing is restored afterwards).
class SharedFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(assets());
        ASSERT_TRUE(FileUtils::shared().setAssetRoot(assets()));
        ASSERT_TRUE(FileUtils::shared().setWritableDirectory(writable()));
    }
    void TearDown() override { FileUtils::shared().setWriteObserver({}); }

    std::string assets() const { return scratch_ / "assets"; }
    std::string writable() const { return scratch_ / "writable"; }

    ScratchDir scratch_;
};

}  // namespace petal::test
