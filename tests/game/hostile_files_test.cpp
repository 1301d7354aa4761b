// Hostile files in the writable directory: every file the game reads there (the five painted
// nails, the photograph, the settings) replaced by a named pipe, a folder, a symlink to
// /dev/zero, an empty or truncated file, or a legal picture far larger than the window (no
// permission: its own test, skipped as root). Each case is run by every screen that reads the
// file, under a watchdog that ends the test program at once if the screen never returns (a
// blocking open of a pipe waits for a writer for ever); it must log a line naming the file, and
// the game must go on: the screen runs, frames step, and the next screen can be entered.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "design/Design_Portrait.h"
#include "design/Phase1.h"
#include "design/Phase2.h"
#include "game/phase1_test_support.h"
#include "io/io_test_support.h"
#include "petal/png_codec.h"
#include "petal/settings_store.h"
#include "render/gl_fixture.h"
#include "screens/GameCompliteScreen.h"
#include "state/NailDesignState.h"

namespace game::test {
namespace {

using namespace std::chrono_literals;

// Ends the test program, naming `what`, when it is not destroyed within `limit`: a hang fails
// the test in seconds instead of stalling the suite.
class Watchdog {
  public:
    Watchdog(std::string what, std::chrono::seconds limit)
        : what_(std::move(what)), thread_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!woken_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "hang: %s did not return within %lld s\n", what_.c_str(),
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        woken_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::thread thread_;
};

// Sanitizer builds enter a screen in a second or two; a hang is for ever.
constexpr std::chrono::seconds kLimit = 30s;

enum class Hostile { Pipe, Folder, DevZero, Empty, Truncated, Huge, NoPermission };

struct HostileKind {
    Hostile kind;
    const char* what;
    /// Words of the line that refuses it unread, under "ZukFile" (pictures); null when it is
    /// read and refused by the decoder, whose callers log their own lines.
    const char* refusal;
};

constexpr HostileKind kKinds[] = {
    {Hostile::Pipe, "a named pipe", "a named pipe, not a regular file"},
    {Hostile::Folder, "a folder", "a directory, not a regular file"},
    {Hostile::DevZero, "a symlink to /dev/zero", "a character device, not a regular file"},
    {Hostile::Empty, "an empty file", nullptr},
    {Hostile::Truncated, "a truncated picture", nullptr},
    {Hostile::Huge, "a legal picture of 8192 x 2", "more than twice the window"},
};

// Puts `kind` at `path` in place of whatever was there.
void makeHostile(const std::string& path, Hostile kind) {
    std::filesystem::remove_all(path);
    petal::Image small = petal::Image::blank(64, 64);
    small.fill({200, 40, 40, 255});
    const std::vector<uint8_t> good = petal::encodePng(small);
    switch (kind) {
        case Hostile::Pipe:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case Hostile::Folder:
            std::filesystem::create_directories(path + "/inside");
            break;
        case Hostile::DevZero:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case Hostile::Empty:
            petal::test::writeFile(path, "");
            break;
        case Hostile::Truncated:
            petal::test::writeFile(path, std::string(good.begin(), good.begin() + good.size() / 2));
            break;
        case Hostile::Huge:
            ASSERT_TRUE(petal::savePngFile(petal::Image::blank(8192, 2), path));
            break;
        case Hostile::NoPermission:
            petal::test::writeFile(path, std::string(good.begin(), good.end()));
            ASSERT_EQ(::chmod(path.c_str(), 0), 0);
            break;
    }
}

// True when a Warning of any tag names `name`.
bool warnedAbout(const petal::test::LogCapture& log, const std::string& name) {
    for (const petal::LogLine& line : log.lines()) {
        if (line.level == petal::LogLevel::Warning && line.text.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// One reader of a picture file: the screen that reads it and the design state it needs.
struct Reader {
    std::string file;
    const char* screen;
    std::function<void()> prepare;  // the design state under which the screen reads the file
    std::function<petal::Scene*()> scene;
};

std::vector<Reader> pictureReaders() {
    std::vector<Reader> readers;
    for (int finger = 1; finger <= 5; ++finger) {
        const std::string file = "Nail_Painted" + std::to_string(finger) + ".png";
        const auto painted = [finger] {
            nail_painted[finger] = true;
            selected_finger_for_paint = finger;
        };
        readers.push_back({file, "Phase1 (painted)", painted, [] { return Phase1::scene(); }});
        readers.push_back({file, "Phase2 (painted)", painted, [] { return Phase2::scene(); }});
    }
    readers.push_back(
        {"Image_Save.png", "Design_Portrait", [] {}, [] { return Design_Portrait::scene(); }});
    readers.push_back({"Image_Save.png", "GameCompliteScreen", [] {},
                       [] { return GameCompliteScreen::scene(); }});
    return readers;
}

class HostileFilesTest : public Phase1Test {
  protected:
    void SetUp() override {
        Phase1Test::SetUp();
        ASSERT_TRUE(petal::test::makeSharedGlCurrent());
    }

    // Enters the reader's screen on `kind` under the watchdog, then checks that the game goes on.
    void enterOn(const Reader& reader, const HostileKind& kind) {
        restartDirector();
        resetGameState();
        reader.prepare();
        makeHostile(writable() + "/" + reader.file, kind.kind);
        log_.clear();
        {
            const Watchdog watchdog(
                reader.screen + std::string(" on ") + kind.what + " as " + reader.file, kLimit);
            start(reader.scene());
            director().runFrames(3);
        }
        EXPECT_TRUE(warnedAbout(log_, reader.file)) << log_.dump();
        if (kind.refusal != nullptr) {
            EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "ZukFile", {reader.file, kind.refusal}))
                << log_.dump();
        }
        ASSERT_NE(director().runningScene(), nullptr);
        // The game goes on: another screen replaces this one.
        const Watchdog watchdog(std::string("leaving ") + reader.screen, kLimit);
        ASSERT_TRUE(director().replaceScene(GameCompliteScreen::scene()));
        director().runFrames(2);
        EXPECT_NE(runningLayer<GameCompliteScreen>(), nullptr);
    }
};

TEST_F(HostileFilesTest, EveryPictureReaderRefusesAHostileFileAndGoesOn) {
    for (const Reader& reader : pictureReaders()) {
        for (const HostileKind& kind : kKinds) {
            SCOPED_TRACE(std::string(reader.screen) + " reading " + reader.file + " as " +
                         kind.what);
            enterOn(reader, kind);
        }
    }
}

// With no finger painted the first design screen reads no painting: pipes standing for all
// five are never opened, and nothing is said of them.
TEST_F(HostileFilesTest, TheFirstDesignScreenReadsNoPaintingOfAnUnpaintedFinger) {
    restartDirector();
    resetSharedState();
    for (int finger = 1; finger <= 5; ++finger) {
        makeHostile(writable() + "/Nail_Painted" + std::to_string(finger) + ".png", Hostile::Pipe);
    }
    log_.clear();
    {
        const Watchdog watchdog("Phase1 with pipes for every painting", kLimit);
        start(Phase1::scene());
        director().runFrames(3);
    }
    ASSERT_NE(runningLayer<Phase1>(), nullptr);
    EXPECT_FALSE(warnedAbout(log_, "Nail_Painted")) << log_.dump();
}

// As root a file without permissions reads all the same, so there the case proves nothing and
// is skipped.
TEST_F(HostileFilesTest, APictureWithoutReadPermissionIsRefusedWithALine) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root, where file permissions do not bind";
    }
    const HostileKind unreadable{Hostile::NoPermission, "a file without read permission",
                                 "Permission denied"};
    for (const Reader& reader : pictureReaders()) {
        SCOPED_TRACE(std::string(reader.screen) + " reading " + reader.file);
        enterOn(reader, unreadable);
    }
}

// The settings file is read once a start: every hostile kind gives defaults with a line, is
// never waited on, and leaves the store working in memory.
TEST_F(HostileFilesTest, TheSettingsFileRefusesAHostileFileAndGoesOn) {
    std::vector<HostileKind> kinds(std::begin(kKinds), std::end(kKinds));
    if (::geteuid() != 0) {
        kinds.push_back({Hostile::NoPermission, "a file without read permission", nullptr});
    }
    for (const HostileKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        makeHostile(writable() + "/UserDefault.xml", kind.kind);
        log_.clear();
        petal::SettingsStore store;
        {
            const Watchdog watchdog(std::string("the settings store on ") + kind.what, kLimit);
            store.open();
        }
        EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "petal.settings", {"UserDefault.xml"}))
            << log_.dump();
        EXPECT_TRUE(store.setInt("PlayareaHighScore", 7));
        EXPECT_EQ(store.getInt("PlayareaHighScore"), 7);
        std::filesystem::remove_all(writable() + "/UserDefault.xml");
        for (const auto& entry : std::filesystem::directory_iterator(writable())) {
            std::filesystem::remove_all(entry.path());
        }
    }
}

}  // namespace
}  // namespace game::test
