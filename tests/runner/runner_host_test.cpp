// The runners' simulated host: finishing on the back key of the splash or home screen, analytics
// names, shared pictures copied where a user finds them (never over a file, never from outside
// the writable directory), and the host's callbacks.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "common/runner_host.h"
#include "common/screen_name.h"
#include "host/HostClasses.h"
#include "petal/director.h"
#include "petal/file_utils.h"
#include "petal/layer.h"
#include "petal/message_box.h"
#include "petal/scene.h"
#include "runner/runner_test_support.h"
#include "screens/SplashActivity.h"

namespace runner {
namespace {

// Drives RunnerHost inside the test process: a test builds a host with the options it needs, calls
// host methods through the bridge as the game would, then checks the host's records, the copied
// files and the captured log. FileUtils and Director are shared by the whole process, so SetUp
// points them at the assets and a scratch data directory and starts without a scene, and TearDown
// undoes what could reach the next test. Hosts are built in the test bodies, after SetUp has set
// the directories.
class RunnerHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(petal::FileUtils::shared().setAssetRoot(test::kAssets));
        ASSERT_TRUE(petal::FileUtils::shared().setWritableDirectory(writable()));
        petal::Director::shared().reset();
    }
    // The write observer refers to a local of the test that set it, so it must be gone before
    // another test writes through the same FileUtils.
    void TearDown() override {
        petal::Director::shared().reset();
        petal::FileUtils::shared().setWriteObserver({});
    }

    // Calls a host method as the game does: found by class, name and signature.
    static bool call(RunnerHost& host, const char* className, const char* method,
                     const char* signature, const std::vector<std::string>& args = {}) {
        // The lookup comes back empty for a method the host lacks, such as one listed in
        // missingMethods; call() then returns false and nothing is invoked.
        const std::optional<petal::HostMethod> found =
            host.bridge().findStaticMethod(className, method, signature);
        if (!found) {
            return false;
        }
        // The bridge has separate entry points for methods that return an object and those that
        // return nothing, and the found method says which one applies.
        return found->returnsObject ? host.bridge().callStaticObjectMethod(*found, args)
                                    : host.bridge().callStaticVoidMethod(*found, args);
    }
    static bool share(RunnerHost& host, const std::string& name) {
        return call(host, HostClass::kBridge, "SaveImageAndroidJNI", HostClass::kStringToVoid,
                    {name});
    }
    // The back key reaches the host as a getInstance call on the activity, so counting those calls
    // counts the back keys.
    static bool backKey(RunnerHost& host) {
        return call(host, HostClass::kActivity, "getInstance", HostClass::kActivityReturnSignature);
    }

    // The data directory and the pictures folder are siblings, so a copy into pictures() lands
    // outside the writable directory.
    std::string writable() const { return scratch_ / "data"; }
    std::string pictures() const { return scratch_ / "Pictures"; }

    test::ScratchDir scratch_;
    petal::test::LogCapture log_;
};

TEST_F(RunnerHostTest, BackKeyFinishesOnlyOnTheSplashOrHomeScreen) {
    RunnerHost host({});
    EXPECT_TRUE(backKey(host));  // nothing runs: recorded only
    EXPECT_FALSE(host.finishRequested());

    // A scene holding only a plain layer stands for a screen the host has no name for; the back
    // key is recorded there but asks for no finish.
    petal::Scene* other = petal::Scene::create();
    other->addChild(petal::Layer::create());
    ASSERT_TRUE(petal::Director::shared().runWithScene(other));
    EXPECT_EQ(currentScreenName(), kUnlistedLayerName);
    backKey(host);
    EXPECT_FALSE(host.finishRequested());

    // The plain scene is still running, so the director is reset before the splash scene can be
    // run as a first one.
    petal::Director::shared().reset();
    ASSERT_TRUE(petal::Director::shared().runWithScene(SplashActivity::scene()));
    EXPECT_EQ(currentScreenName(), "SplashActivity");
    backKey(host);
    EXPECT_TRUE(host.finishRequested());
    EXPECT_EQ(host.finishedOn(), "SplashActivity");
    // All three back keys count: with no scene, on the unlisted screen and on the splash, though
    // only the last asked to finish.
    EXPECT_EQ(host.bridge().countCalls("getInstance"), 3u);
    // The request stays set until it is cleared here.
    host.clearFinishRequest();
    EXPECT_FALSE(host.finishRequested());
}

TEST_F(RunnerHostTest, RecordsAnalyticsAndLacksTheMissingMethods) {
    RunnerHost host({.missingMethods = {"showMore"}});
    EXPECT_FALSE(call(host, HostClass::kActivity, "showMore", HostClass::kActivityReturnSignature));
    EXPECT_TRUE(call(host, HostClass::kAnalytics, "sendScreen", HostClass::kStringToVoid,
                     {"Tessaloo_HomeScreen"}));
    EXPECT_EQ(host.analyticsScreens(), (std::vector<std::string>{"Tessaloo_HomeScreen"}));
}

TEST_F(RunnerHostTest, ShareCopiesThePictureUnderANewNameEachTime) {
    RunnerHost host({.sharedPictureDirectory = pictures()});
    test::writeFile(writable() + "/Image_Save.png", "picture one");
    std::vector<std::string> copies;
    // The observer's second argument is the path of the finished copy; the order of calls is
    // compared with sharedPictures() at the end.
    host.setSharedObserver(
        [&](const std::string&, const std::string& copy) { copies.push_back(copy); });
    ASSERT_TRUE(share(host, "Image_Save.png"));
    // The game reuses one file name, so the source is overwritten between the shares; copies[0]
    // must still hold "picture one".
    test::writeFile(writable() + "/Image_Save.png", "picture two");
    ASSERT_TRUE(share(host, "Image_Save.png"));

    ASSERT_EQ(copies.size(), 2u) << log_.dump();
    EXPECT_EQ(copies[0], pictures() + "/Image_Save.png");
    // Image_Save.png is already taken by the first copy, so the second gets the suffix -2.
    EXPECT_EQ(copies[1], pictures() + "/Image_Save-2.png");
    EXPECT_EQ(test::readFile(copies[0]), "picture one");
    EXPECT_EQ(test::readFile(copies[1]), "picture two");
    EXPECT_EQ(host.sharedPictures(), copies);
}

TEST_F(RunnerHostTest, StampedNamesForADesktopUser) {
    RunnerHost host({.sharedPictureDirectory = pictures(), .stampSharedNames = true});
    test::writeFile(writable() + "/Image_Save.png", "picture");
    share(host, "Image_Save.png");
    ASSERT_EQ(host.sharedPictures().size(), 1u) << log_.dump();
    const std::string name = std::filesystem::path(host.sharedPictures()[0]).filename();
    // Only the fixed start and the extension are checked, as the part between them is a stamp that
    // changes.
    EXPECT_TRUE(name.starts_with("nailart-") && name.ends_with(".png")) << name;
}

TEST_F(RunnerHostTest, ADesktopShareSaysWhereThePictureWentAndOthersStaySilent) {
    for (const bool announces : {true, false}) {
        SCOPED_TRACE(announces);
        std::vector<std::string> boxes;
        // The handler is process-wide and captures boxes by reference, so the previous one is put
        // back before the first ASSERT, which could leave the function early.
        const petal::MessageBoxHandler previous =
            petal::setMessageBoxHandler([&](const std::string& text, const std::string& title) {
                boxes.push_back(title + ": " + text);
            });
        RunnerHost host({.sharedPictureDirectory = pictures(),
                         .stampSharedNames = true,
                         .announceShares = announces});
        test::writeFile(writable() + "/Image_Save.png", "picture");
        share(host, "Image_Save.png");
        share(host, "Missing.png");  // nothing copied, nothing said
        petal::setMessageBoxHandler(previous);

        // Each pass has a new host with its own list, so the count is 1 both times, although the
        // second pass copies into a folder that already holds a picture.
        ASSERT_EQ(host.sharedPictures().size(), 1u) << log_.dump();
        const std::filesystem::path copy(host.sharedPictures()[0]);
        if (!announces) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        // The handler joins title and text as "title: text", so "Picture saved" is the box's
        // title, while the file name and folder are looked for in the whole string.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].starts_with("Picture saved: ")) << boxes[0];
        EXPECT_NE(boxes[0].find(copy.filename().string()), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(pictures()), std::string::npos) << boxes[0];
    }
}

TEST_F(RunnerHostTest, ShareRefusesNamesOutsideTheWritableDirectory) {
    RunnerHost host({.sharedPictureDirectory = pictures()});
    // This file really exists one level above the data directory, so "../secret.png" cannot be
    // turned down merely for being absent.
    test::writeFile(scratch_ / "secret.png", "not the game's");
    test::writeFile(writable() + "/notes.txt", "text");
    // The names cover a way up, an absolute path, a subdirectory, an existing file that is no
    // picture, no name and a picture that is not there.
    for (const char* name :
         {"../secret.png", "/etc/passwd", "sub/Image_Save.png", "notes.txt", "", "Missing.png"}) {
        share(host, name);
        EXPECT_TRUE(host.sharedPictures().empty()) << name;
    }
    // The folder may exist or not, but must hold nothing; exists() comes first because is_empty()
    // throws on a missing path.
    EXPECT_FALSE(std::filesystem::exists(pictures()) && !std::filesystem::is_empty(pictures()));
    EXPECT_TRUE(
        log_.has(petal::LogLevel::Warning, "nailart.host", {"share refused", "../secret.png"}));
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "nailart.host", {"Missing.png"}));
}

TEST_F(RunnerHostTest, ShareIntoTheDataDirectoryIsAFileWrite) {
    RunnerHost host({.sharedPictureDirectory = writable() + "/shared"});
    test::writeFile(writable() + "/Image_Save.png", "picture");
    // The observer is set after the source picture is written, so the single entry expected below
    // is the copy.
    std::vector<std::string> written;
    petal::FileUtils::shared().setWriteObserver(
        [&](const std::string& path) { written.push_back(path); });
    share(host, "Image_Save.png");
    ASSERT_EQ(written.size(), 1u) << log_.dump();
    EXPECT_TRUE(written[0].ends_with("/shared/Image_Save.png")) << written[0];
}

TEST_F(RunnerHostTest, ShareDoneCallbackWaitsForTheEndOfTheFrame) {
    // With playShareCallback the share only queues the callback, and afterFrame() plays it.
    RunnerHost host({.sharedPictureDirectory = pictures(), .playShareCallback = true});
    test::writeFile(writable() + "/Image_Save.png", "picture");
    share(host, "Image_Save.png");
    EXPECT_FALSE(log_.has(petal::LogLevel::Info, "saveShareCallback", {"Sharing Done"}));
    host.afterFrame();
    EXPECT_TRUE(log_.has(petal::LogLevel::Info, "saveShareCallback", {"Sharing Done"}));
    // Without clearing, the line logged by the first afterFrame() would still be found and the
    // last check would fail.
    log_.clear();
    host.afterFrame();  // once per share
    EXPECT_FALSE(log_.has(petal::LogLevel::Info, "saveShareCallback", {"Sharing Done"}));
}

TEST_F(RunnerHostTest, PlaysTheKnownCallbacksOnly) {
    RunnerHost host({});
    // Played directly, the callback runs at once, with no share and no afterFrame() needed.
    EXPECT_TRUE(host.playCallback("saveShareCallback"));
    EXPECT_TRUE(log_.has(petal::LogLevel::Info, "saveShareCallback", {"Sharing Done"}));
    // showMore is a method the game calls on the host, not a callback from the host, so it is
    // refused with a warning.
    EXPECT_FALSE(host.playCallback("showMore"));
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "nailart.host", {"showMore"}));
    ASSERT_EQ(RunnerHost::callbacks().size(), 4u);
    EXPECT_TRUE(RunnerHost::findCallback("ScaleMyView")->takesArgument);
    EXPECT_FALSE(RunnerHost::findCallback("AdColonyVideoShown")->takesArgument);
}

// A copy killed in an earlier run leaves its temporary in the user's pictures folder; the next
// host clears it, and only those that no live writer holds (another instance's copy stays).
TEST_F(RunnerHostTest, StaleTemporariesInThePicturesFolderAreClearedAtStart) {
    // The folder is made by hand because the leftover must be there before the host is
    // constructed.
    std::filesystem::create_directories(pictures());
    // The number in a temporary's name is its writer's process id, here one still running.
    const std::string stale =
        pictures() + "/nailart-20261224-120000.png.tmp-" + std::to_string(::getpid());
    test::writeFile(stale, "partial");
    const std::string copying = pictures() + "/other.png";
    // The paused writer keeps an unfinished copy of other.png in the folder while the host starts.
    petal::test::PausedWriter writer(copying);
    ASSERT_TRUE(writer.started());
    // Construction does the clearing, so it follows both temporaries. The stale one goes although
    // its name carries a running process id, so the id alone does not protect a file.
    RunnerHost host({.sharedPictureDirectory = pictures()});
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(writer.temporaryOf(copying)));
}

}  // namespace
}  // namespace runner
