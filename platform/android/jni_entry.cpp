// JNI_OnLoad: the Java VM that loads this library becomes the engine's host bridge, and message
// boxes go to the engine activity's dialog.
#include <jni.h>

#include "host_message_box.h"
#include "petal/host_bridge.h"
#include "petal/runner/jni_host_bridge.h"

static_assert(JNI_VERSION_1_4 == 0x00010004);

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    petal::JniHostBridge::setJavaVM(vm);
    petal::HostBridge::setShared(&petal::JniHostBridge::instance());
    installHostMessageBox();
    return JNI_VERSION_1_4;
}
