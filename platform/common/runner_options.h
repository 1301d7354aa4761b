// runner_options.h - the command line of `nailart`, shared by the desktop and headless runners.
//
//   nailart [options]              the desktop window
//   nailart --headless [options]   the headless player
//
// Options (each also as --name=value):
//   --assets DIR|FILE     asset pack: a folder, or a zip archive read in place (the folder
//                         inside it that holds asset_manifest.txt, or its root; an Android
//                         app's package holds it under "assets/") (default: the build tree's
//                         pack, then "assets" beside the program)
//   --data DIR            writable directory (desktop default: the XDG data directory;
//                         headless default: a new temporary directory)
//   --frame WxH           frame in pixels, 1..8192 a side (headless default 768x1024; desktop
//                         default: a 3:4 window that fits the screen)
//   --lang CODE           device language, two or three letters, alone or as a locale name
//                         with region ("pt_BR", "pt-BR", "zh_CN.UTF-8"; read as LANG is)
//                         (default from the locale)
//   --seed N              seed of the game's random source (0..2^64-1; default 0 headless,
//                         the time on the desktop)
//   --host-missing LIST   comma-separated host method names the host lacks
//   --trace FILE          JSON-lines trace ("-": standard output)
//   --pictures DIR        where a shared picture is copied (desktop default: the pictures
//                         directory; headless default: "shared" in the data directory)
//   --quit-after SECONDS  stop after this long (desktop: wall time; headless: clock time after
//                         the script and the monkey), 0..86400
//   --screenshot FILE     PNG of the last frame, written when the runner stops
//   --record FILE         write the session as a script to replay headless
//                         (session_recorder.h); the desktop then runs on the fixed 1/60 s
//                         clock
//   --verbose             debug log lines too
//   --stats               a "frame" line in the trace per frame (draw calls, sprites, times);
//                         needs --trace
//   --list-screens        print the game's screen list, one "NAME KIND" line each, and stop
//   --help                usage
// Headless only:
//   --script FILE         commands to play ("-": standard input); the header of a recording
//                         (session_recorder.h) fills in --seed, --frame, --lang and
//                         --host-missing where they are not given
//   --shots DIR           folder for the script's `shot` command
//   --monkey N            N random events (1..10,000,000), after the script
//
// Parsing only checks forms and ranges; whether files and folders exist is the runner's
// business. Nothing here logs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct RunnerOptions {
    bool headless = false;
    bool help = false;
    bool verbose = false;
    bool stats = false;          ///< per-frame figures in the trace
    bool listScreens = false;    ///< print the screen list and stop
    std::string assetDirectory;  ///< empty: the default pack
    std::string dataDirectory;   ///< empty: the runner's default
    int frameWidth = 0;          ///< pixels; 0 when --frame was not given
    int frameHeight = 0;
    std::string languageCode;  ///< lower case; empty: from the environment
    std::optional<uint64_t> seed;
    std::vector<std::string> missingHostMethods;
    std::string tracePath;
    std::string picturesDirectory;
    std::optional<double> quitAfterSeconds;
    std::string screenshotPath;
    std::string recordPath;
    std::string scriptPath;  ///< "-" for standard input
    std::string shotsDirectory;
    long monkeyEvents = 0;
};

/// The options, or nothing with a one-line reason in `error` ("--frame: expected WxH ...").
/// `args` excludes the program name.
std::optional<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args,
                                                std::string* error);

/// The file every asset pack holds: the names of its files, one a line.
inline constexpr const char* kPackManifestName = "asset_manifest.txt";

/// Checks the directories the options name, creating --data when it is missing: empty when they
/// can be used, else a one-line reason ("--assets: no such directory or archive: /x"). An
/// --assets directory must hold an asset pack (its manifest); an --assets regular file must be
/// a zip archive the engine reads, with a manifest in it.
std::string checkRunnerDirectories(const RunnerOptions& options);

/// The usage text printed by --help.
const char* runnerUsage();

}  // namespace runner
