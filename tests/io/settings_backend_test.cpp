// A settings store with a backend: what the game does reaches the host's preferences and not the
// file, with the same checks, warnings and change notices as the file store.
#include "petal/settings_backend.h"

#include <cmath>
#include <functional>
#include <limits>

#include "io/io_test_support.h"
#include "petal/doubles/recording_settings_backend.h"
#include "petal/settings_store.h"

namespace petal {
namespace {

using test::LogCapture;
using test::readFile;
using Calls = std::vector<std::string>;

constexpr const char* kFile = "UserDefault.xml";

class SettingsBackendTest : public test::SharedFilesTest {
  protected:
    std::string filePath() const { return writable() + "/" + kFile; }

    RecordingSettingsBackend backend_;
};

TEST_F(SettingsBackendTest, EveryGameOperationGoesToTheBackendAndLeavesTheFileAlone) {
    const std::string file =
        "<map><int name=\"PlayareaHighScore\" value=\"120\" /><float name=\"Scale_Ratio\" "
        "value=\"0.5\" /></map>";
    test::writeFile(filePath(), file);
    SettingsStore store;
    ASSERT_EQ(store.open(kFile), SettingsLoad::Loaded);
    backend_.hostSetInt("PlayareaHighScore", 7);
    backend_.hostSetBool("BicycleHelp", true);
    EXPECT_EQ(store.setBackend(&backend_), nullptr);
    EXPECT_EQ(store.backend(), &backend_);

    EXPECT_EQ(store.getInt("PlayareaHighScore"), 7);
    EXPECT_TRUE(store.getBool("BicycleHelp"));
    EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.0f) << "absent from the host";
    EXPECT_TRUE(store.hasKey("BicycleHelp"));
    EXPECT_EQ(store.storedType("PlayareaHighScore"), SettingType::Int);
    EXPECT_TRUE(store.setFloat("Scale_Ratio", 0.91f));
    EXPECT_TRUE(store.setInt("PlayareaHighScore", 130));
    EXPECT_TRUE(store.setBool("BicycleHelp", false));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(backend_.calls(), (Calls{
                                    "getInt PlayareaHighScore",
                                    "getBool BicycleHelp",
                                    "getFloat Scale_Ratio",
                                    "storedType Scale_Ratio",
                                    "storedType BicycleHelp",
                                    "storedType PlayareaHighScore",
                                    "setFloat Scale_Ratio 0.91",
                                    "setInt PlayareaHighScore 130",
                                    "setBool BicycleHelp false",
                                    "flush",
                                }));
    const RecordingSettingsBackend::Values expected = {
        {"BicycleHelp", {.type = SettingType::Bool, .boolValue = false}},
        {"PlayareaHighScore", {.type = SettingType::Int, .intValue = 130}},
        {"Scale_Ratio", {.type = SettingType::Float, .floatValue = 0.91f}},
    };
    EXPECT_EQ(backend_.flushedValues(), expected);
    EXPECT_EQ(readFile(filePath()), file) << "the file is not written";
    EXPECT_EQ(store.entries().size(), 2u);

    // Without the backend the store is the file's again, as it was.
    EXPECT_EQ(store.setBackend(nullptr), &backend_);
    EXPECT_EQ(store.getInt("PlayareaHighScore"), 120);
    EXPECT_FALSE(store.hasKey("BicycleHelp"));
}

// A key the host could not store as written (a broken UTF-8 key, a NaN) must never reach it.
TEST_F(SettingsBackendTest, KeysAndFloatsAreCheckedBeforeTheBackendSeesThem) {
    struct Case {
        const char* what;
        std::function<bool(SettingsStore&)> set;
        const char* logged;
    };
    const Case cases[] = {
        {"empty key", [](SettingsStore& s) { return s.setInt("", 1); }, "refusing key"},
        {"line break", [](SettingsStore& s) { return s.setBool("a\nb", true); }, "refusing key"},
        {"NUL", [](SettingsStore& s) { return s.setBool(std::string("a\0b", 3), true); },
         "refusing key"},
        {"bad UTF-8", [](SettingsStore& s) { return s.setInt("bad\xff", 2); }, "refusing key"},
        {"NaN", [](SettingsStore& s) { return s.setFloat("Scale_Ratio", std::nanf("")); },
         "not a finite number"},
        {"infinity",
         [](SettingsStore& s) {
             return s.setFloat("Scale_Ratio", -std::numeric_limits<float>::infinity());
         },
         "not a finite number"},
    };
    SettingsStore store;
    store.setBackend(&backend_);
    std::vector<SettingChange> changes;
    store.setChangeObserver([&](const SettingChange& change) { changes.push_back(change); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(c.set(store));
        EXPECT_EQ(log.lines().size(), 1u) << log.dump();
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings", {c.logged})) << log.dump();
    }
    // Reads of keys no store can hold give the default without asking.
    EXPECT_FALSE(store.getBool("a\nb"));
    EXPECT_EQ(store.getInt(""), 0);
    EXPECT_EQ(store.getFloat("bad\xff"), 0.0f);
    EXPECT_FALSE(store.hasKey(std::string("a\0b", 3)));
    EXPECT_TRUE(backend_.calls().empty()) << backend_.calls().front();
    EXPECT_TRUE(changes.empty());
}

// The headless trace's "store" lines come from the observer: a run must trace the same with
// either store, and a set the host refused is no change.
TEST_F(SettingsBackendTest, TheObserverSeesTheSameSetsFromEitherStore) {
    const auto play = [](SettingsStore& store) {
        std::vector<std::string> seen;
        store.setChangeObserver([&](const SettingChange& change) {
            seen.push_back(change.key + " " + settingTypeName(change.type) + " " + change.value);
        });
        store.setBool("IsLocalAppLanguage", true);
        store.setInt("MyLanguageCode", -4);
        store.setFloat("Scale_Ratio", 1.0f);
        store.setFloat("Scale_Ratio", 0.91f);
        store.setFloat("Scale_Ratio", std::nanf(""));  // refused by both
        store.setInt("Scale_Ratio", 2);                // another type replaces
        store.setChangeObserver({});
        return seen;
    };
    SettingsStore fileStore;
    fileStore.open(kFile);
    SettingsStore hostStore;
    hostStore.setBackend(&backend_);
    const std::vector<std::string> expected = {
        "IsLocalAppLanguage bool true", "MyLanguageCode int -4", "Scale_Ratio float 1.0",
        "Scale_Ratio float 0.91",       "Scale_Ratio int 2",
    };
    EXPECT_EQ(play(fileStore), expected);
    EXPECT_EQ(play(hostStore), expected);
    EXPECT_EQ(backend_.values().at("Scale_Ratio").type, SettingType::Int);

    backend_.setFailing(true);
    EXPECT_TRUE(play(hostStore).empty());
    EXPECT_FALSE(hostStore.setInt("MyLanguageCode", 3));
    EXPECT_FALSE(hostStore.flush());
    EXPECT_EQ(backend_.values().at("MyLanguageCode").intValue, -4);
}

// A host that stored a key with another type (or a key of its own the game reads) gives the
// default; the store says so once per key and type asked, not on every read.
TEST_F(SettingsBackendTest, AReadOfAnotherTypeLogsOncePerKeyAndTypeAsked) {
    backend_.hostSetInt("IsLocalAppLanguage", 1);
    backend_.hostSetOther("SumOn_PlayareaHighScore");
    backend_.hostSetBool("Scale_Ratio", true);
    SettingsStore store;
    store.setBackend(&backend_);
    struct Case {
        std::function<float()> read;
        const char* logged;  // empty: no line
    };
    const Case cases[] = {
        {[&] { return store.getBool("IsLocalAppLanguage") ? 1.0f : 0.0f; },
         "key 'IsLocalAppLanguage' is stored as int, read as bool: reading the default"},
        {[&] { return static_cast<float>(store.getInt("SumOn_PlayareaHighScore")); },
         "key 'SumOn_PlayareaHighScore' is stored as other, read as int"},
        {[&] { return store.getFloat("Scale_Ratio"); },
         "key 'Scale_Ratio' is stored as bool, read as float"},
        {[&] { return store.getFloat("IsLocalAppLanguage"); },
         "key 'IsLocalAppLanguage' is stored as int, read as float"},
        {[&] { return static_cast<float>(store.getInt("PlayareaHighScore")); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        LogCapture log;
        backend_.clearCalls();
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(c.read(), 0.0f);
        }
        if (*c.logged == '\0') {
            EXPECT_TRUE(log.lines().empty()) << log.dump();
            continue;
        }
        ASSERT_EQ(log.lines().size(), 1u) << log.dump();
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings", {c.logged})) << log.dump();
        EXPECT_EQ(backend_.calls().size(), 4u) << "the type is asked once, not on every read";
    }
    // A new backend may say it again.
    store.setBackend(&backend_);
    LogCapture log;
    EXPECT_FALSE(store.getBool("IsLocalAppLanguage"));
    EXPECT_EQ(log.lines().size(), 1u) << log.dump();
}

}  // namespace
}  // namespace petal
