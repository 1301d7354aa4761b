/*
 * Turns parsed options and the places a runner has settled into a GameSessionDesc, and closes a
 * session at its end. Nearly every default that differs between the two runners hangs on one flag,
 * `desktop`. The expected order is runnerAssetDirectory, describeRunnerSession, the run itself,
 * then endRunnerSession, whose result is the exit status.
 */
#include "common/runner_session.h"

#include <cstdio>
#include <ctime>

#include "petal/file_utils.h"

namespace runner {

std::string runnerAssetDirectory(const RunnerOptions& options) {
    return options.assetDirectory.empty() ? defaultAssetDirectory(builtInAssetDirectory())
                                          : options.assetDirectory;
}

GameSessionDesc describeRunnerSession(const RunnerOptions& options, const RunnerPlaces& places,
                                      const EnvironmentLookup& env) {
    const bool desktop = !options.headless;
    GameSessionDesc desc;
    desc.assetDirectory = places.assetDirectory;
    desc.dataDirectory = places.dataDirectory;
    // Testing the width alone is enough for the option, since parsing sets both sides or fails.
    // With neither source given, the description keeps its own frame.
    if (places.frameWidth > 0) {
        desc.frameWidth = places.frameWidth;
        desc.frameHeight = places.frameHeight;
    } else if (options.frameWidth > 0) {
        desc.frameWidth = options.frameWidth;
        desc.frameHeight = options.frameHeight;
    }
    // The seed is optional, so an explicit --seed 0 is kept on the desktop too instead of falling
    // back to the time.
    desc.seed = options.seed.value_or(desktop ? static_cast<uint64_t>(std::time(nullptr)) : 0);
    desc.tracePath = options.tracePath;
    // Nothing shows a headless frame: without finishing each, the rasteriser's work piles up.
    desc.finishFrames = !desktop;
    desc.traceFrames = options.stats;
    desc.logLevel = options.verbose ? petal::LogLevel::Debug : petal::LogLevel::Info;
    // Reads as (desktop || verbose) ? ... : ..., so a headless run without --verbose logs from
    // Info but prints only from Warning.
    desc.stderrLevel = desktop || options.verbose ? desc.logLevel : petal::LogLevel::Warning;
    desc.host.languageCode =
        options.languageCode.empty() ? languageFromEnvironment(env) : options.languageCode;
    desc.host.missingMethods = options.missingHostMethods;
    if (!options.picturesDirectory.empty()) {
        desc.host.sharedPictureDirectory = absolutePath(options.picturesDirectory);
    } else {
        desc.host.sharedPictureDirectory =
            desktop ? userPicturesDirectory(env) : places.dataDirectory + "/shared";
    }
    // A share in the window says where the picture went, as a phone's share sheet would.
    desc.host.stampSharedNames = desktop;
    desc.host.playShareCallback = desktop;
    desc.host.announceShares = desktop;
    return desc;
}

// An earlier non-zero `status` wins: a failed expect (1) stays 1 even when the recording cannot be
// written. The trace is closed in either case.
int endRunnerSession(GameSession& session, const RunnerOptions& options, int status) {
    // Writes still in the background end (their lines reach the trace) before it is closed.
    petal::FileUtils::shared().finishWrites();
    if (!session.stopRecording()) {
        std::fprintf(stderr, "nailart: cannot write the recording %s\n",
                     options.recordPath.c_str());
        status = status == 0 ? 3 : status;
    }
    if (!session.closeTrace()) {
        status = status == 0 ? 3 : status;
    }
    return status;
}

}  // namespace runner
