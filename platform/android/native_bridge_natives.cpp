// Native methods of the host's JNI bridge class, org.nailstudio.host.NativeBridge (all static):
// the host's callbacks into the game.
#include <jni.h>

#include "host/HostCallbacks.h"
#include "jni_guard.h"
#include "petal/runner/jni_host_bridge.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_nailstudio_host_NativeBridge_ScaleMyView(JNIEnv* env,
                                                                         jclass /*type*/,
                                                                         jstring text) {
    guardedEntry("ScaleMyView",
                 [&] { ScaleMyView(petal::JniHostBridge::stringFromJava(env, text)); });
}

JNIEXPORT void JNICALL
Java_org_nailstudio_host_NativeBridge_isAdColonyAdAvailable(JNIEnv* /*env*/, jclass /*type*/) {
    guardedEntry("isAdColonyAdAvailable", [] { isAdColonyAdAvailable(); });
}

JNIEXPORT void JNICALL Java_org_nailstudio_host_NativeBridge_AdColonyVideoShown(JNIEnv* /*env*/,
                                                                                jclass /*type*/) {
    guardedEntry("AdColonyVideoShown", [] { AdColonyVideoShown(); });
}

JNIEXPORT void JNICALL Java_org_nailstudio_host_NativeBridge_saveShareCallback(JNIEnv* /*env*/,
                                                                               jclass /*type*/) {
    guardedEntry("saveShareCallback", [] { saveShareCallback(); });
}

}  // extern "C"
