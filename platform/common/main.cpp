// nailart: the game in a desktop window, or headless with --headless (see runner_options.h).
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "common/runner_options.h"
#include "common/screen_factory.h"
#include "desktop/desktop_runner.h"
#include "headless/headless_runner.h"

int main(int argc, char** argv) {
    // A trace or script pipe whose reader has gone must fail a write (reported, exit status 3),
    // not kill the runner without a word.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<runner::RunnerOptions> options = runner::parseRunnerOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "nailart: %s\n%s", error.c_str(), runner::runnerUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(runner::runnerUsage(), stdout);
        return 0;
    }
    if (options->listScreens) {
        std::fputs(runner::screenListText().c_str(), stdout);
        return 0;
    }
    if (const std::string bad = runner::checkRunnerDirectories(*options); !bad.empty()) {
        std::fprintf(stderr, "nailart: %s\n", bad.c_str());
        return 2;
    }
    return options->headless ? runner::runHeadless(*options) : runner::runDesktop(*options);
}
