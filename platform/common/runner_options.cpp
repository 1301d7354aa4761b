/*
 * Turns the command line into a RunnerOptions value, checks the directories it names and holds the
 * usage text. Plain flags are matched directly in parseRunnerOptions; an option with a value is
 * looked up in a table whose parsers write into the options and return a reason, empty meaning
 * success. A parser may leave a half-written field behind, but a failed parse returns no options
 * at all. Rules that tie options together are tested after the loop, so the order of the arguments
 * does not matter to them. checkRunnerDirectories stands apart because it touches the file system
 * and may create the data directory.
 */
#include "common/runner_options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

#include "common/pack_check.h"
#include "common/user_directories.h"
#include "petal/log.h"
#include "petal/zip_archive.h"

namespace runner {
namespace {

// The error texts in valueOptions() spell the first three limits out as digits (8192, 10000000,
// 86400), so a changed constant needs its message changed too.
constexpr int kMaxFrameSide = 8192;
constexpr long kMaxMonkeyEvents = 10'000'000;
constexpr double kMaxQuitAfterSeconds = 86400.0;
constexpr size_t kMaxMissingMethods = 64;

// Succeeds only when the whole text is digits that fit Integer. from_chars stops at the first
// other character, so "12a" stores 12 and still fails the end test; callers must not use `value`
// after false. A number too large for the type comes back as an error code.
template <typename Integer>
bool parseInteger(std::string_view text, Integer& value) {
    // from_chars accepts a leading minus for signed types, so it is refused here and the int and
    // long callers never get a negative number.
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return false;
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Splits at the first 'x': "768x1024" gives 768 and 1024, while "1x2x3" fails because "2x3" is not
// a whole number. A capital 'X' is not a separator.
bool parseFrame(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    return parseInteger(text.substr(0, x), width) && parseInteger(text.substr(x + 1), height) &&
           width >= 1 && width <= kMaxFrameSide && height >= 1 && height <= kMaxFrameSide;
}

// Plain decimals only ("90", "1.5"): strtod would also take "0x10", "inf" and "1e3".
bool parseSeconds(std::string_view text, double& seconds) {
    // The first character must be a digit, which refuses "-1" and also ".5"; half a second is
    // written "0.5".
    if (text.empty() || (text.front() < '0' || text.front() > '9')) {
        return false;
    }
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    // For "1e3" the fixed format reads 1 and leaves ptr on the 'e', so it is the end test that
    // refuses it.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           std::isfinite(seconds) && seconds >= 0.0 && seconds <= kMaxQuitAfterSeconds;
}

// Accepts 1 to 128 letters, digits, '_' or '$'; a digit may also come first.
bool isMethodName(std::string_view name) {
    if (name.empty() || name.size() > 128) {
        return false;
    }
    for (const char c : name) {
        // The cast matters: isalnum is undefined for negative values, which a non-ASCII byte in a
        // signed char would be.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') {
            return false;
        }
    }
    return true;
}

// Appends to `names` rather than replacing them, so a repeated --host-missing adds to the earlier
// list and the limit of 64 counts them together. Duplicates are kept.
bool parseMethodList(std::string_view text, std::vector<std::string>& names) {
    while (true) {
        const size_t comma = text.find(',');
        // When no comma is left, substr takes the rest of the text. An empty name, as in "a,,b" or
        // after the comma of "a,", is refused by isMethodName.
        const std::string_view name = text.substr(0, comma);
        if (!isMethodName(name) || names.size() >= kMaxMissingMethods) {
            return false;
        }
        names.emplace_back(name);
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

// One option taking a value: fills `options` from `value`, or returns the reason it cannot.
using ValueParser = std::function<std::string(const std::string& value, RunnerOptions& options)>;

// Refuses an empty value such as "--data=" gives, because an empty string in RunnerOptions means
// the option was not given.
std::string needsText(const std::string& value, std::string& target) {
    if (value.empty()) {
        return "expected a non-empty value";
    }
    target = value;
    return {};
}

// Built on the first call and shared afterwards. The keys are views, so each must point at text
// that outlives the map, as these string literals do.
const std::map<std::string_view, ValueParser>& valueOptions() {
    static const std::map<std::string_view, ValueParser> parsers = {
        {"--assets",
         [](const std::string& v, RunnerOptions& o) { return needsText(v, o.assetDirectory); }},
        {"--data",
         [](const std::string& v, RunnerOptions& o) { return needsText(v, o.dataDirectory); }},
        {"--frame",
         [](const std::string& v, RunnerOptions& o) -> std::string {
             if (!parseFrame(v, o.frameWidth, o.frameHeight)) {
                 return "expected WxH with sides 1..8192, got '" + v + "'";
             }
             return {};
         }},
        {"--lang",
         [](const std::string& v, RunnerOptions& o) -> std::string {
             // An empty result from languageOfLocale marks text it could not read as a language.
             o.languageCode = languageOfLocale(v);
             if (o.languageCode.empty()) {
                 return "expected a two-letter language code, alone or with a region as in "
                        "LANG (fr, pt_BR, pt-BR, zh_CN.UTF-8), got '" +
                        v + "'";
             }
             return {};
         }},
        {"--seed",
         [](const std::string& v, RunnerOptions& o) -> std::string {
             // Parsed into a local and stored only when valid, so the optional stays unset unless
             // --seed was given, and a given 0 still counts as given.
             uint64_t seed = 0;
             if (!parseInteger(v, seed)) {
                 return "expected a whole number 0..18446744073709551615, got '" + v + "'";
             }
             o.seed = seed;
             return {};
         }},
        {"--host-missing",
         [](const std::string& v, RunnerOptions& o) -> std::string {
             if (!parseMethodList(v, o.missingHostMethods)) {
                 return "expected NAME[,NAME...] of method names, got '" + v + "'";
             }
             return {};
         }},
        {"--trace",
         [](const std::string& v, RunnerOptions& o) { return needsText(v, o.tracePath); }},
        {"--pictures",
         [](const std::string& v, RunnerOptions& o) { return needsText(v, o.picturesDirectory); }},
        {"--quit-after",
         [](const std::string& v, RunnerOptions& o) -> std::string {
             double seconds = 0.0;
             if (!parseSeconds(v, seconds)) {
                 return "expected seconds 0..86400 as a plain decimal, got '" + v + "'";
             }
             o.quitAfterSeconds = seconds;
             return {};
         }},
        {"--screenshot",
         [](const std::string& v, RunnerOptions& o) -> std::string {
             // needsText would take "-" as an ordinary file name, so it is refused first.
             if (v == "-") {
                 return "expected a PNG file name; '-' (standard output) is not supported";
             }
             return needsText(v, o.screenshotPath);
         }},
        {"--record",
         [](const std::string& v, RunnerOptions& o) -> std::string {
             if (v == "-") {
                 return "expected a file name; '-' (standard output) is not supported";
             }
             return needsText(v, o.recordPath);
         }},
        {"--script",
         [](const std::string& v, RunnerOptions& o) { return needsText(v, o.scriptPath); }},
        {"--shots",
         [](const std::string& v, RunnerOptions& o) { return needsText(v, o.shotsDirectory); }},
        {"--monkey",
         [](const std::string& v, RunnerOptions& o) -> std::string {
             // Zero is refused so that monkeyEvents == 0 can mean "not given", which the
             // headless-only test in parseRunnerOptions relies on.
             if (!parseInteger(v, o.monkeyEvents) || o.monkeyEvents < 1 ||
                 o.monkeyEvents > kMaxMonkeyEvents) {
                 return "expected a count 1..10000000, got '" + v + "'";
             }
             return {};
         }},
    };
    return parsers;
}

}  // namespace

std::optional<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args,
                                                std::string* error) {
    RunnerOptions options;
    std::string reason;
    // Stores the reason when the caller wants one and returns nullopt, so each failure below is a
    // single return statement.
    const auto fail = [&](const std::string& text) {
        if (error != nullptr) {
            *error = text;
        }
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Flags are compared with the whole argument, so they take no "=value" form.
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (arg == "--stats") {
            options.stats = true;
            continue;
        }
        if (arg == "--list-screens") {
            options.listScreens = true;
            continue;
        }
        // Only the first '=' splits, so "--data=/a=b" names --data with the value "/a=b". Without
        // one, substr returns the whole argument as the name.
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto parser = valueOptions().find(name);
        if (parser == valueOptions().end()) {
            return fail(arg.starts_with("-") ? "unknown option '" + name + "'"
                                             : "unexpected argument '" + arg + "'");
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is consumed whatever it looks like; this is what lets "--script -"
            // name standard input.
            value = args[++i];
        } else {
            return fail(name + ": missing value");
        }
        // The parser's reason gets the option's name in front, as in "--seed: expected a whole
        // number ...".
        reason = parser->second(value, options);
        if (!reason.empty()) {
            return fail(name + ": " + reason);
        }
    }
    // Tested after the loop because --trace may come after --stats.
    if (options.stats && options.tracePath.empty()) {
        return fail("--stats: only with --trace");
    }
    if (!options.headless) {
        // Each pair tells whether an option was given and how to name it; the first one given is
        // the one reported.
        for (const auto& [given, option] : {std::pair{!options.scriptPath.empty(), "--script"},
                                            std::pair{!options.shotsDirectory.empty(), "--shots"},
                                            std::pair{options.monkeyEvents > 0, "--monkey"}}) {
            if (given) {
                return fail(std::string(option) + ": only with --headless");
            }
        }
    }
    return options;
}

namespace {

// An --assets archive: a zip archive this engine reads, holding a pack's manifest. Opened
// with the log silenced, since the reason is the message.
std::string checkAssetArchive(const std::string& path) {
    // The sink is swapped for one that drops every line, and the previous one is put back before
    // any return below, so later log lines are not lost.
    const petal::LogSink previous = petal::setLogSink([](const petal::LogLine&) {});
    std::string reason;
    const std::unique_ptr<petal::ZipArchive> archive = petal::ZipArchive::openFile(path, &reason);
    // The pack lookup runs only when the archive opened, since `archive` is null otherwise.
    const bool holdsPack = archive && packFolderInArchive(*archive).has_value();
    petal::setLogSink(previous);
    if (!archive) {
        return "--assets: " + path + " is not a zip archive that can be read: " + reason;
    }
    if (!holdsPack) {
        return "--assets: the archive " + path + " holds no asset pack (no " + kPackManifestName +
               ")";
    }
    return {};
}

}  // namespace

// An option left empty is skipped, as its default is settled by the runner. The assets are checked
// first, so a bad pack is reported before a data directory has been created.
std::string checkRunnerDirectories(const RunnerOptions& options) {
    std::error_code error;
    if (!options.assetDirectory.empty()) {
        const std::string& assets = options.assetDirectory;
        // The overloads taking an error code return false instead of throwing, so an unreadable
        // path ends in a message here.
        if (std::filesystem::is_regular_file(assets, error)) {
            return checkAssetArchive(assets);
        }
        if (!std::filesystem::is_directory(assets, error)) {
            return "--assets: no such directory or archive: " + assets;
        }
        if (!std::filesystem::is_regular_file(assets + "/" + kPackManifestName, error)) {
            return "--assets: " + assets + " holds no asset pack (no " + kPackManifestName + ")";
        }
    }
    if (!options.dataDirectory.empty()) {
        const std::string& data = options.dataDirectory;
        // An existing directory is not an error, although the call then returns false; that is why
        // the error code is tested and not the result.
        std::filesystem::create_directories(data, error);
        if (error || !std::filesystem::is_directory(data, error)) {
            return "--data: cannot use " + data + " as the data directory: " +
                   (error ? error.message() : std::string("not a directory"));
        }
    }
    return {};
}

const char* runnerUsage() {
    // The raw string starts right after its opening parenthesis so that no blank line is printed
    // first. It ends at the first closing parenthesis followed by a double quote, so the text must
    // not contain that pair.
    return R"(usage: nailart [options]             play in a window
       nailart --headless [options]  play without a display, scripted

  --assets DIR|FILE     asset pack: a folder or a zip archive of it
                        (default: the build tree's pack)
  --data DIR            writable directory (desktop: $XDG_DATA_HOME/nailart;
                        headless: a new temporary directory)
  --frame WxH           frame in pixels (headless default 768x1024)
  --lang CODE           device language, e.g. fr, pt_BR (default from the locale)
  --seed N              seed of the game's random source
  --host-missing LIST   host methods that are absent, e.g. showMore,hideMore
  --trace FILE          JSON-lines trace of what the game does ("-": stdout)
  --pictures DIR        where a shared picture is copied
  --quit-after SECONDS  stop after this long
  --screenshot FILE     PNG of the last frame when stopping
  --record FILE         write the session as a script that replays it headless
                        (the window then runs on the fixed 1/60 s clock)
  --verbose             debug log lines too
  --stats               each frame's draw calls, sprites and times in the trace
  --list-screens        print the game's screens and pop-ups (name and kind) and stop
headless only:
  --script FILE         commands to play ("-": standard input); a recording's header
                        gives its seed, frame, language and missing host methods
                        unless the options do
  --shots DIR           folder for the script's `shot FILE.png`
  --monkey N            N seeded random touches, drags, waits and back keys

script commands (one a line, # starts a comment; coordinates in design units, y up):
  wait SECONDS | wait N frames | tap X Y | down X Y | move X Y | up X Y
  drag X1 Y1 X2 Y2 [STEPS]
  back | background | foreground | relaunch | host CALLBACK [ARG] | frame WxH
  shot FILE.png
  open CLASS | expect scene CLASS | expect layer CLASS | expect no layer CLASS
exit status: 0 done, 1 an expect failed, 2 bad options or script, 3 could not start
)";
}

}  // namespace runner
