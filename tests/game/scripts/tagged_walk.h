// A script played by the real `nailart --headless` program, its trace read back, and the
// script's tagged lines: "# [tag]" in a line's comment names that line, so a test can ask what
// the trace shows while the line ran (from its "script" event to the next one). TaggedWalkSuite
// plays one script once for a whole test suite.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runner/runner_test_support.h"

namespace runner::test {

class TaggedWalk {
  public:
    /// Plays `script` with English text at `frame` (pixels, "WxH") in a fresh data directory;
    /// `shot` lines write into shotsDirectory().
    explicit TaggedWalk(const std::string& script, const std::string& frame = "384x512")
        : tags_(scriptTags(readFile(script))) {
        const std::string trace = scratch_ / "trace.jsonl";
        result_ = runProcess({kProgram, "--headless", "--assets", kAssets, "--data",
                              scratch_ / "data", "--frame", frame, "--lang", "en", "--script",
                              script, "--trace", trace, "--shots", shotsDirectory()},
                             scratch_, {}, 240);
        trace_ = readLines(trace);
    }

    const ProcessResult& result() const { return result_; }
    const std::vector<std::string>& trace() const { return trace_; }
    std::string shotsDirectory() const { return scratch_ / "shots"; }
    std::string shot(const std::string& name) const { return shotsDirectory() + "/" + name; }

    /// The trace lines written while the line tagged `tag` ran.
    std::vector<std::string> eventsOf(const std::string& tag) const {
        const auto found = tags_.find(tag);
        EXPECT_NE(found, tags_.end()) << "no line tagged " << tag;
        if (found == tags_.end()) {
            return {};
        }
        const std::string marker =
            "\"ev\":\"script\",\"line\":" + std::to_string(found->second) + ",";
        std::vector<std::string> events;
        bool inside = false;
        for (const std::string& line : trace_) {
            if (line.find("\"ev\":\"script\"") != std::string::npos) {
                if (inside) {
                    break;
                }
                inside = line.find(marker) != std::string::npos;
                continue;
            }
            if (inside) {
                events.push_back(line);
            }
        }
        return events;
    }
    /// The events of `tag` that contain every one of `parts`.
    std::vector<std::string> eventsOf(const std::string& tag,
                                      std::initializer_list<std::string> parts) const {
        return linesWith(eventsOf(tag), parts);
    }
    /// Position of the first event of `tag` with all `parts` among that line's events; -1 if none.
    int positionIn(const std::string& tag, std::initializer_list<std::string> parts) const {
        return indexOf(eventsOf(tag), parts);
    }

  private:
    // The script's tagged lines, by tag: their line numbers (from 1).
    static std::map<std::string, int> scriptTags(const std::string& script) {
        std::map<std::string, int> tags;
        int number = 0;
        size_t start = 0;
        while (start < script.size()) {
            const size_t end = script.find('\n', start);
            const std::string line = script.substr(start, end - start);
            ++number;
            const size_t open = line.find("# [");
            if (open != std::string::npos) {
                const size_t close = line.find(']', open);
                tags[line.substr(open + 3, close - open - 3)] = number;
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        return tags;
    }

    ScratchDir scratch_;
    std::map<std::string, int> tags_;
    ProcessResult result_;
    std::vector<std::string> trace_;
};

/// A test suite over one walk, played once for the suite: `Script::kPath` names the script.
template <class Script>
class TaggedWalkSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { walk_ = new TaggedWalk(Script::kPath); }
    static void TearDownTestSuite() {
        delete walk_;
        walk_ = nullptr;
    }

    static inline TaggedWalk* walk_ = nullptr;
};

}  // namespace runner::test
