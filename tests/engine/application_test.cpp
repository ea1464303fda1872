/*
 * Checks how command line options are read and refused, then runs a whole application with display
 * mode None. A startup step registered at static initialization starts a routine that quits with
 * code 4 after a second, and Run must hand that code back.
 */
#include "engine/application.h"

#include "engine/scene/behaviour.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <vector>

namespace {
Routine QuitAfterASecond() {
    co_await WaitSeconds(1);
    Engine::Current().Quit(4);
}

// Steps are registered for the whole test program, so the server name limits this one to the test
// that asks for it.
const StartupStep s_QuittingStep(0, [] {
    if (Application::Options().server == "http://quit.test") RunDetached(QuitAfterASecond());
});
}  // namespace

TEST(Application, ReadsItsOptions) {
    const char* arguments[] = {"--size", "800x600", "--data-dir=/saves", "--server", "https://host/a?b=c"};
    const ApplicationOptions options = CommandLine::Parse(arguments).options;

    EXPECT_EQ(options.display.Size, glm::ivec2(800, 600));
    EXPECT_EQ(options.dataDir, "/saves");
    EXPECT_EQ(options.server, "https://host/a?b=c");
}

TEST(Application, NamesTheOptionThatIsWrong) {
    const std::vector<const char*> cases[] = {{"--size", "800"},
                                              {"--size", "0x5"},
                                              {"--size", "9x99999"},
                                              {"--data-dir"},
                                              {"--server", "file:///"},
                                              {"--sise"},
                                              {"--server", "http://game.example/list.json"}};
    for (const auto& arguments : cases) {
        EXPECT_THAT([&] { CommandLine::Parse(arguments); },
                    testing::ThrowsMessage<std::invalid_argument>(testing::HasSubstr(arguments[0])));
    }
}

TEST(Application, RunsItsStartupStepsAndThenFramesUntilItQuits) {
    Application application(
        {.engine = {.virtualClock = true}, .display = {.Mode = DisplayMode::None}, .server = "http://quit.test"});

    EXPECT_EQ(application.Run(), 4);
    // The virtual clock moves a sixtieth of a second a frame, so the routine's wait of 1 second
    // takes 60 frames however fast the machine is.
    EXPECT_EQ(Time::FrameCount(), 60);
}
