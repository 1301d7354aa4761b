package org.nailstudio.test;

import static org.nailstudio.test.Recorder.call;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import org.nailstudio.engine.EnginePreferences;
import org.nailstudio.engine.EngineRenderer;
import org.nailstudio.engine.EngineText;
import org.nailstudio.host.NativeBridge;
import org.nailstudio.host.StudioActivity;

/**
 * Loads the native library into this VM the way the host application does, initialises it,
 * plays the host's callbacks and input, and checks every static host method it called: class,
 * method, signature and arguments. The settings are the host's preferences (EnginePreferences),
 * written to the data directory's UserDefault.xml on each flush; keys the host writes itself
 * between the game's writes stay.
 *
 * <p>Arguments: --library PATH --tracking-id ID [--every-call]. With --every-call the library
 * must be the test library that also holds HostCallDriver's native method.
 */
public final class HostTest {
    private static final String ACTIVITY = "org/nailstudio/host/StudioActivity";
    private static final String INSTANCE = "()Lorg/nailstudio/host/StudioActivity;";
    private static final String ANALYTICS = "org/nailstudio/host/Analytics";
    private static final String ENGINE_ACTIVITY = "org/nailstudio/engine/EngineActivity";
    private static final String BRIDGE = "org/nailstudio/host/NativeBridge";
    private static final String STRING_TO_VOID = "(Ljava/lang/String;)V";
    private static final String MESSAGE_BOX = "(Ljava/lang/String;Ljava/lang/String;)V";

    private static final List<String> failures = new ArrayList<>();
    private static Path settingsFile;

    private HostTest() {}

    public static void main(String[] args) throws Exception {
        String library = null;
        String trackingId = null;
        boolean everyCall = false;
        for (int i = 0; i < args.length; ++i) {
            switch (args[i]) {
                case "--library" -> library = args[++i];
                case "--tracking-id" -> trackingId = args[++i];
                case "--every-call" -> everyCall = true;
                default -> throw new IllegalArgumentException("unknown argument " + args[i]);
            }
        }
        if (library == null || trackingId == null) {
            throw new IllegalArgumentException("usage: --library PATH --tracking-id ID");
        }

        final String path = library;
        final String id = trackingId;
        final boolean all = everyCall;
        TestReport.inScratchDirectory("nailart-host-test", work -> run(path, id, all, work));
        TestReport.finish(failures, "host test passed");
    }

    private static void run(String library, String trackingId, boolean everyCall, Path work)
            throws Exception {
        final Path assets = Files.createDirectories(work.resolve("assets"));
        final Path data = Files.createDirectories(work.resolve("data"));
        settingsFile = data.resolve("UserDefault.xml");
        EnginePreferences.setFile(settingsFile);

        System.load(library);
        EngineRenderer.nativeSetDirectories(assets.toString(), data.toString());
        expect("setting the directories", List.of());

        // The launch: analytics tracker, the platform's own number for French (4), splash set-up.
        EngineRenderer.nativeInit(1080, 1920);
        expect("the launch", List.of(
                call(ANALYTICS, "setTrackerWithTrackingId", STRING_TO_VOID, trackingId),
                call(ACTIVITY, "call_multilang", STRING_TO_VOID, "4"),
                call(ACTIVITY, "hideMore", INSTANCE)));
        expectSetting("the launch", "float", "Scale_Ratio", "1");
        expectSetting("the launch", "boolean", "Ad_Gravity_Bottom", "true");
        steps(10);

        // The host's own keys, written between the game's writes, stay through them.
        final String[] hostEntries = {
            "<string name=\"host_token\">a &amp; &lt;b&gt;</string>",
            "<long name=\"installed_at\" value=\"1700000000000\" />",
            "<set name=\"seen\">\n        <string>home</string>\n    </set>",
            "<null name=\"cleared\" />",
        };
        EnginePreferences.hostPut("host_token", "a & <b>");
        EnginePreferences.hostPut("installed_at", 1700000000000L);
        EnginePreferences.hostPut("seen", Set.of("home"));
        EnginePreferences.hostPut("cleared", null);
        final int applies = EnginePreferences.applies();

        NativeBridge.ScaleMyView("89");
        steps(40);
        expect("ScaleMyView 89", List.of());
        expectSetting("ScaleMyView 89", "float", "Scale_Ratio", "0.91");
        final String before = settings();
        NativeBridge.ScaleMyView("89");
        NativeBridge.ScaleMyView("no number here");
        NativeBridge.ScaleMyView(null);
        steps(40);
        check("a repeated or unreadable banner size changes nothing", settings().equals(before));

        NativeBridge.isAdColonyAdAvailable();
        expect("isAdColonyAdAvailable", List.of(call(ENGINE_ACTIVITY, "showMessageBox",
                MESSAGE_BOX, "AdColony ad Available", "AdColony ad Available")));
        expectSetting("isAdColonyAdAvailable", "boolean", "isAdColonyAdAvailable", "true");
        NativeBridge.AdColonyVideoShown();
        expect("AdColonyVideoShown", List.of(call(ENGINE_ACTIVITY, "showMessageBox",
                MESSAGE_BOX, "AdColony Video Compelte", "AdColony Video Compelte")));
        expectSetting("AdColonyVideoShown", "boolean", "isAdColonyAdAvailable", "false");
        check("the game's writes were applied by the host",
                EnginePreferences.applies() >= applies + 3);
        for (final String entry : hostEntries) {
            check("the host's " + entry + " stays through the game's writes:\n" + settings(),
                    settings().contains(entry));
        }
        NativeBridge.saveShareCallback();
        expect("saveShareCallback", List.of());

        // Input: a tap away from the play picture does nothing; a bad phase is ignored.
        EngineRenderer.nativeTouch(0, 7, 540f, 400f);
        EngineRenderer.nativeTouch(2, 7, 540f, 400f);
        EngineRenderer.nativeTouch(9, 7, Float.NaN, 0f);
        steps(2);
        expect("a tap beside the play picture", List.of());

        EngineRenderer.nativeBackKey();
        steps(2);
        expect("the back key on the splash screen", List.of(call(ACTIVITY, "getInstance", INSTANCE)));

        // A host method that throws: the exception is cleared on the native side.
        StudioActivity.throwFrom = "getInstance";
        EngineRenderer.nativeBackKey();
        steps(2);
        StudioActivity.throwFrom = null;
        EngineRenderer.nativeBackKey();
        steps(2);
        expect("a throwing host method, then the same one again", List.of(
                call(ACTIVITY, "getInstance", INSTANCE), call(ACTIVITY, "getInstance", INSTANCE)));

        EngineRenderer.nativeEnterBackground();
        steps(3);
        EngineRenderer.nativeEnterForeground();
        steps(3);
        expect("background and foreground", List.of());

        // A recreated surface reloads graphics only: no second launch.
        EngineRenderer.nativeInit(1080, 1920);
        steps(2);
        expect("the surface recreated", List.of());
        NativeBridge.ScaleMyView("49");
        steps(40);
        expectSetting("ScaleMyView 49 after the new surface", "float", "Scale_Ratio", "0.51");

        if (everyCall) {
            everyOperation(trackingId);
        }
        final List<String> blank = EngineText.takeBlankTexts();
        check("labels the game had drawn came out without ink: " + blank, blank.isEmpty());
        System.out.println("labels drawn by the host: " + EngineText.calls());
    }

    private static void everyOperation(String trackingId) {
        final Object[][] operations = {
            {"My_LanguageCodeIs 3", call(ACTIVITY, "call_multilang", STRING_TO_VOID, "3")},
            {"My_LanguageCodeIs 10", call(ACTIVITY, "call_multilang", STRING_TO_VOID, "10")},
            {"ZukPromotion_ShowMoreButton", call(ACTIVITY, "showMore", INSTANCE)},
            {"ZukPromotion_HideMoreButton", call(ACTIVITY, "hideMore", INSTANCE)},
            {"ZukPromotion_ShowHomeScreenPopup true", call(ACTIVITY, "mainScreenTrue", INSTANCE)},
            {"ZukPromotion_ShowHomeScreenPopup false", call(ACTIVITY, "mainScreenFalse", INSTANCE)},
            {"ShowFullScreenAd", call(ENGINE_ACTIVITY, "showInterstitialAd", "()V")},
            {"Open_Share_Sheet", call(BRIDGE, "SaveImageAndroidJNI", STRING_TO_VOID, "Image_Save.png")},
            {"getInstance", call(ACTIVITY, "getInstance", INSTANCE)},
            {"setTrackerWithTrackingId",
                call(ANALYTICS, "setTrackerWithTrackingId", STRING_TO_VOID, trackingId)},
            {"sendScreen HomeScreen",
                call(ANALYTICS, "sendScreen", STRING_TO_VOID, "Tessaloo_HomeScreen")},
            {"sendScreen Phase1",
                call(ANALYTICS, "sendScreen", STRING_TO_VOID, "Tessaloo_MiniGame_Phase1")},
            {"sendScreen unicode",
                call(ANALYTICS, "sendScreen", STRING_TO_VOID, "Tessaloo_\u00fc\u20ac\ud83d\udc85")},
        };
        for (final Object[] operation : operations) {
            final String name = (String) operation[0];
            final String result = HostCallDriver.play(name);
            check(name + " reports " + result, result.equals("Called"));
            expect(name, List.of((Recorder.Call) operation[1]));
        }

        final String[][] failing = {
            {"missing class", "Missing"},
            {"missing method", "Missing"},
            {"wrong signature", "Missing"},
            {"throwing method", "Refused"},
        };
        StudioActivity.throwFrom = "mainScreenFalse";
        for (final String[] operation : failing) {
            final String result = HostCallDriver.play(operation[0]);
            check(operation[0] + " reports " + result, result.equals(operation[1]));
        }
        StudioActivity.throwFrom = null;
        expect("the failing operations", List.of(call(ACTIVITY, "mainScreenFalse", INSTANCE)));
        check("the bridge still works afterwards", HostCallDriver.play("getInstance").equals("Called"));
        expect("the bridge still works afterwards", List.of(call(ACTIVITY, "getInstance", INSTANCE)));
    }

    private static void steps(int count) {
        for (int i = 0; i < count; ++i) {
            EngineRenderer.nativeStepFrame();
        }
    }

    private static void check(String what, boolean held) {
        if (!held) {
            failures.add(what);
        }
    }

    private static void expect(String what, List<Recorder.Call> expected) {
        final List<Recorder.Call> actual = Recorder.take();
        if (!actual.equals(expected)) {
            failures.add(what + ": expected " + expected + ", got " + actual);
        }
    }

    private static String settings() {
        try {
            return Files.readString(settingsFile, StandardCharsets.UTF_8);
        } catch (java.io.IOException e) {
            return "";
        }
    }

    /** The value text of {@code key} in the settings file, or null. */
    private static String setting(String type, String key) {
        final String start = "<" + type + " name=\"" + key + "\" value=\"";
        final String text = settings();
        final int at = text.indexOf(start);
        if (at < 0) {
            return null;
        }
        final int from = at + start.length();
        return text.substring(from, text.indexOf('"', from));
    }

    private static void expectSetting(String what, String type, String key, String value) {
        final String actual = setting(type, key);
        final boolean held = actual != null && (type.equals("float")
                ? Math.abs(Float.parseFloat(actual) - Float.parseFloat(value)) < 1e-6f
                : actual.equals(value));
        if (!held) {
            failures.add(what + ": expected " + type + " " + key + " = " + value + " in\n"
                    + settings());
        }
    }
}
