#include "bench/benchmark.h"
#include "bench/road_lines.h"
#include "data/enums/menu_enums.h"
#include "drive/driver.h"
#include "scenes/scene_manager.h"
#include "ui/framework/ui_manager.h"

#include <fmt/core.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using MS = MENU_STATE;

/// The destinations that the navigation's table leaves undefined: they log "Not Defined Type" and open nothing.
constexpr MS UndefinedDestinations[] = {
    MS::HELP,
    MS::SHORTCUT_START,
    MS::ITEM_SMELTING,
    MS::ITEM_BREAK_LIMIT,
    MS::CHAT_BOT,
    MS::TOWER_HARD,
    MS::TOWER_VERY_HARD,
    MS::ADVENTURE_LICENSE_CHALLENGE,
    MS::GUILD_RAID_SUBBOSS,
    MS::GIFT,
    MS::FIRE_WORKS,
};

/// Destinations that open nothing of their own from the lobby: no destination at all, the lobby itself, and the
/// notices and check-in, which the lobby shows on its own.
constexpr MS NoWindowDestinations[] = {MS::NONE, MS::NOTICE, MS::ATTENDANCE, MS::LOBBY};

/// The frames a destination may take to show its window: a request to the server and its answer, a few frames of a
/// window's own opening steps.
constexpr int FramesToOpen = 90;

/// One frame of logic at sixty frames a second.
constexpr double FrameMs = 1000.0 / 60.0;

std::set<std::string> OpenWindowNames() {
    std::set<std::string> names;
    for (const Handle<CUIWindow>& window : CUIManager::Instance().LoadWindowDic())
        if (window && window->IsOpen) names.insert(std::string(window->Name()));
    return names;
}

/// The windows open now that were not open in `before`.
std::vector<std::string> NewlyOpen(const std::set<std::string>& before) {
    std::vector<std::string> opened;
    for (const std::string& name : OpenWindowNames())
        if (!before.contains(name)) opened.push_back(name);
    return opened;
}

/// Whether what opened only tells the player why nothing else did: a message or a toast.
bool OnlyTells(const std::vector<std::string>& opened) {
    return std::ranges::all_of(opened, [](const std::string& name) {
        return name == "CUIMessageBox" || name == "CUIToastPopup" || name == "CUISimpleMessage" ||
               name.find("Toast") != std::string::npos;
    });
}

/// Every destination of the menu navigation that stays in the lobby's scene, from a lobby with nothing over it: the
/// destination asked for, then frame by frame until a window of its own is open. Its figure is the costliest frame of
/// logic on the way, from the ask to the frame that shows the window; the worst of all is bounded at one frame of
/// logic. The window is then closed and the lobby left as it was before the next. A destination that moves to another
/// scene goes through a loading screen and is counted, not timed; one that the account's state refuses is told on
/// the log.
const Benchmark s_MenusBenchmark("menus", [] {
    DriveOptions options;
    std::ostringstream output;
    Driver driver(options, output);
    driver.Execute("start-as road");
    PlayLines(driver, GuestToTheStartButton);
    driver.Execute("tap StartButton");
    PlayLines(driver, LobbyGreetingsClosed);
    driver.Execute("seconds 2");

    CUIManager& ui = CUIManager::Instance();
    const std::set<std::string> lobby = OpenWindowNames();
    const auto backToTheLobby = [&] {
        for (int round = 0; round < 4 && OpenWindowNames() != lobby; ++round) {
            ui.CloseAllStepExcludeLobby();
            ui.CloseAllNotification();
            ui.CloseAllSubWindow();
            for (const std::string& name : NewlyOpen(lobby))
                if (const Handle<CUIWindow> window = ui.FindLoaded(name); window && window->IsOpen) window->CloseUI();
            driver.Step(30);
        }
    };

    // The first pass makes each window from its template, as a player's first visit does; the second finds it made.
    for (const bool isFirst : {true, false}) {
        const std::string pass = isFirst ? "first" : "again";
        double worst = 0;
        std::string worstName;
        int opened = 0, elsewhere = 0;
        std::vector<std::string> refused, nothing;
        for (const MS state : EnumValues<MS>()) {
            if (std::ranges::find(UndefinedDestinations, state) != std::end(UndefinedDestinations) ||
                std::ranges::find(NoWindowDestinations, state) != std::end(NoWindowDestinations))
                continue;
            const SCENE_TYPE scene = CUIManager::SceneCheck(state);
            if (scene != SCENE_TYPE::NONE && scene != SCENE_TYPE::LOBBY) {
                ++elsewhere;
                continue;
            }
            const std::string name = EnumName(state);
            const std::set<std::string> before = OpenWindowNames();
            double costliest = 0;
            std::vector<std::string> shown;
            for (int frame = 0; frame < FramesToOpen; ++frame) {
                const double start = ThreadSeconds();
                if (frame == 0) CUIManager::MoveWindow(state, 0, false);
                driver.Step();
                costliest = std::max(costliest, ThreadSeconds() - start);
                shown = NewlyOpen(before);
                if (!shown.empty() && !OnlyTells(shown)) break;
            }
            if (shown.empty()) {
                nothing.push_back(name);
            } else if (OnlyTells(shown)) {
                refused.push_back(name + "=" + shown.front());
            } else {
                ++opened;
                ReportFigure(pass + "_open_" + name + "_ms", costliest * 1e3);
                if (costliest * 1e3 > worst) {
                    worst = costliest * 1e3;
                    worstName = name;
                }
            }
            backToTheLobby();
        }
        const auto join = [](const std::vector<std::string>& names) {
            std::string joined;
            for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
            return joined;
        };
        fmt::print("{}_worst_destination: {}\n", pass, worstName);
        fmt::print("{}_refused: {}\n", pass, join(refused));
        fmt::print("{}_opening_nothing: {}\n", pass, join(nothing));
        ReportFigure(pass + "_destinations_opened", opened);
        ReportFigure(pass + "_destinations_in_other_scenes", elsewhere);
        ReportFigure(pass + "_open_worst_ms", worst);
        ReportFigure(pass + "_open_worst_logic_share", worst / FrameMs, Bound::AtMost(1.0));
    }
});

}  // namespace
