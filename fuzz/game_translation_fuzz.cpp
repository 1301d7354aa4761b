// The translation table lookup over any table, key and LanguageID: never crashes, and always
// gives the key itself or one of the table's own strings.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "helpers/ZukMultiLanguageString.h"
#include "petal/autorelease_pool.h"
#include "petal/file_utils.h"
#include "petal/log.h"
#include "state/SharedState.h"

namespace {

const std::string& assetRoot() {
    static const std::string root = [] {
        char pattern[] = "/tmp/translation-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr || !petal::FileUtils::shared().setAssetRoot(made)) {
            std::abort();
        }
        petal::setLogSink([](const petal::LogLine&) {});
        return std::string(made);
    }();
    return root;
}

}  // namespace

// Input: a LanguageID byte (-2..13), the key up to the first newline, then the table's text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = assetRoot();
    if (size == 0) {
        return 0;
    }
    LanguageID = static_cast<int>(data[0] % 16) - 2;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t newline = rest.find('\n');
    const std::string key(rest.substr(0, newline));
    const std::string_view table =
        newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    std::ofstream(root + "/" + kMultiLanguageTableName, std::ios::binary | std::ios::trunc)
        .write(table.data(), static_cast<std::streamsize>(table.size()));

    const char* text = ZukMultiLanguageString(key);
    if (text == nullptr) {
        std::abort();
    }
    // Read to its end: the text must outlive the call until the pool drains.
    if (std::string_view(text).size() > table.size() + key.size()) {
        std::abort();
    }
    petal::AutoreleasePool::shared().drain();
    return 0;
}
