// unity: off
#include "bench/benchmark.h"
#include "bench/road_lines.h"
#include "drive/driver.h"
#include "engine/log.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas_renderer.h"
#include "player/player.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

// A new guest's road, played by the driver as a player would tap it: the lobby, and the first stage of the story on
// automatic play. It is played twice: without drawing for the memory it needs, and drawn off screen for the draw
// calls, the main thread's time, and what a still screen over the lobby costs the whole process next to the lobby.

namespace {

constexpr double FrameBudgetSeconds = 1.0 / 60;
/// The lobby is watched this long once its windows and characters have come in.
constexpr int LobbyFrames = 60 * 10;
/// How long the processor's use is watched, on each screen.
constexpr double WatchedSeconds = 4;

/// Processor seconds for each second of real time, with frames made at the game's own pace, as the game's loop makes
/// them.
double ProcessorUse(Driver& driver) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const double startSeconds = ProcessSeconds();
    for (auto due = start; Clock::now() - start < std::chrono::duration<double>(WatchedSeconds);) {
        driver.Step();
        due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FrameBudgetSeconds));
        std::this_thread::sleep_until(due);
    }
    return (ProcessSeconds() - startSeconds) / std::chrono::duration<double>(Clock::now() - start).count();
}

/// The peak of the resident memory so far, in megabytes.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

/// From the lobby into the first stage's battle, past its story scene, with automatic play on.
constexpr std::string_view IntoTheBattle[] = {
    "tap CUILobby/AdventureButton",
    "wait CUIStory/Enter",
    "tap CUIStory/Enter",
    "wait CUIDungeonTeam/Start",
    "tap CUIDungeonTeam/Start",
    "wait LoadingCanvas",
    "gone LoadingCanvas",
    "wait CUIScenarioDialog/Skip",
    "tap CUIScenarioDialog/Skip",
    "tap Check",
    "tap Confirm",
    "gone CUIScenarioDialog",
    "wait CHudOptionPanel/Auto",
    "tap CHudOptionPanel/Auto",
};

/// From the lobby to a still screen over it: the mailbox, which covers the whole screen, once it has come in.
constexpr std::string_view ToAStillScreen[] = {"tap CUITopMenu/Mail", "wait CUIMailbox", "seconds 2"};
constexpr std::string_view BackToTheLobby[] = {"back", "gone CUIMailbox", "seconds 1"};

/// The battle, to its result.
constexpr std::string_view ToTheResult[] = {"timeout 300", "wait CUIResultWindow/VictoryTitle"};

/// Times the frames while it records: the whole frame on the main thread, and the part of its drawing that is not
/// the processor's share of the canvases, which the frame would do in the driver's calls.
class FrameTimer : public System {
public:
    FrameTimer() {
        Hook(Phase::Input, [this] { m_FrameStart = ThreadSeconds(); }, INT_MIN);
        Hook(
            Phase::Draw,
            [this] {
                // The canvases' meshes and atlas, done here so that the drawing finds them ready.
                CanvasRenderer::Prepare();
                m_DrawStart = ThreadSeconds();
            },
            INT_MIN);
        Hook(Phase::Draw, [this] { m_DrawSeconds = ThreadSeconds() - m_DrawStart; }, INT_MAX);
        Hook(Phase::FrameEnd, [this] { EndFrame(); }, INT_MAX);
    }

    struct Figures {
        int Frames = 0;
        int MostDrawCalls = 0;
        double LogicSeconds = 0;
        double MostLogicSeconds = 0;

        double MeanLogicShare() const { return Frames > 0 ? LogicSeconds / Frames / FrameBudgetSeconds : 0; }
    };

    void Record(bool on) {
        m_Recording = on;
        if (on) m_Figures = {};
    }
    const Figures& Recorded() const { return m_Figures; }

private:
    void EndFrame() {
        if (!m_Recording) return;
        const double logic = ThreadSeconds() - m_FrameStart - m_DrawSeconds;
        ++m_Figures.Frames;
        m_Figures.LogicSeconds += logic;
        m_Figures.MostLogicSeconds = std::max(m_Figures.MostLogicSeconds, logic);
        m_Figures.MostDrawCalls = std::max(m_Figures.MostDrawCalls, FrameRenderer::DrawCalls());
    }

    bool m_Recording = false;
    double m_FrameStart = 0;
    double m_DrawStart = 0;
    double m_DrawSeconds = 0;
    Figures m_Figures;
};

struct RoadFigures {
    FrameTimer::Figures Lobby;
    FrameTimer::Figures Battle;
    /// Processor use in the lobby, and with a still screen over it; drawn only.
    double LobbyUse = 0;
    double StillUse = 0;
};

/// Plays the road on a new account and data folder. Throws `DriveFailure` when a step of it fails.
RoadFigures PlayRoad(bool drawn) {
    // Each road starts on a new device, as a new process has it: nothing of the last road's account, such as its
    // day's check-in, is left.
    CPlayer::RemoveAll();
    DriveOptions options;
    options.draw = drawn;
    std::ostringstream output;
    Driver driver(options, output);
    FrameTimer& timer = GetSystem<FrameTimer>();

    PlayLines(driver, GuestToTheStartButton);
    PlayNewGuestIntoTheLobby(driver);
    driver.Execute("seconds 3");
    RoadFigures figures;
    timer.Record(true);
    driver.Step(LobbyFrames);
    figures.Lobby = timer.Recorded();

    timer.Record(false);
    if (drawn) {
        figures.LobbyUse = ProcessorUse(driver);
        PlayLines(driver, ToAStillScreen);
        figures.StillUse = ProcessorUse(driver);
        PlayLines(driver, BackToTheLobby);
    }
    PlayLines(driver, IntoTheBattle);
    timer.Record(true);
    PlayLines(driver, ToTheResult);
    figures.Battle = timer.Recorded();
    timer.Record(false);
    return figures;
}

/// The bounds of the drawn road; the undrawn one is measured for comparison.
struct FrameBounds {
    int DrawCalls;
    double LogicShare;
    /// Of the longest frame: no frame may overrun its budget.
    double WorstLogicShare = 1.0;
};

void ReportFrames(std::string_view place, const FrameTimer::Figures& figures, std::optional<FrameBounds> bounds) {
    const std::string prefix(place);
    ReportFigure(prefix + "_frames", figures.Frames);
    if (bounds) {
        ReportFigure(prefix + "_draw_calls", figures.MostDrawCalls, Bound::AtMost(bounds->DrawCalls));
        ReportFigure(prefix + "_logic_share", figures.MeanLogicShare(), Bound::AtMost(bounds->LogicShare));
        ReportFigure(prefix + "_worst_logic_share", figures.MostLogicSeconds / FrameBudgetSeconds,
                     Bound::AtMost(bounds->WorstLogicShare));
    } else {
        ReportFigure(prefix + "_logic_share", figures.MeanLogicShare());
        ReportFigure(prefix + "_worst_logic_share", figures.MostLogicSeconds / FrameBudgetSeconds);
    }
}

const Benchmark s_RoadBenchmark("road", [] {
    try {
        // Without drawing first, so that the peak is the game's own and not the graphics driver's.
        const RoadFigures plain = PlayRoad(false);
        ReportFigure("peak_mb", PeakMegabytes(), Bound::AtMost(250));
        ReportFrames("undrawn_lobby", plain.Lobby, std::nullopt);
        ReportFrames("undrawn_battle", plain.Battle, std::nullopt);

        const RoadFigures drawn = PlayRoad(true);
        ReportFrames("lobby", drawn.Lobby, FrameBounds{60, 0.1});
        ReportFrames("battle", drawn.Battle, FrameBounds{150, 0.2});
        ReportFigure("lobby_cpu_per_second", drawn.LobbyUse);
        ReportFigure("still_cpu_per_second", drawn.StillUse);
        ReportFigure("idle_cpu_ratio", drawn.StillUse / drawn.LobbyUse, Bound::AtMost(0.1));
    } catch (const DriveFailure& failure) {
        Log::Error("The road stops: {0}", failure.what());
    }
});

}  // namespace
