// Helpers for the runner tests: running the `nailart` program as a subprocess with a time
// limit, and reading its trace.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "io/io_test_support.h"

extern char** environ;

namespace runner::test {

using petal::test::readFile;
using petal::test::ScratchDir;
using petal::test::writeFile;

/// The program under test and the asset pack it plays.
inline const std::string kProgram = NAILART_PROGRAM;
inline const std::string kAssets = NAILART_TEST_ASSETS;

/// ASAN_OPTIONS for a subprocess: this process's own, with `extra` ("name=value:...") added.
inline std::string asanOptionsWith(const std::string& extra) {
    const char* own = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + (own != nullptr && own[0] != '\0' ? std::string(own) + ":" : "") +
           extra;
}

/// How a subprocess ended.
struct ProcessResult {
    int status = -1;  ///< exit status; -1 when killed by a signal or timed out
    int signal = 0;   ///< the signal that ended it, if any
    bool timedOut = false;
    long peakKilobytes = 0;  ///< the process's peak resident memory
    std::string out;         ///< standard output
    std::string err;         ///< standard error

    /// Everything it printed, for failure messages.
    std::string printed() const { return "stdout:\n" + out + "\nstderr:\n" + err; }
};

/// Starts `argv` (argv[0] a path) with standard input, output and error on the files named,
/// and this process's environment with the entries of `environment` ("NAME=value") replacing
/// theirs. The process id, or 0 (a test failure) when it cannot start.
inline pid_t spawnProcess(const std::vector<std::string>& argv,
                          const std::vector<std::string>& environment, const std::string& inPath,
                          const std::string& outPath, const std::string& errPath) {
    std::vector<std::string> argText = argv;
    std::vector<char*> args;
    for (std::string& arg : argText) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    std::vector<std::string> envText = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        const bool replaced = std::any_of(environment.begin(), environment.end(), [&](auto& e) {
            return std::string_view(e).substr(0, e.find('=')) == name;
        });
        if (!replaced) {
            envText.emplace_back(text);
        }
    }
    std::vector<char*> env;
    for (std::string& entry : envText) {
        env.push_back(entry.data());
    }
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return 0;
    }
    return pid;
}

/// Runs `argv` (argv[0] a path) with `input` on standard input, extra `environment` entries
/// ("NAME=value") and a limit of `timeoutSeconds`; output is collected through files in
/// `scratch`.
inline ProcessResult runProcess(const std::vector<std::string>& argv, const ScratchDir& scratch,
                                const std::string& input = {}, int timeoutSeconds = 120,
                                const std::vector<std::string>& environment = {}) {
    ProcessResult result;
    const std::string inPath = scratch / "process.in";
    const std::string outPath = scratch / "process.out";
    const std::string errPath = scratch / "process.err";
    writeFile(inPath, input);
    const pid_t pid = spawnProcess(argv, environment, inPath, outPath, errPath);
    if (pid == 0) {
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int wstatus = 0;
    while (true) {
        rusage usage{};
        const pid_t done = wait4(pid, &wstatus, WNOHANG, &usage);
        if (done == pid) {
            result.peakKilobytes = usage.ru_maxrss;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!result.timedOut && WIFEXITED(wstatus)) {
        result.status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        result.signal = WTERMSIG(wstatus);
    }
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

/// The lines of a trace file.
inline std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    const std::string text = readFile(path);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

/// The lines that contain every one of `parts`, in order.
inline std::vector<std::string> linesWith(const std::vector<std::string>& lines,
                                          std::initializer_list<std::string> parts) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        bool all = true;
        for (const std::string& part : parts) {
            all = all && line.find(part) != std::string::npos;
        }
        if (all) {
            found.push_back(line);
        }
    }
    return found;
}

/// The index of the first line at or after `from` containing every one of `parts`, or -1.
inline int indexOf(const std::vector<std::string>& lines, std::initializer_list<std::string> parts,
                   int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        bool all = true;
        for (const std::string& part : parts) {
            all = all && lines[static_cast<size_t>(i)].find(part) != std::string::npos;
        }
        if (all) {
            return i;
        }
    }
    return -1;
}

/// A trace's lines as two runs of one session must share them: without the "script" lines
/// (they tell what played the session, not what the game did) and the GL context's own log
/// line (a window and the headless runner have different ones), with `dataDirectory` written
/// as "<data>".
inline std::vector<std::string> sessionLines(const std::string& tracePath,
                                             const std::string& dataDirectory) {
    std::vector<std::string> kept;
    for (std::string line : readLines(tracePath)) {
        if (line.find(R"("ev":"script")") != std::string::npos ||
            line.find(R"("tag":"petal.gl")") != std::string::npos) {
            continue;
        }
        for (size_t at = line.find(dataDirectory); at != std::string::npos;
             at = line.find(dataDirectory, at)) {
            line.replace(at, dataDirectory.size(), "<data>");
        }
        kept.push_back(std::move(line));
    }
    return kept;
}

}  // namespace runner::test
