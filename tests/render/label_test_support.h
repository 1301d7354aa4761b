// Shared by the label tests: the text fixtures folder as asset root, and reading fixtures.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "petal/autorelease_pool.h"
#include "petal/bmfont.h"
#include "petal/file_utils.h"

namespace petal::test {

inline std::string textDataDir() {
    return TEST_DATA_DIR "/text";
}

inline std::string readTextFixture(const std::string& name) {
    std::ifstream in(textDataDir() + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Points the shared FileUtils at tests/data/text and starts with no fonts kept; frees the
/// frame's objects afterwards.
class TextAssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FileUtils::shared().setAssetRoot(textDataDir()));
        BMFont::purgeCache();
    }
    void TearDown() override {
        AutoreleasePool::shared().drain();
        BMFont::purgeCache();
    }
};

}  // namespace petal::test
