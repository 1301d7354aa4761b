// The test library's natives for a scripted session (SessionDriver.java): a fixed frame clock and
// a seed as the headless runner has, the current screen and its pop-ups by the screen list's
// names, the TTF labels shown without pixels, the text cache's counts, and a stored setting as
// the game reads it.
#include <jni.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/screen_name.h"
#include "jni_guard.h"
#include "petal/clock.h"
#include "petal/director.h"
#include "petal/label_ttf.h"
#include "petal/random_source.h"
#include "petal/runner/jni_host_bridge.h"
#include "petal/scene.h"
#include "petal/settings_store.h"
#include "petal/text_cache.h"
#include "petal/texture.h"

namespace {

// Finds the first character other than a space, tab, carriage return or newline, so "" and " \n"
// give false and " a" gives true. Text made only of these characters has nothing to draw, so
// collectBlankLabels must not report such a label for lacking pixels.
bool hasVisibleCharacter(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

// Appends the text of every shown TTF label under `node` whose texture has no pixels.
void collectBlankLabels(const petal::Node& node, std::string& blank) {
    // The walk starts at the children, so `node` itself is not tested. A parent's text is appended
    // before that of the labels below it.
    for (const petal::Node* child : node.children()) {
        // The null test has to come first, because the cast gives null for a child that is not a
        // TTF label and the later conditions dereference the result. The texture is likewise
        // tested for null before isEmpty().
        if (const auto* label = dynamic_cast<const petal::LabelTTF*>(child);
            label != nullptr && hasVisibleCharacter(label->string()) &&
            runner::isShownInWindow(*label) &&
            (label->texture() == nullptr || label->texture()->isEmpty())) {
            blank += label->string() + "\n";
        }
        // Runs for every child, label or not and shown or not, since labels can sit at any depth;
        // each one is judged by its own isShownInWindow result.
        collectBlankLabels(*child, blank);
    }
}

}  // namespace

extern "C" {

// The director takes ownership of the new clock. A negative seed wraps to unsigned, so -1 becomes
// 18446744073709551615, and equal Java seeds still give equal native ones.
JNIEXPORT void JNICALL Java_org_nailstudio_test_SessionDriver_useFixedClock(JNIEnv* /*env*/,
                                                                            jclass /*type*/,
                                                                            jlong seed) {
    guardedEntry("useFixedClock", [&] {
        petal::Director::shared().setClock(std::make_unique<petal::FixedClock>());
        petal::RandomSource::shared().seed(static_cast<uint64_t>(seed));
    });
}

JNIEXPORT jint JNICALL Java_org_nailstudio_test_SessionDriver_storedInt(JNIEnv* env,
                                                                        jclass /*type*/,
                                                                        jstring key) {
    // Stays 0 if the guarded body ends before the assignment, so Java cannot tell that from a
    // stored 0.
    int value = 0;
    guardedEntry("storedInt", [&] {
        value =
            petal::SettingsStore::shared().getInt(petal::JniHostBridge::stringFromJava(env, key));
    });
    return value;
}

JNIEXPORT jstring JNICALL Java_org_nailstudio_test_SessionDriver_screenName(JNIEnv* env,
                                                                            jclass /*type*/) {
    std::string name;
    // The copy gives the name its own storage, because it is read again after the lambda has
    // returned.
    guardedEntry("screenName", [&] { name = std::string(runner::currentScreenName()); });
    return petal::JniHostBridge::newJavaString(env, name);
}

JNIEXPORT jboolean JNICALL Java_org_nailstudio_test_SessionDriver_showsLayer(JNIEnv* env,
                                                                             jclass /*type*/,
                                                                             jstring name) {
    bool shown = false;
    guardedEntry("showsLayer", [&] {
        shown = runner::screenShowsLayerNamed(petal::JniHostBridge::stringFromJava(env, name));
    });
    return shown ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_nailstudio_test_SessionDriver_blankLabels(JNIEnv* env,
                                                                             jclass /*type*/) {
    std::string blank;
    guardedEntry("blankLabels", [&] {
        // With no current scene the answer is the empty string, the same as for a screen without
        // blank labels.
        if (const petal::Scene* scene = runner::currentScreenScene()) {
            collectBlankLabels(*scene, blank);
        }
    });
    return petal::JniHostBridge::newJavaString(env, blank);
}

JNIEXPORT jlongArray JNICALL Java_org_nailstudio_test_SessionDriver_timeFlushes(JNIEnv* env,
                                                                                jclass /*type*/,
                                                                                jint count) {
    // A negative count is clamped before the cast, which would otherwise turn -1 into an enormous
    // size. Entries start at 0 and stay so for rounds that were not completed.
    std::vector<jlong> nanos(static_cast<size_t>(count > 0 ? count : 0));
    guardedEntry("timeFlushes", [&] {
        petal::SettingsStore& store = petal::SettingsStore::shared();
        for (size_t i = 0; i < nanos.size(); ++i) {
            const auto started = std::chrono::steady_clock::now();
            // The value changes each round, and the measured time covers this write as well as the
            // flush. After a count of 3 the key holds 2, replacing what was stored before.
            store.setInt("SumOn_PlayareaHighScore", static_cast<int>(i));
            store.flush();
            nanos[i] = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
        }
    });
    const jlongArray array = env->NewLongArray(static_cast<jsize>(nanos.size()));
    // NewLongArray returns null when it cannot allocate, with a Java exception pending, so the
    // copy is skipped and the null goes back to the caller.
    if (array != nullptr) {
        env->SetLongArrayRegion(array, 0, static_cast<jsize>(nanos.size()), nanos.data());
    }
    return array;
}

JNIEXPORT jlongArray JNICALL
Java_org_nailstudio_test_SessionDriver_textCacheCounts(JNIEnv* env, jclass /*type*/) {
    const petal::TextCacheStats stats = petal::TextCache::shared().stats();
    // Java reads these by position, so the order is part of the contract. Another count also needs
    // the 4 changed in both array calls below.
    const jlong counts[] = {static_cast<jlong>(stats.hits), static_cast<jlong>(stats.misses),
                            static_cast<jlong>(stats.entries), static_cast<jlong>(stats.bytes)};
    const jlongArray array = env->NewLongArray(4);
    if (array != nullptr) {
        env->SetLongArrayRegion(array, 0, 4, counts);
    }
    return array;
}

}  // extern "C"
