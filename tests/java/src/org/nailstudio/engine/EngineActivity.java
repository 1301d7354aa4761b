package org.nailstudio.engine;

import org.nailstudio.test.Recorder;

/** The engine's activity: full-screen advertisements and message boxes. */
public class EngineActivity {
    public static void showInterstitialAd() {
        Recorder.record(EngineActivity.class, "showInterstitialAd", "()V");
    }

    public static void showMessageBox(String text, String title) {
        Recorder.record(EngineActivity.class, "showMessageBox",
                "(Ljava/lang/String;Ljava/lang/String;)V", text, title);
    }
}
