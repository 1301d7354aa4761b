// runner_session.h - what the desktop and the headless runner do alike with their options:
// the asset pack they name, the session description they make, and how a session ends.
//
// The two runners differ in a few defaults, chosen here by RunnerOptions::headless:
//
//   option not given   headless                        desktop
//   --seed             0                               the time of day (seconds)
//   --pictures         "shared" in the data directory  the user's pictures directory
//   (log to stderr)    warnings and errors             every line the log keeps
//   (frames)           finished on the GPU every one   finished only with --stats
//   (shares)           copied under the shared name    copied under a dated name, announced in
//                                                      a message box and answered by the
//                                                      host's saveShareCallback
//
// The frame is the runner's when it has one of its own (a window's drawable), else --frame,
// else one pixel a design unit. A runner settles its data directory itself (each has its own
// default and its own moment to make it) and hands it in absolute.
#pragma once

#include <string>

#include "common/game_session.h"
#include "common/runner_options.h"
#include "common/user_directories.h"

namespace runner {

/// What a runner has settled before its options become a session description.
struct RunnerPlaces {
    std::string assetDirectory{};  ///< the pack in use (runnerAssetDirectory)
    std::string dataDirectory{};   ///< the writable directory, absolute
    /// The frame in pixels when the runner decides it (a window's drawable); 0: --frame, else
    /// one pixel a design unit.
    int frameWidth = 0;
    int frameHeight = 0;
};

/// The asset pack `options` name, else the default one (user_directories.h); empty when there
/// is none.
std::string runnerAssetDirectory(const RunnerOptions& options);

/// The session description of `options` for the runner they name, in `places`; the language
/// comes from `env` when --lang is not given. Everything else keeps GameSessionDesc's defaults
/// (no message box is shown to the player).
GameSessionDesc describeRunnerSession(const RunnerOptions& options, const RunnerPlaces& places,
                                      const EnvironmentLookup& env);

/// Ends `session` as both runners do once it has run: the recording is closed, then the
/// trace. Either failing turns a `status` of 0 into 3 (the recording's failure is also said on
/// standard error); returns the status to exit with. The runner stops feeding audio to the
/// trace before.
int endRunnerSession(GameSession& session, const RunnerOptions& options, int status);

}  // namespace runner
