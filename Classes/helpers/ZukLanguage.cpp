/*
 * Settles which language number the game uses and passes it to demoClass. Two settings keys hold
 * the player's choice, a flag and a number, and ZukStoredLanguageChoice accepts them only when the
 * flag is true and the number is usable. Otherwise the resolver turns the host's device code into
 * a number. Storing a choice does not touch LanguageID, which ZukResolveLanguageID sets.
 */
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

constexpr const char* kTag = "ZukLanguage";
constexpr int kLastLanguageID = 10;

}  // namespace

// The index in kDeviceCodes is the result, so reordering that array renumbers the languages. The
// comparison is exact: "de" gives 2, while "DE" or "de-AT" matches nothing and gives 10.
int ZukLanguageIDForDeviceCode(std::string_view code) {
    for (size_t i = 0; i < kDeviceCodes.size(); ++i) {
        if (code == kDeviceCodes[i]) {
            return static_cast<int>(i);
        }
    }
    return 10;
}

std::optional<int> ZukStoredLanguageChoice() {
    const petal::SettingsStore& store = petal::SettingsStore::shared();
    // A flag that is off returns before any Warning, since following the device is a normal state
    // and not a fault.
    if (!store.getBool(StoredKey::kIsLocalAppLanguage)) {
        return std::nullopt;
    }
    const std::optional<petal::SettingType> type = store.storedType(StoredKey::kMyLanguageCode);
    if (!type.has_value()) {
        petal::logWarning(kTag, "ignoring the stored language choice: %s is missing",
                          StoredKey::kMyLanguageCode);
        return std::nullopt;
    }
    // The type is tested before getInt so that a value of another type is reported by its type
    // name and never read as a number.
    if (*type != petal::SettingType::Int) {
        petal::logWarning(kTag,
                          "ignoring the stored language choice: %s is stored as %s, not an int",
                          StoredKey::kMyLanguageCode, petal::settingTypeName(*type));
        return std::nullopt;
    }
    const int languageID = store.getInt(StoredKey::kMyLanguageCode);
    // 10 passes because English can be chosen too; -1 and 11 are refused.
    if (languageID < 0 || languageID > kLastLanguageID) {
        petal::logWarning(kTag, "ignoring the stored language choice: %s %d is outside 0..%d",
                          StoredKey::kMyLanguageCode, languageID, kLastLanguageID);
        return std::nullopt;
    }
    return languageID;
}

void ZukStoreLanguageChoice(int languageID) {
    petal::SettingsStore& store = petal::SettingsStore::shared();
    store.setBool(StoredKey::kIsLocalAppLanguage, true);
    store.setInt(StoredKey::kMyLanguageCode, languageID);
    store.flush();
}

void ZukResolveLanguageID() {
    if (const std::optional<int> chosen = ZukStoredLanguageChoice()) {
        LanguageID = *chosen;
        petal::logDebug(kTag, "LanguageID IsLocalAppLanguage true %d", LanguageID);
    } else {
        LanguageID = ZukLanguageIDForDeviceCode(petal::HostBridge::shared().languageCode());
        petal::logDebug(kTag, "LanguageID IsLocalAppLanguage false %d", LanguageID);
    }
    demoClass::My_LanguageCodeIs(LanguageID);
}

int ZukHostLanguageNumber(int languageID) {
    return languageID >= 0 && languageID <= 9 ? languageID : 10;
}
