// demoClass.h - the game's calls out to its host application.
//
// Every operation is static, looks its host method up by class, name and JNI signature through
// the shared petal::HostBridge (real JNI on a phone, the simulated host elsewhere) and calls it.
// A host that lacks the method makes the call do nothing (a Debug line under "demoClass" says
// which). No result is used. Call from the engine's rendering thread.
//
// | Operation                            | Host static method (class in HostClasses.h)        |
// |--------------------------------------|----------------------------------------------------|
// | My_LanguageCodeIs(n)                 | StudioActivity.call_multilang(String "%d")         |
// | ZukPromotion_ShowMoreButton()        | StudioActivity.showMore() -> StudioActivity        |
// | ZukPromotion_HideMoreButton()        | StudioActivity.hideMore() -> StudioActivity        |
// | ZukPromotion_ShowHomeScreenPopup(b)  | StudioActivity.mainScreenTrue() / mainScreenFalse()|
// | ShowFullScreenAd()                   | EngineActivity.showInterstitialAd()                |
// | Open_Share_Sheet()                   | NativeBridge.SaveImageAndroidJNI("Image_Save.png") |
// | getInstance()                        | StudioActivity.getInstance() -> StudioActivity     |
#pragma once

class demoClass {
  public:
    /// Tells the host the language number `n`, as decimal text.
    static void My_LanguageCodeIs(int n);
    /// Shows the host's more-games button.
    static void ZukPromotion_ShowMoreButton();
    /// Hides the host's more-games button.
    static void ZukPromotion_HideMoreButton();
    /// Shows (true) or hides (false) the host's home-screen pop-up.
    static void ZukPromotion_ShowHomeScreenPopup(bool b);
    /// Asks the host for a full-screen advertisement.
    static void ShowFullScreenAd();
    /// Hands "Image_Save.png" of the writable directory to the host's share sheet.
    static void Open_Share_Sheet();
    /// Hands the back key to the host (the host decides whether the app closes).
    static void getInstance();

    /// The picture the share sheet is given.
    static constexpr const char* kSharedPictureName = "Image_Save.png";
};
