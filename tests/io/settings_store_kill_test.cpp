// A writer killed at random moments during flush must never leave a damaged settings file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "io/io_test_support.h"
#include "petal/random_source.h"
#include "petal/settings_store.h"

namespace petal {
namespace {

constexpr const char* kFile = "UserDefault.xml";
constexpr int kKeys = 40;

// The whole store at one generation: every key holds it, so a mix of two flushes shows.
void fillGeneration(SettingsStore& store, int generation) {
    store.setInt("generation", generation);
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = "key_" + std::to_string(k) + "_with_a_longer_name_&_\"quotes\"";
        store.setInt(key, generation);
        store.setFloat(key + ".f", static_cast<float>(generation) / 7.0f);
        store.setBool(key + ".b", generation % 2 == 1);
    }
}

std::string expectedText(int generation) {
    SettingsStore store;
    fillGeneration(store, generation);
    return store.toXml();
}

// Flushes new generations until killed; writes one byte to `ready` after the first flush, so
// the parent's kill lands in a later flush however slow the machine is.
[[noreturn]] void flushForever(int ready) {
    setLogSink([](const LogLine&) {});
    SettingsStore store;
    if (store.open(kFile) != SettingsLoad::Loaded) {
        ::_exit(3);
    }
    for (int generation = store.getInt("generation") + 1;; ++generation) {
        fillGeneration(store, generation);
        if (!store.flush()) {
            ::_exit(2);
        }
        if (ready >= 0) {
            const char byte = 1;
            if (::write(ready, &byte, 1) != 1) {
                ::_exit(4);
            }
            ::close(ready);
            ready = -1;
        }
    }
}

class SettingsKillTest : public test::SharedFilesTest {};

TEST_F(SettingsKillTest, AKilledFlushLeavesTheOldOrTheNewFile) {
    const std::string path = writable() + "/" + kFile;
    {
        SettingsStore initial;
        initial.open(kFile);
        fillGeneration(initial, 0);
        ASSERT_TRUE(initial.flush());
    }
    RandomSource random(2024);
    int last = 0;
    int advanced = 0;
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            flushForever(pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        char byte = 0;
        const ssize_t got = ::read(pipeEnds[0], &byte, 1);
        ::close(pipeEnds[0]);
        ASSERT_EQ(got, 1) << "the writer ended before its first flush";
        ::usleep(static_cast<useconds_t>(random.nextInt(0, 4000)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        const std::string text = test::readFile(path);
        SettingsStore check;
        test::LogCapture log;
        ASSERT_EQ(check.open(kFile), SettingsLoad::Loaded) << "round " << round << "\n"
                                                           << log.dump();
        const int generation = check.getInt("generation");
        ASSERT_EQ(text, expectedText(generation)) << "round " << round;
        ASSERT_GE(generation, last);
        advanced += generation > last ? 1 : 0;
        last = generation;
        // Nothing set aside, and the killed writer's temporary was cleared by open().
        ASSERT_EQ(test::listDir(writable()), std::vector<std::string>{kFile}) << "round " << round;
    }
    // Every writer finished one flush before its kill, so every round moved the file on.
    EXPECT_EQ(advanced, kRounds);
    EXPECT_GE(last, kRounds);
}

}  // namespace
}  // namespace petal
