/*
 * Turns script text into a list of checked commands, or into the first error with its line number,
 * without touching a game session. parseScript() cuts the text into lines, strips comments and
 * blanks, and hands what is left to a LineParser, which splits it into words, picks the command by
 * the first word and fills in the fields that command uses. Parsers report failure by returning a
 * reason, and an empty string means success. A separate pass reads only the leading comments and
 * turns known keys into command-line arguments, and the file reader supplies the text for either.
 */
#include "headless/script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "common/runner_host.h"
#include "common/runner_options.h"
#include "common/screen_factory.h"

namespace runner {
namespace {

// The error messages further down spell these limits out as text (3600, 216000, 100000, 1000), so
// a changed limit needs its message changed too.
constexpr double kMaxWaitSeconds = 3600.0;
constexpr int kFramesPerSecond = 60;
constexpr int kMaxWaitFrames = 3600 * kFramesPerSecond;
constexpr double kMaxCoordinate = 100000.0;
constexpr int kDefaultDragSteps = 10;
constexpr int kMaxDragSteps = 1000;
constexpr size_t kMaxShotName = 128;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The words are views into `text`, not copies, so they are valid only as long as its characters
// are. Runs of blanks count as one separator: "tap  10 20" gives three words.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// The whole word must be used up, so "1.5x" fails although from_chars reads 1.5 from it.
// from_chars also accepts "inf" and "nan", which the isfinite test turns away; the range checks of
// the callers rely on that, since comparisons with NaN are false.
bool parseNumber(std::string_view word, double& value) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size() &&
           std::isfinite(value);
}

// A name of four characters or fewer has nothing before ".png". As no slash passes, the file lands
// directly in the shots directory, and the ban on a leading '.' or '-' keeps out hidden files and
// names that look like options.
bool isShotName(std::string_view name) {
    if (name.size() <= 4 || name.size() > kMaxShotName || !name.ends_with(".png") ||
        name.front() == '.' || name.front() == '-') {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Checks only the shape of the name, not whether such a class exists. Colons are let through, so a
// name qualified by a namespace passes.
bool isClassName(std::string_view name) {
    if (name.empty() || name.size() > 256 || (name.front() >= '0' && name.front() <= '9')) {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == ':';
        if (!plain) {
            return false;
        }
    }
    return true;
}

std::string knownCallbacks() {
    std::string names;
    for (const HostCallbackInfo& info : RunnerHost::callbacks()) {
        names += names.empty() ? "" : ", ";
        names += info.name;
    }
    return names;
}

// Parses one command line (comment and outer blanks removed, not empty) into `command`;
// returns the reason it cannot.
class LineParser {
  public:
    // Keeps views and references only: the text, the rules and the command must outlive the
    // parser. parseScript() uses it as a temporary within one statement.
    LineParser(std::string_view text, const ScriptRules& rules, ScriptCommand& command)
        : words_(splitWords(text)), rules_(rules), command_(command) {}

    std::string parse() {
        static const std::map<std::string_view, ScriptOp> ops = {
            {"wait", ScriptOp::Wait},
            {"tap", ScriptOp::Tap},
            {"down", ScriptOp::Down},
            {"move", ScriptOp::Move},
            {"up", ScriptOp::Up},
            {"drag", ScriptOp::Drag},
            {"back", ScriptOp::Back},
            {"background", ScriptOp::Background},
            {"foreground", ScriptOp::Foreground},
            {"relaunch", ScriptOp::Relaunch},
            {"host", ScriptOp::Host},
            {"frame", ScriptOp::Frame},
            {"shot", ScriptOp::Shot},
            {"open", ScriptOp::Open},
            {"expect", ScriptOp::ExpectScene},
        };
        // Needs at least one word, which holds because lines empty after trimming are skipped
        // before a parser is made.
        const std::string_view verb = words_[0];
        const auto op = ops.find(verb);
        if (op == ops.end()) {
            return "unknown command '" + std::string(verb) + "'";
        }
        command_.op = op->second;
        switch (command_.op) {
            case ScriptOp::Wait:
                return parseWait();
            case ScriptOp::Tap:
            case ScriptOp::Down:
            case ScriptOp::Move:
            case ScriptOp::Up:
                return parsePoint();
            case ScriptOp::Drag:
                return parseDrag();
            case ScriptOp::Back:
            case ScriptOp::Background:
            case ScriptOp::Foreground:
            case ScriptOp::Relaunch:
                return words_.size() == 1 ? std::string() : usage("takes no arguments");
            case ScriptOp::Host:
                return parseHost();
            case ScriptOp::Frame:
                return parseFrame();
            case ScriptOp::Shot:
                return parseShot();
            case ScriptOp::Open:
                return parseOpen();
            // The table knows "expect" only as ExpectScene; parseExpect() then sets the final one
            // of the three operations from the words that follow.
            case ScriptOp::ExpectScene:
            case ScriptOp::ExpectLayer:
            case ScriptOp::ExpectNoLayer:
                return parseExpect();
        }
        return "unknown command";
    }

  private:
    std::string usage(const char* form) const { return std::string(words_[0]) + ": " + form; }

    // Writes `value` only on success. The range is checked on the double, before narrowing to
    // float, so the message quotes the word as written.
    std::string coordinate(size_t index, float& value) const {
        double number = 0.0;
        if (!parseNumber(words_[index], number)) {
            return std::string(words_[0]) + ": '" + std::string(words_[index]) +
                   "' is not a number";
        }
        if (std::fabs(number) > kMaxCoordinate) {
            return std::string(words_[0]) + ": " + std::string(words_[index]) +
                   " is outside -100000..100000";
        }
        value = static_cast<float>(number);
        return {};
    }

    std::string parseWait() {
        // Three words ending in "frames" select the counted form; any other three-word wait falls
        // through to the usage message.
        if (words_.size() == 3 && words_[2] == "frames") {
            const std::string_view word = words_[1];
            const auto result =
                std::from_chars(word.data(), word.data() + word.size(), command_.frames);
            // A number too large for int sets result.ec, and "2.5" stops at the point and fails
            // the end test. A negative count parses, so it needs the range test.
            if (result.ec != std::errc() || result.ptr != word.data() + word.size() ||
                command_.frames < 0 || command_.frames > kMaxWaitFrames) {
                return "wait: frames must be a whole number 0..216000, got " + std::string(word);
            }
            command_.seconds = static_cast<double>(command_.frames) / kFramesPerSecond;
            return {};
        }
        if (words_.size() != 2) {
            return usage("expected 'wait SECONDS' or 'wait N frames'");
        }
        if (!parseNumber(words_[1], command_.seconds)) {
            return "wait: '" + std::string(words_[1]) + "' is not a number";
        }
        if (command_.seconds < 0.0 || command_.seconds > kMaxWaitSeconds) {
            return "wait: seconds must be 0..3600, got " + std::string(words_[1]);
        }
        // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s is 0.6 of a frame and gives
        // 1, and 0.008 s is 0.48 and gives 0, a wait that runs nothing.
        command_.frames = static_cast<int>(std::lround(command_.seconds * kFramesPerSecond));
        return {};
    }

    std::string parsePoint() {
        if (words_.size() != 3) {
            return std::string(words_[0]) + ": expected '" + std::string(words_[0]) + " X Y'";
        }
        std::string error = coordinate(1, command_.from.x);
        // y is read only if x was sound, so the message names the first bad word.
        if (error.empty()) {
            error = coordinate(2, command_.from.y);
        }
        return error;
    }

    std::string parseDrag() {
        if (words_.size() != 5 && words_.size() != 6) {
            return usage("expected 'drag X1 Y1 X2 Y2 [STEPS]'");
        }
        // Pairs each word's position with the field it fills, in the order written, and stops at
        // the first bad coordinate.
        for (const auto& [index, target] :
             {std::pair{size_t{1}, &command_.from.x}, std::pair{size_t{2}, &command_.from.y},
              std::pair{size_t{3}, &command_.to.x}, std::pair{size_t{4}, &command_.to.y}}) {
            std::string error = coordinate(index, *target);
            if (!error.empty()) {
                return error;
            }
        }
        // Set first, so that a drag of five words keeps the default and a sixth word overwrites
        // it.
        command_.steps = kDefaultDragSteps;
        if (words_.size() == 6) {
            const std::string_view word = words_[5];
            const auto result =
                std::from_chars(word.data(), word.data() + word.size(), command_.steps);
            if (result.ec != std::errc() || result.ptr != word.data() + word.size() ||
                command_.steps < 1 || command_.steps > kMaxDragSteps) {
                return "drag: STEPS must be a whole number 1..1000, got " + std::string(word);
            }
        }
        return {};
    }

    std::string parseHost() {
        if (words_.size() < 2 || words_.size() > 3) {
            return usage("expected 'host CALLBACK [ARG]'");
        }
        // An unknown callback is refused while parsing, with the known names listed, and so is an
        // argument for one that takes none. A callback that takes an argument may be written
        // without it, which leaves `args` empty.
        const HostCallbackInfo* info = RunnerHost::findCallback(words_[1]);
        if (info == nullptr) {
            return "host: no callback named '" + std::string(words_[1]) +
                   "' (known: " + knownCallbacks() + ")";
        }
        if (words_.size() == 3 && !info->takesArgument) {
            return "host: " + std::string(info->name) + " takes no argument";
        }
        command_.name = info->name;
        if (words_.size() == 3) {
            command_.args.emplace_back(words_[2]);
        }
        return {};
    }

    std::string parseFrame() {
        if (words_.size() != 2) {
            return usage("expected 'frame WxH'");
        }
        // The same form as the --frame option.
        std::string error;
        const std::optional<RunnerOptions> options =
            parseRunnerOptions({"--frame", std::string(words_[1])}, &error);
        if (!options) {
            // Drops the option's own prefix up to the first colon and the blank after it, so this
            // relies on messages of the form "prefix: reason".
            return "frame: " + error.substr(error.find(':') + 2);
        }
        command_.frameWidth = options->frameWidth;
        command_.frameHeight = options->frameHeight;
        return {};
    }

    std::string parseShot() {
        if (words_.size() != 2) {
            return usage("expected 'shot FILE.png'");
        }
        // Tested before the name, so without a shots directory the message is about the missing
        // option even when the name is bad too.
        if (!rules_.shotsAllowed) {
            return "shot: needs --shots DIR";
        }
        if (!isShotName(words_[1])) {
            return "shot: '" + std::string(words_[1]) +
                   "' must be a bare file name of letters, digits, '.', '_' and '-' ending in "
                   ".png";
        }
        command_.name = std::string(words_[1]);
        return {};
    }

    std::string parseOpen() {
        if (words_.size() != 2) {
            return usage("expected 'open CLASS'");
        }
        // Stricter than `expect`: a screen has to be created from this name, so one that is not
        // listed is an error here instead of a failure during play.
        if (!isScreenName(words_[1])) {
            return "open: no screen named '" + std::string(words_[1]) +
                   "' (known: " + screenNames() + ")";
        }
        command_.name = std::string(words_[1]);
        return {};
    }

    std::string parseExpect() {
        // The word count tells the forms apart: "expect no layer X" has four words, the two
        // positive forms have three. A class name is therefore a single word.
        const bool negated = words_.size() == 4 && words_[1] == "no" && words_[2] == "layer";
        const bool plain = words_.size() == 3 && (words_[1] == "scene" || words_[1] == "layer");
        if (!negated && !plain) {
            return usage(
                "expected 'expect scene CLASS', 'expect layer CLASS' or 'expect no layer CLASS'");
        }
        command_.op = negated                ? ScriptOp::ExpectNoLayer
                      : words_[1] == "scene" ? ScriptOp::ExpectScene
                                             : ScriptOp::ExpectLayer;
        const std::string_view name = words_.back();
        if (!isClassName(name)) {
            return "expect: '" + std::string(name) + "' is not a class name";
        }
        command_.name = std::string(name);
        return {};
    }

    std::vector<std::string_view> words_;
    const ScriptRules& rules_;
    ScriptCommand& command_;
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

ScriptParse parseScript(std::string_view text, const ScriptRules& rules) {
    ScriptParse result;
    // Drops the commands collected so far, so a caller never receives part of a script along with
    // an error.
    const auto fail = [&](int line, std::string why) {
        result.commands.clear();
        result.errorLine = line;
        result.error = std::move(why);
        return result;
    };
    if (text.size() > kMaxScriptBytes) {
        return fail(0, "the script is larger than 16 MiB");
    }
    int lineNumber = 0;
    size_t start = 0;
    // A newline at the very end does not start another line: "back\nback\n" counts two. A last
    // line without a newline is still read, with `end` set to the end of the text.
    while (start < text.size()) {
        ++lineNumber;
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Measured on the raw line, so comments, blanks and a carriage return count towards the
        // limit.
        if (line.size() > kMaxScriptLineBytes) {
            return fail(lineNumber, "the line is longer than 4096 bytes");
        }
        // Must come before the control character test, which would otherwise refuse each line of a
        // file with CRLF endings. Only one is removed; a second one is an error.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        for (const char c : line) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // count as control characters, so UTF-8 text in comments would fail. The comment is
            // not cut off yet, so it is tested as well.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) {
                return fail(lineNumber, "the line holds a control character");
            }
        }
        // A '#' starts a comment anywhere, even inside a word: "tap 1 2#x" becomes "tap 1 2". With
        // no '#', find() gives npos and the whole line is kept.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        ScriptCommand command;
        command.line = lineNumber;
        command.text = std::string(line);
        std::string error = LineParser(line, rules, command).parse();
        if (!error.empty()) {
            return fail(lineNumber, std::move(error));
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

std::vector<std::string> scriptHeaderArguments(std::string_view text) {
    static const std::map<std::string_view, std::string_view> keys = {
        {"seed", "--seed"},
        {"frame", "--frame"},
        {"lang", "--lang"},
        {"host-missing", "--host-missing"},
    };
    std::vector<std::string> args;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        // The first trim stops at a carriage return, so blanks in front of it need a second trim
        // once it is gone.
        if (!line.empty() && line.back() == '\r') {
            line = trimmed(line.substr(0, line.size() - 1));
        }
        if (line.empty()) {
            continue;
        }
        // Blank lines are passed over above, so only a line with other text ends the header.
        if (line.front() != '#') {
            break;
        }
        line = trimmed(line.substr(1));
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        // The key ends at the first colon, so further colons stay in the value: "# frame: 640x960"
        // gives "--frame" and "640x960". Keys must match exactly, case included.
        const auto key = keys.find(trimmed(line.substr(0, colon)));
        if (key != keys.end()) {
            args.emplace_back(key->second);
            // The value is passed on unchecked, even if empty, and a repeated key gives its pair
            // again; judging them is left to whoever parses the arguments.
            args.emplace_back(trimmed(line.substr(colon + 1)));
        }
    }
    return args;
}

bool readScriptFile(const std::string& path, std::string* text, std::string* error) {
    FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = std::strerror(errno);
        return false;
    }
    text->clear();
    char buffer[65536];
    bool ok = true;
    while (true) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        text->append(buffer, got);
        // Tested after each block, so endless input stops at most one buffer past the limit.
        // `text` then still holds what was read, so use it only when the result is true.
        if (text->size() > kMaxScriptBytes) {
            *error = "the script is larger than 16 MiB";
            ok = false;
            break;
        }
        // A short block means the end of the input or a read error, and only ferror() tells which.
        if (got < sizeof buffer) {
            if (std::ferror(file)) {
                *error = std::strerror(errno);
                ok = false;
            }
            break;
        }
    }
    // Standard input belongs to the process and stays open.
    if (file != stdin) {
        std::fclose(file);
    }
    return ok;
}

}  // namespace runner
