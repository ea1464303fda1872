// unity: off
#include "bench/benchmark.h"
#include "bench/road_lines.h"
#include "drive/driver.h"
#include "drive/screen.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "scenes/intro_scene.h"
#include "server/local_server.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

// How long a player waits at the start: from the launch to the first picture, the sign-in and the title, on a new
// data folder and again on the same one, and from a stage's Enter to its story. The game runs on the virtual clock,
// drawn off screen; a frame is taken to last a sixtieth of a second, or its work when that is longer, and a frame in
// which the clock stood still for the network or the disk as long as its work. Each step of the start is traced with
// the time at which it began.

namespace {

constexpr double FrameSeconds = 1.0 / 60;

using WallClock = std::chrono::steady_clock;

/// Set just before a launch that the benchmark measures; a launch of another benchmark has none.
std::optional<WallClock::time_point> s_Launched;

/// Adds up the frames as a player would have seen them pass.
class StartClock : public System {
public:
    /// The launch itself, up to the first frame, counts too: the window is open and shows nothing meanwhile.
    StartClock() : m_LastEnd(*s_Launched) {
        Hook(Phase::FrameEnd, [this] { EndFrame(); }, INT_MAX);
    }

    /// From now on the time counts from zero again.
    void Restart() { m_Seconds = m_LongestFrame = 0; }

    double Seconds() const { return m_Seconds; }
    /// The work of the slowest frame since the launch or the restart: a loading step that holds the picture.
    double LongestFrame() const { return m_LongestFrame; }
    /// The seconds that had passed when that frame ended.
    double SecondsAtFrame(int64_t frame) const {
        const auto found = m_Frames.lower_bound(frame);
        return found == m_Frames.end() ? m_Seconds : found->second;
    }

    std::optional<double> FirstPicture;
    /// The frames drawn before it, which showed nothing but black.
    int BlackFrames = 0;

private:
    void EndFrame() {
        const double work = std::chrono::duration<double>(WallClock::now() - m_LastEnd).count();
        const double game = Time::UnscaledNow();
        const bool advanced = game != m_LastGame;
        m_LastGame = game;
        m_Seconds += advanced ? std::max(work, FrameSeconds) : work;
        m_LongestFrame = std::max(m_LongestFrame, work);
        m_Frames[Time::FrameCount()] = m_Seconds;
        if (!FirstPicture) {
            if (ShowsSomething(FrameRenderer::Capture()))
                FirstPicture = m_Seconds;
            else
                ++BlackFrames;
        }
        // Looking at the picture is the benchmark's work, not the game's.
        m_LastEnd = WallClock::now();
    }

    static bool ShowsSomething(const Bitmap& picture) {
        return std::ranges::any_of(picture.Pixels, [](glm::u8vec4 pixel) { return pixel.r + pixel.g + pixel.b > 24; });
    }

    WallClock::time_point m_LastEnd;
    double m_LastGame = -1;
    double m_Seconds = 0;
    double m_LongestFrame = 0;
    std::map<int64_t, double> m_Frames;
};

/// Made with each engine, before its first frame.
const StartupStep s_MakeClock(INT_MIN, [] {
    if (s_Launched) GetSystem<StartClock>();
});

/// Until a node is shown; the seconds of the start at that moment.
double SecondsUntil(Driver& driver, std::string_view path) {
    driver.Execute(fmt::format("wait {}", path));
    return GetSystem<StartClock>().Seconds();
}

/// Prints the steps of the start that began at `fromStep` of the trace, each with the seconds it took.
void ReportSteps(std::string_view prefix, size_t fromStep) {
    const auto& trace = CIntroScene::StartupTrace();
    const StartClock& clock = GetSystem<StartClock>();
    for (size_t step = fromStep; step < trace.size(); ++step) {
        const double begins = clock.SecondsAtFrame(trace[step].Frame);
        const double ends = step + 1 < trace.size() ? clock.SecondsAtFrame(trace[step + 1].Frame) : clock.Seconds();
        std::string name = trace[step].Step;
        std::ranges::replace(name, ' ', '_');
        ReportFigure(fmt::format("{}_step_{:02}_{}", prefix, step - fromStep, name), ends - begins);
    }
}

constexpr std::string_view SignUp[] = {
    "timeout 120",  "tap SocialLogin/CloseButton", "tap GuestButton",  "tap Yes",
    "tap AllAgree", "wait DownloadFull",           "tap DownloadFull",
};

constexpr std::string_view ToTheStage[] = {
    "tap CUILobby/AdventureButton",
    "wait CUIStory/Enter",
    "tap CUIStory/Enter",
    "wait CUIDungeonTeam/Start",
};

const Benchmark s_StartupBenchmark("startup", [] {
    try {
        const ScratchFolder folder = ScratchFolder::Make();
        const LocalServer server(folder.path / "server");
        DriveOptions options;
        options.draw = true;
        options.app.dataDir = folder.path / "device";
        options.app.server = server.ServerListUrl();
        std::ostringstream output;

        // The first start, on a new folder.
        const size_t firstSteps = CIntroScene::StartupTrace().size();
        s_Launched = WallClock::now();
        Driver driver(options, output);
        const double signIn = SecondsUntil(driver, "SocialLogin/CloseButton");
        ReportFigure("first_start_picture_s", GetSystem<StartClock>().FirstPicture.value_or(99), Bound::AtMost(1));
        ReportFigure("first_start_black_frames", GetSystem<StartClock>().BlackFrames, Bound::AtMost(0));
        ReportFigure("first_start_sign_in_s", signIn);
        PlayLines(driver, SignUp);
        // The logos, the waits of the start and the download of the whole patch, with time to spare on a busy machine;
        // a wait that the start gains shows here. The notice of the kept sign-in waits for the title.
        ReportFigure("first_start_title_s", SecondsUntil(driver, "StartButton"), Bound::AtMost(16));
        ReportSteps("first_start", firstSteps);

        // Every later start, signed in already and with the data on the device.
        const size_t laterSteps = CIntroScene::StartupTrace().size();
        s_Launched = WallClock::now();
        driver.Execute("relaunch");
        const double title = SecondsUntil(driver, "StartButton");
        ReportFigure("later_start_picture_s", GetSystem<StartClock>().FirstPicture.value_or(99), Bound::AtMost(1));
        ReportFigure("later_start_black_frames", GetSystem<StartClock>().BlackFrames, Bound::AtMost(0));
        ReportFigure("later_start_title_s", title, Bound::AtMost(11));
        ReportSteps("later_start", laterSteps);

        // A stage's Enter, to its story.
        PlayNewGuestIntoTheLobby(driver);
        PlayLines(driver, ToTheStage);
        GetSystem<StartClock>().Restart();
        const double entered = Time::UnscaledNow();
        driver.Execute("tap CUIDungeonTeam/Start");
        ReportFigure("enter_to_story_s", SecondsUntil(driver, "CUIScenarioDialog/Skip"));
        ReportFigure("enter_to_story_game_s", Time::UnscaledNow() - entered);
        ReportFigure("enter_to_story_longest_frame_s", GetSystem<StartClock>().LongestFrame());
        s_Launched.reset();
    } catch (const DriveFailure& failure) {
        s_Launched.reset();
        Log::Error("The start stops: {0}", failure.what());
    }
});

}  // namespace
