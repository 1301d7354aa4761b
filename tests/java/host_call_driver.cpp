// The test library's own native methods (HostCallDriver): play(operation) makes the game perform
// one host operation by name, so the Java test can check every call on a real VM; the others
// draw labels through the installed text rasterizer, call the installed audio engine and capture
// the log, for the tests and the benchmark of the host's text and sound; setting drives the shared
// settings store, for the test of the host's preferences.
#include <jni.h>

#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/GoogleAnalytics.h"
#include "host/HostCall.h"
#include "host/HostClasses.h"
#include "host/demoClass.h"
#include "jni_guard.h"
#include "petal/audio_engine.h"
#include "petal/log.h"
#include "petal/runner/jni_host_bridge.h"
#include "petal/settings_store.h"
#include "petal/text_rasterizer.h"

namespace {

const char* resultName(HostCallResult result) {
    switch (result) {
        case HostCallResult::Called:
            return "Called";
        case HostCallResult::Missing:
            return "Missing";
        case HostCallResult::Refused:
            return "Refused";
    }
    return "Unknown";
}

// Game operations return nothing; a call recorded by the Java host is the proof.
HostCallResult performed(const std::function<void()>& operation) {
    operation();
    return HostCallResult::Called;
}

const char* play(const std::string& operation) {
    using Operation = std::function<HostCallResult()>;
    static const std::map<std::string, Operation> operations = {
        {"My_LanguageCodeIs 3", [] { return performed([] { demoClass::My_LanguageCodeIs(3); }); }},
        {"My_LanguageCodeIs 10",
         [] { return performed([] { demoClass::My_LanguageCodeIs(10); }); }},
        {"ZukPromotion_ShowMoreButton",
         [] { return performed(demoClass::ZukPromotion_ShowMoreButton); }},
        {"ZukPromotion_HideMoreButton",
         [] { return performed(demoClass::ZukPromotion_HideMoreButton); }},
        {"ZukPromotion_ShowHomeScreenPopup true",
         [] { return performed([] { demoClass::ZukPromotion_ShowHomeScreenPopup(true); }); }},
        {"ZukPromotion_ShowHomeScreenPopup false",
         [] { return performed([] { demoClass::ZukPromotion_ShowHomeScreenPopup(false); }); }},
        {"ShowFullScreenAd", [] { return performed(demoClass::ShowFullScreenAd); }},
        {"Open_Share_Sheet", [] { return performed(demoClass::Open_Share_Sheet); }},
        {"getInstance", [] { return performed(demoClass::getInstance); }},
        {"setTrackerWithTrackingId",
         [] {
             return performed([] {
                 GoogleAnalytics::setTrackerWithTrackingId(GoogleAnalytics::buildTrackingId());
             });
         }},
        {"sendScreen HomeScreen",
         [] { return performed([] { GoogleAnalytics::sendScreen("Tessaloo_HomeScreen"); }); }},
        {"sendScreen Phase1",
         [] { return performed([] { GoogleAnalytics::sendScreen("Tessaloo_MiniGame_Phase1"); }); }},
        {"sendScreen unicode",
         [] { return performed([] { GoogleAnalytics::sendScreen("Tessaloo_ü€💅"); }); }},
        {"missing class",
         [] { return callHostMethod("org/nailstudio/none/Nothing", "showMore", "()V", {}); }},
        {"missing method",
         [] {
             return callHostMethod(HostClass::kActivity, "noSuchMethod", HostClass::kNothingToVoid,
                                   {});
         }},
        {"wrong signature",
         [] {
             return callHostMethod(HostClass::kActivity, "showMore", HostClass::kNothingToVoid, {});
         }},
        {"throwing method",
         [] {
             return callHostMethod(HostClass::kActivity, "mainScreenFalse",
                                   HostClass::kActivityReturnSignature, {});
         }},
    };
    const auto found = operations.find(operation);
    return found == operations.end() ? "Unknown" : resultName(found->second());
}

petal::LabelTTFDesc labelDesc(JNIEnv* env, jstring text, jstring font, jfloat size, float boxWidth,
                              float boxHeight, jint alignment) {
    petal::LabelTTFDesc desc;
    desc.text = petal::JniHostBridge::stringFromJava(env, text);
    desc.fontFamily = petal::JniHostBridge::stringFromJava(env, font);
    desc.fontSize = size;
    desc.dimensions = {boxWidth, boxHeight};
    desc.alignment = static_cast<petal::TextAlignment>(alignment);
    return desc;
}

// Performs `operation` on the shared audio engine: what it answers (a volume, an effect id), else
// 0; NaN for an unknown operation.
double sound(const std::string& operation, const std::string& file, float volume, unsigned id,
             bool loop) {
    petal::AudioEngine& audio = petal::AudioEngine::shared();
    if (operation == "musicVolume") {
        return audio.musicVolume();
    }
    if (operation == "effectsVolume") {
        return audio.effectsVolume();
    }
    if (operation == "playEffect") {
        return audio.playEffect(file, loop);
    }
    if (operation == "playMusic") {
        audio.playMusic(file, loop);
    } else if (operation == "stopMusic") {
        audio.stopMusic();
    } else if (operation == "setMusicVolume") {
        audio.setMusicVolume(volume);
    } else if (operation == "preloadEffect") {
        audio.preloadEffect(file);
    } else if (operation == "stopEffect") {
        audio.stopEffect(id);
    } else if (operation == "stopAllEffects") {
        audio.stopAllEffects();
    } else if (operation == "setEffectsVolume") {
        audio.setEffectsVolume(volume);
    } else {
        petal::logError("HostCallDriver", "no sound operation '%s'", operation.c_str());
        return std::nan("");
    }
    return 0.0;
}

std::string floatText(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Performs `operation` on the shared settings store with `key` and `value` (the text of a bool,
// an int or a float); its answer as text. "backend" answers "host" or "file".
std::string setting(const std::string& operation, const std::string& key,
                    const std::string& value) {
    petal::SettingsStore& store = petal::SettingsStore::shared();
    const auto answer = [](bool yes) { return std::string(yes ? "true" : "false"); };
    if (operation == "backend") {
        return store.backend() != nullptr ? "host" : "file";
    }
    if (operation == "getBool") {
        return answer(store.getBool(key));
    }
    if (operation == "getInt") {
        return std::to_string(store.getInt(key));
    }
    if (operation == "getFloat") {
        return floatText(store.getFloat(key));
    }
    if (operation == "storedType") {
        const std::optional<petal::SettingType> type = store.storedType(key);
        return type ? petal::settingTypeName(*type) : "none";
    }
    if (operation == "setBool") {
        return answer(store.setBool(key, value == "true"));
    }
    if (operation == "setInt") {
        return answer(store.setInt(key, std::stoi(value)));
    }
    if (operation == "setFloat") {
        return answer(store.setFloat(key, std::strtof(value.c_str(), nullptr)));
    }
    if (operation == "flush") {
        return answer(store.flush());
    }
    petal::logError("HostCallDriver", "no settings operation '%s'", operation.c_str());
    return "unknown";
}

std::vector<std::string>& capturedLines() {
    static std::vector<std::string> lines;
    return lines;
}

// The letter the standard-error sink writes for `level`.
const char* levelLetter(petal::LogLevel level) {
    static const char* const kLetters[] = {"D", "I", "W", "E"};
    return kLetters[static_cast<int>(level)];
}

}  // namespace

extern "C" JNIEXPORT jstring JNICALL
Java_org_nailstudio_test_HostCallDriver_play(JNIEnv* env, jclass /*type*/, jstring operation) {
    std::string result = "Unknown";
    guardedEntry("HostCallDriver.play",
                 [&] { result = play(petal::JniHostBridge::stringFromJava(env, operation)); });
    return petal::JniHostBridge::newJavaString(env, result);
}

// One operation on the shared settings store; its answer as text.
extern "C" JNIEXPORT jstring JNICALL Java_org_nailstudio_test_HostCallDriver_setting(
    JNIEnv* env, jclass /*type*/, jstring operation, jstring key, jstring value) {
    std::string result = "unknown";
    guardedEntry("HostCallDriver.setting", [&] {
        result = setting(petal::JniHostBridge::stringFromJava(env, operation),
                         petal::JniHostBridge::stringFromJava(env, key),
                         petal::JniHostBridge::stringFromJava(env, value));
    });
    return petal::JniHostBridge::newJavaString(env, result);
}

// Draws the label `count` times through the shared rasterizer (no text cache) in this one native
// frame; the nanoseconds of each draw.
extern "C" JNIEXPORT jlongArray JNICALL Java_org_nailstudio_test_HostCallDriver_drawLabels(
    JNIEnv* env, jclass /*type*/, jstring text, jstring font, jfloat size, jint count) {
    std::vector<jlong> nanos;
    guardedEntry("HostCallDriver.drawLabels", [&] {
        const petal::LabelTTFDesc desc = labelDesc(env, text, font, size, 0.0f, 0.0f,
                                                   static_cast<jint>(petal::TextAlignment::Center));
        petal::TextRasterizer& rasterizer = petal::TextRasterizer::shared();
        nanos.reserve(count > 0 ? static_cast<size_t>(count) : 0);
        for (jint i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const petal::TextRaster raster = rasterizer.rasterize(desc);
            const auto end = std::chrono::steady_clock::now();
            nanos.push_back(
                std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count());
        }
    });
    const jlongArray result = env->NewLongArray(static_cast<jsize>(nanos.size()));
    if (result != nullptr) {
        env->SetLongArrayRegion(result, 0, static_cast<jsize>(nanos.size()), nanos.data());
    }
    return result;
}

// One label through the shared rasterizer: {box width bits, box height bits, image width, image
// height, then each pixel as 0xRRGGBBAA}.
extern "C" JNIEXPORT jintArray JNICALL Java_org_nailstudio_test_HostCallDriver_rasterize(
    JNIEnv* env, jclass /*type*/, jstring text, jstring font, jfloat size, jfloat boxWidth,
    jfloat boxHeight, jint alignment) {
    std::vector<jint> answer;
    guardedEntry("HostCallDriver.rasterize", [&] {
        const petal::TextRaster raster = petal::TextRasterizer::shared().rasterize(
            labelDesc(env, text, font, size, boxWidth, boxHeight, alignment));
        const petal::Image& image = raster.image;
        answer.reserve(4 + static_cast<size_t>(image.width()) * image.height());
        answer.push_back(std::bit_cast<jint>(raster.box.width));
        answer.push_back(std::bit_cast<jint>(raster.box.height));
        answer.push_back(image.width());
        answer.push_back(image.height());
        const std::vector<uint8_t>& rgba = image.pixels();
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            answer.push_back(static_cast<jint>(uint32_t{rgba[i]} << 24 |
                                               uint32_t{rgba[i + 1]} << 16 |
                                               uint32_t{rgba[i + 2]} << 8 | rgba[i + 3]));
        }
    });
    const jintArray result = env->NewIntArray(static_cast<jsize>(answer.size()));
    if (result != nullptr) {
        env->SetIntArrayRegion(result, 0, static_cast<jsize>(answer.size()), answer.data());
    }
    return result;
}

// Performs the sound operation `times` times in this one native call; the last answer.
extern "C" JNIEXPORT jdouble JNICALL Java_org_nailstudio_test_HostCallDriver_sound(
    JNIEnv* env, jclass /*type*/, jstring operation, jstring file, jfloat volume, jint id,
    jboolean loop, jint times) {
    double result = std::nan("");
    guardedEntry("HostCallDriver.sound", [&] {
        const std::string name = petal::JniHostBridge::stringFromJava(env, operation);
        const std::string path = petal::JniHostBridge::stringFromJava(env, file);
        for (jint i = 0; i < times; ++i) {
            result = sound(name, path, volume, static_cast<unsigned>(id), loop == JNI_TRUE);
        }
    });
    return result;
}

// From now on every log line is kept (and still written to standard error).
extern "C" JNIEXPORT void JNICALL
Java_org_nailstudio_test_HostCallDriver_captureLog(JNIEnv* /*env*/, jclass /*type*/) {
    guardedEntry("HostCallDriver.captureLog", [] {
        petal::setLogSink([](const petal::LogLine& line) {
            std::string text =
                std::string(levelLetter(line.level)) + " [" + line.tag + "] " + line.text;
            std::fprintf(stderr, "%s\n", text.c_str());
            capturedLines().push_back(std::move(text));
        });
    });
}

// The lines kept since the last call ("W [petal.label] text"), oldest first.
extern "C" JNIEXPORT jobjectArray JNICALL
Java_org_nailstudio_test_HostCallDriver_takeLogLines(JNIEnv* env, jclass /*type*/) {
    std::vector<std::string> lines;
    lines.swap(capturedLines());
    const jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) {
        return nullptr;
    }
    const jobjectArray result =
        env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    for (size_t i = 0; result != nullptr && i < lines.size(); ++i) {
        const jstring line = petal::JniHostBridge::newJavaString(env, lines[i]);
        env->SetObjectArrayElement(result, static_cast<jsize>(i), line);
        env->DeleteLocalRef(line);
    }
    return result;
}
