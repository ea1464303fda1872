// The modes that start in a way of their own: the adventure licence, the infiltrate board, the boss chase, the monad
// gate, the singularity, the ruin island and the remains. A deck save that fails stops each of them with the snapshot
// kept, and a window lock taken for a start is given back however the start ends.

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_records.h"
#include "data/modes/irregular_records.h"
#include "data/modes/irregular_tables.h"
#include "features/arena/pvp_manager.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/contents/adventure_license.h"
#include "player/contents/singularity.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/messages/singularity_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/scene_manager.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid_enter_confirm.h"
#include "ui/guild/guild_raid_geis_select.h"
#include "ui/monad_gate/monad_gate_node_map.h"
#include "ui/remains/remain_map.h"
#include "ui/team/character_change_item.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/team_setting.h"

namespace {

// The pause between the enter sound and the rest of the start, used by the monad gate and the ruin
// island. It is waited in real time, with the interface locked.
constexpr float ModeStartSeconds = 1;
constexpr float RemainsSettleSeconds = 0.2f;

// The scene loader takes the scene as text, so the number is formatted first: 12 goes in as "12".
void LoadModeBattle(int sceneID) { CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, Format("{0}", sceneID)); }

void ShowDefencePart(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void PlayEnter() { CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_DungeonEnter"); }

// Shown in place of a start when the ticket check fails. The optional callback lets a mode redraw
// itself afterwards; only the chase passes one.
void OpenStaminaPurchase(std::function<void()> closed = {}) {
    CUIManager::Instance().GetUI<CUIBuyTicketPopup>()->Open(TICKET_TYPE::TICKET_STAMINA, std::move(closed));
}

/// The monad gate's deck as the service takes it: the character id of each slot, 0 for an empty one.
CWebREQ_MonadGateDeckUpdate MonadDeckRequest(const CCharacterDeck& deck) {
    CWebREQ_MonadGateDeckUpdate request;
    const auto monad = CDataManager::MonadGateData();
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) {
        const auto character = monad ? monad->GetCharacterData(deck.GetCharacter(slot)) : nullptr;
        request.CharIDList.push_back(character ? character->ID() : 0);
    }
    return request;
}

// The inventory is looked at only when the window says the check applies, since the second call is
// skipped if the first gives false.
bool InventoryBlocks(const CUIDungeonTeam& window) {
    return window.IsNeedInventoryCheck() && CPlayer::ItemInventory().IsInventoryFull(true, 0, 0);
}

}  // namespace

// --- Adventure licence, infiltrate and chase

void CUIDungeonTeam::OnClickStartAdventureLicense() {
    CAdventureLicense& license = CPlayer::AdventureLicense();
    if (license.GetRemainEnterCount() <= 0) {
        CDebug::LogWarning("The adventure licence has no entries left");
        return Message("SYS_DUNGEON_LIMITCOUNT");
    }
    if (InventoryBlocks(*this)) return;
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    int members = 0;
    // A missing deck is read as an empty list, so it ends at the empty team notice below rather
    // than needing a branch of its own.
    for (const int64_t uid : deck ? deck->MemberList : std::vector<int64_t>{}) {
        // A uid of 0 marks an empty slot. It is not counted as a member and has no entries to
        // check.
        if (uid == 0) continue;
        ++members;
        if (m_TeamSetting->RemainEnterCountFunc(uid) < 1) return Message("SYS_ADVENTURE_LICENSE_ENTER_COUNT_02");
    }
    if (members == 0) return Message("SYS_ADVENTURE_LICENSE_ENTER_COUNT_03");

    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    const auto selected = license.m_SelectDungeonTemplet;
    if (!dungeon || !CPlayer::IsEnoughTicket(dungeon->RequireTicket, dungeon->GetRequireValue()))
        return OpenStaminaPurchase();
    if (!selected) return;
    // The lambda captures nothing and takes all it needs as parameters. A coroutine copies its
    // parameters into its own frame, while captures would live in the temporary lambda object,
    // which is gone once this statement ends.
    Run([](Handle<CUIDungeonTeam> self, int dungeonID, int adventureID) -> Routine {
        // The handle is tested after the wait, because the window may have closed while the save
        // was under way. Either a failed save or a closed window ends the start before anything is
        // asked of the server.
        if (!co_await CoSaveDecks(self) || !self) co_return;
        CNetwork::ReqDungeonStart(
            dungeonID,
            [dungeonID](Shared<CWebRES_DungeonStart>) {
                if (const auto started = StageTables::Instance().GetDungeonTemplet(dungeonID))
                    LoadModeBattle(started->SceneID);
            },
            false, false, adventureID, true);
    }(Handle<CUIDungeonTeam>(this), selected->DungeonID, selected->ID));
}

// Each member must have at least as many entries left as the selected node asks for. With a need
// of 3, a member with 2 left stops the start and one with 3 passes. Without a selected node the
// need is 0.
void CUIDungeonTeam::OnClickStartInfiltrate() {
    if (InventoryBlocks(*this)) return;
    const auto node = CPlayer::Infiltrate().m_SelectNodeTemplet;
    const int need = node ? node->NodeAntiBody : 0;
    if (const auto deck = CPlayer::Deck().CurrentCharacterDeck())
        for (const int64_t uid : deck->MemberList)
            if (uid != 0 && m_TeamSetting->RemainEnterCountFunc(uid) < need) return Message("SYS_IRR_INFILTREATE_34");

    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon || !CPlayer::IsEnoughTicket(dungeon->RequireTicket, dungeon->GetRequireValue()))
        return OpenStaminaPurchase();
    // The scene id is read now and carried along, so the reply's callback needs neither the window
    // nor the dungeon record.
    Run([](Handle<CUIDungeonTeam> self, int dungeonID, int sceneID) -> Routine {
        if (!co_await CoSaveDecks(self, false) || !self) co_return;
        CNetwork::ReqDungeonStart(
            dungeonID, [sceneID](Shared<CWebRES_DungeonStart>) { LoadModeBattle(sceneID); }, false, false, 0, false);
    }(Handle<CUIDungeonTeam>(this), dungeon->ID, dungeon->SceneID));
}

// Unlike the licence and infiltrate starts, the chase sends a request of its own and carries the
// deck inside it. The join limit is checked only when both the boss and its chase record are
// found.
void CUIDungeonTeam::OnClickStartChase() {
    if (InventoryBlocks(*this)) return;
    const auto irregular = CDataManager::GetDataClass<CIrregularData>();
    const auto boss = irregular ? irregular->GetChaseBossData(irregular->m_CurrentBossUID) : std::nullopt;
    const auto chase = boss ? IrregularTables::Instance().GetIrregularChaseTemplet(boss->ChaseID) : nullptr;
    if (boss && chase && irregular->GetChasePlayCount(boss->BossUID) == chase->MaxJoinCnt)
        return Message("SYS_IRR_CHASE_51");

    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    // Once the ticket popup is done, the chase panels are opened again so that they show the new
    // ticket count.
    if (!dungeon || !CPlayer::IsEnoughTicket(dungeon->RequireTicket, dungeon->GetRequireValue()))
        return OpenStaminaPurchase(Guard([this] { OnOpenChase(); }));
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    if (!deck || !irregular) return;
    // The record is taken at the press and moved into the routine, so the deck sent is the one the
    // player confirmed, even if the current deck changes while the save is awaited.
    WSDeckData record = deck->GetDeckData(false);
    deck->CalcBattlePower();
    Run([](Handle<CUIDungeonTeam> self, WSDeckData record, int dungeonID, int sceneID) -> Routine {
        if (!co_await CoSaveDecks(self) || !self) co_return;
        // Fetched again after the wait instead of being carried over from the press, and the boss
        // uid below is read from this fresh object.
        const auto irregular = CDataManager::GetDataClass<CIrregularData>();
        if (!irregular) co_return;
        irregular->StartChaseBattle();
        CWebREQ_IrregularChaseStart request;
        request.BossUID = irregular->m_CurrentBossUID;
        request.Deck = std::move(record);
        if (!co_await CNetwork::Request(request)) co_return;
        // Set only after the server has accepted the start, so a refusal leaves the previous
        // dungeon id in place.
        CPlayer::CurrentDungeonID = dungeonID;
        LoadModeBattle(sceneID);
    }(Handle<CUIDungeonTeam>(this), std::move(record), dungeon->ID, dungeon->SceneID));
}

// --- Monad gate

void CUIDungeonTeam::OnClickStartMonadGateNode() {
    const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::MonadGateNode);
    if (!deck) return;
    deck->CalcBattlePower();
    CNetwork::Request(MonadDeckRequest(*deck), nullptr);
}

// Checks the team, then makes sure the dungeon's bundles are present before the routine runs. The
// routine relies on this order, since it does not check the team again.
void CUIDungeonTeam::OnClickMonadGateStartBattle() {
    if (!CheckTeamEnable(true) || !m_CurrentDungeonData) return;
    CPlayer::CurrentDungeonID = m_CurrentDungeonData->DungeonID;
    CUtils::EnsureDungeonTestBundles(
        m_CurrentDungeonData->DungeonID,
        CUtils::ReadyAction(Guard([this] { Run(CoMonadGateBattleStart(Handle<CUIDungeonTeam>(this))); })));
}

// Locks the interface, waits, sends the deck and loads the battle once the server accepts. After
// Interactable(false), each way out has to call Interactable(true) first; a new early return
// without it would leave the whole interface dead.
Routine CUIDungeonTeam::CoMonadGateBattleStart(Handle<CUIDungeonTeam> window) {
    CUIManager& ui = CUIManager::Instance();
    // The node map under the team takes no more presses while its battle starts.
    if (const auto map = ui.FindOpen<CUIMonadGateNodeMain>()) map->DisableBotomButtons();
    window->InitTempDeck();
    ui.Interactable(false);
    PlayEnter();
    co_await WaitRealSeconds(ModeStartSeconds);
    // Lets a request already in progress finish, so that the deck update does not run into the
    // network lock.
    co_await While([] { return CNetwork::Instance()->HttpGame().IsLock(); });
    // The window may have closed during the waits, so the dungeon is read through the handle again
    // and a missing one ends the start.
    const Row<CDungeonTemplet> dungeon = window ? window->CurrentDungeonTemplet() : nullptr;
    const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::MonadGateNode);
    if (!dungeon || !deck) {
        ui.Interactable(true);
        co_return;
    }
    CPlayer::CurrentDungeonSpawnList.clear();
    CPlayer::Friends().RefreshRecommendSupporter = false;
    if (!co_await CNetwork::Request(MonadDeckRequest(*deck))) {
        // Refused or lost, the battle does not start and the player may try again.
        ui.Interactable(true);
        co_return;
    }
    // The chain order is saved only for a deck the server has accepted.
    deck->SaveChainSequenceList();
    ui.Interactable(true);
    LoadModeBattle(dungeon->SceneID);
}

// --- Singularity

// Both singularity buttons are start roads of their own, so each checks the team on show as the start button does:
// a team left empty goes no further than the notice.
void CUIDungeonTeam::OnClickStartSingularity() {
    if (m_bSingularityMockBattle) return OnClickSingularityExerciseButton();
    if (!CheckTeamEnable(true) || InventoryBlocks(*this)) return;
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon || !CPlayer::IsEnoughTicket(dungeon->RequireTicket, dungeon->GetRequireValue()))
        return OpenStaminaPurchase();
    // Clears all three practice flags, which an earlier practice run may have left set. They are
    // shared by the whole game and not held by this window, so they outlast it.
    CPlayer::IsExerciseDungeon = false;
    CPlayer::Singularity().m_bExerciseDungeon = false;
    CPlayer::Singularity().m_bMockBattle = false;
    NoteCurrentDungeon();
    Run([](Handle<CUIDungeonTeam> self, int sceneID) -> Routine {
        if (!co_await CoSaveDecks(self, false) || !self) co_return;
        const auto deck = CPlayer::Deck().CurrentCharacterDeck();
        if (!deck) co_return;
        deck->CalcBattlePower();
        CWebREQ_SingularityStart request;
        // Empty slots go along as "0", so the list keeps one entry for each slot and positions are
        // not shifted.
        for (const int64_t uid : deck->MemberList) request.Deck.CharList.push_back(Format("{0}", uid));
        // Read after CalcBattlePower above has brought it up to date for this deck.
        request.Deck.BattlePower = deck->BattlePower;
        if (co_await CNetwork::Request(request)) LoadModeBattle(sceneID);
    }(Handle<CUIDungeonTeam>(this), dungeon->SceneID));
}

// Serves both the practice run and the mock battle. The two differ only in m_bMockBattle; the
// other practice flags are set for both.
void CUIDungeonTeam::OnClickSingularityExerciseButton() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon || !CheckTeamEnable(true)) return;
    CPlayer::IsExerciseDungeon = false;
    CPlayer::Singularity().m_bExerciseDungeon = false;
    CPlayer::Singularity().m_bMockBattle = false;
    NoteCurrentDungeon();
    // The flags were cleared above and are raised only inside this callback, so a start that never
    // gets that far leaves the game out of practice mode. The mock flag is copied at the press, so
    // later changes in the window do not alter it.
    DungeonStart(dungeon->SceneID, [mock = m_bSingularityMockBattle] {
        CPlayer::IsExerciseDungeon = true;
        CPlayer::Singularity().m_bExerciseDungeon = true;
        CPlayer::Singularity().m_bMockBattle = mock;
    });
}

// --- Ruin island

void CUIDungeonTeam::OnClickRuinIslandStartBattle() {
    if (!CheckTeamEnable(true) || !m_CurrentDungeonData) return;
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon) return;
    const auto island = CDataManager::GetDataClass<CRuinIslandData>();
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS) {
        const auto battle = island ? island->GetCurrentRuinIslandBattleData() : nullptr;
        if (!battle || !battle->IsSubBossCheckPlay(true)) return;
    }
    // A full inventory stops only the normal play mode; in the others the start goes on.
    if (InventoryBlocks(*this) && dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL) return;
    if (!CheckEnterDungeonTicketChar(0, 0, false)) return;
    CPlayer::CurrentDungeonID = dungeon->ID;
    CUtils::EnsureDungeonTestBundles(dungeon->ID, CUtils::ReadyAction(Guard([this] {
                                         // Stops a start still held from an earlier press before
                                         // its handle is overwritten, so two routines do not run
                                         // towards the same battle.
                                         m_CoRuinIslandBattleStart.Stop();
                                         m_CoRuinIslandBattleStart =
                                             Run(CoRuinIslandBattleStart(Handle<CUIDungeonTeam>(this)));
                                     })));
}

// The exploration modes need no request here and may start after the waits, while a spot boss must
// first be accepted by the island. The outcome is gathered in one flag, so the lock is given back
// at a single place whatever the mode or answer.
Routine CUIDungeonTeam::CoRuinIslandBattleStart(Handle<CUIDungeonTeam> window) {
    // The island's battles start from the team on show whether or not the save was taken; a failed save keeps
    // its edits for the next one.
    co_await CoSaveDecks(window);
    if (!window) co_return;
    CUIManager& ui = CUIManager::Instance();
    window->InitTempDeck();
    ui.Interactable(false);
    PlayEnter();
    co_await WaitRealSeconds(ModeStartSeconds);
    co_await While([] { return CNetwork::Instance()->HttpGame().IsLock(); });
    const Row<CDungeonTemplet> dungeon = window ? window->CurrentDungeonTemplet() : nullptr;
    // Stays false for a closed window, a missing dungeon, a mode not named below or a refused spot
    // boss. The routine then only unlocks the interface.
    bool start = false;
    if (dungeon && (dungeon->DungeonMode == DUNGEON_MODE::DM_EXPLORATION_NORMAL ||
                    dungeon->DungeonMode == DUNGEON_MODE::DM_EXPLORATION_MAIN_BOSS)) {
        CPlayer::CurrentDungeonSpawnList.clear();
        CPlayer::Friends().RefreshRecommendSupporter = false;
        start = true;
    } else if (dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS) {
        if (const auto island = CDataManager::GetDataClass<CRuinIslandData>())
            start = bool(co_await island->RequestBossSpotStart());
    }
    ui.Interactable(true);
    // The dungeon needs no null test here, because the flag becomes true only in branches that
    // have already found one.
    if (start) LoadModeBattle(dungeon->SceneID);
}

// --- Remains

void CUIDungeonTeam::OnClickPveRemainsStart() {
    if (!CheckTeamEnable(true)) return;
    if (!CUtils::IsOnDemand()) return DoOnClickPveRemainsStart();
    CUtils::EnsureDungeonModeBundles(DUNGEON_MODE::DM_REMAINS,
                                     CUtils::ReadyAction(Guard([this] { Run(CoOnClickPveRemainsStartSafely()); })));
}

Routine CUIDungeonTeam::CoOnClickPveRemainsStartSafely() {
    // The bundle loader settles before the start goes on.
    CDebug::LogWarning("The remains' bundles are ready; the start waits for the loader to settle");
    co_await WaitRealSeconds(RemainsSettleSeconds);
    CDebug::LogWarning("The remains start goes on");
    DoOnClickPveRemainsStart();
}

void CUIDungeonTeam::DoOnClickPveRemainsStart() {
    // While a tutorial step shows, the start waits for its popup to close.
    CTutorialManager& tutorial = CTutorialManager::Instance();
    if (!tutorial.IsTutorial) return StartRemainsFloor();
    tutorial.AddCloseAction(Guard([this] {
        StartRemainsFloor();
        CTutorialManager::ClosePopup();
        CTutorialManager::Instance().RemoveCloseAction();
    }));
}

// Only one floor can be in play, so starting another means resetting the first. With floor 3 in
// play and floor 5 chosen, the player is asked; with floor 5 itself in play, or none, the start
// goes straight on.
void CUIDungeonTeam::StartRemainsFloor() {
    auto& remains = CPveRemainsDataManager::Instance();
    const int playing = remains.GetPlayingFloorID();
    if (!remains.IsRemainsPlaying() || playing == 0 || playing == m_nRemainsFloorID) return OnRemainsStart();
    CUIManager::Instance().MessageBoxQuestion(
        Wording(GetML("SYS_REMAINS_RESET_TITLE")), Wording(GetML("SYS_REMAINS_RESET_ENTER_MES")),
        Guard([this, playing](bool yes) {
            // The reset names the floor that was in play when the question was asked, and the new
            // start follows from its callback. Answering no leaves both the run and this window as
            // they were.
            if (yes)
                CPveRemainsDataManager::Instance().RequestRemainsReset(playing, Guard([this] { OnRemainsStart(); }));
        }));
}

// Stores the real start as the follow-up of the closing save and then closes the window. The
// action must be set before Close, or the save could end with nothing to run.
void CUIDungeonTeam::OnRemainsStart() {
    const int floor = m_nRemainsFloorID;
    // Runs once the closing deck save has been taken.
    m_OnEndSavedDeck = [floor] {
        PlayEnter();
        CPlayer::Deck().SetRemainDeck(CPlayer::Deck().CurrentCharacterDeck());
        CPveRemainsDataManager::Instance().RequestRemainsStart(
            floor, false, [floor] { CUIManager::Instance().GetUI<CUIRemainMap>()->Open(floor, true, 0); });
    };
    Close();
}

// --- Guild dungeon and guild raid

void CUIDungeonTeam::OnClickGuildDungeon() {
    if (!CheckTeamEnable(true)) return;
    if (!CPlayer::CheckGuildDungeonTicket(1)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_GUILD_DUNGEON_TICKET"), nullptr, MessageSeconds);
        return;
    }
    if (InventoryBlocks(*this)) return;
    if (const auto dungeon = CurrentDungeonTemplet()) {
        CPlayer::CurrentDungeonID = dungeon->ID;
        DungeonStart(dungeon->SceneID);
    }
}

void CUIDungeonTeam::OnClickGuildDungeonExercise() {
    const auto dungeon = CurrentDungeonTemplet();
    if (!dungeon || !CheckTeamEnable(true)) return;
    CPlayer::IsExerciseDungeon = true;
    CPlayer::CurrentDungeonID = dungeon->ID;
    DungeonStart(dungeon->SceneID);
}

// Decides whether the player must confirm before the raid starts. Two separate free play flags
// matter, one on the raid and one on the guild info, and the cases of the switch weigh them
// differently. Every confirmed road ends in RunGuildRaid.
void CUIDungeonTeam::OnClickGuildRaid() {
    if (!CheckTeamEnable(true) || !m_CurrentDungeonData) return;
    CGuild& guild = CPlayer::Guild();
    const auto raid = guild.m_RaidInfo;
    const bool raidFree = raid && raid->IsFreePlay;
    const bool guildFree = guild.m_MyGuildInfo && guild.m_MyGuildInfo->m_IsFreePlay;
    // Only the raid's own flag makes up for a missing ticket; the guild's flag does not.
    if (!CPlayer::CheckGuildRaidTicket(1) && !raidFree) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_GUILD_RAID_TICKET"), nullptr, MessageSeconds);
        return;
    }
    const auto askFreePlay = [this, raid](Row<CGuildRaidGradeTemplet> grade) {
        // The turns still open are the grade's limit less those already used in free play: a limit
        // of 10 with 4 used gives 6. A missing grade or raid counts as 0.
        const int turns = (grade ? grade->BossTurnLimit : 0) - (raid ? raid->FreePlayTurnCount : 0);
        CUIManager::Instance().MessageBoxQuestion(Wording(""), Wording(GetML("SYS_SPECIAL_TICKET_CONSUME", turns)),
                                                  Guard([this](bool yes) {
                                                      if (yes) RunGuildRaid();
                                                  }));
    };
    switch (m_CurrentDungeonData->DungeonMode) {
        case DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS: {
            // Either flag is enough to bring up the question for a sub boss, whereas the default
            // case looks at the guild's flag alone.
            if (!raidFree && !guildFree) return RunGuildRaid();
            const auto boss = raid ? raid->m_SelectBoss : nullptr;
            return askFreePlay(boss ? boss->m_GradeTemplet : nullptr);
        }
        case DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS: {
            const float rate = raid ? raid->m_TotalGeisPointRate : 0;
            // Adds a plus sign by hand for zero and above, while a negative number brings its own:
            // 5 shows as "+5%" and -5 as "-5%".
            std::string text = GetML("SYS_GUILD_RAID_GEIS_RATE_MSG", Format(rate >= 0 ? "+{0}%" : "{0}%", rate));
            if (raidFree || guildFree) {
                const auto grade = raid ? raid->m_SelectMainBossGradeTemplet : nullptr;
                const int turns = (grade ? grade->BossTurnLimit : 0) - (raid ? raid->FreePlayTurnCount : 0);
                text = Format("{0}\n{1}", text, GetML("SYS_SPECIAL_TICKET_CONSUME", turns));
            }
            if (const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidEnterConfirmPopup>())
                popup->Open(text, Guard([this] { OpenGeisSettingPopup(); }), Guard([this] { RunGuildRaid(); }));
            return;
        }
        default:
            if (!guildFree) return RunGuildRaid();
            return askFreePlay(raid && raid->m_SelectBoss ? raid->m_SelectBoss->m_GradeTemplet : nullptr);
    }
}

// The common end of each real raid start. It clears the guild's practice flag, which
// OnClickGuildRaidExercise sets and which would otherwise carry over into this battle.
void CUIDungeonTeam::RunGuildRaid() {
    const auto dungeon = CurrentDungeonTemplet();
    if (!dungeon) return;
    CPlayer::Guild().m_bExerciseDungeon = false;
    CPlayer::CurrentDungeonID = dungeon->ID;
    DungeonStart(dungeon->SceneID);
}

// Sets both the general and the guild practice flag, and asks for no ticket and no free play
// confirmation.
void CUIDungeonTeam::OnClickGuildRaidExercise() {
    const auto dungeon = CurrentDungeonTemplet();
    // Characters that fought today may practise.
    if (!dungeon || !CheckTeamEnable(false)) return;
    CPlayer::IsExerciseDungeon = true;
    CPlayer::Guild().m_bExerciseDungeon = true;
    CPlayer::CurrentDungeonID = dungeon->ID;
    DungeonStart(dungeon->SceneID);
}

// --- Arena

void CUIDungeonTeam::OnClickPvPStart(bool bUseAuto) {
    if (!CheckTeamEnable(true)) return;
    // The match uid is passed twice, as text and as a number; text that cannot be parsed gives 0.
    // The deck handed over is the window's temporary one, not the player's current deck.
    CPVPManager::Instance().StartBattle(m_PvpMatchUID, ParseInt64(m_PvpMatchUID).value_or(0), m_bPvpRevenge ? 1 : 0,
                                        Format("{0}", m_nPvpMatchNum), m_TempCharacterDeck, bUseAuto);
}

// Enters the blind selection by hiding the character list and the save button, and swapping the
// two blind buttons. OnClickDefenceBlindSetting undoes the same four changes, so a node added here
// must be added there too.
void CUIDungeonTeam::OnClickDefenceBlind() {
    if (!m_TeamSetting) return;
    m_TeamSetting->ShowPvpDefenceBlind();
    ShowDefencePart(m_PvpDefenceBlindSetButton, true);
    ShowDefencePart(m_PvpDefenceBlindButton, false);
    ShowDefencePart(m_CharacterScrollRootObject, false);
    ShowDefencePart(m_PvpDefenceButton, false);
}

void CUIDungeonTeam::OnClickDefenceBlindSetting() {
    if (!m_TeamSetting) return;
    const auto blind = m_TeamSetting->m_TeamSettingCharacterChangeItem->OnClickPVPBlindSet();
    // The choice is written to the deck before SetPvpDefence runs below, so the defence view is
    // set up from a deck that already carries it.
    if (const auto deck = m_TeamSetting->CurrentCharacterDeck) deck->BlindDeck = blind;
    ShowDefencePart(m_PvpDefenceBlindSetButton, false);
    ShowDefencePart(m_PvpDefenceBlindButton, true);
    ShowDefencePart(m_CharacterScrollRootObject, true);
    ShowDefencePart(m_PvpDefenceButton, true);
    m_TeamSetting->SetPvpDefence(Guard([this](int power) { SetBattlePower(power); }));
}

void CUIDungeonTeam::OnClickPvPDefenceDeck() {
    if (!CheckTeamEnable(true)) return;
    // The check and the notice sit in the callback, so they follow the save instead of running
    // right after it was asked for.
    CPlayer::Deck().SavePVPDefenceDeck(true, [] {
        CPlayer::Deck().CheckPointPVPDefenceDeck();
        CUIManager::Instance().SimpleMessage(GetML("SYS_DECK_SAVED_DEFANCE"), nullptr, MessageSeconds);
    });
}

void CUIDungeonTeam::OpenGeisSettingPopup() { Run(CoOpenGeisPopup(Handle<CUIDungeonTeam>(this))); }

// Waits for the geis popup to close and then opens the raid panels again, so a changed setting
// shows without the player leaving the window.
Routine CUIDungeonTeam::CoOpenGeisPopup(Handle<CUIDungeonTeam> window) {
    const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidGeisSelectPopup>();
    if (!popup) co_return;
    // Taken before the popup opens and awaited afterwards, so that a close coming right after the
    // opening is not missed.
    const auto closed = popup->Result();
    popup->Open(UI_GEIS_POPUP_TYPE::Setting);
    co_await closed;
    // The raid's panels show the geis as they were left.
    if (window) window->OnOpenGuildRaid();
}

// Opens the same popup as the setting does, but as a list of what is owned. Nothing waits for it
// to close and the raid panels are not redrawn.
void CUIDungeonTeam::OnClickGuildRaidGeisInfoButton() {
    if (const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidGeisSelectPopup>())
        popup->Open(UI_GEIS_POPUP_TYPE::OwnedList);
}
