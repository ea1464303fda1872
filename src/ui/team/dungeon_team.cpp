// The pre-battle window's opening, layout, back steps and closing with the deck save.

#include "ui/team/dungeon_team.h"
#include "ui/team/arena_panels.h"
#include "ui/worldmap/challenge_window.h"
#include "ui/worldmap/tower.h"
#include "ui/worldmap/tower_elemental.h"

#include "base/numeric.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/infiltrate.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/progression/decks/dungeon_team_ban_info.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "net/request_builders.h"
#include "player/characters/character_deck.h"
#include "player/contents/singularity.h"
#include "player/player.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/adventure_bg.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/adventure/side_story.h"
#include "ui/adventure/story_window.h"
#include "ui/battle/result_window.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/event_dungeons/event_boss_dungeon.h"
#include "ui/event_dungeons/event_dungeon.h"
#include "ui/event_dungeons/piece_dungeon.h"
#include "ui/events/zivodo.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/lists/character_info_lists.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/pvp/pvp_main.h"
#include "ui/raids/raid.h"
#include "ui/remains/remain.h"
#include "ui/ruin_island/ruin_island_battle_popups.h"
#include "ui/singularity/singularity_main.h"
#include "ui/singularity/singularity_mock_battle.h"
#include "ui/team/chain_order.h"
#include "ui/team/guide_quest_banner.h"
#include "ui/team/team_panels.h"
#include "ui/team/team_setting.h"

namespace {

// An empty handle is ignored, so optional scene nodes need no test before the call. The argument
// itself is still evaluated first, so a caller that goes through a component's GetNode() has to
// test that component itself.
void SetActive(const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

/// The top bar is there and the player has not opened its menu to go elsewhere.
bool IsTopMenuGroupClosed() {
    // With no top bar at all, this and IsTopMenuShut both answer false, so ReturnToOpener then
    // leaves the event map closed.
    const Handle<CUITopMenu> bar = CUIManager::Instance().m_UITopMenu;
    return bar && !bar->IsOpenMenuGroup();
}

/// The top bar is there but not open over any window.
bool IsTopMenuShut() {
    const Handle<CUITopMenu> bar = CUIManager::Instance().m_UITopMenu;
    return bar && !bar->IsOpen;
}

bool IsExplorationMode(DUNGEON_MODE mode) {
    return mode == DUNGEON_MODE::DM_EXPLORATION_NORMAL || mode == DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS ||
           mode == DUNGEON_MODE::DM_EXPLORATION_MAIN_BOSS;
}

}  // namespace

// --- Entry points

void CUIDungeonTeam::CommonOpening(DUNGEON_TEAM_TYPE type, const std::function<void()>& store) {
    // The order matters. The first two calls wipe what the last opening left, the current dungeon
    // included, so store has to run after them or its values would be lost. SetLayoutActive then
    // records the type by which OnOpen picks its branch, so it has to come before OpenUI.
    Initialize();
    SetValueEmpty();
    store();
    SetLayoutActive(type);
    OpenUI(false);
}

void CUIDungeonTeam::OpenMode(DUNGEON_TEAM_TYPE type, Shared<CDungeonData> data) {
    // The lambda runs inside CommonOpening, while the parameter is still alive, so it can capture
    // by reference and move the data out.
    CommonOpening(type, [&] { m_CurrentDungeonData = std::move(data); });
}

void CUIDungeonTeam::OpenDeckSetting(bool isNewWindow) {
    Initialize();
    SetValueEmpty();
    m_bNewWindow = isNewWindow;
    // A separately opened editor remembers DeckSetting as its own old type, which is what makes
    // OnClose save the decks. When the editor is switched to from a battle mode, the field is left
    // alone, because it names the mode that the back step returns to.
    if (isNewWindow) {
        if (const auto deck = CPlayer::Deck().GetDeck()) deck->RemoveSupporter();
        m_eOldDungeonTeamType = DUNGEON_TEAM_TYPE::DeckSetting;
    }
    // SetValueEmpty has just cleared the list of barred characters. An editor reached from a guild
    // raid needs it back, so it is filled again from the raid's record of characters that have
    // already fought.
    if (m_eOldDungeonTeamType == DUNGEON_TEAM_TYPE::GuildRaid)
        if (const auto raid = CPlayer::Guild().m_RaidInfo)
            m_DisableSelectCharacterUIDList = raid->m_AlreadyBattleCharacterUIDList;
    SetLayoutActive(DUNGEON_TEAM_TYPE::DeckSetting);
    // Switched to from a battle mode, the window is already open and only lays itself out again.
    if (isNewWindow) return OpenUI(false);
    OnOpen();
}

void CUIDungeonTeam::Open(Shared<CDungeonData> data, Shared<Texture> bgTexture) {
    // The fixed story team applies when the dungeon has a spawn list and is either a tutorial or
    // not yet cleared. For example, a cleared stage with a list opens as Dungeon in normal play
    // but as SideStory in tutorial mode. This is worked out first because the lambda below moves
    // data away.
    const bool storyTeam = data && !data->StoryTeamSpawnList.empty() &&
                           (data->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_TUTORIAL ||
                            !CDungeonDataManager::Instance().IsDungeonClear(data->DungeonID));
    CommonOpening(storyTeam ? DUNGEON_TEAM_TYPE::SideStory : DUNGEON_TEAM_TYPE::Dungeon, [&] {
        m_CurrentDungeonData = std::move(data);
        m_EntryBGTexture = std::move(bgTexture);
        // Initialize resets this flag to false, so it can only be set from here, after the reset.
        m_bUseStoryTeam = storyTeam;
        SetActive(m_StoryTeamObj, storyTeam);
    });
}

void CUIDungeonTeam::OpenPveRemains(int nFloorID) {
    // No dungeon data is stored for this mode, only the floor. The floor number survives
    // Initialize, so ReopenRememberedMode can pass it in again after a visit to the deck editor.
    CommonOpening(DUNGEON_TEAM_TYPE::Remains, [&] { m_nRemainsFloorID = nFloorID; });
}

void CUIDungeonTeam::OpenPvpAttack(std::string strMatchUserUID, bool bRevenge, int nMatchNum) {
    // These three stay in members until OnClose clears them, so that ReopenRememberedMode can open
    // the same match again. The string comes in by value, so passing m_PvpMatchUID itself and
    // moving it back works.
    CommonOpening(DUNGEON_TEAM_TYPE::PVPAttack, [&] {
        m_PvpMatchUID = std::move(strMatchUserUID);
        m_bPvpRevenge = bRevenge;
        m_nPvpMatchNum = nMatchNum;
    });
}

void CUIDungeonTeam::OpenPvpDefence() {
    // The mode remembers itself, which sends OnClose down the branch that reverts the defence
    // deck. It does not divert OnTopMenuBackStep, which goes back to a remembered mode only while
    // the current type is DeckSetting.
    m_eOldDungeonTeamType = DUNGEON_TEAM_TYPE::PVPDefence;
    CommonOpening(DUNGEON_TEAM_TYPE::PVPDefence, [] {});
}

void CUIDungeonTeam::OnGuildRiad(Shared<CDungeonData> data, std::vector<int64_t> alreadyUsed) {
    CommonOpening(DUNGEON_TEAM_TYPE::GuildRaid, [&] {
        m_CurrentDungeonData = std::move(data);
        m_DisableSelectCharacterUIDList = std::move(alreadyUsed);
    });
}

void CUIDungeonTeam::OpenRuinIslandBattle(Shared<CDungeonData> data) {
    // The mode is opened first because Initialize hides the island panel. Turning the panel on
    // before that would be undone.
    OpenMode(DUNGEON_TEAM_TYPE::RuinIslandBattle, std::move(data));
    for (const auto& mission : m_MissionObjs) SetActive(mission, false);
    if (!m_RuinIslandInfo) return;
    const auto dungeon = CurrentDungeonTemplet();
    // The panel stays hidden for a main boss, and also when the dungeon has no row. SetData below
    // runs in either case.
    SetActive(m_RuinIslandInfo->GetNode(), dungeon && dungeon->DungeonMode != DUNGEON_MODE::DM_EXPLORATION_MAIN_BOSS);
    m_RuinIslandInfo->SetData();
}

void CUIDungeonTeam::OpenMonadGateNode(Shared<CDungeonData> data, bool blindCubeInfo) {
    // Neither Initialize nor SetValueEmpty resets this flag, so it can be set before the opening.
    // It also outlasts a visit to the deck editor, whose back step passes it in again.
    m_BlindMonadGateCubeDungeonInfo = blindCubeInfo;
    OpenMode(DUNGEON_TEAM_TYPE::MonadGateNode, std::move(data));
}

void CUIDungeonTeam::OpenSingularity(Shared<CDungeonData> data, bool bMockBattle) {
    CommonOpening(DUNGEON_TEAM_TYPE::Singularity, [&] {
        m_CurrentDungeonData = std::move(data);
        // SetValueEmpty turns the flag off for every opening, so a mock battle has to set it
        // afterwards.
        m_bSingularityMockBattle = bMockBattle;
    });
}

// --- What others read

bool CUIDungeonTeam::IsPvpDefenceBlindSet() const {
    // The setting is read from the button itself: it counts as on while this button is shown.
    // Initialize hides the button, so the answer starts as false on each opening.
    return m_PvpDefenceBlindSetButton && m_PvpDefenceBlindSetButton->IsActive();
}

// Zero stands for no dungeon, as in the remains, arena and deck editing openings, which store
// none.
int CUIDungeonTeam::SelectDungeonID() const { return m_CurrentDungeonData ? m_CurrentDungeonData->DungeonID : 0; }

Row<CDungeonTemplet> CUIDungeonTeam::CurrentDungeonTemplet() const {
    return m_CurrentDungeonData ? StageTables::Instance().GetDungeonTemplet(m_CurrentDungeonData->DungeonID) : nullptr;
}

CDungeonTeamBanInfo* CUIDungeonTeam::BanInfo() const {
    // The pointer is borrowed from the team setting panel and is null without that panel, so
    // callers have to test it.
    return m_TeamSetting ? m_TeamSetting->m_BanInfo.Get() : nullptr;
}

void CUIDungeonTeam::SetValueEmpty() {
    m_bSingularityMockBattle = false;
    m_CurrentDungeonData = nullptr;
    m_DisableSelectCharacterUIDList.clear();
}

void CUIDungeonTeam::UpdateUI() {
    // The baseline is renewed before the redraw. After a failed save InitTempDeck keeps the old
    // one, and only the redraw takes place.
    InitTempDeck();
    OnOpen();
}

void CUIDungeonTeam::InitTempDeck() {
    // After a save that failed the old baseline stays, so that the edits it held go out with the next save.
    if (m_bUnsavedDecks && !m_TempCharacterDeck.empty()) return;
    m_TempCharacterDeck.clear();
    // Empty slots are skipped, so a deck's position in this baseline can differ from its position
    // in the player's list: with a null second slot, the third deck becomes entry 1. The supporter
    // is taken out so that it does not count as part of the deck.
    for (const auto& deck : CPlayer::Deck().CharacterDeckList) {
        if (!deck) continue;
        auto copy = MakeShared<CCharacterDeck>(deck);
        copy->RemoveSupporter();
        m_TempCharacterDeck.push_back(std::move(copy));
    }
}

void CUIDungeonTeam::UpdateRewardMonsterToggleOn(int index) {
    // The page is also switched directly, so it is right even if the tab was already on and its
    // group reports no change.
    TurnOnTab(m_MonsterToggleGroup, m_RewardMonsterToggles, index);
    ShowOnlyPage(index);
}

void CUIDungeonTeam::TurnOnTab(Handle<CUIToggleGroup> group, std::vector<Handle<CUIToggle>>& toggles, int index) {
    if (!group) return;
    // The tabs are gathered on first use, inactive ones included, and kept in the caller's list.
    // Tabs added to the group later are not picked up unless that list is emptied.
    if (toggles.empty()) toggles = group->GetNode()->GetComponentsInChildren<CUIToggle>(true);
    // The chosen tab first, so that the group always has one on while the others go off.
    for (const Handle<CUIToggle>& toggle : toggles)
        if (toggle && toggle->m_nIndex == index) toggle->SetToggleOn(true);
    // With tabs 0, 1 and 2, tab 0 on and index 1 asked for, the first pass turns on 1 and this one
    // turns off 0 and 2. An index that no tab carries would leave them all off.
    for (const Handle<CUIToggle>& toggle : toggles)
        if (toggle && toggle->m_nIndex != index) toggle->SetToggleOn(false);
}

TextHash CUIDungeonTeam::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_TEAM"); }

void CUIDungeonTeam::MakeTopMenuMask() { m_maskTopMenuHashSet.clear(); }

// --- Opening

void CUIDungeonTeam::OnAwake() {
    if (m_StartButton) m_StartButton->m_UseDisableClick = true;
    // The scales are taken once, before OnUpdateSafeScale changes them. It always divides these
    // base values, so repeated calls do not build on one another.
    if (m_AdventureBg) m_AdventureBgBaseScale = m_AdventureBg->LocalScale();
    if (m_BGRawImage) m_BGRawImageBaseScale = m_BGRawImage->LocalScale();
}

void CUIDungeonTeam::Initialize() {
    CPlayer::Deck().CurrentSelectCharUID = 0;
    // Any opening drops the current dungeon here, so code that wants to reopen a mode has to hold
    // the data elsewhere, as m_OldDungeonData does.
    m_CurrentDungeonData = nullptr;
    m_bUseStoryTeam = false;

    m_StartButton->SetInteractable(true);
    m_StartButtonText->GetNode()->SetActive(true);
    SetActive(m_SkillToolTipRoot, false);
    SetActive(m_CPChargeToolTipRoot, false);
    // This is just a default. SetLayoutActive follows in every opening and keeps the list shown
    // only for deck editing and the arena defence.
    SetActive(m_CharacterScrollRootObject, true);
    for (const auto& node :
         {m_PvpDefenceButton, m_PvpDefenceBlindButton, m_PvpDefenceBlindSetButton, m_AutoSellDecompositionSettingButton,
          m_SideStoryPieceSettingButton, m_NoEntryObj, m_RestoreTextObject, m_PieceStartTextObject, m_LimitCountObject})
        SetActive(node, false);
    SetActive(m_SubTabObject, true);
    m_LimitPieceCharacterIDList.clear();
    SetActive(m_RepeatButtonObject, true);
    SetActive(m_RepeatSettingButtonObject, true);
    SetActive(m_NormalBattlePointObject, true);
    for (const auto& node :
         {m_GuildRaidBossRootObject, m_GuildRaidButtonsRootObject, m_InfiltrateItemRootObject,
          m_InfiltrateBuffRootObject, m_MonadGateRootObject, m_MonadGateCubeDungeonInfo, m_SingularityClearInfo,
          m_SingularityBossRankButton, m_GuildDungeonInfo, m_GuildDungeonRankNull})
        SetActive(node, false);
    if (m_CUISingularityInfo) m_CUISingularityInfo->GetNode()->SetActive(false);
    SetActive(m_MonadGateCubeTap, true);
    // The panels that single modes show are put away, so that none is left over from the mode before.
    for (const auto& cell : m_GuildRaidSubMonsterCells)
        if (cell) SetActive(cell->GetNode(), false);
    // These members are components, so each is tested before GetNode(). A missing one gives an
    // empty handle, which SetActive skips.
    for (const Handle<Node> node : {m_GuildRiadSubBossInfoItem ? m_GuildRiadSubBossInfoItem->GetNode() : Handle<Node>(),
                                    m_ChaseBossInfoItem ? m_ChaseBossInfoItem->GetNode() : Handle<Node>(),
                                    m_RuinIslandInfo ? m_RuinIslandInfo->GetNode() : Handle<Node>(),
                                    m_MonsterScrollViewV2 ? m_MonsterScrollViewV2->GetNode() : Handle<Node>(),
                                    m_BossScrollCellV2 ? m_BossScrollCellV2->GetNode() : Handle<Node>(),
                                    m_MonadEnchantToolTip, m_ChaseDeckLoadButton, m_PVPDeffenceDeckDescObject})
        SetActive(node, false);
    // A battle-tutorial simulation starts with every boost on.
    if (m_MissionObjs.size() > 2 && m_MissionObjs[2]) {
        // The value is set silently and the event then raised by hand, so listeners run exactly
        // once for each toggle. Setting it the normal way would raise nothing for a toggle that is
        // already on.
        for (const Handle<Toggle>& toggle : m_MissionObjs[2]->GetComponentsInChildren<Toggle>(true)) {
            toggle->SetIsOnWithoutNotify(true);
            toggle->OnValueChanged.Invoke(true);
        }
    }

    // The window object is reused between openings, so the tab callbacks are installed on the
    // first one only. Resetting the tabs themselves is done below on every opening.
    if (!m_isInit) {
        if (m_MonsterToggleGroup)
            m_MonsterToggleGroup->InitToggleGroup(Guard([this](int index) { ShowOnlyPage(index); }));
        if (m_TopCharacterChainToggleGroup) {
            m_TopCharacterChainToggleGroup->InitToggleGroup(
                Guard([this](int index) { ShowMembersOrChain(index == 0); }));
        }
        m_isInit = true;
    }
    // Every opening starts on the members and the enemies, drawn here as their tabs would draw them.
    TurnOnTab(m_TopCharacterChainToggleGroup, m_TopCharacterChainToggles, 0);
    TurnOnTab(m_MonsterToggleGroup, m_RewardMonsterToggles, 0);
    ShowMembersOrChain(true);
    ShowOnlyPage(0);
}

void CUIDungeonTeam::ShowMembersOrChain(bool members) {
    // The members and the chain order share the same place in battle modes, so one is hidden
    // whenever the other is shown. The battle points, sub tabs and quest banner belong to the
    // members' side and go with them.
    if (m_TeamSetting) SetActive(m_TeamSetting->m_TeamSettingCharacterItem->GetNode(), members);
    SetActive(m_NormalBattlePointObject, members);
    SetActive(m_SubTabObject, members);
    if (m_GuideQuestGroup) SetActive(m_GuideQuestGroup->GetNode(), members);
    if (m_TeamSetting && m_TeamSetting->m_TeamSettingChainItem)
        SetActive(m_TeamSetting->m_TeamSettingChainItem->GetNode(), !members);
}

void CUIDungeonTeam::SetLayoutActive(DUNGEON_TEAM_TYPE type) {
    // The window and the player's decks receive the type together, so that both work on the same
    // mode. The opening methods and the On Open switch depend on this having run.
    m_eDungeonTeamType = type;
    CPlayer::Deck().SetTeamType(type);
    const bool deckSetting = type == DUNGEON_TEAM_TYPE::DeckSetting;
    const bool defence = type == DUNGEON_TEAM_TYPE::PVPDefence;
    const bool attack = type == DUNGEON_TEAM_TYPE::PVPAttack;
    m_eType = deckSetting ? WINDOW_TYPE::WT_WINDOW : WINDOW_TYPE::WT_SUBWINDOW;
    m_BgType = deckSetting ? BG_TYPE::BT_ILLUSION : BG_TYPE::BT_NONE;

    // Exactly one of these two areas is shown: the character list for deck editing and defence,
    // the dungeon information for everything else.
    SetActive(m_CharacterScrollRootObject, deckSetting || defence);
    SetActive(m_DungeonInfoBottomRootObject, !deckSetting && !defence);
    // All three layouts go off first and one comes back on below: the edit layout for deck editing
    // and defence, the PVP layout for an attack, and the normal one for the rest. This clears
    // whatever the previous mode showed.
    SetActive(m_NormalDungeonLayout, false);
    SetActive(m_PVPLayout, false);
    SetActive(m_DeckEditLayout, false);
    SetActive(m_ChainToggleObject, !attack && !defence);
    if (m_TeamSettingChargeCPText) SetActive(m_TeamSettingChargeCPText->GetNode()->Parent(), !defence);

    const auto chain = m_TeamSetting && m_TeamSetting->m_TeamSettingChainItem
                           ? m_TeamSetting->m_TeamSettingChainItem->GetNode()
                           : Handle<Node>();
    const auto members = m_TeamSetting ? m_TeamSetting->m_TeamSettingCharacterItem->GetNode() : nullptr;
    // Deck editing shows members and chain order side by side, so it needs no tabs between them
    // and gives the chain a position of its own. Defence uses the same layout without the chain.
    if (deckSetting || defence) {
        if (m_TopCharacterChainToggleGroup) SetActive(m_TopCharacterChainToggleGroup->GetNode(), false);
        SetActive(m_DeckEditLayout, true);
        SetActive(m_DeckEditChainLayout, !defence);
        SetActive(members, true);
        if (chain) RectTransform::Of(chain)->SetAnchoredPosition(m_DeckSettingChainSettingPoistion);
        SetActive(chain, !defence);
        if (m_CharacterScrollViewParentRect) {
            auto offset = m_CharacterScrollViewParentRect->OffsetMax();
            // A negative x pulls the right edge in from its anchor. Defence leaves 330 units free
            // on the right and deck editing only 45, so the list is 285 units wider there. The y
            // value is kept.
            offset.x = defence ? -330 : -45;
            m_CharacterScrollViewParentRect->SetOffsetMax(offset);
        }
        SetActive(m_PVPDeffenceDeckDescObject, defence);
        return SetStartButtonActive(false);
    }
    if (attack) {
        if (m_TopCharacterChainToggleGroup) SetActive(m_TopCharacterChainToggleGroup->GetNode(), false);
        SetActive(m_PVPLayout, true);
    } else {
        if (m_TopCharacterChainToggleGroup) SetActive(m_TopCharacterChainToggleGroup->GetNode(), true);
        SetActive(m_NormalDungeonLayout, true);
        if (chain) RectTransform::Of(chain)->SetAnchoredPosition(m_NormalChainSettingPoistion);
    }
    SetActive(members, true);
    // Battle modes start on the members' tab, so the chain begins hidden. An attack has no tabs,
    // so nothing in the tab group brings it up there.
    SetActive(chain, false);
    if (m_CharacterScrollViewParentRect) {
        auto offset = m_CharacterScrollViewParentRect->OffsetMax();
        // The inset is set again even though battle modes do not show this list by default,
        // because deck editing may have left it at -45.
        offset.x = -330;
        m_CharacterScrollViewParentRect->SetOffsetMax(offset);
    }
    SetActive(m_PVPDeffenceDeckDescObject, false);
    SetStartButtonActive(false);
}

void CUIDungeonTeam::OnOpen() {
    // The type comes from the last SetLayoutActive call. Types without a case of their own, such
    // as SideStory, Event and Zivodo, open as an ordinary dungeon.
    switch (m_eDungeonTeamType) {
        case DUNGEON_TEAM_TYPE::DeckSetting: OnOpenDeckSetting(); break;
        case DUNGEON_TEAM_TYPE::Remains: OnOpenPveRemains(); break;
        case DUNGEON_TEAM_TYPE::PVPAttack: OnOpenPvPAttack(); break;
        case DUNGEON_TEAM_TYPE::PVPDefence: OnOpenPvPDefence(); break;
        case DUNGEON_TEAM_TYPE::GuildRaid: OnOpenGuildRaid(); break;
        case DUNGEON_TEAM_TYPE::GuildDungeon: OnOpenGuildDungeon(); break;
        case DUNGEON_TEAM_TYPE::RuinIslandBattle: OnOpenRuinIslandBattle(); break;
        case DUNGEON_TEAM_TYPE::AdventureLicense: OnOpenAdventureLicense(); break;
        case DUNGEON_TEAM_TYPE::Infiltrate: OnOpenInfiltrate(); break;
        case DUNGEON_TEAM_TYPE::Chase: OnOpenChase(); break;
        case DUNGEON_TEAM_TYPE::MonadGateNode: OnOpenMonadGateNode(); break;
        case DUNGEON_TEAM_TYPE::Singularity: OnOpenSingularity(); break;
        default: OnOpenDefaultDungeon(); break;
    }

    // A boss tooltip left open by the last opening closes with its arrow.
    if (m_BuffImmuneToolTip) m_BuffImmuneToolTip->GetNode()->SetActive(false);
    UpdateBossImmuneInfoButtonArrow(false);
    // The opener's picture wins, then the window's default. With neither, the adventure scenery is
    // used instead.
    const Shared<Texture> picture = m_EntryBGTexture ? m_EntryBGTexture : m_DefaultBGTexture;
    if (const Handle<RawImage> raw = m_BGRawImage ? m_BGRawImage->GetComponent<RawImage>() : nullptr)
        raw->SetTexture(picture);
    if (picture && m_BGRawImage) {
        SetActive(m_BGRawImage, true);
        SetActive(m_AdventureBg, false);
    } else {
        SetActive(m_BGRawImage, false);
        // A deck editor without a picture leaves the scenery as it is, so one that was switched to
        // from a battle mode keeps that mode's background.
        if (m_eDungeonTeamType != DUNGEON_TEAM_TYPE::DeckSetting) ShowAdventureBg();
    }
    // An editor opened by itself has the illusion background that SetLayoutActive chose, so
    // scenery left on by an earlier battle mode is put away.
    if (m_eDungeonTeamType == DUNGEON_TEAM_TYPE::DeckSetting && m_bNewWindow) SetActive(m_AdventureBg, false);
    if (m_GuideQuestGroup) m_GuideQuestGroup->HideAll();
    RefreshGuideQuestGroup();

    if (m_BtnFriendSupport) {
        // Without a dungeon the button cannot be pressed. A chase hides it altogether, whatever
        // its dungeon allows.
        m_BtnFriendSupport->SetInteractable(m_CurrentDungeonData && m_CurrentDungeonData->FriendSupportUse());
        m_BtnFriendSupport->GetNode()->SetActive(m_eDungeonTeamType != DUNGEON_TEAM_TYPE::Chase);
    }
    SetDungeonClearInfo();
}

void CUIDungeonTeam::ShowAdventureBg() {
    SetActive(m_AdventureBg, true);
    const Handle<CUIAdventureBg> scenery = m_AdventureBg ? m_AdventureBg->GetComponent<CUIAdventureBg>() : nullptr;
    if (!scenery) return;
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon) return scenery->SetBg(AREA_GROUP_TYPE::AGT_NORMAL);
    using enum DUNGEON_MODE;
    // Event stages first get scenery like any other stage. The event's own map is laid over it at
    // the end, so a missing event record still leaves a background. The order must stay, or the
    // area's scenery would replace the map.
    const bool event = dungeon->DungeonMode == DM_EVENT || dungeon->DungeonMode == DM_EVENT_CHALLENGE;
    if (const auto area = StageTables::Instance().GetAreaTemplet(dungeon->AreaID))
        scenery->SetBg(area->AreaGroupType);
    else
        scenery->SetBg(dungeon->DungeonMode == DM_EVENT_CHALLENGE ? AREA_GROUP_TYPE::AGT_EVENT_NORMAL
                                                                  : AREA_GROUP_TYPE::AGT_NORMAL);
    // An event's stages stand on the event's own map.
    if (event)
        if (const auto record = EventDungeonTables::Instance().GetEventDungeonTemplet(CPlayer::CurrentEventID))
            scenery->SetTexture(record->WorldMapImage, "");
}

void CUIDungeonTeam::OnUpdateSafeScale(Vec3 scale) {
    // A scale of about zero counts as 1, which avoids a division by zero.
    const auto safe = [](float value) { return Approximately(value, 0) ? 1.0f : value; };
    const auto apply = [&](const Handle<Node>& node, Vec3 base) {
        // Dividing by the safe scale cancels it for the background. With a base of 1 and a scale
        // of 0.8 the node gets 1.25, and 1.25 times 0.8 is 1 again, so the picture keeps its full
        // size while the rest shrinks. Depth is left alone.
        if (node) node->SetLocalScale({base.x / safe(scale.x), base.y / safe(scale.y), base.z});
    };
    apply(m_AdventureBg, m_AdventureBgBaseScale);
    apply(m_BGRawImage, m_BGRawImageBaseScale);
}

// --- Back steps

bool CUIDungeonTeam::OnTopSubMenuBackStep() {
    // The checks run from the innermost layer outwards: an open supporter panel takes the step for
    // itself and the team window stays.
    if (m_TeamSetting && m_TeamSetting->IsSupporterPanelOpen()) {
        m_TeamSetting->OnClickCloseButton();
        return true;
    }
    // Opened from a result's retry: going back leaves the result too.
    if (m_CurrentDungeonData && CUIManager::Instance().IsOpen("CUIResultWindow")) {
        if (const Handle<CUIResultWindow> result = CUIManager::Instance().GetUI<CUIResultWindow>()) {
            result->OnBtnExit();
            return true;
        }
    }
    if (m_eDungeonTeamType == DUNGEON_TEAM_TYPE::MonadGateNode) {
        if (m_MonadEnchantToolTip) m_MonadEnchantToolTip->SetActive(false);
        const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
        // A cube's battles follow one another: its team is not left from here.
        if (monad && monad->IsPlayCube()) return false;
        // The node was left unfought, so no later battle takes its buffs and rewards.
        if (monad) monad->ClearLastBattle(false);
    }
    if (m_eDungeonTeamType == DUNGEON_TEAM_TYPE::PVPDefence && CPlayer::Deck().IsChangedPVPDefenceDeck()) {
        const auto box = CUIManager::Instance().MessageBoxQuestion(
            Wording(""), Wording(GetML("SYS_PVP_TEAM_DEF_CANCEL_MSG")), Guard([this](bool save) {
                // Declining closes without a save, and OnClose then reverts the defence deck.
                // Agreeing with an empty deck only shows a message, so the window stays open with
                // its edits.
                if (!save) return Close();
                const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::PVPDefence);
                if (!deck || deck->MemberCount() == 0) {
                    CUIManager::Instance().SimpleMessage(GetML("SYS_DECK_EMPTY_HERO"));
                    return;
                }
                CPlayer::Deck().SavePVPDefenceDeck(true, Guard([this] {
                                                       // The checkpoint has to come before Close, because
                                                       // OnClose reverts the defence deck in this mode. In
                                                       // the other order the deck just saved would be
                                                       // rolled back on the client.
                                                       CPlayer::Deck().CheckPointPVPDefenceDeck();
                                                       Close();
                                                   }));
            }));
        if (box)
            box->SetYes(Wording(GetML("SYS_PVP_TEAM_DEF_CANCEL_SAVE_BTN")))
                ->SetNo(Wording(GetML("SYS_PVP_TEAM_DEF_CANCEL_NO_SAVE_BTN")));
        // The step counts as handled while the question is still open. Closing is left to the
        // answer.
        return true;
    }
    // The data is held here because the base step may close the window, and closing can clear
    // m_CurrentDungeonData before the island check below reads it.
    const Shared<CDungeonData> dungeon = m_CurrentDungeonData;
    const bool handled = CUIWindow::OnTopSubMenuBackStep();
    if (const auto arena = CUIManager::Instance().FindOpen<CUIPvpMain>()) arena->Refresh();
    // Backing out of an island battle's team puts the island's camera back on that battle's spot.
    const Row<CDungeonTemplet> templet =
        dungeon ? StageTables::Instance().GetDungeonTemplet(dungeon->DungeonID) : nullptr;
    if (templet && IsExplorationMode(templet->DungeonMode)) {
        if (const auto battle = CDataManager::m_RuinIsland()->GetCurrentRuinIslandBattleData()) {
            // The flag is set before the notice goes out, so that whoever reacts to it already
            // finds the battle marked.
            battle->IsForcus = true;
            if (const auto scene = CRuinIslandScene::Instance()) scene->Notify(IEventType::RUIN_ISLAND_SPOT_FOCUS);
        }
    }
    return handled;
}

bool CUIDungeonTeam::OnTopMenuBackStep() {
    // Some modes have no dungeon data, such as the remains and an arena attack, so the remembered
    // type alone is enough to count as a mode to return to.
    const bool remembered = m_OldDungeonData || (m_eOldDungeonTeamType != DUNGEON_TEAM_TYPE::None &&
                                                 m_eOldDungeonTeamType != DUNGEON_TEAM_TYPE::DeckSetting);
    if (m_bNewWindow || !remembered || m_eDungeonTeamType != DUNGEON_TEAM_TYPE::DeckSetting)
        return CUIWindow::OnTopMenuBackStep();
    if (m_eOldDungeonTeamType == DUNGEON_TEAM_TYPE::MonadGateNode) {
        // The monad gate keeps its deck apart from the others, with the characters of the run.
        const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::MonadGateNode);
        if (!deck) return false;
        RequestBuilders::ReqMonadCharacterDeckSave(
            *deck, Guard([this, deck](Shared<CWebRES_MonadGateDeckUpdate> answer) {
                // Without an answer nothing has changed yet: the remembered mode and dungeon are
                // still in place, so the player stays in the editor and can step back again.
                if (!answer) return;
                deck->SaveChainSequenceList();
                m_eOldDungeonTeamType = DUNGEON_TEAM_TYPE::None;
                OpenMonadGateNode(std::exchange(m_OldDungeonData, nullptr), m_BlindMonadGateCubeDungeonInfo);
            }),
            true);
        return false;
    }
    // The window is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, while a lambda's captures would be gone after the first suspension. The handle is
    // tested again after the wait, since the window may have been destroyed meanwhile.
    Run([](Handle<CUIDungeonTeam> self) -> Routine {
        // Back to the battle mode only once its decks are saved; a failed save stays here with the edits.
        if (!co_await CoSaveDecks(self) || !self) co_return;
        self->ReopenRememberedMode();
    }(Handle<CUIDungeonTeam>(this)));
    // This returns before the save has finished. The change of mode happens later, inside the
    // routine.
    return false;
}

void CUIDungeonTeam::ReopenRememberedMode() {
    // Both fields are taken and emptied before the mode opens, so that a later Close or back step
    // does not treat the window as an editor that still has a mode to return to.
    const auto type = std::exchange(m_eOldDungeonTeamType, DUNGEON_TEAM_TYPE::None);
    auto dungeon = std::exchange(m_OldDungeonData, nullptr);
    switch (type) {
        case DUNGEON_TEAM_TYPE::Dungeon: Open(dungeon, m_EntryBGTexture); break;
        case DUNGEON_TEAM_TYPE::Remains: OpenPveRemains(m_nRemainsFloorID); break;
        case DUNGEON_TEAM_TYPE::PVPAttack: OpenPvpAttack(m_PvpMatchUID, m_bPvpRevenge, m_nPvpMatchNum); break;
        case DUNGEON_TEAM_TYPE::GuildRaid: {
            const auto raid = CPlayer::Guild().m_RaidInfo;
            // The used characters are read afresh from the raid. Without raid information the list
            // is empty and bars nobody.
            OnGuildRiad(dungeon, raid ? raid->m_AlreadyBattleCharacterUIDList : std::vector<int64_t>{});
            break;
        }
        case DUNGEON_TEAM_TYPE::GuildDungeon:
        case DUNGEON_TEAM_TYPE::Event:
        case DUNGEON_TEAM_TYPE::AdventureLicense:
        case DUNGEON_TEAM_TYPE::Infiltrate:
        case DUNGEON_TEAM_TYPE::Chase:
        case DUNGEON_TEAM_TYPE::Zivodo: OpenMode(type, dungeon); break;
        case DUNGEON_TEAM_TYPE::RuinIslandBattle: OpenRuinIslandBattle(dungeon); break;
        // The old flag is needed because opening the editor ran SetValueEmpty, which turned
        // m_bSingularityMockBattle off.
        case DUNGEON_TEAM_TYPE::Singularity: OpenSingularity(dungeon, m_bOldSingularityMockBattle); break;
        default: break;
    }
    // As in OpenDeckSetting, the window is already open at this point, so its content is drawn by
    // a direct call.
    OnOpen();
}

// --- Closing

void CUIDungeonTeam::Close() {
    // The dungeon, type and mock flag are worked out before the base Close, because OnClose
    // empties the remembered fields they come from. An editor reached from a tower stage thus
    // still closes with that stage's dungeon and the type Dungeon.
    const auto dungeon = m_OldDungeonData ? m_OldDungeonData : m_CurrentDungeonData;
    const bool remembered = m_eOldDungeonTeamType != DUNGEON_TEAM_TYPE::None;
    // A deck editor switched to from a battle mode closes as that mode: its edits are saved and its opener shown.
    const auto type = remembered ? m_eOldDungeonTeamType : m_eDungeonTeamType;
    const bool mockBattle =
        type == DUNGEON_TEAM_TYPE::Singularity && (remembered ? m_bOldSingularityMockBattle : m_bSingularityMockBattle);
    CUIWindow::Close();
    const Row<CDungeonTemplet> templet =
        dungeon ? StageTables::Instance().GetDungeonTemplet(dungeon->DungeonID) : nullptr;
    // Exploration battles end here, without the refreshes, deck save and return to an opener that
    // follow.
    if (templet && IsExplorationMode(templet->DungeonMode)) return;
    // A remains floor chosen or not, the floor list behind shows what changed.
    if (m_eDungeonTeamType == DUNGEON_TEAM_TYPE::Remains)
        if (Handle<CUIRemain> remains; CUIManager::Instance().GetUI("CUIRemain", remains) && remains)
            remains->Reflash();
    // Modes that carry no dungeon stop here, among them an editor opened by itself, whose decks
    // OnClose saves.
    if (!dungeon) return;
    if (templet && templet->DungeonMode == DUNGEON_MODE::DM_EVENT_BOSS)
        if (const Handle<CUIEventBossDungeon> boss = CUIManager::Instance().FindOpen<CUIEventBossDungeon>())
            boss->RefreshMyInfo();
    if (templet && templet->DungeonMode == DUNGEON_MODE::DM_EVENT_CHALLENGE)
        if (const Handle<CUIEventDungeon> event = CUIManager::Instance().FindOpen<CUIEventDungeon>())
            event->UpdateEventCoin();
    // These types do not save or reopen anything from here. The two deck editing types have their
    // own handling in OnClose, which saves for one and reverts for the other.
    switch (type) {
        case DUNGEON_TEAM_TYPE::DeckSetting:
        case DUNGEON_TEAM_TYPE::PVPAttack:
        case DUNGEON_TEAM_TYPE::PVPDefence:
        case DUNGEON_TEAM_TYPE::GuildRaid:
        case DUNGEON_TEAM_TYPE::Infiltrate: return;
        default: break;
    }
    // In the battle scene there is no opener to go back to, so only the top bar is hidden.
    if (CSceneManager::Instance().CurrentScene == SCENE_TYPE::DUNGEON) return CUIManager::HideTopMenu(true);
    if (type == DUNGEON_TEAM_TYPE::GuildDungeon) return;
    // The opener comes back only after a successful save. If the save fails or the window is gone,
    // the routine ends without opening anything.
    RunDetached([](Handle<CUIDungeonTeam> self, Shared<CDungeonData> dungeon, bool mockBattle) -> Routine {
        if (!co_await CoSaveDecks(self) || !self) co_return;
        // The mock battle's window closed as its team window opened: it comes back, or nothing would be left
        // below the top bar.
        if (mockBattle)
            CUIManager::Instance().GetUI<CUISingularityMockBattle>()->Open(
                CPlayer::Singularity().m_eMockBattleReturnMenu);
        else
            self->ReturnToOpener(dungeon);
    }(Handle<CUIDungeonTeam>(this), dungeon, mockBattle));
}

void CUIDungeonTeam::ReturnToOpener(Shared<CDungeonData> dungeon) {
    const Row<CDungeonTemplet> row =
        dungeon ? StageTables::Instance().GetDungeonTemplet(dungeon->DungeonID) : Row<CDungeonTemplet>();
    if (!row) return;
    using enum DUNGEON_MODE;
    switch (row->DungeonMode) {
        case DM_SIDESTORY:
            // The side story stays open under the team window and takes the back step itself, which folds its
            // picture away when one is shown.
            if (Handle<CUISideStory> story; CUIManager::Instance().IsOpen(story)) story->OnTopMenuBackStep();
            return;
        case DM_GOLD:
        case DM_EXP:
        case DM_DAYOFWEEK:
        case DM_FARMING:
            if (const auto challenge = CUIManager::Instance().GetUI<CUIChallengeWindow>())
                challenge->Open(row->DungeonMode, row->ID);
            return;
        case DM_RAID_1:
        case DM_RAID_2:
            if (const auto raid = CUIManager::Instance().GetUI<CUIRaid>()) raid->TeamBack(row->ID);
            return;
        case DM_TOWER:
        case DM_TOWER_HARD:
        case DM_TOWER_VERY_HARD:
            if (const auto tower = CUIManager::Instance().GetUI<CUITower>()) tower->TeamBack(row->ID);
            return;
        case DM_TOWER_ELEMENT:
            if (const auto tower = CUIManager::Instance().GetUI<CUITowerElemental>()) tower->TeamBack();
            return;
        case DM_EVENT:
        case DM_EVENT_CHALLENGE:
            // The event's map opens again on the stage just played: a story stage unless the player is on the way
            // elsewhere through the top bar's menu, a challenge stage only while the bar itself is shut.
            if (row->DungeonMode == DM_EVENT ? IsTopMenuGroupClosed() : IsTopMenuShut())
                if (Handle<CUIEventDungeonArea> map; CUIManager::Instance().GetUI("CUIEventDungeonArea", map) && map)
                    map->OpenDungeon(CPlayer::CurrentEventID, row->ID);
            return;
        case DM_CHAR_PIECE:
            if (const auto pieces = CUIManager::Instance().GetUI<CUIPieceDungeonMain>()) {
                // The piece window opens on the tab of the group that holds this stage. If the
                // stage belongs to no group, DSM_NONE is passed.
                const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(row->ID);
                pieces->Open(group ? group->DungeonSubMode : DUNGEON_SUB_MODE::DSM_NONE);
            }
            return;
        case DM_EVENT_BOSS:
            if (IsTopMenuShut())
                if (const Handle<CUIEventBossDungeon> boss = CUIManager::Instance().FindOpen<CUIEventBossDungeon>())
                    boss->RefreshMyInfo();
            return;
        default: break;
    }
    // The range test relies on the declared order of the modes: everything from
    // DM_EXPLORATION_NORMAL to DM_ADVENTURE_CHALLENGE is left without an opener. A mode inserted
    // between those two would be skipped as well, and one placed outside would fall through to the
    // story window.
    const int mode = int(row->DungeonMode);
    if ((mode >= int(DM_EXPLORATION_NORMAL) && mode <= int(DM_ADVENTURE_CHALLENGE)) ||
        row->DungeonMode == DM_ZIVODO_DUNGEON)
        return;
    // A story stage: the story window, still open behind, shows the stage again.
    Handle<CUIStory> story;
    // The value is filled in by the lookup and used only when the lookup succeeds, so a stage
    // outside any story type opens nothing.
    STORY_TYPE type{};
    if (CUIManager::Instance().IsOpen(story) && CDungeonDataManager::TryGetStoryTypeByDungeonID(row->ID, type))
        story->Open(type, row->ID);
}

void CUIDungeonTeam::OnClose() {
    // The picture belongs to one opening. Dropping it lets the next one fall back to the default,
    // while a switch between editor and battle mode does not pass through here and keeps it.
    m_EntryBGTexture = nullptr;
    if (const Handle<RawImage> raw = m_BGRawImage ? m_BGRawImage->GetComponent<RawImage>() : nullptr)
        raw->SetTexture(nullptr);
    SetActive(m_BGRawImage, false);
    if (m_RuinIslandInfo) SetActive(m_RuinIslandInfo->GetNode(), false);
    if (m_CUISingularityInfo) m_CUISingularityInfo->Release();
    m_PvpMatchUID.clear();
    m_bPvpRevenge = false;
    m_nPvpMatchNum = 0;
    SetActive(m_StoryTeamObj, false);
    m_TicketProductList.clear();
    if (m_RewardScrollView) m_RewardScrollView->Release();
    if (m_MonsterScrollView) m_MonsterScrollView->Release();
    if (m_PvpEnumyTeam) m_PvpEnumyTeam->Release();
    if (m_TeamSetting) {
        m_TeamSetting->m_FilterResult->Clear();
        SetActive(m_TeamSetting->m_FilterOnObject, false);
        m_TeamSetting->ClearBanInfo();
    }

    // The remembered type decides what happens to edits. Defence goes back to its checkpoint, and
    // a separate editor or a waiting callback leads to a save. A battle mode with nothing
    // remembered and no callback does neither here, since Close handles its save.
    const auto remembered = m_eOldDungeonTeamType;
    if (remembered == DUNGEON_TEAM_TYPE::SideStory || remembered == DUNGEON_TEAM_TYPE::PVPDefence) {
        CPlayer::Deck().RevertPVPDefenceDeck();
    } else if (remembered == DUNGEON_TEAM_TYPE::DeckSetting || m_OnEndSavedDeck) {
        // The rest of OnClose does not wait for this save. The panel, the current dungeon and the
        // deck baseline are therefore released inside the routine, once the save has succeeded.
        // After a failure they stay, and so does the callback.
        RunDetached([](Handle<CUIDungeonTeam> self) -> Routine {
            if (!co_await CoSaveDecks(self) || !self) co_return;
            if (self->m_TeamSetting) self->m_TeamSetting->Release();
            self->m_CurrentDungeonData = nullptr;
            self->InitTempDeck();
            // The callback is taken out of the member before it is called, so it runs once and may
            // itself store a new one.
            if (auto ended = std::exchange(self->m_OnEndSavedDeck, nullptr)) ended();
        }(Handle<CUIDungeonTeam>(this)));
    }
    // These are cleared after the branch above has read the type, so that the next opening does
    // not start with a mode to return to.
    m_OldDungeonData = nullptr;
    m_eOldDungeonTeamType = DUNGEON_TEAM_TYPE::None;
    m_bOldSingularityMockBattle = false;

    // A story stage's clear popup dimmed its effects while the next stage's team was over it.
    if (const Handle<CUIScenarioDungeonClearPopup> clear =
            CUIManager::Instance().GetCurrentUsedTopMenuWindow().As<CUIScenarioDungeonClearPopup>())
        clear->SetActiveEffects(true);
    m_ClearDeckReqTime = 0;
    CPlayer::Friends().RefreshRecommendSupporter = true;
    m_CoRuinIslandBattleStart.Stop();

    // The board's title names the area of the node that was chosen.
    if (const auto board = CUIManager::Instance().FindOpen<CUIInfiltrateMain>())
        if (const auto node = CPlayer::Infiltrate().m_SelectNodeTemplet) board->UpdateTitleText(node->AreaID);
    // Back on the festival's dungeon page, the top bar shows the page's own counters again.
    if (const auto festival = CUIManager::Instance().FindOpen<CUIZivodoMain>()) festival->TopMenuInitDungeon();
}

// --- Pages and missions

void CUIDungeonTeam::ShowOnlyPage(int index) {
    // Exactly one page is left on when the index is valid. An index outside the list, such as -1,
    // hides them all.
    for (int i = 0; i < std::ssize(m_MonsterRewardObj); ++i) SetActive(m_MonsterRewardObj[i], i == index);
}

void CUIDungeonTeam::ShowAllPages(bool shown) {
    for (const auto& page : m_MonsterRewardObj) SetActive(page, shown);
}

void CUIDungeonTeam::ShowOnlyMission(int index) {
    // This works like ShowOnlyPage, for the mission panels: with three panels, index 2 shows the
    // last and hides the first two.
    for (int i = 0; i < std::ssize(m_MissionObjs); ++i) SetActive(m_MissionObjs[i], i == index);
}

void CUIDungeonTeam::Message(std::string_view key) const {
    CUIManager::Instance().SimpleMessage(GetML(key), MessageSeconds);
}
