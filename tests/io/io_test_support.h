// Helpers for the I/O tests: whole-file access and a fixture with fresh asset and writable
// directories (scratch directories and log capture come from tests/support).
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "petal/atomic_write.h"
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

/// Another process in the middle of writeFileAtomic(path): a child stopped at the Write step,
/// its temporary "<path>.tmp-<its pid>" made and locked, until kill() or the destructor ends it,
/// as a crash would (the temporary stays, and its lock goes with the child).
class PausedWriter {
  public:
    explicit PausedWriter(const std::string& path) {
        int ready[2] = {-1, -1};
        if (::pipe(ready) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            setAtomicWriteProbe([&](const std::string&, AtomicWriteStep step) {
                if (step == AtomicWriteStep::Write) {
                    const char byte = 1;
                    [[maybe_unused]] const ssize_t told = ::write(ready[1], &byte, 1);
                    for (;;) {
                        ::pause();
                    }
                }
            });
            const std::vector<uint8_t> bytes(16, 'x');
            writeFileAtomic(path, bytes);
            ::_exit(1);
        }
        ::close(ready[1]);
        char byte = 0;
        started_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~PausedWriter() { kill(); }
    PausedWriter(const PausedWriter&) = delete;
    PausedWriter& operator=(const PausedWriter&) = delete;

    /// True once the child holds its temporary.
    bool started() const { return started_; }
    /// The child's temporary.
    std::string temporaryOf(const std::string& path) const {
        return path + ".tmp-" + std::to_string(pid_);
    }
    /// Ends the child (SIGKILL) and waits for it.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
    bool started_ = false;
};

/// Points FileUtils::shared() at a fresh scratch asset root and writable directory for one
/// test (each test sets its own; nothing is restored afterwards).
class SharedFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(assets());
        ASSERT_TRUE(FileUtils::shared().setAssetRoot(assets()));
        ASSERT_TRUE(FileUtils::shared().setWritableDirectory(writable()));
    }
    void TearDown() override {
        FileUtils::shared().finishWrites();
        FileUtils::shared().setWriteObserver({});
    }

    std::string assets() const { return scratch_ / "assets"; }
    std::string writable() const { return scratch_ / "writable"; }

    ScratchDir scratch_;
};

}  // namespace petal::test
