// Helpers for the game tests: a fixture with a simulated host, an audio recorder, a scratch asset
// root and writable directory, a fresh settings store (on its file, without a backend) and the
// game's variables at their start values, all restored afterwards; the screens move on by name
// through the screen list, as after a launch.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameReset.h"
#include "app/ScreenList.h"
#include "host/HostCallbacks.h"
#include "io/io_test_support.h"
#include "petal/audio_engine.h"
#include "petal/autorelease_pool.h"
#include "petal/director.h"
#include "petal/doubles/audio_recorder.h"
#include "petal/doubles/simulated_host.h"
#include "petal/file_utils.h"
#include "petal/host_bridge.h"
#include "petal/image.h"
#include "petal/png_codec.h"
#include "petal/property_list.h"
#include "petal/scene.h"
#include "petal/settings_store.h"
#include "petal/texture_cache.h"
#include "state/SharedState.h"

namespace game::test {

using petal::test::LogCapture;
using petal::test::ScratchDir;

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(assetRoot());
        ASSERT_TRUE(petal::FileUtils::shared().setAssetRoot(assetRoot()));
        ASSERT_TRUE(petal::FileUtils::shared().setWritableDirectory(writable()));
        petal::SettingsStore::shared().open();
        oldHost_ = petal::HostBridge::setShared(&host_);
        oldAudio_ = petal::AudioEngine::setShared(&audio_);
        installScreenNavigation();
        resetGameState();
    }
    void TearDown() override {
        petal::AutoreleasePool::shared().drain();
        petal::SettingsStore::shared().setBackend(nullptr);
        petal::HostBridge::setShared(oldHost_);
        petal::AudioEngine::setShared(oldAudio_);
        resetGameState();
    }

    std::string assetRoot() const { return scratch_ / "assets"; }
    /// Writes a plain `width` x `height` picture as the asset `name`.
    void writeAssetPicture(const std::string& name, int width, int height) const {
        ASSERT_TRUE(
            petal::savePngFile(petal::Image::blank(width, height), assetRoot() + "/" + name));
    }
    std::string writable() const { return scratch_ / "writable"; }

    /// Writes `root` as the property list asset `name`.
    void writeAssetPlist(const std::string& name, const petal::PlistValue& root) const {
        petal::test::writeFile(assetRoot() + "/" + name, petal::formatPropertyList(root));
    }

    /// The settings file as a fresh store reads it back from disk.
    petal::SettingsStore reopenedStore() const {
        petal::SettingsStore store;
        store.open();
        return store;
    }

    ScratchDir scratch_;
    LogCapture log_;
    petal::SimulatedHost host_;
    petal::AudioRecorder audio_;

  private:
    petal::HostBridge* oldHost_ = nullptr;
    petal::AudioEngine* oldAudio_ = nullptr;
};

/// Lets `host` play the game's callbacks by name, as the runners do.
inline void registerHostCallbacks(petal::SimulatedHost& host) {
    for (const HostCallbackEntry& callback : hostCallbacks()) {
        host.setCallback(callback.name, callback.play);
    }
}

/// Audio records as short texts ("playMusic BG.ogg loop", "setMusicVolume 10"), for readable
/// comparisons that do not depend on the clock or on volumes in force.
inline std::vector<std::string> describe(const std::vector<petal::AudioRecord>& records) {
    std::vector<std::string> texts;
    for (const petal::AudioRecord& record : records) {
        std::string text = petal::audioOperationName(record.operation);
        if (!record.file.empty()) {
            text += " " + record.file + (record.loop ? " loop" : "");
        }
        if (record.operation == petal::AudioOperation::SetMusicVolume ||
            record.operation == petal::AudioOperation::SetEffectsVolume) {
            char volume[32];
            std::snprintf(volume, sizeof volume, " %g", record.volume);
            text += volume;
        }
        texts.push_back(text);
    }
    return texts;
}

/// A GameTest that drives the real director with its fixed 1/60 s clock and no renderer, on a
/// frame of kFrame pixels; the director and the texture cache are reset around each test.
class DirectorTest : public GameTest {
  protected:
    static constexpr petal::Size kFrame{1080.0f, 1920.0f};

    void SetUp() override {
        GameTest::SetUp();
        petal::Director::shared().reset();
        petal::TextureCache::shared().removeAll();
        ASSERT_TRUE(petal::Director::shared().view().setFrameSize(kFrame));
    }
    void TearDown() override {
        petal::Director::shared().reset();
        petal::TextureCache::shared().removeAll();
        GameTest::TearDown();
    }

    petal::Director& director() { return petal::Director::shared(); }
    /// Runs frames for `seconds` of the fixed clock.
    void runFor(double seconds) { director().runFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// A design point (768 x 1024, y up) as the host reports it: frame pixels from the top-left.
    static petal::Vec2 viewPointFor(petal::Vec2 design) {
        return {design.x * kFrame.width / 768.0f, (1024.0f - design.y) * kFrame.height / 1024.0f};
    }
    /// Queues one finger landing at `from` and lifting at `to` (design units) and runs a frame.
    void touch(petal::Vec2 from, petal::Vec2 to) {
        director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(from));
        director().queueTouch(petal::TouchPhase::Moved, 1, viewPointFor(to));
        director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(to));
        director().mainLoopStep();
    }
    /// A finger down at `path[0]`, one move event (one frame) to each later point, lifted at the
    /// last.
    void stroke(const std::vector<petal::Vec2>& path) {
        director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(path.front()));
        director().mainLoopStep();
        for (size_t i = 1; i < path.size(); ++i) {
            director().queueTouch(petal::TouchPhase::Moved, 1, viewPointFor(path[i]));
            director().mainLoopStep();
        }
        director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(path.back()));
        director().mainLoopStep();
    }
    /// The first child of the running scene, as a T, or null.
    template <class T>
    T* runningLayer() const {
        const petal::Scene* scene = petal::Director::shared().runningScene();
        if (scene == nullptr || scene->children().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(scene->children().front());
    }
};

}  // namespace game::test
