// petal/message_box.h - a modal notice for the player, shown by whoever hosts the engine.
//
// The engine does not draw message boxes: `showMessageBox` hands the text and title to the
// installed handler (the host shows a dialog; tests and the headless runner capture it). The
// default handler writes the Info line "messagebox: <title>: <text>" under "petal.messagebox".
// The call returns at once; nothing waits for the player.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace petal {

/// Receives every message box: its text and its title.
using MessageBoxHandler = std::function<void(const std::string& text, const std::string& title)>;

/// Shows `text` under `title` through the current handler.
void showMessageBox(std::string_view text, std::string_view title);

/// Installs `handler` (empty: the default log line). Returns the previous handler.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace petal
