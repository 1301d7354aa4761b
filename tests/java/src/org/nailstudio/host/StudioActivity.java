package org.nailstudio.host;

import org.nailstudio.test.Recorder;

/** The host activity's static methods the game calls; each records its call. */
public class StudioActivity {
    private static final String INSTANCE = "()Lorg/nailstudio/host/StudioActivity;";
    private static final StudioActivity instance = new StudioActivity();

    /** Name of a method that throws after recording its call (tests of the bridge), or null. */
    public static volatile String throwFrom;

    private static StudioActivity answer(String method) {
        Recorder.record(StudioActivity.class, method, INSTANCE);
        if (method.equals(throwFrom)) {
            throw new IllegalStateException("host failure in " + method);
        }
        return instance;
    }

    public static void call_multilang(String number) {
        Recorder.record(StudioActivity.class, "call_multilang", "(Ljava/lang/String;)V", number);
    }

    public static StudioActivity showMore() {
        return answer("showMore");
    }

    public static StudioActivity hideMore() {
        return answer("hideMore");
    }

    public static StudioActivity mainScreenTrue() {
        return answer("mainScreenTrue");
    }

    public static StudioActivity mainScreenFalse() {
        return answer("mainScreenFalse");
    }

    public static StudioActivity getInstance() {
        return answer("getInstance");
    }
}
