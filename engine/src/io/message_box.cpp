/*
 * Sends message boxes to one replaceable handler for the whole process, which writes a log line
 * until another is set.
 */
#include "petal/message_box.h"

#include "petal/log.h"

namespace petal {
namespace {

void logMessageBox(const std::string& text, const std::string& title) {
    logInfo("petal.messagebox", "messagebox: %s: %s", title.c_str(), text.c_str());
}

MessageBoxHandler& handler() {
    static MessageBoxHandler current = logMessageBox;
    return current;
}

}  // namespace

void showMessageBox(std::string_view text, std::string_view title) {
    // Copy first: the handler may replace itself while it runs.
    const MessageBoxHandler current = handler();
    current(std::string(text), std::string(title));
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler newHandler) {
    MessageBoxHandler old = std::move(handler());
    // An empty handler brings logging back, so the stored function stays callable and
    // showMessageBox needs no check.
    handler() = newHandler ? std::move(newHandler) : MessageBoxHandler(logMessageBox);
    return old;
}

}  // namespace petal
