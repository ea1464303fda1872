#include "bench/benchmark.h"
#include "bench/road_lines.h"
#include "data/enums/menu_enums.h"
#include "drive/driver.h"
#include "scenes/scene_manager.h"
#include "ui/framework/ui_manager.h"

#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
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

/// The frames a change of scene may take, loading screen and all, before the new scene counts as never reached.
constexpr int FramesToChangeScene = 60 * 60;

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

/// Whether the scene has loaded and can be played: no change under way, no blocker or busy indicator over the windows,
/// and a window open that was not open in `before`.
bool ArrivedIn(SCENE_TYPE scene, const std::set<std::string>& before) {
    const CSceneManager& scenes = CSceneManager::Instance();
    const CUIManager& ui = CUIManager::Instance();
    return scenes.LoadingTargetScene == SCENE_TYPE::NONE && scenes.CurrentScene == scene && !ui.IsBlocked() &&
           !ui.IsActiveIndicator() && !NewlyOpen(before).empty();
}

/// For a scene never reached: the scene, and what stands in the way.
std::string WhereItStands() {
    const CSceneManager& scenes = CSceneManager::Instance();
    const CUIManager& ui = CUIManager::Instance();
    std::string where = EnumName(scenes.CurrentScene);
    if (scenes.LoadingTargetScene != SCENE_TYPE::NONE) where += " loading " + EnumName(scenes.LoadingTargetScene);
    if (ui.IsBlocked()) where += " blocked";
    if (ui.IsActiveIndicator()) where += " busy";
    for (const std::string& name : OpenWindowNames()) where += " " + name;
    return where;
}

/// A change of scene as the player sees it: from the ask, through the loading screen, to the new scene's first frame
/// that takes input.
struct SceneChange {
    bool arrived = false;
    int frames = 0;
    /// The costliest frame of logic on the way.
    double costliestMs = 0;
    /// The time the frames take at sixty a second, each as long as its logic if that is longer.
    double toInputMs = 0;
};

SceneChange ChangeScene(Driver& driver, const std::function<void()>& ask, SCENE_TYPE scene,
                        const std::set<std::string>& before) {
    SceneChange change;
    for (; change.frames < FramesToChangeScene && !change.arrived; ++change.frames) {
        const double start = ThreadSeconds();
        if (change.frames == 0) ask();
        driver.Step();
        const double ms = (ThreadSeconds() - start) * 1e3;
        change.costliestMs = std::max(change.costliestMs, ms);
        change.toInputMs += std::max(ms, FrameMs);
        change.arrived = ArrivedIn(scene, before);
        // A change the account's state refuses never begins.
        const CSceneManager& scenes = CSceneManager::Instance();
        if (change.frames >= FramesToOpen && scenes.LoadingTargetScene == SCENE_TYPE::NONE &&
            scenes.CurrentScene != scene)
            break;
    }
    return change;
}

/// Every destination of the menu navigation that stays in the lobby's scene, from a lobby with nothing over it: the
/// destination asked for, then frame by frame until a window of its own is open. Its figure is the costliest frame of
/// logic on the way, from the ask to the frame that shows the window; the worst of all is bounded at one frame of
/// logic. The window is then closed and the lobby left as it was before the next. One that the account's state refuses
/// is told on the log.
///
/// A destination that moves to another scene goes there through the loading screen and comes back to the lobby the
/// same way. Its figures are the costliest frame of logic on the way there and the time until the new scene takes
/// input (each frame a sixtieth of a second, or its logic if that is longer). A loading screen is allowed more than a
/// frame in all; each of its frames is not, but a scene is read and made in one frame as it loads, so the costliest
/// frame is reported and not bounded.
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

    // The first pass makes each window from its template, as a player's first visit does; the second finds what the
    // first left in memory, less what its changes of scene let go.
    for (const bool isFirst : {true, false}) {
        const std::string pass = isFirst ? "first" : "again";
        double worst = 0;
        std::string worstName;
        int opened = 0, elsewhere = 0;
        std::vector<std::string> refused, nothing, nowhere, staying;
        double sceneWorst = 0, sceneLongest = 0;
        std::string sceneWorstName;
        for (const MS state : EnumValues<MS>()) {
            if (std::ranges::find(UndefinedDestinations, state) != std::end(UndefinedDestinations) ||
                std::ranges::find(NoWindowDestinations, state) != std::end(NoWindowDestinations))
                continue;
            const std::string name = EnumName(state);
            const SCENE_TYPE scene = CUIManager::SceneCheck(state);
            if (scene != SCENE_TYPE::NONE && scene != SCENE_TYPE::LOBBY) {
                ++elsewhere;
                const SceneChange there =
                    ChangeScene(driver, [state] { CUIManager::MoveWindow(state, 0, false); }, scene, lobby);
                const CSceneManager& scenes = CSceneManager::Instance();
                if (!there.arrived && scenes.LoadingTargetScene == SCENE_TYPE::NONE && scenes.CurrentScene != scene) {
                    staying.push_back(name);
                } else if (!there.arrived) {
                    nowhere.push_back(fmt::format("{}({})", name, WhereItStands()));
                } else {
                    ReportFigure(pass + "_scene_" + name + "_worst_frame_ms", there.costliestMs);
                    ReportFigure(pass + "_scene_" + name + "_to_input_ms", there.toInputMs);
                    sceneLongest = std::max(sceneLongest, there.toInputMs);
                    if (there.costliestMs > sceneWorst) {
                        sceneWorst = there.costliestMs;
                        sceneWorstName = name;
                    }
                }
                const SceneChange back =
                    ChangeScene(driver, [] { CUIManager::MoveWindow(MS::LOBBY, 0, false); }, SCENE_TYPE::LOBBY, {});
                if (!back.arrived) throw std::runtime_error("the lobby was not reached again from " + name);
                driver.Step(30);
                backToTheLobby();
                continue;
            }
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
        fmt::print("{}_scene_worst_destination: {}\n", pass, sceneWorstName);
        fmt::print("{}_scene_not_left: {}\n", pass, join(staying));
        fmt::print("{}_scene_never_reached: {}\n", pass, join(nowhere));
        ReportFigure(pass + "_scene_worst_frame_ms", sceneWorst);
        ReportFigure(pass + "_scene_longest_to_input_ms", sceneLongest);
    }
});

}  // namespace
