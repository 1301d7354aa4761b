// Runner options: arguments split at NUL bytes. The parser never crashes, refuses with a reason,
// and what it accepts lies in the documented ranges.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/runner_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Starting with one empty string means args.back() is always there. The bytes "a", NUL, "b"
    // give two arguments; empty input gives one empty argument, and a final NUL adds another.
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    std::string error;
    const std::optional<runner::RunnerOptions> options = runner::parseRunnerOptions(args, &error);
    if (!options) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    // Zero stands for no frame size, and only for both sides together: 0 x 0 passes, 640 x 0
    // aborts.
    if (options->frameWidth < 0 || options->frameWidth > 8192 || options->frameHeight < 0 ||
        options->frameHeight > 8192 || (options->frameWidth == 0) != (options->frameHeight == 0)) {
        std::abort();
    }
    // NaN would slip through both range comparisons, so it needs the isfinite test.
    if (options->quitAfterSeconds &&
        (!std::isfinite(*options->quitAfterSeconds) || *options->quitAfterSeconds < 0.0 ||
         *options->quitAfterSeconds > 86400.0)) {
        std::abort();
    }
    // Accepted options never ask for stats without a trace path.
    if (options->monkeyEvents < 0 || options->monkeyEvents > 10'000'000 ||
        options->screenshotPath == "-" || (options->stats && options->tracePath.empty())) {
        std::abort();
    }
    return 0;
}
