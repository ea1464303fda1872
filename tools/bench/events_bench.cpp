#include "bench/benchmark.h"
#include "bench/road_lines.h"
#include "drive/driver.h"
#include "engine/scene/node_count.h"
#include "features/events/event_game_manager.h"
#include "ui/events/event_bingo.h"
#include "ui/events/event_festival.h"
#include "ui/events/event_global.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// A player of some days with thirty bingo coins, from the start button through the hub's own opening with the
/// rewards of its boards to a lobby with nothing over it.
constexpr std::string_view EventPlayerIntoTheLobby[] = {
    "tap StartButton",
    "wait CUIRewardPopup/Title",
    "tap CUIRewardPopup/Dim",
    "gone CUIRewardPopup",
    "tap CUIAttendancePopup/CloseButton",
    "gone CUIAttendancePopup",
    "wait CUITotalEventPopup",
    "wait CUIRewardPopup/Title",
    "tap CUIRewardPopup/Dim",
    "gone CUIRewardPopup",
    "wait CUIRewardPopup/Title",
    "tap CUIRewardPopup/Dim",
    "gone CUIRewardPopup",
    "wait CUIRewardPopup/Title",
    "tap CUIRewardPopup/Dim",
    "gone CUIRewardPopup",
    "wait CUIRewardPopup/Title",
    "tap CUIRewardPopup/Dim",
    "gone CUIRewardPopup",
    "wait AreaClearPage",
    "tap CUITotalEventPopup/CloseButton",
    "gone CUITotalEventPopup",
    "wait CUIMessageBox/No",
    "tap CUIMessageBox/No",
    "gone CUIMessageBox",
    "wait CUIFirstBuyPopup/CloseButton",
    "tap CUIFirstBuyPopup/CloseButton",
    "gone CUIFirstBuyPopup",
    "seconds 2",
};

/// The event hub from the lobby, and the heaviest windows it leads to: the bingo with its 25 cells, eleven line
/// rewards, missions and point track, the global board with its nodes, and the festival on its board and bingo tabs.
/// Each open is timed with its first frame, once while the window is made from its template and then at best of five.
/// The board is made ahead while the hub is open, so its first opening too keeps to a frame. Then a hundred openings
/// and closings of each leave the node count where it was.
const Benchmark s_EventsBenchmark("events", [] {
    DriveOptions options;
    std::ostringstream output;
    Driver driver(options, output);
    driver.Execute("start-as events-bingo");
    PlayLines(driver, GuestToTheStartButton);
    PlayLines(driver, EventPlayerIntoTheLobby);

    CUIManager& ui = CUIManager::Instance();
    const auto measure = [&](std::string_view name, const std::function<Handle<CUIWindow>()>& open) {
        const auto openOnce = [&] {
            const double start = ThreadSeconds();
            const Handle<CUIWindow> window = open();
            driver.Step();
            const double took = ThreadSeconds() - start;
            driver.Step(60);
            if (!window || !window->IsOpen) throw std::runtime_error(std::string(name) + " did not open");
            return std::pair{took, window};
        };
        const auto close = [&](const Handle<CUIWindow>& window) {
            window->CloseUI();
            driver.Step(30);
        };
        const auto [first, window] = openOnce();
        // The first opening reads the window's template too, and still fits in a frame.
        ReportFigure(std::string(name) + "_open_first_ms", first * 1e3, Bound::AtMost(16));
        double best = first;
        for (int round = 0; round < 5; ++round) {
            close(window);
            best = std::min(best, openOnce().first);
        }
        ReportFigure(std::string(name) + "_open_ms", best * 1e3, Bound::AtMost(16));
        close(window);
        const size_t before = CountLiveNodes();
        for (int round = 0; round < 100; ++round) close(openOnce().second);
        ReportFigure(std::string(name) + "_node_growth", double(CountLiveNodes()) - double(before), Bound::AtMost(0));
    };

    measure("hub", [&]() -> Handle<CUIWindow> {
        const auto hub = ui.GetUI<CUITotalEventPopup>();
        hub->Open(0);
        return hub;
    });
    measure("bingo", [&]() -> Handle<CUIWindow> {
        const auto bingo = ui.GetUI<CUIEventBingo>();
        bingo->Open();
        return bingo;
    });
    if (const auto board = CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE::EGT_GLOBAL))
        measure("global_board", [&]() -> Handle<CUIWindow> {
            const auto window = ui.GetUI<CUIEventGlobal>();
            window->Open(board->EventGameID());
            return window;
        });
    // The festival holds the board and the bingo as its own tabs.
    using Tab = CUIAnniversaryFestivalMain::MAIN_MENU;
    for (const auto& [name, tab] : {std::pair{"festival_board", Tab::BOARD}, std::pair{"festival_bingo", Tab::BINGO}})
        measure(name, [&, tab]() -> Handle<CUIWindow> {
            const auto festival = ui.GetUI<CUIAnniversaryFestivalMain>();
            festival->Open(int(tab));
            return festival;
        });
});

}  // namespace
