// Moving to a content by naming its destination: the window manager checks the lock, asks the current screen, changes
// the scene when it must, and opens the destination's window with the history that Back walks.

#include "base/format.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/events/event_tables.h"
#include "data/pvp/pvp_tables.h"
#include "features/arena/pvp_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_messages.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/crafting.h"
#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "features/irregular/irregular_data.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/realtime/realtime_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "features/support_events/anniversary.h"
#include "features/support_events/support_event.h"
#include "foundation/bundle_readiness.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "scenes/agit_scene.h"
#include "scenes/infiltrate/infiltrate_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/monad_gate_scene.h"
#include "scenes/scene_manager.h"
#include "ui/account/option_window.h"
#include "ui/adventure/adventure_page.h"
#include "ui/adventure/event_dungeon_list.h"
#include "ui/adventure/license_main.h"
#include "ui/adventure/pve_hub.h"
#include "ui/adventure/side_story.h"
#include "ui/adventure/story_window.h"
#include "ui/archive/archive_main.h"
#include "ui/character/character_fusion.h"
#include "ui/character/character_info.h"
#include "ui/character/character_main_page.h"
#include "ui/chase/chase_boss.h"
#include "ui/chase/chase_detail.h"
#include "ui/chase/irregular_main.h"
#include "ui/chase/point_exchange.h"
#include "ui/crafting/crafting_main.h"
#include "ui/equipment/equip_manage.h"
#include "ui/event_dungeons/event_boss_dungeon.h"
#include "ui/event_dungeons/event_dungeon.h"
#include "ui/event_dungeons/piece_dungeon.h"
#include "ui/events/event_festival.h"
#include "ui/events/event_raid_mission.h"
#include "ui/events/return_user_popup.h"
#include "ui/events/settlement.h"
#include "ui/events/supporters_popup.h"
#include "ui/events/total_event_popup.h"
#include "ui/events/zivodo.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/growth/character_awakening.h"
#include "ui/growth/character_synchro.h"
#include "ui/growth/costume_preview.h"
#include "ui/guild/guild_agit.h"
#include "ui/guild/guild_dungeon.h"
#include "ui/guild/guild_joined.h"
#include "ui/guild/guild_search.h"
#include "ui/guild/guild_shop.h"
#include "ui/home_base/agit.h"
#include "ui/home_base/detachment.h"
#include "ui/home_base/limited_personal_shop.h"
#include "ui/home_base/personal_shop.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/inventory/inventory.h"
#include "ui/lobby/lobby.h"
#include "ui/lobby/mailbox.h"
#include "ui/missions/battle_pass.h"
#include "ui/missions/guide_quest.h"
#include "ui/missions/mission_main.h"
#include "ui/monad_gate/monad_gate_lobby.h"
#include "ui/monad_gate/monad_gate_node_map.h"
#include "ui/monad_gate/monad_gate_routes.h"
#include "ui/pvp/pvp_friendly.h"
#include "ui/pvp/pvp_lobby.h"
#include "ui/pvp/pvp_main.h"
#include "ui/pvp/pvp_matching.h"
#include "ui/pvp/pvp_realtime.h"
#include "ui/pvp/pvp_tactics.h"
#include "ui/raids/raid.h"
#include "ui/raids/world_boss_main.h"
#include "ui/recruit/recruit.h"
#include "ui/shop/contents_shop.h"
#include "ui/shop/event_shop.h"
#include "ui/singularity/singularity_growth.h"
#include "ui/singularity/singularity_main.h"
#include "ui/social/chat_popup.h"
#include "ui/social/friend_main.h"
#include "ui/team/dungeon_team.h"
#include "ui/worldmap/tower.h"
#include "ui/worldmap/tower_elemental.h"
#include "ui/worldmap/world_map.h"

#include <algorithm>
#include <ranges>
#include "features/tutorial/tutorial_manager.h"
#include "ui/display/dungeon_texts.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/trust/trust_main.h"
#include "ui/tutorial/tutorial_action_popup.h"
#include "ui/tutorial/tutorial_panel.h"

namespace {

using MS = MENU_STATE;

bool Between(MS state, MS first, MS last) { return int(state) >= int(first) && int(state) <= int(last); }

/// Puts the league's windows, in order, under a real-time window that a result or a rematch opened, so that the back
/// key returns through them; a draft that has ended is no step to return to.
void StepsBefore(Handle<CUIWindow> window, std::initializer_list<const char*> names) {
    CUIManager& ui = CUIManager::Instance();
    ui.RemoveOpenedWindowStep("CUIPvpDraft");
    for (const char* name : names) ui.InsertOpenedWindowStep(window, name);
}

/// The log-in step of the real-time destinations, which belong to the battle server: true when its connection is
/// logged in. Otherwise the entry into `league` (or the friendly rooms) starts, which ends in the destination's
/// window or tells the player why not, and the destination does nothing more now.
bool RealtimeLoggedIn(MATCH_TYPE type, PVP_REALTIME_LEAGUE_TYPE league = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE,
                      bool autoMatch = false) {
    const auto realtime = CPVPRealTimeManager::Instance();
    bool loggedIn = false;
    if (realtime) realtime->PvpLoginWithCallback(type, [&loggedIn] { loggedIn = true; }, league, autoMatch);
    return loggedIn;
}

/// The log-in step of a destination that belongs to one league: a session of another league or of the friendly rooms
/// enters this league first, as the league's tile would, which tells a player who may not fight in it why not and
/// otherwise comes back to the destination.
bool InLeague(PVP_REALTIME_LEAGUE_TYPE league, bool autoMatch) {
    const auto realtime = CPVPRealTimeManager::Instance();
    if (!realtime || !realtime->IsLogin || realtime->LeagueType() == league)
        return RealtimeLoggedIn(MATCH_TYPE::NORMAL, league, autoMatch);
    const auto week = PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(league, false);
    if (!week) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PVP_REALTIME_SEASON_OFF"));
        return false;
    }
    realtime->EnterPvpRealtime({.m_MatchType = MATCH_TYPE::NORMAL, .m_RealTimeScheduleTemplet = week}, std::nullopt,
                               autoMatch);
    return false;
}

/// The first step of a move with its own lock: false after the lock's message.
bool OwnLock(CONTENT_LOCK_TYPE lock) {
    bool changed = false;
    if (CUIContentManager::IsUnLock(lock, changed)) return true;
    CUIContentManager::LockInfoMessage(lock);
    return false;
}

/// The crystal tab of the shop is pointless when every crystal product has reached its limit.
bool CrystalTabHasProducts() {
    const auto products = CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_CRYSTAL);
    return std::ranges::any_of(products, [](const auto& product) { return product && product->IsBuyable(); });
}

bool OpensCrystalTab(int nValue) { return nValue == int(SHOP_TAB_TYPE::CRYSTAL); }

/// The tab of the character window that each of its destinations opens on.
CUICharacterInfo::CHARACTER_TAB_TYPE CharacterInfoTab(MS state) {
    using enum CUICharacterInfo::CHARACTER_TAB_TYPE;
    constexpr std::pair<MS, CUICharacterInfo::CHARACTER_TAB_TYPE> Tabs[] = {
        {MS::CHARACTER_SKILL, SKILL},
        {MS::CHARACTER_TRANSCENDENT, TRANSCENDENT},
        {MS::CHARACTER_INFO, INFO},
        {MS::CHARACTER_EQUIPMENT, EQUIPMENT},
        {MS::CHARACTER_SPECIALEQUIPMENT, SPECIALEQUIPMENT},
    };
    const auto* found = std::ranges::find(Tabs, state, &std::pair<MS, CUICharacterInfo::CHARACTER_TAB_TYPE>::first);
    return found == std::end(Tabs) ? NONE : found->second;
}

bool HasGuild() { return bool(CPlayer::Guild().m_MyGuildInfo); }

void OpenSingularityHub(Handle<CUISingularityMain> hub, bool clear) {
    CUIManager& ui = CUIManager::Instance();
    if (!hub->IsOpen) ui.BackClear(clear);
    hub->Open();
    ui.PutMonadGateInFront(hub);
}

/// A hub made from its template in this frame opens in the next: made and filled in one, the frame that comes out of
/// the monad gate's loading took two frames' time. It stays shut if the player has been taken out of the hall since.
Routine OpenSingularityHubNextFrame(Handle<CUISingularityMain> hub, bool clear) {
    co_await NextFrame();
    const CSceneManager& scenes = CSceneManager::Instance();
    if (!hub || scenes.CurrentScene != SCENE_TYPE::MONADGATE || scenes.LoadingTargetScene != SCENE_TYPE::NONE)
        co_return;
    OpenSingularityHub(hub, clear);
}

/// Back from `window` leads to the PvE hub, and from there to the adventure page. The page is named under the window
/// first: while the window's change fades through black both wait for its step, and the hub then comes between them;
/// named under the hub, which is no step of its own yet, the page would wait for a step that never comes. With
/// `keepSteps` (the raids) a hub or a page already on the way back stays where it is.
void PutHubInFront(Handle<CUIWindow> window, bool keepSteps) {
    CUIManager& ui = CUIManager::Instance();
    const Handle<CUIPVE> pve = ui.GetUI<CUIPVE>();
    if (!window || !pve) return;
    const bool movesPage = !keepSteps || !ui.IsSameCurrentStepWindow(TypeName<CUIAdventurePage>());
    if (keepSteps && ui.IsSameCurrentStepWindow(TypeName<CUIPVE>())) {
        if (movesPage) ui.PutAdventurePageInFront(pve);
        return;
    }
    if (movesPage) ui.PutAdventurePageInFront(window);
    ui.AddFrontOpenedWindowStep(window, pve);
}

/// Through the hub when it is open, which checks the facility and hides its buttons for the flight.
void EnterFacility(FACILITY_CATEGORY_TYPE category) {
    if (const Handle<CUIAgit> hub = CUIManager::Instance().FindLoaded("CUIAgit").As<CUIAgit>(); hub && hub->IsOpen)
        return hub->OpenFacility(category);
    if (const Handle<CAgitScene> scene = CAgitScene::Instance()) scene->OpenFacility(category);
}

}  // namespace

void CUIManager::MoveWindow(MENU_STATE eMenuState, int nValue, bool bClear) {
    Instance().MoveWindow_Internal(eMenuState, nValue, bClear);
}

void CUIManager::MoveWindow_Internal(MENU_STATE eMenuState, int nValue, bool bClear) {
    // The return window of a shortcut belongs to the move that the shortcut makes, and to no later one: in its own
    // scene the move leaves that window's step under the destination anyway. Held past its move, the name was put on
    // top of the history by whichever move next changed the scene, over the hub that the new scene had opened, where
    // the back key found no window and did nothing.
    if (!CUIContentManager::IsUnLock(eMenuState)) {
        ReleaseMoveQuickBeforeWindow();
        return CUIContentManager::LockInfoMessage(eMenuState);
    }

    const Handle<CUIWindow> startWindow = GetCurrentUsedTopMenuWindow(0);
    if (startWindow && !startWindow->OnBeforeMove(eMenuState)) return ReleaseMoveQuickBeforeWindow();
    m_OpenedWindowStepList.StartMove();

    CSceneManager& scenes = CSceneManager::Instance();
    const SCENE_TYPE startScene = scenes.CurrentScene;
    const SCENE_TYPE scene = SceneCheck(eMenuState);

    const auto open = [eMenuState, nValue, bClear, startWindow] {
        CUIManager& ui = Instance();
        ui.OpenDestination(eMenuState, nValue, bClear, startWindow);
        ui.ReleaseMoveQuickBeforeWindow();
    };
    if (scene == SCENE_TYPE::NONE) {
        // A destination of any scene waits for no load; while one is under way it is not started in the scene that
        // is about to go.
        if (scenes.LoadingTargetScene != SCENE_TYPE::NONE) return ReleaseMoveQuickBeforeWindow();
        return open();
    }
    if (scenes.CheckCurrentScene(scene)) return open();

    SceneChangeCheck();
    scenes.LoadScene(scene, {}, false);
    // The return window travels with the move, so that a later move to the same scene, which replaces this one, does
    // not inherit it.
    scenes.AddSceneLoadAfterAction(
        scene, {}, [open, startScene, returnWindow = std::exchange(m_QuickBeforeWindowName, {})](const std::string&) {
            Instance().m_QuickBeforeWindowName = returnWindow;
            Instance().CheckQuickBeforeWindow(startScene);
            open();
        });
}

void CUIManager::PutAdventurePageInFront(Handle<CUIWindow> window) {
    // A page further down the way back moves up under the window, and one just under it stays there.
    if (!window) return;
    if (const Handle<CUIAdventurePage> page = GetUI<CUIAdventurePage>()) AddFrontOpenedWindowStep(window, page);
}

void CUIManager::PutViewDungeonScreenInFront(Handle<CUIWindow> window) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(CPlayer::CurrentViewDungeonID);
    if (!dungeon) return;
    using enum MISSION_CATEGORY_SUB_TYPE;
    switch (CMissionManager::GetGuideQuestCategoryByDungeon(dungeon)) {
        case STORY:
        case ORIGIN:
        case STORY_HARD:
        case ORIGIN_HARD: {
            STORY_TYPE type = STORY_TYPE::MAIN;
            if (!CDungeonDataManager::TryGetStoryTypeByDungeonID(CPlayer::CurrentViewDungeonID, type)) return;
            const Handle<CUIStory> story = GetUI<CUIStory>();
            if (!story) return;
            story->PrepareOpen(type, CPlayer::CurrentViewDungeonID);
            CPlayer::UseViewDungeonID = true;
            return AddFrontOpenedWindowStep(window, story);
        }
        case PVE:
            if (dungeon->DungeonMode == DUNGEON_MODE::DM_ZIVODO_DUNGEON) return MoveWindow(MS::ZIVODO, 2, false);
            return AddFrontOpenedWindowStep(window, GetUI<CUIPVE>());
        case PVP: return AddFrontOpenedWindowStep(window, GetUI<CUIPvpMain>());
        default: return;
    }
}

void CUIManager::PutMonadGateInFront(Handle<CUIWindow> window) {
    if (!window || IsSameCurrentStepWindow(TypeName<CUIMonadGate>())) return;
    if (const Handle<CUIMonadGate> gate = GetUI<CUIMonadGate>()) AddFrontOpenedWindowStep(window, gate);
}

void CUIManager::BackClear(bool isClear) {
    if (isClear) CloseAllStepExcludeLobby();
}

void CUIManager::OpenDestination(MENU_STATE eMenuState, int nValue, bool bClear, Handle<CUIWindow> startWindow) {
    const auto openFresh = [&](Handle<CUIWindow> window, const Action& opening) {
        if (!window || window->IsOpen) return;
        BackClear(bClear);
        opening();
    };
    const auto openAgain = [&](Handle<CUIWindow> window, const Action& opening) {
        if (!window) return;
        if (!window->IsOpen) BackClear(bClear);
        opening();
    };
    // The monad gate's lobby shows the gate or the singularity behind it, as its mode asks.
    const auto openGateLobby = [&](BG_TYPE background, CMonadGateScene::Mode camera) {
        const Handle<CUIMonadGate> lobby = GetUI<CUIMonadGate>();
        if (!lobby) return;
        if (!lobby->IsOpen) BackClear(bClear);
        lobby->m_BgType = background;
        if (const Handle<CMonadGateScene> scene = CMonadGateScene::Instance()) scene->SetLastCameraMode(camera);
        lobby->Open();
    };
    const auto shop = [&](SHOP_TAB_TYPE tab, int subType) {
        if (IsShopOpen()) BackClear(bClear);
        CShopManager::Instance()->OpenShopPopup(tab, subType, 0);
    };
    const auto shopOfCategory = [&](PRODUCT_CATEGORY category) {
        shop(CShopManager::Instance()->GetShopTabType(category), int(category));
    };
    const auto pveMode = [this, bClear](MS state, DUNGEON_MODE mode, int value) {
        CUtils::EnsureDungeonModeBundles(mode, [this, state, mode, value, bClear] {
            const Handle<CUIPVE> pve = GetUI<CUIPVE>();
            if (!pve) return;
            const bool farming = state == MS::DM_FARMING;
            if (pve->IsOpen) {
                if (pve->IsSameMode(mode)) return;
                return farming && value >= 1 ? pve->Open(value) : pve->OpenPveMode(mode);
            }
            BackClear(bClear);
            farming&& value >= 1 ? pve->Open(value) : pve->OpenPveMode(mode);
            Instance().PutAdventurePageInFront(pve);
        });
    };

    switch (eMenuState) {
        case MS::NONE:
        case MS::NOTICE:
        case MS::ATTENDANCE: return;

        case MS::PVP: {
            if (!OwnLock(CONTENT_LOCK_TYPE::MAIN_MENU_PVP)) return;
            if (bool changed = false; !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVP, changed))
                return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::MAIN_MENU_PVP);
            if (CPVPManager::IsSeasonCalcTime(false)) return void(SimpleMessage(GetML("SYS_PVP_CALCULATE")));
            const Handle<CUIPvpMain> arena = GetUI<CUIPvpMain>();
            return openFresh(arena, [&] { arena->Open(); });
        }

        // The league from a result stands over the battles' lobby, never over the draft that has ended.
        case MS::PVP_REALTIME: {
            if (!RealtimeLoggedIn(MATCH_TYPE::NORMAL)) return;
            const Handle<CUIPvpRealtime> league = GetUI<CUIPvpRealtime>();
            if (!league || league->IsOpen) return;
            BackClear(bClear);
            league->Open();
            return StepsBefore(league, {"CUIPvpLobby"});
        }
        // The next match straight from a result: the matching itself, with the league's windows behind it for the
        // back key, as the tactics league's rematch does.
        case MS::PVP_REALTIME_MASTER_REMATCH: {
            if (!InLeague(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, true)) return;
            const Handle<CUIPvpMatching> matching = GetUI<CUIPvpMatching>();
            if (!matching || matching->IsOpen) return;
            BackClear(bClear);
            matching->Open();
            return StepsBefore(matching, {"CUIPvpLobby", "CUIPvpRealtime"});
        }
        // Back from the tactics team screen and from its matching goes through the league's windows, never into a
        // draft that has ended.
        case MS::PVP_REALTIME_TACTICS: {
            if (!RealtimeLoggedIn(MATCH_TYPE::NORMAL, PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE)) return;
            const Handle<CUIPvpRealtimeTactics> tactics = GetUI<CUIPvpRealtimeTactics>();
            if (!tactics || tactics->IsOpen) return;
            BackClear(bClear);
            tactics->Open();
            return StepsBefore(tactics, {"CUIPvpLobby", "CUIPvpRealtime"});
        }
        case MS::PVP_REALTIME_TACTICS_REMATCH: {
            if (!RealtimeLoggedIn(MATCH_TYPE::NORMAL, PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE, true)) return;
            const Handle<CUIPvpMatching> matching = GetUI<CUIPvpMatching>();
            if (!matching || matching->IsOpen) return;
            BackClear(bClear);
            matching->Open();
            return StepsBefore(matching, {"CUIPvpLobby", "CUIPvpRealtime", "CUIPvpRealtimeTactics"});
        }
        // The friendly rooms are the battle server's: without its log-in the friendly entry runs first (which tells
        // a player who may not fight yet why) and comes back here through the room held or the room list.
        case MS::PVP_FRIENDLYLIST:
        case MS::PVP_FRIENDLY: {
            if (!RealtimeLoggedIn(MATCH_TYPE::FRIENDLY)) return;
            if (eMenuState == MS::PVP_FRIENDLYLIST) {
                const Handle<CUIPvpFriendlySearch> list = GetUI<CUIPvpFriendlySearch>();
                if (!list || list->IsOpen) return;
                BackClear(bClear);
                list->Open();
                return InsertOpenedWindowStep(list, "CUIPvpLobby");
            }
            const Handle<CUIPvpFriendly> room = GetUI<CUIPvpFriendly>();
            if (!room || room->IsOpen) return;
            BackClear(bClear);
            room->Open();
            return StepsBefore(room, {"CUIPvpLobby", "CUIPvpFriendlySearch"});
        }
        case MS::PVP_LOBBY: {
            if (!OwnLock(CONTENT_LOCK_TYPE::MAIN_MENU_PVP)) return;
            const Handle<CUIPvpLobby> lobby = GetUI<CUIPvpLobby>();
            return openFresh(lobby, [&] { lobby->Open(); });
        }

        case MS::PVE: {
            const Handle<CUIPVE> pve = GetUI<CUIPVE>();
            if (!pve || pve->IsOpen) return;
            openFresh(pve, [&] { pve->Open(nValue); });
            return PutAdventurePageInFront(pve);
        }
        case MS::SIDESTORY: {
            if (!OwnLock(CONTENT_LOCK_TYPE::MAIN_MENU_SIDESTORY)) return;
            const Handle<CUISideStory> story = GetUI<CUISideStory>();
            return openFresh(story, [&] { story->Open(nValue); });
        }
        case MS::ADVENTURE_LICENSE: {
            if (!OwnLock(CONTENT_LOCK_TYPE::ADVENTURE_LICENSE)) return;
            const Handle<CUIAdventureLicenseMain> license = GetUI<CUIAdventureLicenseMain>();
            return openAgain(license, [&] { license->Open(); });
        }
        case MS::ADVENTURE_PAGE: {
            const Handle<CUIAdventurePage> page = GetUI<CUIAdventurePage>();
            const bool fromRuinIsland = startWindow && startWindow->Name() == "CUIRuinIsland";
            return openFresh(page, [&] {
                if (fromRuinIsland) CUIRoot::Instance()->IsDirectBlack = true;
                page->Open();
            });
        }
        case MS::DMGOLD:
            if (!OwnLock(CONTENT_LOCK_TYPE::MAIN_MENU_PVE)) return;
            return pveMode(eMenuState, DUNGEON_MODE::DM_GOLD, nValue);
        case MS::DMEXP:
            if (!OwnLock(CONTENT_LOCK_TYPE::PVE_EXP_DUNGEON)) return;
            return pveMode(eMenuState, DUNGEON_MODE::DM_EXP, nValue);
        case MS::DMDAYOFWEEK:
            if (!OwnLock(CONTENT_LOCK_TYPE::PVE_WEEK_DUNGEON)) return;
            return pveMode(eMenuState, DUNGEON_MODE::DM_DAYOFWEEK, nValue);
        case MS::DM_FARMING:
            if (!OwnLock(CONTENT_LOCK_TYPE::PVE_FARMING_DUNGEON)) return;
            return pveMode(eMenuState, DUNGEON_MODE::DM_FARMING, nValue);
        case MS::PIECE_DUNGEON: {
            if (!OwnLock(CONTENT_LOCK_TYPE::PIECE_DUNGEON)) return;
            const Handle<CUIPieceDungeonMain> pieces = GetUI<CUIPieceDungeonMain>();
            if (!pieces || pieces->IsOpen) return;
            // The element of the dungeon asked for, or the first spot.
            const Row<CDungeonPVEGroupTemplet> group =
                nValue != 0 ? DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(nValue) : nullptr;
            pieces->Open(group ? group->DungeonSubMode : DUNGEON_SUB_MODE::DSM_EARTH);
            PutHubInFront(pieces, false);
            CTutorialManager::Instance().CheckStartIndependentMenu(MS::PIECE_DUNGEON);
            return;
        }
        case MS::DMREMAINS:
        case MS::DMREMAINS_MAP:
        case MS::DMREMAINS_LOOP: {
            if (!OwnLock(eMenuState == MS::DMREMAINS_LOOP ? CONTENT_LOCK_TYPE::PVE_REMAINS_LOOP
                                                          : CONTENT_LOCK_TYPE::PVE_REMAINS))
                return;
            const Handle<CUIPVE> pve = GetUI<CUIPVE>();
            if (!pve) return;
            if (eMenuState == MS::DMREMAINS_LOOP) return pve->RemainsOpen(MS::DMREMAINS, FLOOR_TYPE::FT_LOOP, nValue);
            const int floor = eMenuState == MS::DMREMAINS ? nValue : 0;
            return openAgain(pve, [&] { pve->RemainsOpen(eMenuState, FLOOR_TYPE::FT_ONCE, floor); });
        }

        // The towers open over the hub, which opens over the adventure page, unless a shortcut is to lead back to
        // where it was taken.
        case MS::DMTOWER:
            if (!OwnLock(CONTENT_LOCK_TYPE::PVE_TOWER)) return;
            return CUtils::EnsureDungeonModeBundles(DUNGEON_MODE::DM_TOWER, [this, nValue] {
                const Handle<CUITower> tower = GetUI<CUITower>();
                if (!tower || tower->IsOpen) return;
                tower->OpenDungeonMode(
                    nValue != 0 ? DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(nValue) : nullptr);
                InsertOpenedWindowStep(tower, std::string(TypeName<CUIAdventurePage>()));
                InsertOpenedWindowStep(tower, std::string(TypeName<CUIPVE>()));
                CTutorialManager::Instance().CheckStartIndependentMenu(MS::DMTOWER);
            });
        case MS::TOWER_ELEMENTAL:
            if (!OwnLock(CONTENT_LOCK_TYPE::PVE_TOWER_ELEMENTAL)) return;
            return CUtils::EnsureDungeonModeBundles(DUNGEON_MODE::DM_TOWER_ELEMENT, [this, nValue] {
                const Handle<CUITowerElemental> tower = GetUI<CUITowerElemental>();
                if (!tower || tower->IsOpen) return;
                tower->OpenDungeonMode(
                    DUNGEON_MODE::DM_TOWER_ELEMENT, DUNGEON_SUB_MODE::DSM_EARTH,
                    nValue != 0 ? DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(nValue) : nullptr);
                PutHubInFront(tower, false);
                CTutorialManager::Instance().CheckStartIndependentMenu(MS::TOWER_ELEMENTAL);
            });

        case MS::DMRAID1:
        case MS::DMRAID2: {
            const bool first = eMenuState == MS::DMRAID1;
            if (!OwnLock(first ? CONTENT_LOCK_TYPE::PVE_RAID_A : CONTENT_LOCK_TYPE::PVE_RAID_B)) return;
            const DUNGEON_MODE mode = first ? DUNGEON_MODE::DM_RAID_1 : DUNGEON_MODE::DM_RAID_2;
            return CUtils::EnsureDungeonModeBundles(mode, [this, mode, nValue, bClear] {
                const Handle<CUIRaid> raid = GetUI<CUIRaid>();
                if (!raid) return;
                if (raid->IsOpen) {
                    if (!raid->IsSameMode(mode, nValue)) raid->OpenDungeonMode(mode, nValue);
                    return;
                }
                BackClear(bClear);
                raid->OpenDungeonMode(mode, nValue);
                // Unless they already are steps on the way back.
                PutHubInFront(raid, true);
                CTutorialManager::Instance().CheckStartIndependentMenu(mode == DUNGEON_MODE::DM_RAID_1 ? MS::DMRAID1
                                                                                                       : MS::DMRAID2);
            });
        }
        case MS::WORLD_BOSS:
            return CUtils::EnsureDungeonModeBundles(DUNGEON_MODE::DM_WORLD_BOSS, [this, bClear] {
                const Handle<CUIWorldBossMain> main = GetUI<CUIWorldBossMain>();
                if (!main) return;
                if (!main->IsOpen) BackClear(bClear);
                main->Open();
            });

        case MS::EVENT_BOSS_DUNGEON:
            if (!OwnLock(CONTENT_LOCK_TYPE::EVENT_BOSS_CHALLENGE)) return;
            return CUtils::EnsureDungeonModeBundles(DUNGEON_MODE::DM_EVENT_BOSS, [this, bClear] {
                const Handle<CUIEventBossDungeon> boss = GetUI<CUIEventBossDungeon>();
                if (!boss || boss->IsOpen) return;
                BackClear(bClear);
                boss->Open();
            });

        case MS::MONADGATE_MAINLOBBY: {
            CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::NORMAL;
            return openGateLobby(BG_TYPE::BT_MONADGATE, CMonadGateScene::Mode::MONADGATE_MONAD);
        }
        case MS::MONADGATE_NODE: {
            const auto gate = CDataManager::MonadGateData();
            if (gate && gate->IsRouteActive()) {
                const Handle<CUIMonadGateNodeMain> map = GetUI<CUIMonadGateNodeMain>();
                openAgain(map, [&] { map->Open(); });
                // Back from the route's map leads to the monad gate lobby.
                return PutMonadGateInFront(map);
            }
            CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::NORMAL;
            return openGateLobby(BG_TYPE::BT_MONADGATE, CMonadGateScene::Mode::MONADGATE_MONAD);
        }
        case MS::MONADGATE_ROUTESELELCT: {
            const Handle<CUIMonadGateRouteSelectPopup> routes = GetUI<CUIMonadGateRouteSelectPopup>();
            if (!routes || routes->IsOpen) return;
            BackClear(true);
            return routes->Open();
        }

        // The monad gate lobby with its singularity's face: the boss gate, the growth and the ranking.
        case MS::MONADGATE_SINGULARITY_LOBBY: {
            CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::SINGULARITY;
            return openGateLobby(BG_TYPE::BT_SINGULARITY, CMonadGateScene::Mode::SINGULARITY_MAIN);
        }
        // The singularity's hub and growth stand over the monad gate lobby, so that back leads through it even when
        // a shortcut came straight from the lobby of the game.
        case MS::MONADGATE_SINGULARITY: {
            CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::SINGULARITY;
            const bool made = IsLoaded<CUISingularityMain>();
            const Handle<CUISingularityMain> main = GetUI<CUISingularityMain>();
            if (!main) return;
            if (made) return OpenSingularityHub(main, bClear);
            return void(RunDetached(OpenSingularityHubNextFrame(main, bClear)));
        }
        case MS::MONADGATE_SINGULARITY_EQUIP: {
            CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::SINGULARITY;
            const Handle<CUISingularityGrowthEnhance> growth = GetUI<CUISingularityGrowthEnhance>();
            openAgain(growth, [&] { growth->Open(); });
            return PutMonadGateInFront(growth);
        }

        case MS::RECRUIT: {
            if (!OwnLock(CONTENT_LOCK_TYPE::MAIN_MENU_RECRUIT)) return;
            const Handle<CUIRecruit> recruit = GetUI<CUIRecruit>();
            return openFresh(recruit, [&] { recruit->Open(nValue); });
        }
        case MS::TEAM: {
            const Handle<CUIDungeonTeam> team = GetUI<CUIDungeonTeam>();
            return openFresh(team, [&] { team->OpenDeckSetting(true); });
        }
        case MS::INVENTORY: {
            if (!OwnLock(CONTENT_LOCK_TYPE::MAIN_MENU_INVENTORY)) return;
            const Handle<CUIInventory> inventory = GetUI<CUIInventory>();
            return openFresh(inventory, [&] { inventory->Open(INVENTORY_TAB_TYPE(std::clamp(nValue, 0, 4))); });
        }
        case MS::MISSION: {
            const Handle<CUIMissionMain> missions = GetUI<CUIMissionMain>();
            return openFresh(missions, [&] { missions->Open(); });
        }
        case MS::BATTLE_PASS: {
            const Handle<CUIBattlePass> pass = GetUI<CUIBattlePass>();
            return openFresh(pass, [&] { pass->Open(); });
        }
        // The guide opened over a screen is a panel of it; opened from a team or a result it stands alone, over the
        // screens that its close leads back to.
        case MS::GUIDE_QUEST:
        case MS::GUIDE_QUEST_FROM_ADVENTURE:
        case MS::GUIDE_QUEST_FROM_RESULT: {
            const Handle<CUIGuideQuestPopup> guide = GetUI<CUIGuideQuestPopup>();
            if (!guide) return;
            const auto category = nValue != 0 ? MISSION_CATEGORY_SUB_TYPE(nValue)
                                              : CMissionManager::Instance().GetCurrentGuideQuestSeason();
            if (eMenuState == MS::GUIDE_QUEST) return guide->Open(category, WINDOW_TYPE::WT_SUBWINDOW);
            if (eMenuState == MS::GUIDE_QUEST_FROM_ADVENTURE) GetUI<CUIAdventurePage>();
            BackClear(bClear);
            guide->Open(category, WINDOW_TYPE::WT_NOTIFICATION);
            if (eMenuState == MS::GUIDE_QUEST_FROM_RESULT) PutViewDungeonScreenInFront(guide);
            return;
        }
        case MS::CHAT: {
            const Handle<CUIChatPopup> chat = GetUI<CUIChatPopup>();
            if (chat && !chat->IsOpen) chat->Open(false);
            return;
        }
        case MS::FRIENDS: {
            if (!OwnLock(CONTENT_LOCK_TYPE::MAIN_MENU_FRIEND)) return;
            const Handle<CUIFriendMain> friends = GetUI<CUIFriendMain>();
            if (!friends || friends->IsOpen) return;
            return openFresh(friends, [&] { friends->Open(CUIFriendMain::FRIEND_TAB_TYPE(nValue)); });
        }
        case MS::ARCHIVE: {
            const Handle<CUIArchiveMain> archive = GetUI<CUIArchiveMain>();
            // The character tab opens the destination's character, if it names one.
            return openFresh(archive, [&] { archive->Open(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::CHARACTER, nValue); });
        }
        case MS::MAIL: {
            const Handle<CUIMailbox> mailbox = GetUI<CUIMailbox>();
            if (mailbox && !mailbox->IsOpen) mailbox->Open();
            return;
        }
        // The awakening is the home base's gift facility: inside the base the camera flies there, outside it the
        // window opens over the lobby; while the facility is shut the base is where the player is sent.
        case MS::CHARACTER_AWAKENING: {
            if (!OwnLock(CONTENT_LOCK_TYPE::AGIT_MAIN)) return;
            const bool inBase = bool(CAgitScene::Instance());
            if (!CFacilityManager::Instance().IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_GIFT)) {
                if (inBase) return;
                SceneChangeCheck();
                return CSceneManager::Instance().LoadScene(SCENE_TYPE::AGIT);
            }
            if (inBase) return EnterFacility(FACILITY_CATEGORY_TYPE::FCT_GIFT);
            const Handle<CUICharacterAwakening> awakening = GetUI<CUICharacterAwakening>();
            return openAgain(awakening, [&] { awakening->OpenUI(); });
        }
        case MS::SYNCHRO: {
            const Handle<CUICharacterSynchro> synchro = GetUI<CUICharacterSynchro>();
            return openFresh(synchro, [&] { synchro->Open(); });
        }
        case MS::CHARACTER_FUSION: {
            if (!OwnLock(CONTENT_LOCK_TYPE::CHARACTER_FUSION)) return;
            const Handle<CUICharacterFusion> fusion = GetUI<CUICharacterFusion>();
            return openAgain(fusion, [&] { fusion->Open(nValue); });
        }
        case MS::CHALLENGE_SWEEP: {
            const Handle<CUIChallengeSweapPopup> sweep = GetUI<CUIChallengeSweapPopup>();
            if (sweep && !sweep->IsOpen) sweep->Open();
            return;
        }
        case MS::COSTUME_PREVIEW: {
            // The preview stands over whatever the player looked from, and never clears.
            const Handle<CUICostumePreviewMain> preview = GetUI<CUICostumePreviewMain>();
            if (!preview || preview->IsOpen) return;
            return CUtils::EnsureCostumeTestBundles(nValue, [preview, nValue] {
                if (preview) preview->Open(nValue, 0);
            });
        }
        case MS::SETTINGS: {
            const Handle<CUIOptionWindow> options = GetUI<CUIOptionWindow>();
            if (options && !options->IsOpen) options->Open(OPTION_TAB_TYPE(nValue));
            return;
        }

        case MS::LOBBY: {
            // Home is no screen the player had open before a battle.
            m_OpenedWindowStepList.ForgetReturn();
            if (CSceneManager::Instance().CurrentScene != SCENE_TYPE::LOBBY) {
                SceneChangeCheck();
                return CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
            }
            if (!IsOpen<CUILobby>()) {
                RemoveOpenedWindowStep(std::string(TypeName<CUILobby>()));
                if (const Handle<CUILobby> lobby = GetUI<CUILobby>()) lobby->OpenUI();
                CloseAllStepExcludeLobby();
                InitializeLobbyOpenedStep();
            }
            CTutorialManager::Instance().CheckStart();
            return;
        }
        case MS::AGIT:
            if (!OwnLock(CONTENT_LOCK_TYPE::AGIT_MAIN) || IsOpen("CUIAgit")) return;
            return SetVisibleBlackPanel(true, [] { CSceneManager::Instance().LoadScene(SCENE_TYPE::AGIT); });

        case MS::SHOP:
            if (OpensCrystalTab(nValue) && !CrystalTabHasProducts())
                return void(SimpleMessage(GetML("SYS_PRODUCT_DISABLE")));
            return shop(SHOP_TAB_TYPE(nValue), 0);
        case MS::SHOP_CONTENT:
            if (OpensCrystalTab(nValue) && !CrystalTabHasProducts())
                return void(SimpleMessage(GetML("SYS_PRODUCT_DISABLE")));
            // A locked contents shop says so and leaves the open shop as it is.
            if (!CShopManager::IsShopUnLock("CUIContentsShop", true)) return;
            if (IsShopOpen()) BackClear(bClear);
            if (const Handle<CUIContentsShop> contents = GetUI<CUIContentsShop>())
                contents->Open(SHOP_TAB_TYPE::FRIENDSHIP, 0);
            return;
        case MS::EVENT_SHOP: {
            if (!OwnLock(CONTENT_LOCK_TYPE::MAIN_MENU_SIDESTORY)) return;
            const Handle<CUIEventShop> events = GetUI<CUIEventShop>();
            // Without an event asked for, the shop opens on the tab it last chose.
            return openFresh(events, [&] { events->OpenUI(); });
        }
        case MS::SUPPORT_SURVEY: return shop(SHOP_TAB_TYPE::RESEARCH, 0);
        case MS::EVENT_SHOP_IDX: return shop(SHOP_TAB_TYPE::EVENT, nValue);
        case MS::EVENT_ALWAYS_SHOP_IDX: return shop(SHOP_TAB_TYPE::EVENT_ALWAYS, nValue);
        case MS::PVP_SHOP: return shopOfCategory(PRODUCT_CATEGORY::PC_PVP);
        case MS::ASSET_SHOP: return shopOfCategory(PRODUCT_CATEGORY::PC_NORMAL);
        case MS::FRIEND_SHOP: return shopOfCategory(PRODUCT_CATEGORY::PC_FRIENDSHIP);
        case MS::PIECE_SHOP: return shopOfCategory(PRODUCT_CATEGORY::PC_PIECE);
        case MS::MEMORYSTAR_SHOP: return shopOfCategory(PRODUCT_CATEGORY::PC_MEMORY_STAR);
        case MS::WORLD_BOSS_SHOP: return shopOfCategory(PRODUCT_CATEGORY::PC_WORLD_BOSS);
        case MS::TOWER_SHOP: return shopOfCategory(PRODUCT_CATEGORY::PC_RESEARCH);

        case MS::CHARACTER: {
            const Handle<CUICharacterMainPage> roster = GetUI<CUICharacterMainPage>();
            return openFresh(roster, [&] { roster->Open(); });
        }
        case MS::CHARACTER_EQUIP_MANAGE: {
            const Handle<CUIEquipManage> manage = GetUI<CUIEquipManage>();
            const auto character = CUIEquipManage::CharacterFor(nValue);
            if (!character) return CDebug::LogError(Format("No hero to manage the equipment of: {0}", nValue));
            return openAgain(manage, [&] { manage->Open(character, PRESET_TYPE::PT_NONE); });
        }
        case MS::CHARACTER_TRUST: {
            // The value is the hero's UID; without one (back from the affinity scene) the selected hero.
            const Handle<CUITrustMain> trust = GetUI<CUITrustMain>();
            const int64_t uid = nValue != 0 ? nValue : CPlayer::SelectedCharacterUID;
            if (!CPlayer::CharacterInventory().GetCharacter(uid) && CPlayer::SelectAffinityCharacterUID == 0) return;
            if (!trust || trust->IsOpen) return;
            trust->Open(uid);
            // Back leads through the hero's card to the roster. The roster is named under the trust window first, as
            // the hub is under a content of its own: both wait for the trust window's step, and the card then comes
            // between.
            AddFrontOpenedWindowStep(trust, GetUI<CUICharacterMainPage>());
            return AddFrontOpenedWindowStep(trust, GetUI<CUICharacterInfo>());
        }
        case MS::CHARACTER_SKILL:
        case MS::CHARACTER_TRANSCENDENT:
        case MS::CHARACTER_INFO:
        case MS::CHARACTER_EQUIPMENT:
        case MS::CHARACTER_SPECIALEQUIPMENT: {
            const Handle<CUICharacterInfo> card = GetUI<CUICharacterInfo>();
            if (!card || card->IsOpen) return;
            BackClear(bClear);
            return CUICharacterInfo::OpenFromMenu(CharacterInfoTab(eMenuState), nValue);
        }

        case MS::MISSION_RAID: {
            const Handle<CUIEventRaidMission> raid = GetUI<CUIEventRaidMission>();
            return openAgain(raid, [&] { raid->Open(MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_1); });
        }

        case MS::GUILD:
        case MS::GUILD_AGIT: return MoveGuild();
        case MS::GUILD_DUNGEON:
            return MoveGuild([] {
                CUtils::EnsureDungeonModeBundles(DUNGEON_MODE::DM_GUILD_DUNGEON, [] {
                    if (const Handle<CUIGuildDungeon> dungeon = CUIManager::Instance().GetUI<CUIGuildDungeon>())
                        dungeon->Open();
                });
            });
        case MS::GUILD_RAID: return MoveGuild([] { CPlayer::Guild().OpenGuildRaid(); });
        case MS::GUILD_JOINED: return MoveGuild([] { CUIManager::Instance().GetUI<CUIGuildJoined>()->Open(); });
        case MS::GUILD_SHOP: return MoveGuildShop([] { CUIManager::Instance().GetUI<CUIGuildShop>()->Open(); });

        case MS::ADVENTURE:
        case MS::ADVENTURE_HARD:
        case MS::MAIN_STORY:
        case MS::ORIGIN_STORY: {
            if (eMenuState == MS::ORIGIN_STORY && !OwnLock(CONTENT_LOCK_TYPE::ORIGIN_STORY)) return;
            const bool adventure = eMenuState == MS::ADVENTURE || eMenuState == MS::ADVENTURE_HARD;
            const bool viewInUse = CPlayer::CurrentViewDungeonID != 0 && CPlayer::UseViewDungeonID;
            const int dungeon = adventure ? GetAdventureStoryDungeonID(nValue) : nValue;
            if ((!adventure || nValue > 0 || viewInUse) && !CDungeonDataManager::CanMoveStoryDungeon(dungeon, true))
                return;
            const STORY_TYPE type = adventure                        ? GetAdventureStoryType(nValue)
                                    : eMenuState == MS::ORIGIN_STORY ? STORY_TYPE::ORIGIN
                                                                     : STORY_TYPE::MAIN;
            const Handle<CUIStory> story = GetUI<CUIStory>();
            return openAgain(story, [&] { story->Open(type, dungeon); });
        }

        case MS::BATTLE_TUTORIAL: {
            const Handle<CUIWorld> world = GetUI<CUIWorld>();
            return openFresh(world, [&] { world->Open(CDungeonDataManager::GetBattleTutorialAreaID(), false, false); });
        }

        // The home base's facilities are entered as the player would: the camera flies there and the facility's
        // window opens when it arrives.
        case MS::FACILITY:
            if (!OwnLock(CONTENT_LOCK_TYPE::AGIT_MAIN)) return;
            return EnterFacility(FACILITY_CATEGORY_TYPE::FCT_NONE);
        case MS::AETHER:
            if (!OwnLock(CONTENT_LOCK_TYPE::AGIT_MAIN) || !CFacilityManager::AetherChanger().IsOpen()) return;
            return EnterFacility(FACILITY_CATEGORY_TYPE::FCT_AETHER);
        case MS::CUSTOM_CRAFT:
            if (!OwnLock(CONTENT_LOCK_TYPE::AGIT_MAIN) || !CFacilityManager::CustomCraft().IsOpen()) return;
            return EnterFacility(FACILITY_CATEGORY_TYPE::FCT_CUSTOM_CRAFT);
        // A shut workshop has been told of by the move's own lock.
        case MS::CRAFTING:
            if (!OwnLock(CONTENT_LOCK_TYPE::AGIT_MAIN) || !CFacilityManager::CraftWorkshop().IsOpen()) return;
            return EnterFacility(FACILITY_CATEGORY_TYPE::FCT_CRAFT);

        case MS::DETACH: {
            if (!CFacilityManager::Detachment().IsOpen())
                return void(CFacilityManager::Instance().HasEnchanted(FACILITY_ENCHANT_TYPE::FET_DETACH_OPEN, true));
            const Handle<CUIDetachment> dispatch = GetUI<CUIDetachment>();
            return openFresh(dispatch, [&] { dispatch->Open(); });
        }
        // The stall itself: the shop's facility shows the limited corner, whose stall button comes here.
        case MS::PERSONALSHOP: {
            if (!OwnLock(CONTENT_LOCK_TYPE::AGIT_MAIN)) return;
            if (!CFacilityManager::PersonalShop().IsOpen())
                return void(CFacilityManager::Instance().HasEnchanted(FACILITY_ENCHANT_TYPE::FET_SHOP_OPEN, true));
            const Handle<CUIPersonalShop> stall = GetUI<CUIPersonalShop>();
            return openFresh(stall, [&] { stall->OpenUI(); });
        }
        // Its entry does not test the facility, and a shut one is passed over without a word, as the custom craft.
        case MS::LIMITED_PERSONAL_SHOP:
            if (!OwnLock(CONTENT_LOCK_TYPE::AGIT_MAIN) || !CFacilityManager::LimitedPersonalShop().IsOpen()) return;
            return EnterFacility(FACILITY_CATEGORY_TYPE::FCT_LIMITED_PERSONAL_SHOP);
        case MS::IRREGULAR: {
            if (!OwnLock(CONTENT_LOCK_TYPE::IRREGULAR_INFILTRATE)) return;
            const Handle<CUIIrregularMain> hub = GetUI<CUIIrregularMain>();
            return openAgain(hub, [&] { hub->Open(); });
        }
        case MS::CHASE_DETAIL: {
            // The detail is of the boss that a battle has just left; with none in play the chase's bosses show, as
            // the detail has nothing to draw.
            const auto irregular = CDataManager::IrregularData();
            if (irregular && irregular->HasChaseBossContext()) {
                const Handle<CUIChaseDetail> window = GetUI<CUIChaseDetail>();
                // Back from the boss after its battle leads to the chase, not to the lobby the battle left for.
                return openAgain(window, [&] {
                    window->Open(-1, [window] {
                        if (window) Instance().InsertOpenedWindowStep(window, std::string(TypeName<CUIChaseBoss>()));
                    });
                });
            }
            [[fallthrough]];
        }
        case MS::CHASE: {
            if (eMenuState == MS::CHASE && !OwnLock(CONTENT_LOCK_TYPE::IRREGULAR_CHASE)) return;
            return CUtils::EnsureDungeonModeBundles(DUNGEON_MODE::DM_IRREGULAR_CHASE, [bClear] {
                CUIManager& ui = Instance();
                const Handle<CUIChaseBoss> window = ui.GetUI<CUIChaseBoss>();
                if (!window) return;
                if (!window->IsOpen) ui.BackClear(bClear);
                window->Open();
            });
        }
        case MS::IRREGULAR_POINT_EXCHANGE: {
            const Handle<CUIIrregularPointExchange> exchange = GetUI<CUIIrregularPointExchange>();
            return openAgain(exchange, [&] { exchange->Open(); });
        }

        case MS::HELP:
        case MS::SHORTCUT_START:
        case MS::ITEM_SMELTING:
        case MS::ITEM_BREAK_LIMIT:
        case MS::CHAT_BOT:
        case MS::TOWER_HARD:
        case MS::TOWER_VERY_HARD:
        case MS::ADVENTURE_LICENSE_CHALLENGE:
        case MS::GUILD_RAID_SUBBOSS:
        case MS::PVP_REALTIME_MASTER:
        case MS::GIFT:
        case MS::FIRE_WORKS: return CDebug::LogError("Not Defined Type : " + EnumName(eMenuState));

        // Asked for with no event chosen (a shortcut of the tables, a mission's move): the one event on now, or the
        // list to choose from when there are several, as the adventure page's event button does.
        case MS::EVENT_DUNGEON: {
            if (!OwnLock(CONTENT_LOCK_TYPE::EVENT_DUNGEON)) return;
            if (!EventDungeonTables::Instance().GetEventDungeonTemplet(CPlayer::CurrentEventID)) {
                const auto offered = CUtilUI::GetOfferedEventDungeonList();
                if (offered.empty()) return void(SimpleMessage(GetML("SYS_ADVENTUREPAGE_EVENT_ERROR")));
                if (offered.size() > 1) {
                    if (const Handle<CUIEventDungeonList> list = GetUI<CUIEventDungeonList>(); list && !list->IsOpen)
                        list->Open();
                    return;
                }
                CPlayer::CurrentEventID = offered.front()->ID;
            }
            const Handle<CUIEventDungeon> event = GetUI<CUIEventDungeon>();
            return openAgain(event, [&] { event->Open(CPlayer::CurrentEventID, nValue); });
        }

        case MS::ANNIVERSARY_EVENT: {
            const int id = CPlayer::AnniversaryEvent().GetEventID();
            if (id == 0) return;
            const Handle<CUITotalEventPopup> popup = GetUI<CUITotalEventPopup>();
            return openFresh(popup, [&] { popup->Open(id); });
        }

        case MS::DEMIURGE_MISSION: {
            if (!CDemiurgeMissionManager::Instance().OpenCheckDemiMission())
                return SimpleCommonMessage(GetML("SYS_NOT_OPEN_DUNGEON"));
            const auto row = EventTables::Instance().GetEventUITemplet(EVENT_TYPE::ET_MISSION, 4);
            if (row && !IsOpen<CUITotalEventPopup>()) GetUI<CUITotalEventPopup>()->Open(row->ID);
            return;
        }

        // A festival that is over opens too: its window tells so and sends the player home.
        case MS::ANNIVERSARY_FESTIVAL: {
            const Handle<CUIAnniversaryFestivalMain> festival = GetUI<CUIAnniversaryFestivalMain>();
            return openAgain(festival, [&] { festival->Open(0); });
        }

        // The festivals ask their lock as it stands, and a lock met here is not yet counted as newly opened.
        case MS::ZIVODO: {
            if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::ZIVODO_FESTIVAL))
                return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::ZIVODO_FESTIVAL);
            const Handle<CUIZivodoMain> festival = GetUI<CUIZivodoMain>();
            return openAgain(festival, [&] { festival->Open(nValue); });
        }

        case MS::RUREZI_SETTLEMENT: {
            if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::RUREZI_SETTLEMENT))
                return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::RUREZI_SETTLEMENT);
            if (!CPlayer::RureziSettlement().IsEnable()) return;
            const Handle<CUIRureziSettlementMain> settlement = GetUI<CUIRureziSettlementMain>();
            return openAgain(settlement, [&] { settlement->Open(nValue); });
        }

        // The new players' welcome is reached from the settlement's slide, while the settlement runs.
        case MS::NEW_USER_MISSION: {
            if (!CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_NEW) ||
                !CPlayer::RureziSettlement().IsEnable())
                return;
            const Handle<CUIReturnUserPopup> welcome = GetUI<CUIReturnUserPopup>();
            return openAgain(welcome, [&] { welcome->Open(ATTENDANCE_TYPE::ATT_NEW); });
        }

        case MS::RUREZI_SUPPORTERS: {
            const Handle<CUIRureziSupprotersPopup> supporters = GetUI<CUIRureziSupprotersPopup>();
            // The supporters always stand over the hub alone, whatever the move asked.
            if (!supporters) return;
            if (!supporters->IsOpen) BackClear(true);
            supporters->Open();
            return;
        }

        // The island is a scene over the lobby, which opens the island's window once it has loaded.
        case MS::RUIN_ISLAND: {
            if (!OwnLock(CONTENT_LOCK_TYPE::PVE_EXPLORATION)) return;
            const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
            if (lobby && lobby->CurAdditiveScene() != ADDITIVE_SCENE_TYPE::RUIN_ISLAND)
                lobby->SetAdditiveSceneType(ADDITIVE_SCENE_TYPE::RUIN_ISLAND);
            return;
        }

        // The board's scene opens its window once its entry is over; a move within the scene opens it at once.
        case MS::INFILTRATE: {
            if (!OwnLock(CONTENT_LOCK_TYPE::IRREGULAR_INFILTRATE)) return;
            const Handle<CInfiltrateScene> board = CInfiltrateScene::Instance();
            if (!board || board->IsEntryRunning()) return;
            const Handle<CUIInfiltrateMain> main = GetUI<CUIInfiltrateMain>();
            return openAgain(main, [&] { main->Open(); });
        }

        default: break;
    }
    // A shortcut of the tables to a state that names no window of its own leaves the player where they are.
    CDebug::LogError("Not Defined Type : " + EnumName(eMenuState));
}

SCENE_TYPE CUIManager::SceneCheck(MENU_STATE eMenuState) {
    switch (eMenuState) {
        case MS::PVP:
        case MS::ADVENTURE:
        case MS::PVE:
        case MS::SIDESTORY:
        case MS::NOTICE:
        case MS::CHARACTER:
        case MS::CHARACTER_TRUST:
        case MS::TEAM:
        case MS::ARCHIVE:
        case MS::MISSION:
        case MS::RECRUIT:
        case MS::SHOP:
        case MS::FRIENDS:
        case MS::ADVENTURE_PAGE:
        case MS::SUPPORT_SURVEY:
        case MS::MAIN_STORY:
        case MS::ORIGIN_STORY:
        case MS::EVENT_DUNGEON:
        case MS::CHARACTER_SKILL:
        case MS::CHARACTER_EQUIP_MANAGE:
        case MS::WORLD_BOSS:
        case MS::TOWER_ELEMENTAL:
        case MS::PVP_LOBBY:
        case MS::PVP_REALTIME:
        case MS::WORLD_BOSS_SHOP:
        case MS::TOWER_SHOP:
        case MS::ADVENTURE_LICENSE:
        case MS::IRREGULAR:
        case MS::CHARACTER_FUSION:
        case MS::CHASE:
        case MS::CHASE_DETAIL:
        case MS::ZIVODO:
        case MS::RUREZI_SETTLEMENT: return SCENE_TYPE::LOBBY;
        // The monad gate's hall keeps its own inventory, for the singularity's equipment.
        case MS::INVENTORY: return CMonadGateScene::Instance() ? SCENE_TYPE::MONADGATE : SCENE_TYPE::LOBBY;
        case MS::GUILD:
        case MS::GUILD_DUNGEON:
        case MS::GUILD_RAID:
        case MS::GUILD_AGIT:
        case MS::GUILD_SHOP:
        case MS::GUILD_JOINED:
            if (HasGuild()) return SCENE_TYPE::GUILD_AGIT;
            return CPlayer::Guild().IsEnableJoin() ? SCENE_TYPE::LOBBY : SCENE_TYPE::NONE;
        case MS::FIRE_WORKS: return SCENE_TYPE::FIRE_WORKS;
        case MS::INFILTRATE: return SCENE_TYPE::INFILTRATE;
        default: break;
    }
    if (Between(eMenuState, MS::DMGOLD, MS::DMREMAINS_MAP) ||
        Between(eMenuState, MS::BATTLE_TUTORIAL, MS::CHARACTER_SPECIALEQUIPMENT) ||
        Between(eMenuState, MS::BATTLE_PASS, MS::PVP_SHOP) ||
        Between(eMenuState, MS::ASSET_SHOP, MS::MEMORYSTAR_SHOP) ||
        Between(eMenuState, MS::PVP_FRIENDLY, MS::RUIN_ISLAND) ||
        Between(eMenuState, MS::COSTUME_PREVIEW, MS::PVP_REALTIME_TACTICS_REMATCH) ||
        Between(eMenuState, MS::PVP_REALTIME_TACTICS, MS::DM_FARMING))
        return SCENE_TYPE::LOBBY;
    if (Between(eMenuState, MS::FACILITY, MS::CUSTOM_CRAFT)) return SCENE_TYPE::AGIT;
    if (Between(eMenuState, MS::MONADGATE_MAINLOBBY, MS::MONADGATE_SINGULARITY_EQUIP)) return SCENE_TYPE::MONADGATE;
    return SCENE_TYPE::NONE;
}

void CUIManager::SceneChangeCheck() {
    const Handle<CUIWindow> popup = Instance().FindLoaded("CUITutorialActionPopup");
    // Only a running tutorial's popup is taken down with its block panel.
    if (!popup || !CTutorialManager::Instance().IsTutorial) return;
    if (const Handle<CUITutorialActionPopup> overlay = popup.As<CUITutorialActionPopup>(); overlay && overlay->Panel())
        overlay->Panel()->Release();
    popup->CloseUI(false);
}

MENU_STATE CUIManager::GetMenuStateFromWindowName(std::string_view windowName) {
    static const std::pair<std::string_view, MS> names[] = {
        {"CUIPvpMain", MS::PVP},
        {"CUIAdventurePage", MS::ADVENTURE},
        {"CUIWorld", MS::ADVENTURE},
        {"CUIPVE", MS::PVE},
        {"CUISideStory", MS::SIDESTORY},
        {"CUICharacterMainPage", MS::CHARACTER},
        {"CUIDungeonTeam", MS::TEAM},
        {"CUIInventory", MS::INVENTORY},
        {"CUIArchiveMain", MS::ARCHIVE},
        {"CUIMissionMain", MS::MISSION},
        {"CUIRecruit", MS::RECRUIT},
        {"CUIGeneralShop", MS::SHOP},
        {"CUIContentsShop", MS::SHOP},
        {"CUIFriendMain", MS::FRIENDS},
        {"CUIGuildAgit", MS::GUILD},
        {"CUIGuildNotJoin", MS::GUILD},
        {"CUIGuildBoard", MS::GUILD},
        {"CUIOptionWindow", MS::SETTINGS},
        {"CUILobby", MS::LOBBY},
        {"CUIAgit", MS::AGIT},
        {"CUIChatPopup", MS::CHAT},
        {"CUIMailbox", MS::MAIL},
        {"CUIEventRaidMission", MS::MISSION_RAID},
        {"CUIChallengeSweapPopup", MS::CHALLENGE_SWEEP},
        {"CUIRaid", MS::DMRAID1},
        {"CUITower", MS::DMTOWER},
        {"CUIRemain", MS::DMREMAINS},
        {"CUIGuildDungeon", MS::GUILD_DUNGEON},
        {"CUIGuildRaid", MS::GUILD_RAID},
        {"CUIEventDungeon", MS::EVENT_DUNGEON},
        {"CUIGuildShop", MS::GUILD_SHOP},
        {"CUICharacterInfo", MS::CHARACTER_INFO},
        {"CUIBattlePass", MS::BATTLE_PASS},
        {"CUIEquipManage", MS::CHARACTER_EQUIP_MANAGE},
        {"CUIWorldBossMain", MS::WORLD_BOSS},
        {"CUITowerElemental", MS::TOWER_ELEMENTAL},
        {"CUIPvpLobby", MS::PVP_LOBBY},
        {"CUIPvpRealtime", MS::PVP_REALTIME},
        {"CUIGuildJoined", MS::GUILD_JOINED},
        {"CUIPvpFriendly", MS::PVP_FRIENDLY},
        {"CUIPvpFriendlySearch", MS::PVP_FRIENDLYLIST},
        {"CUIPieceDungeonMain", MS::PIECE_DUNGEON},
        {"CUIEventBossDungeon", MS::EVENT_BOSS_DUNGEON},
        {"CUICharacterAwakening", MS::CHARACTER_AWAKENING},
        {"CUIAdventureLicenseMain", MS::ADVENTURE_LICENSE},
        {"CUIIrregularMain", MS::IRREGULAR},
        {"CUICharacterFusion", MS::CHARACTER_FUSION},
        {"CUIPvpRealtimeTactics", MS::PVP_REALTIME_TACTICS_REMATCH},
        {"CUIFacilityMain", MS::FACILITY},
        {"CUIAetherChanger", MS::AETHER},
        {"CUIDetachment", MS::DETACH},
        {"CUICrafting", MS::CRAFTING},
        {"CUILimitedPersonalShopPopup", MS::LIMITED_PERSONAL_SHOP},
        {"CUICustomCraft", MS::CUSTOM_CRAFT},
        {"CUICharacterSynchro", MS::SYNCHRO},
        {"CUIInfiltrateMain", MS::INFILTRATE},
        {"CUIChaseBoss", MS::CHASE},
        {"CUIIrregularPointExchange", MS::IRREGULAR_POINT_EXCHANGE},
        {"CUIMonadGate", MS::MONADGATE_MAINLOBBY},
        {"CUIMonadGateNodeMain", MS::MONADGATE_NODE},
        {"CUISingularityMain", MS::MONADGATE_SINGULARITY},
        {"CUISingularityGrowthEnhance", MS::MONADGATE_SINGULARITY_EQUIP},
        {"CUIZivodoMain", MS::ZIVODO},
        {"CUIRureziSettlementMain", MS::RUREZI_SETTLEMENT},
    };
    // The story window tells by what it shows; only the adventure is known while none is loaded.
    if (windowName == "CUIStory") {
        const Handle<CUIStory> story =
            CUIManager::IsNull() ? nullptr : Instance().FindLoaded(windowName).As<CUIStory>();
        if (!story) return MS::ADVENTURE;
        if (story->StoryType() == STORY_TYPE::ORIGIN) return MS::ORIGIN_STORY;
        if (story->StoryType() == STORY_TYPE::MAIN) return MS::MAIN_STORY;
        return MS::ADVENTURE;
    }
    for (const auto& [name, state] : names) {
        if (name == windowName) return state;
    }
    return MS::NONE;
}

int CUIManager::GetAdventureStoryDungeonID(int dungeonID) {
    if (dungeonID >= 1) return dungeonID;
    if (CPlayer::CurrentViewDungeonID != 0 && CPlayer::UseViewDungeonID && CPlayer::CurrentViewDungeonID > 0)
        return CPlayer::CurrentViewDungeonID;
    const auto lastOf = [](STORY_TYPE story) {
        const int playable = CDungeonDataManager::GetLastPlayableStoryDungeonID(story);
        return playable >= 1 ? playable : CPlayer::GetStoryDungeonID(story);
    };
    const STORY_TYPE story =
        CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::ORIGIN_STORY) ? STORY_TYPE::ORIGIN : STORY_TYPE::MAIN;
    const int dungeon = lastOf(story);
    if (story == STORY_TYPE::ORIGIN && dungeon < 1) return lastOf(STORY_TYPE::MAIN);
    return dungeon;
}

STORY_TYPE CUIManager::GetAdventureStoryType(int dungeonID) {
    STORY_TYPE story = STORY_TYPE::MAIN;
    if (!CDungeonDataManager::TryGetStoryTypeByDungeonID(GetAdventureStoryDungeonID(dungeonID), story))
        return STORY_TYPE::MAIN;
    return story;
}

void CUIManager::MoveStoryWindow(int dungeonID) {
    if (!CDungeonDataManager::CanMoveStoryDungeon(dungeonID, true)) return;
    STORY_TYPE story = STORY_TYPE::MAIN;
    if (!CDungeonDataManager::TryGetStoryTypeByDungeonID(dungeonID, story)) return MoveWindow(MS::ADVENTURE);
    MoveWindow(story == STORY_TYPE::ORIGIN ? MS::ORIGIN_STORY : MS::MAIN_STORY, dungeonID, false);
}

void CUIManager::MoveStoryAreaWindow(int areaID) {
    if (!CDungeonDataManager::CanMoveStoryArea(areaID, true)) return;
    const int dungeon = CDungeonDataManager::GetDefaultStoryDungeonIDFromArea(areaID);
    if (dungeon < 1) return MoveWindow(MS::ADVENTURE);
    MoveStoryWindow(dungeon);
}

namespace {

/// The two guild shortcuts answer a player without a guild alike: the guild search, or when joining again is possible.
bool AnswerWithoutGuild() {
    if (HasGuild()) return false;
    if (CPlayer::Guild().IsEnableJoin()) {
        CUIManager::Instance().GetUI<CUIGuildNotJoin>()->Open();
    } else {
        CUIManager::Instance().SimplePositiveMessage(CPlayer::Guild().StrGuildReJoinMessage());
    }
    return true;
}

}  // namespace

void CUIManager::MoveGuild(Action OnEndInitGuild) {
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::GUILD))
        return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::GUILD);
    if (AnswerWithoutGuild()) return;
    if (OnEndInitGuild)
        return CNetwork::Request(CWebREQ_GuildInfo(),
                                 [OnEndInitGuild](Shared<CWebRES_GuildInfo>) { OnEndInitGuild(); });
    if (CSceneManager::Instance().CurrentScene != SCENE_TYPE::GUILD_AGIT)
        return CSceneManager::Instance().LoadScene(SCENE_TYPE::GUILD_AGIT);
    const Handle<CUIGuildAgit> agit = CUIManager::Instance().GetUI<CUIGuildAgit>();
    if (agit->IsOpen) return agit->InitGuildInfo();
    agit->Open(true);
}

void CUIManager::MoveGuildShop(Action OnEndInitGuild) {
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::GUILD))
        return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::GUILD);
    if (AnswerWithoutGuild()) return;
    if (!OnEndInitGuild) return;
    CNetwork::Request(CWebREQ_GuildInfo(), [OnEndInitGuild](Shared<CWebRES_GuildInfo>) {
        CUIManager::Instance().GetUI<CUIGuildAgit>()->InitGuildInfoInit(CPlayer::Guild().IsEnableAttend());
        OnEndInitGuild();
    });
}

bool CUIManager::IsShopOpen() const { return IsOpen("CUIGeneralShop") || IsOpen("CUIContentsShop"); }

void CUIManager::SetMoveQuickBeforeWindow() {
    const Handle<CUIWindow> top = GetCurrentUsedTopMenuWindow(0);
    // Without a live window on top there is nothing to return to.
    m_QuickBeforeWindowName = top ? std::string(top->GetNode()->Name()) : std::string();
    m_bAddBeforeWindow = false;
    m_bPrewindowJump = false;
    m_eQuickBeforeScene = SCENE_TYPE::NONE;
}

void CUIManager::CheckQuickBeforeWindow(SCENE_TYPE eSceneType) {
    if (m_QuickBeforeWindowName.empty()) return;
    // The name goes under the screen to come, not over the one on view: the change of screen closes the one on view
    // without looking past it.
    if (eSceneType != SCENE_TYPE::NONE) {
        m_bPrewindowJump = true;
        m_eQuickBeforeScene = eSceneType;
    }
    // Under the screen that the move shows, rather than on top: when the move shows none (its window was open), the
    // name would stand over the screen on view with no window of its own.
    m_OpenedWindowStepList.PutUnderNext(std::exchange(m_QuickBeforeWindowName, {}));
}
