/*
 * Sends each message box to the host's static Java method, which is looked up anew for every
 * message. A failed lookup or a failed call falls through to a log line, so the text is not lost.
 */
#include "host_message_box.h"

#include <string>

#include "petal/host_bridge.h"
#include "petal/log.h"
#include "petal/message_box.h"

void installHostMessageBox() {
    petal::setMessageBoxHandler([](const std::string& text, const std::string& title) {
        petal::HostBridge& bridge = petal::HostBridge::shared();
        const auto method = bridge.findStaticMethod(kEngineActivityClass, "showMessageBox",
                                                    "(Ljava/lang/String;Ljava/lang/String;)V");
        if (!method || !bridge.callStaticVoidMethod(*method, {text, title})) {
            petal::logInfo("petal.messagebox", "messagebox: %s: %s", title.c_str(), text.c_str());
        }
    });
}
