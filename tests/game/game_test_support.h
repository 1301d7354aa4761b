// Helpers for the game tests: a fixture with a simulated host, an audio recorder, a scratch asset
// root and writable directory, a fresh settings store and the game's variables at their start
// values, all restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/io_test_support.h"
#include "petal/audio_engine.h"
#include "petal/audio_recorder.h"
#include "petal/autorelease_pool.h"
#include "petal/file_utils.h"
#include "petal/host_bridge.h"
#include "petal/property_list.h"
#include "petal/settings_store.h"
#include "petal/simulated_host.h"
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
        resetSharedState();
    }
    void TearDown() override {
        petal::AutoreleasePool::shared().drain();
        petal::HostBridge::setShared(oldHost_);
        petal::AudioEngine::setShared(oldAudio_);
        resetSharedState();
    }

    std::string assetRoot() const { return scratch_ / "assets"; }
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

}  // namespace game::test
