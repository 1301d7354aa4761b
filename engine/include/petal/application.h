// petal/application.h - the application object a game derives from: launch, background and
// foreground, and the device language as a number.
//
// A game derives one class from Application and overrides the three handlers. The host (a phone's
// activity, a desktop or headless runner, a test) makes one object of it, which becomes the
// shared application, and calls run() once its drawing surface exists; run() calls
// applicationDidFinishLaunching, which sets up the director and runs the first scene. From then
// on the host drives the director frame by frame (Director::mainLoopStep); there is no loop in
// here. When the app leaves the screen the host calls enterBackground(), and enterForeground()
// when it returns; each reaches its handler once per trip, and only after the launch.
//
// Not thread-safe: make, run and destroy the application on the director's thread.
#pragma once

#include <string_view>

namespace petal {

/// The device language as the engine numbers it (by ISO 639-1 code in alphabetical order). A
/// game that has its own numbering maps these or the code itself.
enum class DeviceLanguage : int {
    Arabic = 0,       ///< "ar"
    German = 1,       ///< "de"
    English = 2,      ///< "en"
    Spanish = 3,      ///< "es"
    French = 4,       ///< "fr"
    Hindi = 5,        ///< "hi"
    Italian = 6,      ///< "it"
    Japanese = 7,     ///< "ja"
    Korean = 8,       ///< "ko"
    Dutch = 9,        ///< "nl"
    Portuguese = 10,  ///< "pt"
    Russian = 11,     ///< "ru"
    Chinese = 12,     ///< "zh"
    Other = 13,       ///< any other code, or none known
};

class Application {
  public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    /// The application made first and still alive, or null.
    static Application* shared();

    /// Launches: calls applicationDidFinishLaunching and returns its result. False (logged,
    /// nothing called) when this is not the shared application or it has launched already.
    bool run();
    /// True once run() has called applicationDidFinishLaunching.
    bool hasLaunched() const { return launched_; }

    /// The app has left the screen: calls applicationDidEnterBackground. Ignored before the
    /// launch and while already in the background.
    void enterBackground();
    /// The app is back on screen: calls applicationWillEnterForeground. Ignored before the
    /// launch and unless in the background.
    void enterForeground();
    /// True between enterBackground and enterForeground.
    bool isInBackground() const { return inBackground_; }

    /// The device language from the shared host bridge's language code.
    static DeviceLanguage currentLanguage();
    /// The number of a language code as HostBridge::languageCode() gives it ("fr", "pt").
    static DeviceLanguage languageForCode(std::string_view code);

    // -- handlers the game overrides (called by the engine; tests may call them directly) --

    /// The launch: set up the director and run the first scene. True when launched.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background.
    virtual void applicationDidEnterBackground() = 0;
    /// The app is about to return to the foreground.
    virtual void applicationWillEnterForeground() = 0;

  protected:
    /// Becomes the shared application unless another one is alive (then logged, not shared).
    Application();

  private:
    bool launched_ = false;
    bool inBackground_ = false;
};

}  // namespace petal
