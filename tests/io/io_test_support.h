// Helpers for the I/O tests: a scratch directory, captured log lines, whole-file access.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "petal/file_utils.h"
#include "petal/log.h"

namespace petal::test {

/// A fresh directory under the system's temporary directory, removed with everything in it.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "petal-io-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

/// Collects every log line while alive; the previous sink comes back afterwards.
class LogCapture {
  public:
    LogCapture() {
        old_ = setLogSink([this](const LogLine& line) { lines_.push_back(line); });
    }
    ~LogCapture() { setLogSink(std::move(old_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    /// True when a line of `level` under `tag` contains every one of `parts`.
    bool has(LogLevel level, const std::string& tag,
             std::initializer_list<std::string> parts) const {
        for (const LogLine& line : lines_) {
            if (line.level != level || line.tag != tag) {
                continue;
            }
            bool all = true;
            for (const std::string& part : parts) {
                all = all && line.text.find(part) != std::string::npos;
            }
            if (all) {
                return true;
            }
        }
        return false;
    }

    /// All captured text, one line each, for failure messages.
    std::string dump() const {
        std::string text;
        for (const LogLine& line : lines_) {
            text += "[" + line.tag + "] " + line.text + "\n";
        }
        return text;
    }

  private:
    LogSink old_;
    std::vector<LogLine> lines_;
};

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
