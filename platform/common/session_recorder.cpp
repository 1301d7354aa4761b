#include "common/session_recorder.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace runner {
namespace {

constexpr int kRoundTripTries = 8;

float readBack(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<float>(value);  // as the script parser reads a coordinate
}

// The text of coordinate `axis` (0: x, 1: y) of `design` such that a replay, which turns the
// text into view pixels for the director to turn back, hands the game `design` again: the
// shortest text of the nearest float that does, or of `design` itself when none nearby does.
// (Not every view pixel can be reached from design units, but the game only sees the design
// point.)
std::string roundTripping(petal::Vec2 design, const petal::View& view, int axis) {
    const float want = axis == 0 ? design.x : design.y;
    const auto replayed = [&](float value) {
        const petal::Vec2 point = axis == 0 ? petal::Vec2{value, 0.0f} : petal::Vec2{0.0f, value};
        const petal::Vec2 back = view.convertToDesign(view.convertToView(point));
        return axis == 0 ? back.x : back.y;
    };
    float up = want;
    float down = want;
    for (int step = 0; step < kRoundTripTries; ++step) {
        for (const float candidate : {up, down}) {
            const std::string text = SessionRecorder::shortest(candidate);
            if (replayed(readBack(text)) == want) {
                return text;
            }
        }
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, -INFINITY);
    }
    return SessionRecorder::shortest(want);
}

}  // namespace

bool SessionRecorder::open(const std::string& path, const RecordingHeader& header,
                           std::string* error) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        if (error != nullptr) {
            *error = "cannot write the recording " + path + ": " + std::strerror(errno);
        }
        return false;
    }
    failed_ = false;
    idleFrames_ = 0;
    pendingInput_.clear();
    write("# nailart recording: replay with nailart --headless --script FILE");
    write("# seed: " + std::to_string(header.seed));
    write("# frame: " + std::to_string(header.frameWidth) + "x" +
          std::to_string(header.frameHeight));
    if (!header.languageCode.empty()) {
        write("# lang: " + header.languageCode);
    }
    if (!header.missingHostMethods.empty()) {
        std::string names;
        for (const std::string& name : header.missingHostMethods) {
            names += (names.empty() ? "" : ",") + name;
        }
        write("# host-missing: " + names);
    }
    return !failed_;
}

bool SessionRecorder::close() {
    if (file_ == nullptr) {
        return !failed_;
    }
    if (!pendingInput_.empty()) {
        // An input whose frame never ran: the session ended first. Replaying it would run
        // one frame more than was played, so it is left as a comment.
        write("# " + pendingInput_ + " (its frame never ran)");
        pendingInput_.clear();
    }
    writeIdle();
    if (std::fclose(file_) != 0) {
        failed_ = true;
    }
    file_ = nullptr;
    return !failed_;
}

std::string SessionRecorder::shortest(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void SessionRecorder::touch(petal::TouchPhase phase, petal::Vec2 viewPoint,
                            const petal::View& view) {
    const char* verb = phase == petal::TouchPhase::Began   ? "down "
                       : phase == petal::TouchPhase::Moved ? "move "
                                                           : "up ";
    const petal::Vec2 design = view.convertToDesign(viewPoint);
    inputLine(verb + roundTripping(design, view, 0) + " " + roundTripping(design, view, 1));
}

void SessionRecorder::hostCallback(std::string_view name, const std::vector<std::string>& args) {
    std::string line = "host " + std::string(name);
    if (!args.empty()) {
        line += " " + args.front();
    }
    instantLine(line);
}

void SessionRecorder::frameSize(int pixelsWide, int pixelsHigh) {
    instantLine("frame " + std::to_string(pixelsWide) + "x" + std::to_string(pixelsHigh));
}

void SessionRecorder::frameDone() {
    if (file_ == nullptr) {
        return;
    }
    if (pendingInput_.empty()) {
        ++idleFrames_;
        return;
    }
    write(pendingInput_);
    pendingInput_.clear();
}

void SessionRecorder::inputLine(std::string line) {
    if (file_ == nullptr) {
        return;
    }
    if (!pendingInput_.empty()) {
        // Two inputs before one frame: the script can only give each its own frame. The
        // runners never do this while recording; a replay would run one frame more here.
        write(pendingInput_);
    }
    writeIdle();
    pendingInput_ = std::move(line);
}

void SessionRecorder::instantLine(std::string_view line) {
    if (file_ == nullptr) {
        return;
    }
    // An instant event after an input but before its frame would be replayed after that
    // frame; played before the frame, it must be written before the input.
    writeIdle();
    write(line);
}

void SessionRecorder::writeIdle() {
    if (idleFrames_ > 0) {
        write("wait " + std::to_string(idleFrames_) + " frames");
        idleFrames_ = 0;
    }
}

void SessionRecorder::write(std::string_view line) {
    if (file_ == nullptr) {
        return;
    }
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
        std::fputc('\n', file_) == EOF) {
        failed_ = true;
    }
}

}  // namespace runner
