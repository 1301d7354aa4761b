/*
 * Sets the engine up at launch and runs the splash scene, then pauses and resumes the animation
 * loop together with the sound as the host moves the game out of view and back. The language
 * number is settled and passed to the host before the first scene is made, so that scene's code
 * can already read LanguageID.
 */
#include "app/GameApplication.h"

#include "app/ScreenList.h"
#include "helpers/SoundControl.h"
#include "helpers/ZukLanguage.h"
#include "host/GoogleAnalytics.h"
#include "host/demoClass.h"
#include "petal/director.h"
#include "petal/settings_store.h"
#include "screens/SplashActivity.h"
#include "state/SharedState.h"
#include "state/StoredKeys.h"

bool GameApplication::applicationDidFinishLaunching() {
    installScreenNavigation();
    GoogleAnalytics::setTrackerWithTrackingId(GoogleAnalytics::buildTrackingId());

    petal::Director& director = petal::Director::shared();
    director.view().setDesignResolutionSize({kDesignWidth, kDesignHeight},
                                            petal::ResolutionPolicy::ExactFit);

    // A stored choice wins. The platform's language is looked up even then, because value_or takes
    // its fallback as an ordinary argument.
    LanguageID =
        ZukStoredLanguageChoice().value_or(static_cast<int>(petal::Application::currentLanguage()));
    demoClass::My_LanguageCodeIs(LanguageID);

    // The host reads both banner values together: one flush, so it never sees one without the
    // other.
    petal::SettingsStore& store = petal::SettingsStore::shared();
    store.setFloat(StoredKey::kScaleRatio, 1.0f);
    store.setBool(StoredKey::kAdGravityBottom, true);
    store.flush();

    director.runWithScene(SplashActivity::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    petal::Director::shared().stopAnimation();
    silenceSoundForBackground();
}

void GameApplication::applicationWillEnterForeground() {
    petal::Director::shared().startAnimation();
    restoreSoundForForeground();
}
