// JNI_OnLoad: the Java VM that loads this library becomes the engine's host bridge, TTF labels
// are drawn and sound is played by the host's static methods, and message boxes go to the
// engine activity's dialog. Bitmap-font labels stay native. On a phone the log goes to the
// system log.
#include <jni.h>

#include "android_log.h"
#include "host_message_box.h"
#include "petal/audio_engine.h"
#include "petal/host_bridge.h"
#include "petal/runner/jni_audio_engine.h"
#include "petal/runner/jni_host_bridge.h"
#include "petal/runner/jni_text_rasterizer.h"
#include "petal/text_rasterizer.h"

static_assert(JNI_VERSION_1_4 == 0x00010004);

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    installAndroidLogSink();
    petal::JniHostBridge::setJavaVM(vm);
    petal::HostBridge::setShared(&petal::JniHostBridge::instance());
    petal::TextRasterizer::setShared(&petal::JniTextRasterizer::instance());
    petal::AudioEngine::setShared(&petal::JniAudioEngine::instance());
    installHostMessageBox();
    return JNI_VERSION_1_4;
}
