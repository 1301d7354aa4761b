package org.nailstudio.host;

import org.nailstudio.test.Recorder;

/** The host's analytics: a tracker and screen names. */
public class Analytics {
    public static void setTrackerWithTrackingId(String id) {
        Recorder.record(Analytics.class, "setTrackerWithTrackingId", "(Ljava/lang/String;)V", id);
    }

    public static void sendScreen(String name) {
        Recorder.record(Analytics.class, "sendScreen", "(Ljava/lang/String;)V", name);
    }
}
