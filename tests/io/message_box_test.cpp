/*
 * Checks that a message box goes to the log as one Info line until a handler is set, and to the
 * handler alone from then on. The handler is shared by the whole process.
 */
#include "petal/message_box.h"

#include "io/io_test_support.h"

namespace petal {
namespace {

TEST(MessageBoxTest, DefaultLogsAndAHandlerCaptures) {
    test::LogCapture log;
    showMessageBox("AdColony ad Available", "AdColony ad Available");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[0].tag, "petal.messagebox");
    EXPECT_EQ(log.lines()[0].text, "messagebox: AdColony ad Available: AdColony ad Available");

    std::vector<std::pair<std::string, std::string>> shown;
    setMessageBoxHandler([&](const std::string& text, const std::string& title) {
        shown.emplace_back(text, title);
    });
    showMessageBox("the text", "the title");
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"the text", "the title"}}));
    // Still the one line from before: a handler takes the place of the log line.
    EXPECT_EQ(log.lines().size(), 1u);

    // A handler that replaces itself while it runs does not pull the rug from under itself.
    setMessageBoxHandler([&](const std::string& text, const std::string&) {
        // Drops the handler while its own code is running; the next line still uses its captured
        // reference, so the caller must keep the function alive until it returns. It also leaves
        // no handler behind that points at this test's locals.
        setMessageBoxHandler({});
        shown.emplace_back(text, "replaced");
    });
    showMessageBox("once", "t");
    showMessageBox("AdColony Video Compelte", "AdColony Video Compelte");
    EXPECT_EQ(shown.back(), (std::pair<std::string, std::string>{"once", "replaced"}));
    EXPECT_EQ(log.lines().back().text,
              "messagebox: AdColony Video Compelte: AdColony Video Compelte");
}

}  // namespace
}  // namespace petal
