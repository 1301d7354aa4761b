// Runner scripts: the checker never crashes, names the line of every script it refuses, and
// what it accepts stays inside the limits the player relies on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const runner::ScriptRules rules{.shotsAllowed = (data[0] & 1) != 0};
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const runner::ScriptParse parse = runner::parseScript(text, rules);
    if (!parse.ok()) {
        if (!parse.commands.empty() && parse.errorLine < 1) {
            std::abort();  // a refusal after a sound line must name its line
        }
        return 0;
    }
    int line = 0;
    for (const runner::ScriptCommand& command : parse.commands) {
        if (command.line <= line || !std::isfinite(command.seconds) || command.seconds < 0.0 ||
            !std::isfinite(command.from.x) || !std::isfinite(command.from.y) ||
            !std::isfinite(command.to.x) || !std::isfinite(command.to.y) || command.steps < 0 ||
            command.args.size() > 1) {
            std::abort();
        }
        if (command.op == runner::ScriptOp::Shot && !rules.shotsAllowed) {
            std::abort();
        }
        line = command.line;
    }
    return 0;
}
