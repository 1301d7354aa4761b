package org.nailstudio.test;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/** What the Java host tests do around their checks: a scratch directory and the verdict. */
final class TestReport {
    /** A test's body, given its scratch directory. */
    interface Body {
        void run(Path work) throws Exception;
    }

    private TestReport() {}

    /** Runs {@code body} in a new temporary directory, deleted afterwards. */
    static void inScratchDirectory(String prefix, Body body) throws Exception {
        final Path work = Files.createTempDirectory(prefix);
        try {
            body.run(work);
        } finally {
            try (Stream<Path> paths = Files.walk(work)) {
                paths.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
            }
        }
    }

    /** Prints the failures and exits with status 1, or prints {@code passed}. */
    static void finish(List<String> failures, String passed) {
        if (!failures.isEmpty()) {
            System.out.println(failures.size() + " check(s) failed:");
            failures.forEach(failure -> System.out.println("  " + failure));
            System.exit(1);
        }
        System.out.println(passed);
    }
}
