package org.nailstudio.host;

import org.nailstudio.test.Recorder;

/** The host's JNI bridge: the share sheet, and the game's native callbacks. */
public class NativeBridge {
    public static void SaveImageAndroidJNI(String fileName) {
        Recorder.record(NativeBridge.class, "SaveImageAndroidJNI", "(Ljava/lang/String;)V", fileName);
    }

    public static native void ScaleMyView(String freeShare);

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();

    public static native void saveShareCallback();
}
