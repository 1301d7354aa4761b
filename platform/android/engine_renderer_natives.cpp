// Native methods of the engine's renderer class, org.nailstudio.engine.EngineRenderer (all
// static): the surface, frames, input and trips to the background.
#include <jni.h>

#include "jni_guard.h"
#include "native_surface.h"
#include "petal/runner/jni_host_bridge.h"

extern "C" {

// The strings are converted inside the guarded body, so an exception thrown there is logged and
// dropped as well. The bool result is not passed on, so Java sees a refusal only in the log.
JNIEXPORT void JNICALL Java_org_nailstudio_engine_EngineRenderer_nativeSetDirectories(
    JNIEnv* env, jclass /*type*/, jstring assetRoot, jstring writable) {
    guardedEntry("nativeSetDirectories", [&] {
        NativeSurface::shared().setDirectories(petal::JniHostBridge::stringFromJava(env, assetRoot),
                                               petal::JniHostBridge::stringFromJava(env, writable));
    });
}

// Takes the place of nativeSetDirectories when the assets stay inside the package. init sets up
// neither assets nor settings, so one of the two has to come before nativeInit.
JNIEXPORT void JNICALL Java_org_nailstudio_engine_EngineRenderer_nativeSetAssetArchive(
    JNIEnv* env, jclass /*type*/, jstring apkPath, jstring folderInside, jstring writable) {
    guardedEntry("nativeSetAssetArchive", [&] {
        NativeSurface::shared().setAssetArchive(
            petal::JniHostBridge::stringFromJava(env, apkPath),
            petal::JniHostBridge::stringFromJava(env, folderInside),
            petal::JniHostBridge::stringFromJava(env, writable));
    });
}

// Called for each new surface. Once the game has launched, a call reloads the graphics and ignores
// width and height; if the launch failed, the next call tries it again.
JNIEXPORT void JNICALL Java_org_nailstudio_engine_EngineRenderer_nativeInit(JNIEnv* /*env*/,
                                                                            jclass /*type*/,
                                                                            jint width,
                                                                            jint height) {
    guardedEntry("nativeInit", [&] { NativeSurface::shared().init(width, height); });
}

// Returns at once until nativeInit has launched the game. An exception ends that frame alone, and
// the next call steps again.
JNIEXPORT void JNICALL Java_org_nailstudio_engine_EngineRenderer_nativeStepFrame(JNIEnv* /*env*/,
                                                                                 jclass /*type*/) {
    guardedEntry("nativeStepFrame", [] { NativeSurface::shared().stepFrame(); });
}

// Does nothing while there is no application, so the host may send it before the first surface
// exists.
JNIEXPORT void JNICALL
Java_org_nailstudio_engine_EngineRenderer_nativeEnterBackground(JNIEnv* /*env*/, jclass /*type*/) {
    guardedEntry("nativeEnterBackground", [] { NativeSurface::shared().enterBackground(); });
}

JNIEXPORT void JNICALL
Java_org_nailstudio_engine_EngineRenderer_nativeEnterForeground(JNIEnv* /*env*/, jclass /*type*/) {
    guardedEntry("nativeEnterForeground", [] { NativeSurface::shared().enterForeground(); });
}

// Phases run from 0 to 3: phase 1 with id 0 at (120, 300) is queued as Moved, while phase 4 or a
// NaN coordinate is logged and dropped.
JNIEXPORT void JNICALL Java_org_nailstudio_engine_EngineRenderer_nativeTouch(JNIEnv* /*env*/,
                                                                             jclass /*type*/,
                                                                             jint phase, jint id,
                                                                             jfloat x, jfloat y) {
    guardedEntry("nativeTouch", [&] { NativeSurface::shared().touch(phase, id, x, y); });
}

// Queued on the director with no check for a launch, unlike nativeStepFrame.
JNIEXPORT void JNICALL Java_org_nailstudio_engine_EngineRenderer_nativeBackKey(JNIEnv* /*env*/,
                                                                               jclass /*type*/) {
    guardedEntry("nativeBackKey", [] { NativeSurface::shared().backKey(); });
}

}  // extern "C"
