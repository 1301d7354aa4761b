// Writes handed to the writer thread: readers see the new content, failures are told when the
// write is collected, and nothing of the writer's reaches the log at a moment of its own.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "io/io_test_support.h"
#include "petal/director.h"
#include "petal/file_utils.h"
#include "petal/image.h"
#include "petal/log.h"
#include "petal/png_codec.h"

namespace petal {
namespace {

using test::LogCapture;
using test::readFile;
using test::writeFile;

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// A write whose bytes take `delay` to make, long enough for a reader that does not wait to
// find the file as it was.
LaterWrite slowWrite(const std::string& content,
                     std::chrono::milliseconds delay = std::chrono::milliseconds(60)) {
    LaterWrite write;
    write.make = [content, delay] {
        std::this_thread::sleep_for(delay);
        return bytesOf(content);
    };
    return write;
}

class BackgroundWriteTest : public test::SharedFilesTest {
  protected:
    FileUtils& files() { return FileUtils::shared(); }
    std::string saved() const { return writable() + "/saved.png"; }
    // The temporary the atomic write makes first cannot be made: a directory stands there.
    void blockTheTemporary() {
        std::filesystem::create_directories(saved() + ".tmp-" + std::to_string(::getpid()) +
                                            "/blocked");
    }
};

TEST_F(BackgroundWriteTest, EveryReaderOfAPendingWriteSeesTheNewContent) {
    struct Reader {
        const char* what;
        std::function<std::string(FileUtils&, const std::string&)> read;
    };
    const std::vector<Reader> readers = {
        {"readText", [](FileUtils& f, const std::string& p) { return f.readText(p); }},
        {"readBytes",
         [](FileUtils& f, const std::string& p) {
             const std::vector<uint8_t> bytes = f.readBytes(p);
             return std::string(bytes.begin(), bytes.end());
         }},
        {"readFirstBytes",
         [](FileUtils& f, const std::string& p) {
             const std::vector<uint8_t> bytes = f.readFirstBytes(p, 64);
             return std::string(bytes.begin(), bytes.end());
         }},
        {"fileSize",
         [](FileUtils& f, const std::string& p) { return std::to_string(*f.fileSize(p)); }},
        {"exists", [](FileUtils& f, const std::string& p) { return f.exists(p) ? "yes" : "no"; }},
        {"checkReadable",
         [](FileUtils& f, const std::string& p) {
             return f.checkReadable(p) == FileAccess::Readable ? "readable" : "not";
         }},
    };
    const std::string content = "the new picture";
    const std::vector<std::string> expected = {
        content, content, content, std::to_string(content.size()), "yes", "readable"};
    for (size_t i = 0; i < readers.size(); ++i) {
        SCOPED_TRACE(readers[i].what);
        std::filesystem::remove(saved());  // none before: a reader that does not wait misses it
        ASSERT_TRUE(files().writeBytesLater(saved(), slowWrite(content)));
        EXPECT_EQ(files().pendingWriteFor(saved()), saved());
        EXPECT_EQ(readers[i].read(files(), saved()), expected[i]);
        EXPECT_EQ(files().pendingWriteFor(saved()), "") << "collected by the read";
    }
}

TEST_F(BackgroundWriteTest, WritesKeepTheirOrderAndTheLastOneOfAFileWins) {
    writeFile(saved(), "old");
    std::vector<std::string> collected;
    auto write = [&](const std::string& path, const std::string& content) {
        LaterWrite later = slowWrite(content, std::chrono::milliseconds(5));
        later.done = [&collected, content](const LaterWriteOutcome& outcome,
                                           std::span<const uint8_t> bytes) {
            EXPECT_TRUE(outcome.written);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
            collected.push_back(content);
        };
        ASSERT_TRUE(files().writeBytesLater(path, std::move(later)));
    };
    std::vector<std::string> handed;
    for (int i = 0; i < 9; ++i) {
        const std::string content = "picture " + std::to_string(i);
        write(i % 3 == 2 ? writable() + "/other.png" : saved(), content);
        handed.push_back(content);
        // Those collected meanwhile (a hand-over past the bound waits for the oldest) came first.
        ASSERT_LE(collected.size(), handed.size());
        EXPECT_TRUE(std::equal(collected.begin(), collected.end(), handed.begin()));
    }
    // A plain write of the file comes after those handed over before it.
    EXPECT_TRUE(files().writeText(writable() + "/other.png", "written plainly"));
    files().finishWrites();
    EXPECT_EQ(collected, handed);
    EXPECT_EQ(readFile(saved()), "picture 7");
    EXPECT_EQ(readFile(writable() + "/other.png"), "written plainly");
    EXPECT_EQ(files().pendingWriteFor(saved()), "");
}

TEST_F(BackgroundWriteTest, AFailedWriteIsLoggedWhenCollectedAndRemovesTheEarlierFile) {
    writeFile(saved(), "old");
    blockTheTemporary();
    LaterWriteOutcome seen;
    bool done = false;
    LaterWrite write = slowWrite("new", std::chrono::milliseconds(0));
    write.removeEarlierOnFailure = true;
    write.done = [&](const LaterWriteOutcome& outcome, std::span<const uint8_t> bytes) {
        seen = outcome;
        done = true;
        EXPECT_TRUE(bytes.empty());
    };
    LogCapture log;
    ASSERT_TRUE(files().writeBytesLater(saved(), std::move(write)));
    // However long the writer has had, nothing of it shows before the write is collected.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(done);
    EXPECT_FALSE(files().exists(saved()));  // waits, collects
    EXPECT_TRUE(done);
    EXPECT_FALSE(seen.written);
    EXPECT_TRUE(seen.earlierRemoved);
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.files", {"cannot write", "saved.png"}));
}

TEST_F(BackgroundWriteTest, AFailedWriteThatNeedNotRemoveLeavesTheEarlierFile) {
    writeFile(saved(), "old");
    blockTheTemporary();
    LogCapture log;
    ASSERT_TRUE(files().writeBytesLater(saved(), slowWrite("new", std::chrono::milliseconds(0))));
    EXPECT_EQ(files().readText(saved()), "old");
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.files", {"cannot write", "saved.png"}));
}

TEST_F(BackgroundWriteTest, WhatCannotBeWrittenAtAllIsRefusedAtOnce) {
    std::filesystem::create_directories(writable() + "/folder.png");
    const std::vector<std::string> refused = {writable() + "/folder.png", scratch_ / "outside.png",
                                              "../climbing.png"};
    std::vector<std::string> told;
    files().setWriteObserver([&](const std::string& path) { told.push_back(path); });
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        LogCapture log;
        bool made = false;
        LaterWrite write;
        write.make = [&made] {
            made = true;
            return bytesOf("x");
        };
        EXPECT_FALSE(files().writeBytesLater(name, std::move(write)));
        EXPECT_EQ(log.count("petal.files"), 1u);
        files().finishWrites();
        EXPECT_FALSE(made);
    }
    EXPECT_TRUE(told.empty());
    // One that is handed over is told at once.
    ASSERT_TRUE(files().writeBytesLater(saved(), slowWrite("new")));
    EXPECT_EQ(told, std::vector<std::string>{saved()});
}

TEST_F(BackgroundWriteTest, EveryWriteIsOnDiskWhenTheSessionEndsOrTheAppGoesAway) {
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"finishWrites", [] { FileUtils::shared().finishWrites(); }},
        {"the director's end", [] { Director::shared().end(); }},
        {"a new writable directory",
         [this] { ASSERT_TRUE(FileUtils::shared().setWritableDirectory(writable())); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        std::filesystem::remove(saved());
        int collected = 0;
        for (const char* content : {"first", "second"}) {
            LaterWrite write = slowWrite(content, std::chrono::milliseconds(30));
            write.done = [&collected](const LaterWriteOutcome&, std::span<const uint8_t>) {
                ++collected;
            };
            ASSERT_TRUE(files().writeBytesLater(saved(), std::move(write)));
        }
        end();
        EXPECT_EQ(collected, 2);
        EXPECT_EQ(readFile(saved()), "second");
    }
}

// A picture handed to the writer thread is written as it was handed over: the game changing its
// own picture before the writer encodes it changes nothing in the file, and the game's picture
// keeps the change.
TEST_F(BackgroundWriteTest, APictureChangedAfterItIsHandedOverIsWrittenAsItWas) {
    Image picture = Image::blank(16, 12);
    picture.fill({10, 20, 30, 255});
    const Image handed = Image::fromPixels(16, 12, picture.pixels());  // made apart: by content
    std::promise<void> changed;
    LaterWrite write;
    write.make = [picture, changedNow = changed.get_future().share()] {
        changedNow.wait();
        return encodePng(picture);
    };
    ASSERT_TRUE(files().writeBytesLater(saved(), std::move(write)));
    picture.setPixel(3, 4, {200, 0, 0, 255});
    picture.mutableData()[0] = 99;
    changed.set_value();
    files().finishWrites();
    EXPECT_EQ(loadPngFile(saved()), handed);
    EXPECT_EQ(picture.pixelAt(3, 4), (Color4B{200, 0, 0, 255}));
    EXPECT_EQ(picture.pixelAt(0, 0).r, 99);
}

}  // namespace
}  // namespace petal
