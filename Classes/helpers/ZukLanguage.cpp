#include "helpers/ZukLanguage.h"

#include <array>

#include "host/demoClass.h"
#include "petal/host_bridge.h"
#include "petal/log.h"
#include "petal/settings_store.h"
#include "state/SharedState.h"
#include "state/StoredKeys.h"

namespace {

// Device code of languages 0..9, in the game's numbering.
constexpr std::array<std::string_view, 10> kDeviceCodes = {"zh", "fr", "de", "es", "ru",
                                                           "ko", "ja", "nl", "ar", "hi"};

}  // namespace

int ZukLanguageIDForDeviceCode(std::string_view code) {
    for (size_t i = 0; i < kDeviceCodes.size(); ++i) {
        if (code == kDeviceCodes[i]) {
            return static_cast<int>(i);
        }
    }
    return 10;
}

void ZukResolveLanguageID() {
    petal::SettingsStore& store = petal::SettingsStore::shared();
    if (store.getBool(StoredKey::kIsLocalAppLanguage)) {
        LanguageID = store.getInt(StoredKey::kMyLanguageCode);
        petal::logDebug("ZukLanguage", "LanguageID IsLocalAppLanguage true %d", LanguageID);
    } else {
        LanguageID = ZukLanguageIDForDeviceCode(petal::HostBridge::shared().languageCode());
        petal::logDebug("ZukLanguage", "LanguageID IsLocalAppLanguage false %d", LanguageID);
    }
    demoClass::My_LanguageCodeIs(LanguageID);
}

int ZukHostLanguageNumber(int languageID) {
    return languageID >= 0 && languageID <= 9 ? languageID : 10;
}
