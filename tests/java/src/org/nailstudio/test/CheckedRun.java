package org.nailstudio.test;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * Runs a Java host test in a child VM (normally under -Xcheck:jni) and passes its output
 * through, except the checker's reports raised inside the JDK's own desktop natives: OpenJDK
 * 17's text shaping (sun.font.SunLayoutEngine.shape) calls back into Java without the exception
 * checks the checker asks for, one report per glyph, whenever java.awt lays out text. Those
 * are counted and summed up in one line; a report from any other native method, the library's
 * above all, passes through untouched for the test's failure pattern to find. The exit status
 * is the child's.
 *
 * <p>Arguments: the child's command line (the java executable, then its arguments).
 */
public final class CheckedRun {
    /** Native methods of the JDK whose checker reports are not the library's doing. */
    private static final String[] JDK_NATIVES = {
        "\tat sun.font.", "\tat sun.java2d.", "\tat sun.awt.",
    };

    private CheckedRun() {}

    public static void main(String[] args) throws IOException, InterruptedException {
        if (args.length == 0) {
            throw new IllegalArgumentException("usage: JAVA ARGUMENTS...");
        }
        final Process child = new ProcessBuilder(args)
                .redirectError(ProcessBuilder.Redirect.INHERIT)
                .redirectInput(ProcessBuilder.Redirect.INHERIT)
                .start();
        final Map<String, Integer> keptBack = new TreeMap<>();
        try (BufferedReader output = new BufferedReader(
                new InputStreamReader(child.getInputStream(), StandardCharsets.UTF_8))) {
            final List<String> report = new ArrayList<>();
            boolean dropping = false;
            for (String line = output.readLine(); line != null; line = output.readLine()) {
                if (isReportStart(line)) {
                    flush(report);
                    report.add(line);
                    dropping = false;
                    continue;
                }
                if (!report.isEmpty() && line.startsWith("\tat ")) {
                    // The report's first frame is the native method that made the call.
                    if (isJdkNative(line)) {
                        keptBack.merge(frameName(line), 1, Integer::sum);
                        report.clear();
                        dropping = true;
                        continue;
                    }
                    flush(report);
                }
                if (dropping && line.startsWith("\t")) {
                    continue;
                }
                dropping = false;
                flush(report);
                System.out.println(line);
            }
            flush(report);
        }
        final int status = child.waitFor();
        if (!keptBack.isEmpty()) {
            System.out.println("checked JNI: reports raised inside the JDK's own natives, kept"
                    + " back: " + keptBack);
        }
        System.out.flush();
        System.exit(status);
    }

    private static boolean isReportStart(String line) {
        return line.startsWith("WARNING in native method:")
                || line.startsWith("WARNING: JNI local refs:");
    }

    private static boolean isJdkNative(String frame) {
        for (final String prefix : JDK_NATIVES) {
            if (frame.startsWith(prefix)) {
                return true;
            }
        }
        return false;
    }

    private static String frameName(String frame) {
        final int open = frame.indexOf('(');
        return frame.substring(4, open > 4 ? open : frame.length());
    }

    private static void flush(List<String> report) {
        report.forEach(System.out::println);
        report.clear();
    }
}
