/*
 * Runs the game without a window, from options to exit status. Inputs are checked first; then the
 * session prepares while the GL driver loads on a second thread, the context is made and the game
 * starts and draws one frame. Recording, the script, random events, a timed run and the screenshot
 * follow in that order, each only if asked for, and endRunnerSession() gives the final status.
 * Time is counted in fixed steps of 60 frames a second.
 */
#include "headless/headless_runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/game_session.h"
#include "common/runner_session.h"
#include "common/user_directories.h"
#include "headless/monkey.h"
#include "headless/script.h"
#include "headless/script_player.h"
#include "petal/clock.h"
#include "petal/director.h"
#include "petal/doubles/audio_recorder.h"
#include "petal/runner/gl_context.h"

namespace runner {
namespace {

constexpr int kFramesPerSecond = 60;

using LaunchClock = std::chrono::steady_clock;

double millisecondsSince(LaunchClock::time_point since) {
    const std::chrono::duration<double, std::milli> spent = LaunchClock::now() - since;
    return spent.count();
}

// Keeps three decimals of a millisecond: 1.23456 becomes 1235 microseconds, then 1.235.
double roundedToMicroseconds(double ms) {
    return std::round(ms * 1000.0) / 1000.0;
}

// Prints the message and hands back `status`, so a caller can fail in one return. Here 2 means an
// asset pack or script that cannot be used, and 3 a directory, session, GL context or recording
// that could not be set up.
int report(int status, const std::string& message) {
    std::fprintf(stderr, "nailart: %s\n", message.c_str());
    return status;
}

// mkdtemp writes the unique name over the X characters in place, so `pattern` is the real path
// afterwards. TMPDIR counts only when absolute; an empty result means failure.
std::string makeTemporaryDataDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/nailart-headless-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

// `options` with what a recording's header names filled in where the options say nothing;
// false, with the reason in `error`, when the header holds a bad value.
bool applyScriptHeader(std::string_view script, RunnerOptions& options, std::string* error) {
    const std::optional<RunnerOptions> header =
        parseRunnerOptions(scriptHeaderArguments(script), error);
    if (!header) {
        return false;
    }
    if (!options.seed) {
        options.seed = header->seed;
    }
    // Width and height are taken as a pair, judged by the width alone, so a width given in the
    // options is never joined to a recorded height.
    if (options.frameWidth <= 0) {
        options.frameWidth = header->frameWidth;
        options.frameHeight = header->frameHeight;
    }
    if (options.languageCode.empty()) {
        options.languageCode = header->languageCode;
    }
    if (options.missingHostMethods.empty()) {
        options.missingHostMethods = header->missingHostMethods;
    }
    return true;
}

}  // namespace

int runHeadless(const RunnerOptions& given) {
    // Taken before any work, so total_ms also covers finding the assets and checking the script.
    const LaunchClock::time_point started = LaunchClock::now();
    RunnerOptions options = given;
    const std::string assets = runnerAssetDirectory(options);
    if (assets.empty()) {
        return report(2, "no asset pack found: build the 'assets' target or pass --assets DIR");
    }

    // The script is read and checked before anything starts.
    std::vector<ScriptCommand> commands;
    const std::string scriptName = options.scriptPath == "-" ? "<stdin>" : options.scriptPath;
    if (!options.scriptPath.empty()) {
        std::string text;
        std::string error;
        if (!readScriptFile(options.scriptPath, &text, &error)) {
            return report(2, "cannot read the script " + scriptName + ": " + error);
        }
        // Must run before the session is described, because the header may supply the seed, frame
        // size, language and missing host methods.
        if (!applyScriptHeader(text, options, &error)) {
            return report(2, scriptName + ": header: " + error);
        }
        // Whether shots are allowed is settled at parse time, so a script that breaks this rule
        // stops before the game starts.
        ScriptParse parse = parseScript(text, {.shotsAllowed = !options.shotsDirectory.empty()});
        if (!parse.ok()) {
            return report(2,
                          scriptName + ":" + std::to_string(parse.errorLine) + ": " + parse.error);
        }
        commands = std::move(parse.commands);
    }
    if (!options.shotsDirectory.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.shotsDirectory, error);
        if (error) {
            return report(3, "cannot create the shots directory " + options.shotsDirectory + ": " +
                                 error.message());
        }
    }

    const std::string shots = absolutePath(options.shotsDirectory);
    std::string data = absolutePath(options.dataDirectory);
    if (data.empty()) {
        data = makeTemporaryDataDirectory();
        if (data.empty()) {
            return report(3, "cannot make a temporary data directory");
        }
        // The path is printed because its name is random and the caller could not know it
        // otherwise.
        std::fprintf(stderr, "nailart: data in %s\n", data.c_str());
    }

    const GameSessionDesc desc = describeRunnerSession(
        options, {.assetDirectory = assets, .dataDirectory = data}, processEnvironment());

    // Declared first so that it outlives the session, which draws with it until its very end.
    std::unique_ptr<petal::GlContext> context;
    // The recorder asks for the director's time through this function whenever it needs it, not
    // once at creation.
    petal::AudioRecorder audio([] { return petal::Director::shared().totalTime(); });
    GameSession session(desc, audio, std::make_unique<petal::FixedClock>(kFramesPerSecond));
    std::string error;
    if (!session.beginLogging(&error)) {
        return report(3, error);
    }
    // The GL driver loads on its own thread while the session prepares what needs no GL.
    const petal::HeadlessGlDesc glDesc{.framePixelsWide = desc.frameWidth,
                                       .framePixelsHigh = desc.frameHeight};
    // The description is captured by value, so the thread reads its own copy.
    std::thread driverLoad([glDesc] { petal::preloadHeadlessGl(glDesc); });
    LaunchClock::time_point stepStarted = LaunchClock::now();
    // The observer holds a reference to the session, yet `audio` is declared earlier and so
    // outlives it. That is why every return from here on clears the observer first.
    audio.setObserver([&session](const petal::AudioRecord& record) { session.traceAudio(record); });
    const bool prepared = session.prepare(&error);
    double sessionMs = millisecondsSince(stepStarted);
    stepStarted = LaunchClock::now();
    // Joined before `prepared` is looked at: destroying a thread that is still joinable would end
    // the process. Since loading overlaps prepare(), gl_ms counts only the remaining wait and the
    // making of the context.
    driverLoad.join();
    if (!prepared) {
        audio.setObserver({});
        return report(3, error);
    }
    context = petal::createHeadlessGlContext(glDesc);
    if (!context) {
        audio.setObserver({});
        return report(3, "no headless GL context (EGL surfaceless or pbuffer)");
    }
    const double glMs = millisecondsSince(stepStarted);
    stepStarted = LaunchClock::now();
    if (!session.start(context.get(), &error)) {
        audio.setObserver({});
        return report(3, error);
    }
    // Adds the start to the time of prepare(), leaving out the GL wait between them.
    sessionMs += millisecondsSince(stepStarted);
    // The launch ran no frame yet; draw the first one so a screenshot always has a picture.
    // A replay runs it too, so a recording starts after it.
    const LaunchClock::time_point frameStarted = LaunchClock::now();
    session.runFrame();
    if (desc.traceFrames) {
        session.trace(
            "launched",
            JsonLine()
                .addNumber("gl_ms", roundedToMicroseconds(glMs))
                .addNumber("session_ms", roundedToMicroseconds(sessionMs))
                .addNumber("first_frame_ms", roundedToMicroseconds(millisecondsSince(frameStarted)))
                .addNumber("total_ms", roundedToMicroseconds(millisecondsSince(started))));
    }
    if (!options.recordPath.empty() && !session.startRecording(options.recordPath, &error)) {
        audio.setObserver({});
        return report(3, error);
    }

    int status = 0;
    // Empty when no script was given, and also when a script holds no commands.
    if (!commands.empty()) {
        ScriptOutcome outcome = ScriptPlayer(session, scriptName, shots).play(commands);
        if (outcome.status != 0) {
            std::fprintf(stderr, "nailart: %s\n", outcome.message.c_str());
            status = outcome.status;
        } else if (outcome.appFinished) {
            std::fprintf(stderr, "nailart: the app finished (back key on %s)\n",
                         session.host().finishedOn().c_str());
        }
    }
    // Read after the script, so an app that the script closed gets neither random events nor the
    // timed run.
    const bool finished = session.host().finishRequested();
    if (status == 0 && !finished && options.monkeyEvents > 0) {
        const MonkeyReport monkey = Monkey(desc.seed).run(session, options.monkeyEvents);
        std::fputs(formatMonkeySummary(monkey, session).c_str(), stdout);
    }
    if (status == 0 && !finished && options.quitAfterSeconds) {
        // Seconds become whole frames at the fixed rate: 2.5 seconds are 150 frames.
        session.runFrames(
            static_cast<int>(std::lround(*options.quitAfterSeconds * kFramesPerSecond)));
    }
    // Taken even when the script failed, so the picture shows the state it stopped in.
    if (!options.screenshotPath.empty()) {
        if (!session.saveScreenshot(options.screenshotPath, &error)) {
            std::fprintf(stderr, "nailart: cannot write %s: %s\n", options.screenshotPath.c_str(),
                         error.c_str());
            // An earlier failure keeps its own status; the screenshot's 3 only replaces success.
            status = status == 0 ? 3 : status;
        }
    }
    // Cleared before the session is ended, so sounds recorded during the shutdown are no longer
    // traced through this observer.
    audio.setObserver({});
    return endRunnerSession(session, options, status);
}

}  // namespace runner
