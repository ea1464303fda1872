// unity: off
#include "bench/benchmark.h"
#include "bench/road_lines.h"
#include "drive/driver.h"
#include "engine/log.h"
#include "engine/scene/engine.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <sstream>
#include <string_view>

// A player with tickets draws ten heroes and watches the show over the lobby: its cut scene, the heroes walking onto
// the stage one after another, and the result grid that follows a skip. Each frame's logic must fit a sixtieth of a
// second.

namespace {

constexpr double FrameBudgetSeconds = 1.0 / 60;
/// The show is watched this long before it is skipped: the first heroes come on, a new three-star one among them.
constexpr int ShowFrames = 60 * 12;

/// The main thread's time of each frame, without its drawing.
class ShowFrameTimer : public System {
public:
    ShowFrameTimer() {
        Hook(Phase::Input, [this] { m_FrameStart = ThreadSeconds(); }, INT_MIN);
        Hook(Phase::Draw, [this] { m_DrawStart = ThreadSeconds(); }, INT_MIN);
        Hook(Phase::Draw, [this] { m_DrawSeconds = ThreadSeconds() - m_DrawStart; }, INT_MAX);
        Hook(Phase::FrameEnd, [this] { EndFrame(); }, INT_MAX);
    }

    void Record(bool on) {
        m_Recording = on;
        if (on) m_Frames = m_WorstFrame = m_OverBudget = 0, m_LogicSeconds = m_MostLogicSeconds = 0;
    }
    int WorstFrame() const { return m_WorstFrame; }
    int OverBudget() const { return m_OverBudget; }
    int Frames() const { return m_Frames; }
    double MeanShare() const { return m_Frames > 0 ? m_LogicSeconds / m_Frames / FrameBudgetSeconds : 0; }
    double WorstShare() const { return m_MostLogicSeconds / FrameBudgetSeconds; }

private:
    void EndFrame() {
        if (!m_Recording) return;
        const double logic = ThreadSeconds() - m_FrameStart - m_DrawSeconds;
        ++m_Frames;
        m_LogicSeconds += logic;
        if (logic > m_MostLogicSeconds) m_WorstFrame = m_Frames;
        m_MostLogicSeconds = std::max(m_MostLogicSeconds, logic);
        if (m_Frames > 1 && logic > FrameBudgetSeconds) ++m_OverBudget;
    }

    bool m_Recording = false;
    double m_FrameStart = 0, m_DrawStart = 0, m_DrawSeconds = 0;
    int m_Frames = 0;
    int m_WorstFrame = 0;
    int m_OverBudget = 0;
    double m_LogicSeconds = 0, m_MostLogicSeconds = 0;
};

constexpr std::string_view ToTheTenDraw[] = {
    "seconds 1",
    "tap CUIRecruit/TenDraw",
    "wait CUIRecruitConfirmPopUp/Confirm",
    "seconds 1",
};

constexpr std::string_view TheDraw[] = {"tap CUIRecruitConfirmPopUp/Confirm", "wait CutScene_Gacha/Trigger"};
// The cut scene's gate opens under a finger held for a second.
constexpr std::string_view TheCutScene[] = {"press CutScene_Gacha/Night 1.3", "gone CutScene_Gacha",
                                            "wait CUIRecruitDirecting/Next"};
constexpr std::string_view SkipToTheResult[] = {"tap CUIRecruitDirecting/Skip", "gone CUIRecruitDirecting",
                                                "wait CUIRecruit/ResultConfirm", "seconds 2"};

const Benchmark s_RecruitShowBenchmark("recruit_show", [] {
    try {
        DriveOptions options;
        std::ostringstream output;
        Driver driver(options, output);
        ShowFrameTimer& timer = GetSystem<ShowFrameTimer>();
        driver.Execute("start-as recruit-tickets");
        PlayLines(driver, GuestToTheStartButton);
        driver.Execute("tap StartButton");
        PlayLines(driver, LobbyGreetingsClosed);
        // The window from the lobby: the longest frame of logic until its tabs show, first while it is made from its
        // template and then, back in the lobby, when it opens again.
        for (const char* figure : {"open_first_worst_ms", "open_worst_ms"}) {
            driver.Execute("seconds 2");
            timer.Record(true);
            driver.Execute("tap CUILobby/RecruitButton");
            driver.Execute("wait CUIRecruit/Tabs");
            timer.Record(false);
            const double worst = timer.WorstShare() * FrameBudgetSeconds * 1e3;
            if (figure == std::string_view("open_worst_ms")) {
                ReportFigure(figure, worst, Bound::AtMost(16));
            } else {
                ReportFigure(figure, worst);
                driver.Execute("seconds 1");
                driver.Execute("back");
                driver.Execute("wait CUILobby/RecruitButton");
            }
        }
        PlayLines(driver, ToTheTenDraw);
        // From the show's window on: the answer's own frame and those that make the heroes' models ready are the
        // draw's, not the show's; they are reported apart.
        timer.Record(true);
        PlayLines(driver, TheDraw);
        timer.Record(false);
        ReportFigure("draw_frames", timer.Frames());
        ReportFigure("draw_worst_logic_share", timer.WorstShare());
        ReportFigure("draw_worst_frame", timer.WorstFrame());
        timer.Record(true);
        PlayLines(driver, TheCutScene);
        timer.Record(false);
        ReportFigure("cut_scene_frames", timer.Frames());
        ReportFigure("cut_scene_worst_logic_share", timer.WorstShare(), Bound::AtMost(1.0));
        ReportFigure("cut_scene_worst_frame", timer.WorstFrame());
        timer.Record(true);
        driver.Step(ShowFrames);
        PlayLines(driver, SkipToTheResult);
        timer.Record(false);
        ReportFigure("show_frames", timer.Frames());
        ReportFigure("show_logic_share", timer.MeanShare(), Bound::AtMost(0.5));
        ReportFigure("show_worst_logic_share", timer.WorstShare(), Bound::AtMost(1.0));
        ReportFigure("show_worst_frame", timer.WorstFrame());
        ReportFigure("show_frames_over_budget", timer.OverBudget());
    } catch (const DriveFailure& failure) {
        Log::Error("The draw stops: {0}", failure.what());
    }
});

}  // namespace
