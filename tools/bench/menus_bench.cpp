#include "bench/benchmark.h"
#include "data/enums/menu_enums.h"
#include "drive/destinations.h"
#include "engine/template/template.h"
#include "ui/framework/ui_manager.h"

#include <fmt/core.h>

#include <algorithm>
#include <memory>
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
    MS::PVP_REALTIME_MASTER,
    MS::GIFT,
    MS::FIRE_WORKS,
};

/// Destinations that open nothing of their own from the lobby: no destination at all, the lobby itself, and the
/// notices and check-in, which the lobby shows on its own.
constexpr MS NoWindowDestinations[] = {MS::NONE, MS::NOTICE, MS::ATTENDANCE, MS::LOBBY};

/// The number that every caller of a destination gives it: the hero whose side story opens.
struct Value {
    MS state;
    int value;
};
constexpr Value Values[] = {{MS::SIDESTORY, 2000001}};

/// Where the road's account is refused, an account that has come further must open the destination's window.
struct Further {
    MS state;
    const char* account;
};
constexpr Further FurtherAccounts[] = {
    {MS::NEW_USER_MISSION, "settlement"},
    {MS::RUREZI_SETTLEMENT, "settlement"},
    {MS::DEMIURGE_MISSION, "events-demiurge"},
    {MS::ADVENTURE_HARD, "missions-guide-hard"},
    {MS::PVP_FRIENDLY, "pvp-realtime-friends"},
    {MS::PVP_FRIENDLYLIST, "pvp-realtime-friends"},
    {MS::PVP_REALTIME, "pvp-realtime"},
    {MS::PVP_REALTIME_MASTER_REMATCH, "pvp-realtime"},
    {MS::CHASE, "chase-hunting"},
    {MS::CHASE_DETAIL, "chase-hunting"},
    {MS::FACILITY, "home-base"},
    {MS::AETHER, "home-base-aether"},
    {MS::DETACH, "home-base-dispatch"},
    {MS::PERSONALSHOP, "home-base-shop"},
    {MS::CRAFTING, "crafting-ready"},
    {MS::LIMITED_PERSONAL_SHOP, "home-base-shop"},
    {MS::CUSTOM_CRAFT, "custom-craft"},
    {MS::INFILTRATE, "infiltrate-yard"},
};

/// The frames a destination of the lobby's scene may take to show its window: a request to the server and its
/// answer, a few frames of a window's own opening steps. One that logs in to the battle server first takes longer.
constexpr int FramesToOpen = 90;
constexpr int FramesToLogIn = 600;

/// The destinations of the battle server, which log in to it first. One still logging in when its frames are over
/// would open its window during the next destination's.
constexpr MS LogInDestinations[] = {MS::PVP_FRIENDLY,
                                    MS::PVP_FRIENDLYLIST,
                                    MS::PVP_REALTIME,
                                    MS::PVP_REALTIME_TACTICS,
                                    MS::PVP_REALTIME_TACTICS_REMATCH,
                                    MS::PVP_REALTIME_MASTER_REMATCH};

/// The frames a destination of another scene may take to load it and show its window.
constexpr int FramesToChangeScene = 900;

/// One frame of logic at sixty frames a second.
constexpr double FrameMs = 1000.0 / 60.0;
/// A scene is read and made in the frame that loads it, behind its loading screen: that frame, and any other of a
/// change of scene, may take two.
constexpr double SceneFrameMs = 2 * FrameMs;

bool Listed(std::span<const MS> list, MS state) { return std::ranges::find(list, state) != list.end(); }

int FramesToAsk(MS state) { return Listed(LogInDestinations, state) ? FramesToLogIn : FramesToOpen; }

int ValueOf(MS state) {
    const auto* found = std::ranges::find(Values, state, &Value::state);
    return found == std::end(Values) ? 0 : found->value;
}

std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

/// Every destination of the menu navigation, from a lobby with nothing over it, on the road's account: the
/// destination asked for, then frame by frame until a window of its own is open. A destination of the lobby's scene
/// is timed: its figure is the costliest frame of logic on the way, from the ask to the frame that shows the window,
/// and the worst of all is bounded at one frame of logic. One that the account refuses must tell the player why (a
/// message), or, where the game says nothing, open from an account that has come further. A destination of another
/// scene must load it and show a window there; its figures are the costliest frame of logic on the way and the time
/// from the ask to the new scene's first frame that takes input. No destination may open nothing or log an error.
/// `--only RECRUIT,SHOP` keeps it to those destinations.
const Benchmark s_MenusBenchmark("menus", [] {
    std::vector<std::string> failed;
    const auto fail = [&](const std::string& what) {
        failed.push_back(what);
        fmt::print("not reached: {}\n", what);
    };
    const auto further = [](MS state) {
        const auto* found = std::ranges::find(FurtherAccounts, state, &Further::state);
        return found == std::end(FurtherAccounts) ? nullptr : found->account;
    };

    std::vector<MS> lobbyStates, sceneStates;
    for (const MS state : EnumValues<MS>()) {
        if (Listed(UndefinedDestinations, state) || Listed(NoWindowDestinations, state)) continue;
        if (!Benchmark::Includes(EnumName(state))) continue;
        const SCENE_TYPE scene = CUIManager::SceneCheck(state);
        (scene == SCENE_TYPE::NONE || scene == SCENE_TYPE::LOBBY ? lobbyStates : sceneStates).push_back(state);
    }

    std::vector<std::pair<MS, std::string>> toFurther;
    {
        DestinationGame game("road");
        // Each destination twice over: the first visit makes its window from its template, as a player's first visit
        // does; the second, straight after, finds it made. One that changes scene, such as the home base's, leaves
        // every window of the lobby to be made again, so a visit after it is a first visit again, as it is for a
        // player coming back.
        struct Pass {
            std::string name;
            double worst = 0;
            std::string worstName;
            int opened = 0;
            std::vector<std::string> told;
        };
        Pass passes[] = {{"first"}, {"again"}};
        for (const MS state : lobbyStates) {
            const std::string name = EnumName(state);
            for (Pass& pass : passes) {
                const bool isFirst = &pass == &passes[0];
                const DestinationVisit visit = game.Ask(state, ValueOf(state), FramesToAsk(state), ThreadSeconds);
                if (!visit.error.empty()) {
                    fail(name + " (" + visit.error + ")");
                } else if (!visit.opened.empty()) {
                    ++pass.opened;
                    if (isFirst) fmt::print("opened_{}: {}\n", name, Join(visit.opened));
                    ReportFigure(pass.name + "_open_" + name + "_ms", visit.costliest * 1e3);
                    if (visit.costliest * 1e3 > pass.worst) {
                        pass.worst = visit.costliest * 1e3;
                        pass.worstName = name;
                    }
                } else if (!visit.told.empty()) {
                    pass.told.push_back(name);
                    if (isFirst) fmt::print("told_{}: {}\n", name, visit.told);
                } else if (!further(state)) {
                    fail(name + " (opens nothing on the road's account)");
                }
                if (isFirst && visit.opened.empty() && visit.error.empty() && further(state))
                    toFurther.emplace_back(state, further(state));
            }
        }
        for (const Pass& pass : passes) {
            fmt::print("{}_worst_destination: {}\n", pass.name, pass.worstName);
            fmt::print("{}_told: {}\n", pass.name, Join(pass.told));
            ReportFigure(pass.name + "_destinations_opened", pass.opened);
            ReportFigure(pass.name + "_destinations_told", pass.told.size());
            ReportFigure(pass.name + "_open_worst_ms", pass.worst);
            ReportFigure(pass.name + "_open_worst_logic_share", pass.worst / FrameMs, Bound::AtMost(1.0));
        }

        int reached = 0;
        double sceneWorst = 0, sceneLongest = 0;
        std::string sceneWorstName;
        for (const MS state : sceneStates) {
            const std::string name = EnumName(state);
            const DestinationVisit visit = game.Move(state, ValueOf(state), FramesToChangeScene, ThreadSeconds);
            if (!visit.error.empty()) {
                fail(name + " (" + visit.error + ")");
            } else if (!visit.opened.empty()) {
                ++reached;
                fmt::print("scene_{}: {}\n", name, Join(visit.opened));
                if (visit.toInput > 0) {
                    ReportFigure("scene_" + name + "_worst_frame_ms", visit.costliest * 1e3,
                                 Bound::AtMost(SceneFrameMs));
                    ReportFigure("scene_" + name + "_to_input_ms", visit.toInput * 1e3);
                    sceneLongest = std::max(sceneLongest, visit.toInput * 1e3);
                    if (visit.costliest * 1e3 > sceneWorst) {
                        sceneWorst = visit.costliest * 1e3;
                        sceneWorstName = name;
                    }
                }
            } else if (further(state)) {
                toFurther.emplace_back(state, further(state));
                fmt::print("told_{}: {}\n", name, visit.told);
            } else if (!visit.told.empty()) {
                fmt::print("told_{}: {}\n", name, visit.told);
            } else {
                fail(name + " (reaches no window of its scene on the road's account)");
            }
        }
        ReportFigure("destinations_in_other_scenes_reached", reached);
        fmt::print("scene_worst_destination: {}\n", sceneWorstName);
        ReportFigure("scene_worst_frame_ms", sceneWorst, Bound::AtMost(SceneFrameMs));
        ReportFigure("scene_longest_to_input_ms", sceneLongest);
        // What the templates kept through the changes of scene come to, once every destination has been seen.
        ReportFigure("kept_templates_mb", double(Template::KeptBytes()) / (1 << 20));
    }

    // The refused ones again, each on an account that has come far enough, which must open its window.
    std::ranges::stable_sort(toFurther, {}, &std::pair<MS, std::string>::second);
    std::unique_ptr<DestinationGame> game;
    std::string account;
    int furtherOpened = 0;
    for (const auto& [state, needs] : toFurther) {
        if (needs != account) {
            game.reset();
            game = std::make_unique<DestinationGame>(needs);
            account = needs;
        }
        const std::string name = EnumName(state);
        const SCENE_TYPE scene = CUIManager::SceneCheck(state);
        const bool elsewhere = scene != SCENE_TYPE::NONE && scene != SCENE_TYPE::LOBBY;
        const DestinationVisit visit = elsewhere ? game->Move(state, ValueOf(state), FramesToChangeScene)
                                                 : game->Ask(state, ValueOf(state), FramesToAsk(state));
        if (!visit.error.empty()) {
            fail(name + " as " + needs + " (" + visit.error + ")");
        } else if (visit.opened.empty()) {
            fail(name + " as " + needs + " (opens nothing" + (visit.told.empty() ? "" : ", told: " + visit.told) + ")");
        } else {
            ++furtherOpened;
            fmt::print("further_{}: {} as {}\n", name, Join(visit.opened), needs);
        }
    }
    ReportFigure("destinations_opened_further_on", furtherOpened);
    ReportFigure("destinations_not_reached", failed.size(), Bound::AtMost(0));
});

}  // namespace
