/*
 * Runs the arena window: the list of opponents, the tab pages beside it, the standings with their
 * countdowns, the weekly play rewards and the news since the last visit. The arena manager loads
 * first and the window opens from its callback, so everything here reads the manager's data
 * instead of keeping its own copy. The selected tab is a static value of that manager, shared by
 * the window and its rows, and has to be set before the list is filled. Opening also starts a
 * routine that walks through introductions, rewards and defence logs one at a time, and may reload
 * the arena and open the window afresh.
 */
#include "ui/pvp/pvp_main.h"

#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_tables.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_lists.h"
#include "ui/display/icons.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window_part.h"
#include "ui/lobby/open_area_popup.h"
#include "ui/pvp/pvp_battle_log.h"
#include "ui/pvp/pvp_buy_ticket.h"
#include "ui/pvp/pvp_defence_check.h"
#include "ui/pvp/pvp_legend.h"
#include "ui/pvp/pvp_memorial.h"
#include "ui/pvp/pvp_ranking.h"
#include "ui/pvp/pvp_season_reward.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"
#include "ui/tutorial/speech_action_dialog.h"

#include <algorithm>

namespace {

CPVPManager& Arena() { return CPVPManager::Instance(); }

void ShowNode(const Handle<Node>& node, bool show) {
    if (node) node->SetActive(show);
}

/// Whether a part made on demand has been made and is shown.
template <class Part>
bool PartShown(const Handle<Part>& part) {
    return part && part->GetNode()->IsActive();
}

// Takes the handle as it is and does not make the part, so hiding a page that was not yet needed
// costs nothing.
template <class Part>
void Hide(const Handle<Part>& part) {
    if (part) part->GetNode()->SetActive(false);
}

// An arena between the player and a computer team opens by clearing its dungeon; row locks, list
// order and the sweep all rest on this test.
bool IsClearedArena(const CPVPArenaTemplet& arena) {
    return CDungeonDataManager::Instance().IsDungeonClear(arena.ClearDungeonID);
}

// Holds the id of the last league whose start was announced; CheckLeagueStartPopup compares it
// with the running one.
constexpr auto LeagueSeenKey = "NewPvpLeagueID";
/// The portrait of an opponent who has not chosen a favourite.
constexpr int DefaultPortrait = 2000009;
/// The medals of a win, while the medal hot time adds to them.
constexpr Color MedalBonusColor = Color::FromBytes(0xFF, 0xD7, 0x32, 0xFF);

}  // namespace

// A row of the list

std::pair<int, int> CUIPvpMatchScrollCell::VictoryRewardAt(int tier, int index) {
    const auto row = PvpTables::Instance().GetPvpTemplet(tier);
    // An unknown tier or a negative place gives no reward at all, which the rows show as +0.
    if (!row || index < 0) return {0, 0};
    // The place counts the server's whole list, so it may lie past the lists of a tier with fewer places.
    const size_t at = size_t(index);
    // The two lists are bounded apart from each other. With six reward ids and four points, index
    // 4 gives the fifth id and 0 points.
    const int reward = at < row->VictoryRewardIDParseList.size() ? row->VictoryRewardIDParseList[at] : 0;
    const int points = at < row->VictoryPointParseList.size() ? row->VictoryPointParseList[at] : 0;
    return {reward, points};
}

// Rows are reused while the list scrolls, so everything a blind opponent or an earlier countdown
// may have changed is put back before the new key is read.
void CUIPvpMatchScrollCell::UpdateContent(const std::string& key) {
    m_BattlePointText->GetNode()->SetActive(true);
    ShowNode(m_TierPointObj, true);
    ShowNode(m_ChracterHideObj, false);
    ShowNode(m_RankHiddenObj, false);
    // The countdown of the row's former arena would otherwise go on writing its text and swap the
    // buttons under the new opponent.
    m_NcpResetPlayTime.Stop();
    m_UID = key;
    m_MatchData = Arena().GetMatchData(key, false);
    // A key without match data hides the row, and m_MatchData is then null. The methods called
    // further down read it without asking again.
    if (!m_MatchData) return GetNode()->SetActive(false);
    GetNode()->SetActive(true);

    const bool npcRow = CPVPManager::SelectMatchTab == CPVPManager::NpcTab;
    if (npcRow)
        SetNpcRow();
    else
        SetPlayerRow();

    // Computer teams have no points of their own, so the lower bound of their tier stands in
    // below, or 0 when the tier has no row.
    const bool npcTeam = m_MatchData->type == PVP_MATCH_TYPE::PMT_NPC || CPVPManager::SelectMatchTab == 0;
    m_BattlePointText->SetText(Format("{0:N0}", m_MatchData->DefenderBattlePower));
    const auto tier = PvpTables::Instance().GetPvpTemplet(m_MatchData->Tier);
    CUtilUI::SetPvpTierIcon(m_TierImage, tier ? tier->RankingIcon : CUtilUI::UnrankedIconName);
    m_TierImage->SetColor(Color::White);
    if (tier)
        m_TierPointText->SetText(npcTeam ? Format("{0}", tier->Min) : Format("{0:N0}", m_MatchData->TierPoint));
    else
        m_TierPointText->SetText(npcTeam ? std::string("0") : Format("{0:N0}", m_MatchData->TierPoint));
    if (m_UserFrame) {
        // The whole holder of the frame is switched off for a computer opponent, not just the
        // portrait inside it.
        if (const auto parent = m_UserFrame->GetNode()->Parent()) parent->SetActive(!npcRow);
    }
    // Has to come last: a blind slot replaces the tier icon and hides the points and battle power
    // that were set above.
    SetCharacters();
}

void CUIPvpMatchScrollCell::SetMedals(int medals) {
    const int bonus = CBuffSystemManager::Instance().GetEnablePVPMedalBonusRate();
    m_RewardText01->SetText(Format("+{0}", WithMedalBonus(medals, bonus)));
    // The neighbouring text lends its colour as the plain one, so a reused row loses the bonus
    // colour once the hot time is over.
    m_RewardText01->SetColor(bonus > 0 ? MedalBonusColor : m_RewardText02->GetColor());
}

void CUIPvpMatchScrollCell::SetPlayerRow() {
    m_NpcLockSlot->SetActive(false);
    m_RewardTierpointIcon->SetActive(true);
    m_RewardCristalIcon->SetActive(false);
    m_NpcDisableButton->GetNode()->SetActive(false);
    m_TeamSettingButton->GetNode()->SetActive(true);

    const auto own = PvpTables::Instance().GetPvpTemplet(Arena().Tier());
    // What decides is the tier of the player, not that of the opponent: in such a tier every
    // opponent's name is covered.
    if (own && own->NickNameBlind == 1)
        m_TitleText->SetText(GetML("SYS_ARENA_BLIND_NICK_NAME"));
    else
        m_TitleText->SetText(m_MatchData->HeroName.empty() ? "SS_" + m_MatchData->UserUID : m_MatchData->HeroName);

    // The reward follows the player's own tier and the opponent's place in the server's list, not
    // the place of the row on the screen.
    const auto [rewardID, points] = VictoryRewardAt(Arena().Tier(), m_MatchData->DataIndex);
    const auto reward = RewardTables::Instance().GetRewardTemplet(rewardID);
    m_RewardText02->SetText(Format("+{0}", points));
    SetMedals(reward ? reward->PvPPoint : 0);
    // Written into the match data itself, so whatever reads this opponent later finds the same
    // portrait.
    if (m_MatchData->FavoriteCharID == 0) m_MatchData->FavoriteCharID = DefaultPortrait;
    if (m_UserFrame)
        m_UserFrame->SetData(m_MatchData->FavoriteCharID, m_MatchData->CostumeID, m_MatchData->FusionCharID,
                             m_MatchData->FrameID);
}

void CUIPvpMatchScrollCell::SetNpcRow() {
    // For computer opponents the key is the arena's id as text. A key that is no number becomes 0.
    const int arenaID = ParseInt(m_UID).value_or(0);
    const auto arena = PvpTables::Instance().GetPVPArenaTemplet(arenaID);
    m_TeamSettingButton->GetNode()->SetActive(true);
    m_NpcDisableButton->GetNode()->SetActive(false);
    if (arena) {
        const bool open = IsClearedArena(*arena);
        // Set both ways, because the row may last have shown an arena in the other state.
        m_NpcLockSlot->SetActive(!open);
        if (!open) {
            const auto dungeon = DungeonTables::Instance().GetDungeonTemplet(arena->ClearDungeonID);
            const std::string name = dungeon ? dungeon->NameIDSymbol.GetText() : std::string();
            m_TextOpenCondition->SetText(GetML("SYS_AREA_LOCK_MES", "<color=#f7ce54>" + name + "</color>"));
        }
        // A finished arena trades its team button for the disabled one, and the countdown started
        // here trades them back at the daily reset.
        if (Arena().GetCompleteNpcPvp(arenaID)) {
            m_TeamSettingButton->GetNode()->SetActive(false);
            m_NpcDisableButton->GetNode()->SetActive(true);
            m_NcpResetPlayTime = Run(CoNpcResetTime(arenaID));
        }
    }
    // The second reward is crystals here and tier points in a player's row; the two icons are
    // switched to match.
    m_RewardCristalIcon->SetActive(true);
    m_RewardTierpointIcon->SetActive(false);
    m_TitleText->SetText(m_MatchData->HeroName.empty() ? "SS_" + m_MatchData->UserUID : m_MatchData->HeroName);
    const auto reward = RewardTables::Instance().GetRewardTemplet(arena ? arena->RewardID : 0);
    m_RewardText02->SetText(Format("+{0}", reward ? reward->Crystal : 0));
    SetMedals(reward ? reward->PvPPoint : 0);
}

void CUIPvpMatchScrollCell::SetCharacters() {
    const bool npcTeam = m_MatchData->type == PVP_MATCH_TYPE::PMT_NPC || CPVPManager::SelectMatchTab == 0;
    // All slots are emptied first, since the new team may be smaller than the last one in this
    // row. The id -1 finds no character and so clears the slot.
    for (size_t slot = 0; slot < m_ThumbnailList.size(); ++slot) SetCharacterSlot(slot, -1, 0, 0, 0, 0);
    if (npcTeam) {
        // Computer teams are read from a deck the player data holds under the opponent's id.
        // Without that deck the slots stay empty.
        const auto deck = CPlayer::Deck().GetPVPNPCEnemyDeck(m_MatchData->UserUID);
        if (!deck) return;
        const auto& members = deck->GetCharacterDataList();
        for (size_t slot = 0; slot < members.size() && slot < m_ThumbnailList.size(); ++slot) {
            const auto& member = members[slot];
            // An empty place in the team leaves its slot empty and the others do not move up.
            // Costume and fusion are 0 for these heroes.
            if (member) SetCharacterSlot(slot, member->ID(), 0, 0, member->Level(), member->Star());
        }
        return;
    }
    const auto& details = m_MatchData->ExCharInfo;
    // Bounded by both lists, so extra heroes are dropped and extra slots stay clear. The index
    // also serves the blind check, so a gap must keep its place.
    for (size_t slot = 0; slot < details.size() && slot < m_ThumbnailList.size(); ++slot) {
        const auto& hero = details[slot];
        if (!hero) continue;
        // The match data carries experience, not a level, so the level is worked out from the
        // table.
        const int level = CharacterTables::Instance().GetCharacterLevel(hero->Exp);
        SetCharacterSlot(slot, hero->CharID, hero->CostumeID, hero->FusionCharID, level, hero->TransStar);
    }
}

// One empty place per parent, which lets slot numbers index both lists. The thumbnails themselves
// are made when a slot first gets a hero.
void CUIPvpMatchScrollCell::Initialize() { m_ThumbnailList.assign(m_ThumbnailParent.size(), nullptr); }

void CUIPvpMatchScrollCell::SetCharacterSlot(size_t slot, int id, int costume, int fusion, int level, int star) {
    Handle<CUICharacterThumbnail>& thumbnail = m_ThumbnailList.at(slot);
    // Ids of 0 or below are not looked up; they mean an empty slot, as does an id without a row.
    const auto templet = id > 0 ? CharacterTables::Instance().GetCharacterTemplet(id) : nullptr;
    if (!templet) {
        // The thumbnail stays with the row, its pictures given back.
        if (thumbnail) {
            thumbnail->Release();
            thumbnail->GetNode()->SetActive(false);
        }
        return;
    }
    if (!thumbnail) {
        thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent.at(slot));
        if (!thumbnail) return;
        // Needed once, when the thumbnail is new; later uses of this slot find it already
        // stretched.
        RectTransform::Of(thumbnail->GetNode())->Stretch();
    }
    thumbnail->GetNode()->SetActive(true);
    // One blind slot is enough to cover the whole row: tier icon, points and battle power would
    // otherwise give away how strong the hidden team is.
    if (Arena().IsBlind(*m_MatchData, int(slot))) {
        thumbnail->SetBlind(true);
        CUtilUI::SetPvpTierIcon(m_TierImage, "PVP_Rank_Hidden");
        ShowNode(m_RankHiddenObj, true);
        ShowNode(m_ChracterHideObj, true);
        ShowNode(m_TierPointObj, false);
        m_BattlePointText->GetNode()->SetActive(false);
        // Leaves before SetData, so the thumbnail is not given the hidden hero.
        return;
    }
    // The same thumbnail may have been blind for the row's former opponent.
    thumbnail->SetBlind(false);
    thumbnail->SetData(templet, costume, fusion, level, star, 0);
}

std::string CUIPvpMatchScrollCell::NpcResetTimeText(TimeSpan left) {
    // Two fields are shown, and the unit moves with the time left: 7384 seconds give 02:03 as
    // hours and minutes, 125 seconds give 02:05 as minutes and seconds. Below one second the text
    // is empty.
    const int64_t seconds = int64_t(left.TotalSeconds());
    if (seconds >= 3600) return Format("{0:D2}:{1:D2}", seconds / 3600, seconds / 60 % 60);
    if (seconds > 0) return Format("{0:D2}:{1:D2}", seconds / 60, seconds % 60);
    return {};
}

Routine CUIPvpMatchScrollCell::CoNpcResetTime(int arenaID) {
    // Fixed once at the start: the wait ends one day after the last daily reset, even if that
    // reset time is renewed meanwhile.
    const DateTime target = CPlayer::m_ResetTimeDaily + TimeSpan::FromDays(1);
    while (true) {
        const TimeSpan left = target - CPlayer::ServerTime_RealTime();
        if (left <= TimeSpan()) break;
        m_NpcDisableText->SetText(NpcResetTimeText(left));
        // Hours away the text is looked at again after the seconds of its minute, within the hour with the second,
        // and in the last second every frame.
        const double total = left.TotalSeconds();
        const int64_t seconds = int64_t(total);
        // With 7384.5 seconds left the wait is 7384 % 60 = 4 seconds, which brings the clock close
        // to a full minute. With 125.4 seconds left it is 0.4, so the text turns with the second.
        if (seconds >= 3600)
            co_await WaitSeconds(float(seconds % 60));
        else if (seconds > 0)
            co_await WaitSeconds(float(total - double(seconds)));
        else
            co_await NextFrame();
    }
    // The day is over, so the completion mark goes too; otherwise the arena would still count as
    // finished when the list is next sorted or the sweep is judged.
    if (Arena().GetCompleteNpcPvp(arenaID)) Arena().ResetCompleteNpcPvp(arenaID);
    m_TeamSettingButton->GetNode()->SetActive(true);
    m_NpcDisableButton->GetNode()->SetActive(false);
}

void CUIPvpMatchScrollCell::Release() {
    // Stopped first, so that it cannot touch the buttons of a row that is being given up.
    m_NcpResetPlayTime.Stop();
    // The thumbnails go back to the pool; the places stay, empty, for the row's next use.
    for (Handle<CUICharacterThumbnail>& thumbnail : m_ThumbnailList) {
        // Each handle is cleared after its return, since the pool may hand the same thumbnail to
        // another owner.
        CExtension::ReturnObject(thumbnail);
        thumbnail = nullptr;
    }
    CUtilUI::ReleasePvpIcon(m_TierImage);
    CUIReuseCell::Release();
}

void CUIPvpMatchScrollCell::OnLongPressInfo(int slot) {
    // Read again by id instead of taken from m_MatchData, so the press works on what the arena
    // holds now.
    const auto data = Arena().GetMatchData(m_UID, false);
    // A hero that the opponent's tier hides stays hidden.
    if (!data || slot < 0 || Arena().IsBlind(*data, slot)) return;
    // A function, not a handle: the popup is asked for at the moment there is a hero to show, and
    // presses that lead nowhere do not bring it up.
    const auto popup = [] { return CUIManager::Instance().GetUI<CUICharacterInfoPopup>(); };
    // A computer team is already at hand in its deck, so its popup opens without a request to the
    // server.
    if (CPVPManager::SelectMatchTab == CPVPManager::NpcTab || data->type == PVP_MATCH_TYPE::PMT_NPC) {
        const auto deck = CPlayer::Deck().GetPVPNPCEnemyDeck(data->UserUID);
        if (!deck || size_t(slot) >= deck->GetCharacterDataList().size()) return;
        if (const auto& character = deck->GetCharacterDataList()[size_t(slot)]) popup()->Open(character);
        return;
    }
    if (size_t(slot) >= data->CharList.size()) return;
    const std::string& uid = data->CharList[size_t(slot)];
    // An empty place in the team comes either as no text or as "0".
    if (uid.empty() || uid == "0") return;
    // The server is asked just about heroes whose details came with the match; an id missing from
    // those details ends the press here.
    const bool listed =
        std::ranges::any_of(data->ExCharInfo, [&](const auto& hero) { return hero && hero->CharUID == uid; });
    if (!listed) return;
    CWebREQ_CharacterInfo request;
    request.UserUID = data->UserUID;
    request.CharUID = uid;
    // The callback holds the popup function and nothing of the row, so it does not matter if the
    // row shows another opponent when the answer arrives.
    CNetwork::Request(request, [popup](Shared<CWebRES_CharacterInfo> answer) {
        if (answer && answer->Character) popup()->Open(*answer);
    });
}

void CUIPvpMatchScrollCell::OnClickConfirm() {
    if (!m_MatchData) return;
    // The handler is copied before the call, so it stays whole even if the row's own is replaced
    // while it runs. The press goes on through the scroll view to ReceiveMatch.
    if (const auto action = OnClickAttackTeamAction) action(m_MatchData->UserUID, m_MatchData->DataIndex);
}

void CUIPvpMatchScrollView::InitializeCell(Handle<CUIReuseCell<std::string>> cell) {
    // The base sets the cell up first; after that each row's press is passed on to the view's one
    // handler.
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto row = cell.As<CUIPvpMatchScrollCell>()) {
        row->OnClickAttackTeamAction = Guard([this](const std::string& uid, int index) {
            // Looked up at the time of the press, so the window may set its handler after the
            // cells were made.
            if (const auto action = OnClickReceiveAction) action(uid, index);
        });
    }
}

// The window

void CUIPvpMain::Open() {
    // The window opens from the callback and not before, because OnOpen and Refresh read the
    // arena's tier, match list and league straight away.
    Arena().Initialize(false, Guard([this] { OpenUI(); }));
}

// The tab pages stand in the list's column after the match list; the dialogs over the window, under the tooltips'
// cover as they stood in the window's own template.
Handle<CUIPvpBattleLogPopup> CUIPvpMain::BattleLogPage() {
    return MakePart(m_BattleLogPopup, "CUIPvpBattleLogPage", m_ListItemObject->Parent(),
                    m_ListItemObject->SiblingIndex() + 1);
}

Handle<CUIPvpRewardInfoPopup> CUIPvpMain::RewardInfoPage() {
    return MakePart(m_RewardInfoPopup, "CUIPvpRewardInfoPopup", m_ListItemObject->Parent(),
                    m_ListItemObject->SiblingIndex() + 1);
}

Handle<CUIPvpLeagueLegend> CUIPvpMain::LeagueLegendPage() {
    return MakePart(m_PvpLeagueLegendWindow, "CUIPvpLeagueLegend", m_ListItemObject->Parent(),
                    m_ListItemObject->SiblingIndex() + 1);
}

template <class Part>
Handle<Part> CUIPvpMain::MakeDialog(Handle<Part>& part, std::string_view templateName) {
    return MakePart(part, templateName, GetNode(), m_ToolTipClose ? m_ToolTipClose->SiblingIndex() : -1);
}

Handle<CUIPvpBattleLogPopup> CUIPvpMain::DefenceLogPopup() {
    // The same class as the tab page but a part of its own, with its own handle, so the news of
    // fresh defences and the log tab open and close apart from each other.
    return MakeDialog(m_DffenceBattleLogPopup, "CUIPvpDefenceLogPopup");
}

Handle<CUIPvpRankingInfoPopup> CUIPvpMain::RankingInfoPopup() {
    return MakeDialog(m_RankingInfoPopup, "CUIPvpRankingInfoPopup");
}

Handle<CUIPvpRewardSeasonPopup> CUIPvpMain::RewardSeasonPopup() {
    return MakeDialog(m_RewardSeasonPopup, "CUIPvpRewardSeasonPopup");
}

Handle<CUIPvpAchieveResultWindow> CUIPvpMain::AchieveResultWindow() {
    return MakeDialog(m_AchieveResultWindow, "CUIPvpAchieveResultWindow");
}

TextHash CUIPvpMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_PVP_NORMAL_MATCH"); }

void CUIPvpMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_PVP, TT_TICKET_PVP};
}

void CUIPvpMain::OnAwake() {
    // Set here and not in OnOpen, which can run more than once while the window stands.
    m_ToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickTab(index); }));
    m_ScrollView->OnClickReceiveAction = Guard([this](const std::string& uid, int index) { ReceiveMatch(uid, index); });
}

// Runs on a normal opening and again after IsPVPDeffenceRankUp has reloaded the arena, so it has
// to bring an already open window back to its first state.
void CUIPvpMain::OnOpen() {
    CUIWindow::OnOpen();
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->InitPVPHotTime();
    // The remembered tab outlives the window. Anything but 0 comes back as the player list, so a
    // visit that ended on the rewards or the log still starts with opponents.
    m_eMatchTabType = CPVPManager::SelectMatchTab != 0 ? MATCH_TAB_TYPE::PLAYER : MATCH_TAB_TYPE::NPC;
    OnClickToolTipClose();
    Hide(m_BattleLogPopup);
    Hide(m_DffenceBattleLogPopup);
    Hide(m_RankingInfoPopup);
    Hide(m_RewardInfoPopup);
    if (m_PvpLeagueLegendWindow) m_PvpLeagueLegendWindow->Close();
    if (m_RewardSeasonPopup) m_RewardSeasonPopup->Close();
    Hide(m_AchieveResultWindow);
    // Without notice, because SetMatchPopup is called right below; a notice would run OnClickTab
    // and build the same tab twice.
    m_ToggleGroup->SetIsOnWithoutNotify(int(m_eMatchTabType));
    SetMatchPopup(m_eMatchTabType);
    // On a second run the earlier routine may still be waiting inside its own reload. It is
    // stopped so that two chains of popups do not run side by side.
    m_StartCheckCoroutine.Stop();
    m_StartCheckCoroutine = Run(StartCheckPopupCoroutine());
    Refresh();
}

void CUIPvpMain::OnClose() {
    // No further popup may appear over a closed window, so the chain of checks ends first.
    m_StartCheckCoroutine.Stop();
    m_ScrollView->Release();
    if (m_RewardSeasonPopup) m_RewardSeasonPopup->Release();
    // The three countdowns write into this window's texts and start themselves again, so they have
    // to be stopped by hand.
    m_CoroutineSeasonResetTime.Stop();
    m_CoroutineLeagueEndTime.Stop();
    m_CoroutineMatchResetTime.Stop();
    // Only a team window already made can be open: asking for it would make it.
    if (CUIManager::Instance().IsOpen<CUIDungeonTeam>()) CUIManager::Instance().GetUI<CUIDungeonTeam>()->Close();
    // The medal hot time of the top bar belongs to the arena only.
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->ClearPVPHotTime();
    CUIWindow::OnClose();
}

void CUIPvpMain::Release() {
    CUtilUI::ReleasePvpIcon(m_TierImage);
    if (m_RankingInfoPopup) m_RankingInfoPopup->Release();
}

// Each back step closes one dialog, in the order season reward, defence log, rank-up. True says
// that the step was used; false means none of them was showing.
bool CUIPvpMain::OnTopSubMenuBackStep() {
    if (PartShown(m_RewardSeasonPopup)) {
        m_RewardSeasonPopup->Close();
        return true;
    }
    if (PartShown(m_DffenceBattleLogPopup)) {
        m_DffenceBattleLogPopup->Close();
        return true;
    }
    if (PartShown(m_AchieveResultWindow)) {
        m_AchieveResultWindow->OnClickClose();
        return true;
    }
    return false;
}

void CUIPvpMain::UpdateSelectMatchTab() { CPVPManager::SelectMatchTab = int(m_eMatchTabType); }

void CUIPvpMain::OnClickTab(int index) {
    // The raw index is stored for any tab; the two list tabs set the value again in SetMatchPopup
    // before they fill their rows.
    CPVPManager::SelectMatchTab = index;
    m_eMatchTabType = MATCH_TAB_TYPE(index);
    SetMatchPopup(m_eMatchTabType);
}

std::vector<std::string> CUIPvpMain::NpcKeys() {
    std::vector<std::string> keys = CPVPManager::GetNpcMatchList();
    // Can be fought now: the key is a number with an arena row, its dungeon is cleared and it is
    // not marked complete.
    const auto enterable = [](const std::string& key) {
        const auto id = ParseInt(key);
        if (!id) return false;
        const auto arena = PvpTables::Instance().GetPVPArenaTemplet(*id);
        return arena && IsClearedArena(*arena) && !Arena().GetCompleteNpcPvp(*id);
    };
    // Stable, so both halves keep the arena order. With 1 finished, 2 and 3 open and 4 locked, the
    // list reads 2, 3, 1, 4.
    std::ranges::stable_partition(keys, enterable);
    return keys;
}

void CUIPvpMain::SetMatchPopup(MATCH_TAB_TYPE tab) {
    const bool npc = tab == MATCH_TAB_TYPE::NPC;
    const bool player = tab == MATCH_TAB_TYPE::PLAYER;
    // The list gives up its column on the three page tabs. Those that need the server open their
    // page once the answer is in.
    ShowNode(m_ListItemObject, npc || player);
    // The pages share one column, so every page but the chosen one is put away. None of these
    // lines makes a page.
    if (tab != MATCH_TAB_TYPE::BattleLog) Hide(m_BattleLogPopup);
    if (tab != MATCH_TAB_TYPE::Reward) Hide(m_RewardInfoPopup);
    if (tab != MATCH_TAB_TYPE::LeagueLegend && m_PvpLeagueLegendWindow) m_PvpLeagueLegendWindow->Close();
    if (m_PVPSweep) m_PVPSweep->GetNode()->SetActive(npc);
    for (const auto& node : m_NpcGroupObjs) ShowNode(node, npc);
    for (const auto& node : m_NpcModeObjs) ShowNode(node, npc);
    for (const auto& node : m_PvpGroupObjs) ShowNode(node, player);
    for (const auto& node : m_PlayerModeObjs) ShowNode(node, player);
    m_MatchUIDList.clear();

    switch (tab) {
        case MATCH_TAB_TYPE::NPC: {
            // Set before ShowKeys, because the rows look at this value to choose between the
            // computer's and the player's layout.
            CPVPManager::SelectMatchTab = CPVPManager::NpcTab;
            std::vector<std::string> keys = NpcKeys();
            // One arena is enough: its dungeon is cleared, GetFirstCompleteNpcPvp holds for it,
            // and it is not complete at present. OnClickSweep relies on the value kept here.
            m_SweepAllowed = std::ranges::any_of(keys, [](const std::string& key) {
                const int id = ParseInt(key).value_or(0);
                const auto arena = PvpTables::Instance().GetPVPArenaTemplet(id);
                return arena && IsClearedArena(*arena) && Arena().GetFirstCompleteNpcPvp(id) &&
                       !Arena().GetCompleteNpcPvp(id);
            });
            // A sweep-less tab still answers a touch on the button, to say why.
            if (m_PVPSweep) m_PVPSweep->SetInteractable(m_SweepAllowed);
            return ShowKeys(std::move(keys));
        }
        case MATCH_TAB_TYPE::PLAYER: {
            CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;
            // Rows are keyed by the opponent's user id. An id met a second time is passed over
            // here, so A, B, A gives the keys A, B.
            std::vector<std::string> keys;
            for (const auto& match : Arena().GetPlayerMatchList())
                if (std::ranges::find(keys, match->UserUID) == keys.end()) keys.push_back(match->UserUID);
            return ShowKeys(std::move(keys));
        }
        case MATCH_TAB_TYPE::Reward:
            if (const auto page = RewardInfoPage()) page->Open();
            return;
        case MATCH_TAB_TYPE::BattleLog: return void(Run(CoBattleLog()));
        case MATCH_TAB_TYPE::LeagueLegend: return void(Run(CoLeagueLegend()));
    }
}

void CUIPvpMain::ShowKeys(std::vector<std::string> keys) {
    // Looked up on the first fill and kept; the spacing is set again with each one.
    if (!m_HVLayoutGroup) m_HVLayoutGroup = m_ScrollView->ContentLayoutGroup().As<LineLayoutGroup>();
    if (m_HVLayoutGroup) m_HVLayoutGroup->SetSpacing(10);
    m_MatchUIDList = std::move(keys);
    m_ScrollView->SetData(m_MatchUIDList, false, true);
    // The note about an empty list follows the keys, so it also goes away as soon as a later fill
    // brings some.
    ShowNode(m_MatchEmptyObj, m_MatchUIDList.empty());
}

std::pair<float, std::string> CUIPvpMain::TierPointGauge(int tier, int points) {
    const auto row = PvpTables::Instance().GetPvpTemplet(tier);
    // A tier without an upper point goal shows a full gauge and the bare points: one ranked by
    // something other than points, one whose upper bound reaches the greatest ranking point, or
    // one without a row.
    if (!row || row->RankMethodType != RANK_METHOD_TYPE::RMT_POINT || row->Max >= m_nMaxRankingPoint)
        return {1.f, Format("{0:N0}", points)};
    const int range = row->Max - row->Min;
    // Between 1000 and 1500, 1200 points fill 200 / 500 = 0.4. Points outside the tier are held to
    // 0 or 1, and a tier without any width counts as full.
    const float share = range > 0 ? std::clamp(float(points - row->Min) / float(range), 0.f, 1.f) : 1.f;
    return {share, Format("{0:N0}/{1:N0}", points, row->Max)};
}

// Brings the whole window in line with the arena manager. It may be called at any time, after a
// purchase, a new match list or a reward, since each countdown below first stops its former run.
void CUIPvpMain::Refresh() {
    CPVPManager& arena = Arena();
    const auto& tables = PvpTables::Instance();
    const auto tier = tables.GetPvpTemplet(arena.Tier());
    const auto best = tables.GetPvpTemplet(arena.BestTier());
    // Where a language breaks lines between any two letters, its text starts the best tier on a line of its own.
    CExtension::SetText(m_TierText, GetML("SYS_PVP_SEASON_MY_RANK", tier ? tier->Name() : std::string(),
                                          best ? best->Name() : std::string()));
    CUtilUI::SetPvpTierIcon(m_TierImage, tier ? tier->RankingIcon : CUtilUI::UnrankedIconName);

    m_AttackWinText->SetText(std::to_string(arena.Win()));
    m_AttackLoseText->SetText(std::to_string(arena.Lose()));
    m_AttackDrawText->SetText(std::to_string(arena.Draw()));
    m_DeffenceWinText->SetText(std::to_string(arena.WinDefender()));
    m_DeffenceLoseText->SetText(std::to_string(arena.LoseDefender()));
    m_DeffenceDrawText->SetText(std::to_string(arena.DrawDefender()));
    const std::string& name = CPlayer::HeroName();
    m_UserName->SetText(name.empty() ? "SS_" + std::to_string(CPlayer::UserUID()) : name);

    const int available = arena.GetEnableNPCBattleCount();
    const int most = CPVPManager::GetMaxNPCBattleCount();
    ShowNode(m_MemorialNotiObject, available > 0);
    const std::string label = GetML("SYS_GUIDE_PVP_08_NAME");
    // The count of battles left is added when there is a greatest number to set it against;
    // otherwise the label stands alone.
    for (const auto& text : m_MemorialTabTexts) {
        if (text) text->SetText(most > 0 ? Format("{0}\n({1}/{2})", label, available, most) : label);
    }

    const auto [share, points] = TierPointGauge(arena.Tier(), arena.TierPoint());
    m_PointGauge->SetValue(share);
    m_PointText->SetText(points);

    UpdateSeasonRestTimeText();
    UpdateMatchRestTimeText();
    ShowLeaguePoints();
    UpdateLeagueEndTimeText();
    m_ConsecutiveWin->SetText(GetML("SYS_PVP_WINNING_COUNT", arena.WinStreak()));

    const int plays = CPVPManager::GetPVPWeeklyPlay();
    const int target = CPVPManager::GetPVPWeeklyMaxPlay();
    // Held at 1 when there are more plays than the target, 12 of 10 for instance, and at 0 when no
    // target is set, which also avoids dividing by zero. The text beside it shows the uncapped
    // number.
    m_PlayRewardGauge->SetValue(target > 0 ? std::min(1.f, float(plays) / float(target)) : 0.f);
    m_WeekPlayMissionCount->SetText(GetML("SYS_PVP_PLAYPOINT", plays));
    ShowWeeklyPlayRewards();
}

void CUIPvpMain::ShowLeaguePoints() {
    if (!m_LeaguePointText) return;
    const CPVPManager& arena = Arena();
    // During the break between leagues a dash replaces the points, so that a number from the
    // manager is not taken for a running score.
    m_LeaguePointText->SetText(arena.CurrentLeagueState == PVP_LEAGUE_STATE::PLS_BREAK_TIME
                                   ? std::string("-")
                                   : Format("{0:N0}", arena.LeaguePoint));
}

void CUIPvpMain::UpdateLeagueEndTimeText() {
    // Stopping first keeps a single countdown alive, as both Refresh and the season reward come
    // through here.
    m_CoroutineLeagueEndTime.Stop();
    m_CoroutineLeagueEndTime =
        Run(Arena().UpdateLeagueEndTime(Guard([this](const std::string& text) {
                                            if (m_LeagueDateText) m_LeagueDateText->SetText(text);
                                            // The rank is read again with each new text, so it
                                            // keeps up with the manager without a timer of its
                                            // own.
                                            if (m_LeagueRankText)
                                                m_LeagueRankText->SetText(Arena().GetLeagueMyRankText());
                                        }),
                                        Guard([this] { UpdateLeagueEndTimeText(); })));
}

void CUIPvpMain::UpdateSeasonRestTimeText() {
    m_CoroutineSeasonResetTime.Stop();
    m_CoroutineSeasonResetTime = Run(
        Arena().UpdateSeasonResetTime(Guard([this](const std::string& text) { m_SeasonRestTimeText->SetText(text); }),
                                      Guard([this] { UpdateSeasonRestTimeText(); })));
}

void CUIPvpMain::UpdateMatchRestTimeText() {
    // Refresh reaches the list by this way, which is how newly drawn opponents get onto the
    // screen. The test keeps them from replacing the rows of another tab.
    if (m_eMatchTabType == MATCH_TAB_TYPE::PLAYER) {
        std::vector<std::string> keys;
        for (const auto& match : Arena().GetPlayerMatchList()) keys.push_back(match->UserUID);
        ShowKeys(std::move(keys));
    }
    m_CoroutineMatchResetTime.Stop();
    // When the countdown calls back at its end, the method runs again and reads the match list
    // anew before it counts on.
    m_CoroutineMatchResetTime = Run(Arena().UpdateMatchResetTime(
        Guard([this](const std::string& text) { m_MatchListResetTimeText->SetText(text); }),
        Guard([this] { UpdateMatchRestTimeText(); })));
}

void CUIPvpMain::ReceiveMatch(const std::string& uid, int index) {
    // While the season is being reckoned no attack may start; the other actions that touch the
    // standings or the match list begin with the same test.
    if (CPVPManager::IsSeasonCalcTime(true)) return;
    // The team window shows the opponent's characters, so their bundles come first. Id and index
    // are held by value, since the pressed row may have moved on to another opponent by then.
    CUtils::EnsurePvpMatchCharacterBundles(uid, Guard([uid, index] {
                                               if (const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>())
                                                   team->OpenPvpAttack(uid, false, index);
                                           }));
}

void CUIPvpMain::OnClickDefenceDeck() {
    if (CPVPManager::IsSeasonCalcTime(true)) return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIPvpDefenceDeckCheckPopup>()) popup->Open();
}

void CUIPvpMain::OnClickRankingInfo() {
    if (CPVPManager::IsSeasonCalcTime(true)) return;
    if (const auto popup = RankingInfoPopup()) popup->Open();
}

void CUIPvpMain::OnClickRewardInfo() {
    if (const auto page = RewardInfoPage()) page->Open();
}

void CUIPvpMain::OnClickMoveToShop() { CUIManager::MoveWindow(MENU_STATE::PVP_SHOP); }

void CUIPvpMain::OnClickBuyTicket() {
    // A bought ticket can change what the window shows, so the purchase ends in a full refresh.
    CUIPvpBuyTicketPopup::OpenForArena(Guard([this] { Refresh(); }));
}

void CUIPvpMain::OnClickChangeMatchList() {
    if (CPVPManager::IsSeasonCalcTime(true)) return;
    Run(CoChangeMatchList());
}

Routine CUIPvpMain::CoChangeMatchList() {
    // Read once and used for the question, the crystal check and the answer, so the three agree
    // even if the free draw changes while the box is open.
    const bool free = Arena().IsFreeMatchRefresh();
    const int cost = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_REFRESH_COST);
    const auto box = free ? CUIMessageBox::QuestionMessage(std::string(), GetML("SYS_PVP_UPDATEMATCH_MGS_FREE"))
                          : CUIMessageBox::QuestionMessage(
                                std::string(), CUtilUI::GetUseCristalDesc(cost, GetML("SYS_PVP_UPDATEMATCH_MGS")))
                                ->SetPrice(ASSET_TYPE::AT_CRYSTAL_FREE, cost);
    if (!co_await box->ResultButton()) co_return;
    // Checked after the player agrees and before the request, so too few crystals end in a message
    // and no opponents are drawn.
    if (!free && !CPlayer::IsEnoughCrystal(cost)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        co_return;
    }
    CNetwork::ReqPvpUpdateMatchList(Guard([this, free](Shared<CWebRES_PVPRefreshMatchInfo>) {
        Refresh();
        // A free draw spends nothing, so the amounts in the top bar need no update then.
        if (!free) CUITopMenu::UpdateProperties();
    }));
}

void CUIPvpMain::OnClickBattleLog() {
    if (CPVPManager::IsSeasonCalcTime(true)) return;
    Run(CoBattleLog());
}

Routine CUIPvpMain::CoBattleLog() {
    const auto answer = co_await CNetwork::Request(CWebREQ_PVPLogInfo());
    // A failed request ends here, with no page opened and the time of the last look unchanged.
    if (!answer) co_return;
    std::vector<WSPVPLogData> logs;
    for (const WSPVPLogData& log : answer->PVPLogList)
        if (CPVPManager::IsVaildLogData(log)) logs.push_back(log);
    if (const auto page = BattleLogPage()) page->Open(std::move(logs), false);
    // Marks the log as looked at, so that entries read here are not brought up as news on a later
    // visit.
    Arena().SaveCheckedLogTime();
}

void CUIPvpMain::OnClickSweep() {
    // The button still answers when nothing can be swept, and this line gives the reason. The flag
    // is the one SetMatchPopup worked out for the computer's tab.
    if (!m_SweepAllowed) return void(CUIMessageBox::NotifyMessage(GetML("SYS_POPUP_PVP_SKIP_IMPOSSIBLE")));
    if (const auto popup = CUIManager::Instance().GetUI<CUIPvpMemorialPopup>()) popup->Open();
}

// The week's play-count rewards: one slot per task, from the fewest plays up.
void CUIPvpMain::ShowWeeklyPlayRewards() {
    const auto rewards = CPVPManager::GetPVPWeeklyPlayReward();
    const auto mission = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_PVP_WEEKLY_PLAY);
    // Slots and rewards are paired by place, so the shorter list sets the count: five slots with
    // three rewards fill the first three.
    const size_t shown = std::min(m_PlayRewardItem.size(), rewards.size());
    for (size_t i = 0; i < shown; ++i) {
        const Handle<CUIItemThumbnailSlot>& slot = m_PlayRewardItem[i];
        if (!slot) continue;
        const auto& [task, reward] = rewards[i];
        if (reward) slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, reward->GroupItemID, 0);
        if (i < m_PlayRewardText.size() && m_PlayRewardText[i])
            m_PlayRewardText[i]->SetText(std::to_string(task->Value));
        const auto data = mission ? mission->GetMissionTaskData(task->ID) : nullptr;
        // Without progress for the task the slot keeps its picture and play count, and its marks
        // are not touched.
        if (!data) continue;
        // Texts and red dots are lists of their own and may be shorter than the slots, hence a
        // bound for each.
        const Handle<Node> mark = i < m_PlayReawrdRedDot.size() ? m_PlayReawrdRedDot[i] : nullptr;
        switch (data->TaskStatus) {
            case MISSION_TASK_STATUS::MST_DONE:
            case MISSION_TASK_STATUS::MST_COMPLETED:
            case MISSION_TASK_STATUS::MST_PROGRESS: {
                // Done means taken: the slot is dimmed and ticked. Completed means earned and
                // waiting, shown by the red dot. All three marks are written each time, so taking
                // a reward turns the dot into a tick at the next refresh.
                const bool done = data->TaskStatus == MISSION_TASK_STATUS::MST_DONE;
                slot->SetDim(done);
                slot->SetCheck(done);
                if (mark) mark->SetActive(data->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED);
                break;
            }
            default: break;
        }
    }
}

void CUIPvpMain::OnClicktPVPWeeklyPlayMissionReward(int index) { Run(CoWeeklyReward(index)); }

// Every reward the week's plays have earned is taken at once, whichever slot was touched.
Routine CUIPvpMain::CoWeeklyReward(int index) {
    const auto mission = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_PVP_WEEKLY_PLAY);
    if (!mission) co_return;
    std::vector<Shared<CMissionTaskData>> completed;
    for (const auto& task : mission->MissionTaskList)
        if (task && task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED) completed.push_back(task);
    // With nothing to take, the touch counts as a press on the slot itself. The index comes from
    // the layout and is checked before use.
    if (completed.empty()) {
        if (index >= 0 && size_t(index) < m_PlayRewardItem.size() && m_PlayRewardItem[size_t(index)])
            m_PlayRewardItem[size_t(index)]->OnBtnClick();
        co_return;
    }
    const bool equipment = std::ranges::any_of(completed, [](const auto& task) {
        return CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP);
    });
    // Asked before the request and only when equipment is among the rewards; a full inventory then
    // leaves them all waiting to be taken later.
    if (equipment && CPlayer::ItemInventory().IsInventoryFull(true, 0, 0)) co_return;

    CWebREQ_MissionTaskReward request;
    // The tasks all come from one mission, so the category of the first holds for the whole
    // request.
    request.Type = completed.front()->Templet->MissionCategoryType;
    for (const auto& task : completed) request.TaskIDList.push_back(task->MissionTaskID());
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;
    if (!answer->ResultInfoList.empty()) {
        CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitle(GetML("SYS_PVP_GET_WEEKLY_REWARD"))
            ->OnComplete([] { CUITopMenu::UpdateProperties(); });
    }
    // Runs even when the answer lists no rewards, so the slots take on their new state.
    Refresh();
}

void CUIPvpMain::OnClickConsecutiveWin() {
    // The tip and its cover go on together; the cover is what takes the touch that closes the tip
    // again.
    ShowNode(m_ConsecutiveWinToolTipDesc, true);
    ShowNode(m_ToolTipClose, true);
}

void CUIPvpMain::OnClickWeekReward() {
    ShowNode(m_WeekRewardToolTipDesc, true);
    ShowNode(m_ToolTipClose, true);
}

void CUIPvpMain::OnClickToolTipClose() {
    // Puts away both tips whichever was open, so OnOpen can use it as a reset as well.
    ShowNode(m_ToolTipClose, false);
    ShowNode(m_ConsecutiveWinToolTipDesc, false);
    ShowNode(m_WeekRewardToolTipDesc, false);
}

// What happened since the last visit. Every step goes on when its request fails, so that nothing waits for an answer
// that never comes and the window is never left locked.

Routine CUIPvpMain::StartCheckPopupCoroutine() {
    CTutorialManager& tutorial = CTutorialManager::Instance();
    // The tutorial goes first, and no popup may cover it. One frame passes before its flag is
    // read, and the checks wait until it is over.
    if (tutorial.CheckStartIndependentMenu(MENU_STATE::PVP)) {
        co_await NextFrame();
        while (tutorial.IsTutorial) co_await NextFrame();
    }
    // Only a team window already made can be open: asking for it would make it.
    if (CUIManager::Instance().IsOpen<CUIDungeonTeam>()) CUIManager::Instance().GetUI<CUIDungeonTeam>()->Close();
    // Each check is awaited, so its dialog is gone before the next one asks. The season has to
    // come before the league, since IsLeagueReward reads the flag that IsSeasonReward sets.
    co_await IsNewArenaTeamMatch();
    co_await IsPVPDeffenceRankUp();
    co_await IsDefanceMatchList();
    co_await IsSeasonReward();
    co_await IsLeagueReward();
    co_await Arena().UpdateDeffenceDeck(false);
    // Comes last and is not awaited, as nothing in this routine follows it.
    CheckLeagueStartPopup();
}

Routine CUIPvpMain::IsNewArenaTeamMatch() {
    // Each arena that the player has just opened introduces its team in a few lines of talk, then names it.
    for (auto [group, member] = Arena().GetNewOpenPvpArenaScenarioData(); group != 0;
         std::tie(group, member) = Arena().GetNewOpenPvpArenaScenarioData()) {
        // A negative group has no talk to show and is skipped, after which the arena is asked
        // again; group 0 ends the loop.
        if (group < 0) continue;
        const Handle<CUISpeechActionDialog> dialog = CUIManager::Instance().GetUI<CUISpeechActionDialog>();
        if (!dialog) co_return;
        // Shared with the callback, so the place for the answer still exists if this routine is
        // stopped while the dialog is open.
        auto ended = MakeShared<std::optional<int>>();
        dialog->Open(CUISpeechActionDialog::TYPE_SCENARIO_SPEECH::PVP_ARENA, group, member,
                     [ended](int returned) { *ended = returned; });
        // A scene without lines closes at once and answers nothing.
        co_await NextFrame();
        while (!*ended && dialog->IsOpen) co_await NextFrame();
        // The dialog's answer is the id of the team member. No answer counts as 0, and without a
        // row for the id the naming message is left out.
        const auto team = PvpTables::Instance().GetPVPArenaMemberTemplet(ended->value_or(0));
        if (!team) continue;
        // Stays true until the message reports its end, which keeps the next team from talking
        // over the name of this one.
        auto shown = MakeShared<bool>(true);
        CUIManager::Instance().SimpleMessage(GetML("SYS_NPC_ARENA_TEAM_ADD_MES", team->NameIDSymbol.GetText()),
                                             [shown] { *shown = false; });
        while (*shown) co_await NextFrame();
    }
}

Routine CUIPvpMain::IsPVPDeffenceRankUp() {
    CWebREQ_PVPAchieve request;
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(request);
    // No first-time rewards means no new tier to celebrate, and the chain goes on with the next
    // check.
    if (!answer || answer->FirstRewardList.empty()) co_return;
    // The rewards change the tier's standing: the arena is loaded again and every check runs once more, from the
    // start. Only while the window is still open: a closed one is left closed.
    auto reloading = MakeShared<bool>(false);
    const auto window = AchieveResultWindow();
    if (!window) co_return;
    window->Open(*answer.Result(), Guard([this, reloading] {
        CUITopMenu::UpdateProperties();
        // The window may have been closed together with the dialog; the arena is then not reloaded
        // on its behalf.
        if (!IsOpen) return;
        *reloading = true;
        // The old data is dropped before the load.
        Arena().Release();
        Arena().Initialize(false, Guard([this, reloading] {
                               *reloading = false;
                               // OnOpen stops the chain this method belongs to and starts a new
                               // one, so the checks that follow here do not run twice.
                               if (IsOpen) OnOpen();
                           }));
    }));
    while (PartShown(m_AchieveResultWindow)) co_await NextFrame();
    // The later checks wait for the arena as it is now, which starts them again. A reload that fails never calls
    // back; the checks then go on with the arena as it was.
    while (*reloading && CNetwork::Instance()->HttpGame().IsLock()) co_await NextFrame();
}

Routine CUIPvpMain::CoLeagueLegend() {
    const auto answer = co_await CNetwork::Request(CWebREQ_PVPLeagueHonor());
    // Without an answer the column stays empty, and touching the tab again sends a new request.
    if (!answer) co_return;
    if (const auto page = LeagueLegendPage()) page->Open(CPVPHonorGroup::Of(answer->HonorList));
}

Routine CUIPvpMain::IsDefanceMatchList() {
    std::vector<WSPVPLogData> fresh;
    // The callback fills the list during the wait. If it is not called, the list stays empty and
    // the next line ends the check without a popup.
    co_await Arena().SetCheckNewLogData([&fresh](const std::vector<WSPVPLogData>& logs) { fresh = logs; });
    if (fresh.empty()) co_return;
    const auto popup = DefenceLogPopup();
    if (!popup) co_return;
    popup->Open(std::move(fresh), true);
    while (PartShown(m_DffenceBattleLogPopup)) co_await NextFrame();
}

Routine CUIPvpMain::IsSeasonReward() {
    // Cleared first, so that a reward from an earlier run of the checks does not trigger the
    // reload in IsLeagueReward.
    m_IsSeasonRewardOK = false;
    const auto& ranking = Arena().RankingData;
    // Nothing is owed when there is no ranking data, when the last season's reward was already
    // received, or when the player had no tier in that season.
    if (!ranking || ranking->PrevReward == PVP_REWARD_TYPE::PVP_REWARD_RECEIVE || ranking->PrevTier == 0) co_return;
    // Copied before the wait, because ranking refers to the arena's own data and would show
    // whatever stands there after the request.
    const int previousTier = ranking->PrevTier;
    // Tells no answer from an answer without items: unset means the request brought nothing, while
    // an empty list still counts as paid.
    std::optional<RewardInfoList> paid;
    // Touches are off just for the request. They come back on before the result is looked at, so a
    // failure does not leave the screen dead.
    CUIManager::Instance().Interactable(false);
    co_await Arena().SetCheckSeasonReward([&paid](const RewardInfoList& lines) { paid = lines; });
    CUIManager::Instance().Interactable(true);
    if (!paid) co_return;
    m_IsSeasonRewardOK = true;
    if (const auto popup = RewardSeasonPopup()) popup->OpenReward(previousTier, Arena().Tier(), *paid);
    CUITopMenu::UpdateProperties();
    // The new season changes the league's points and dates, so these texts are renewed while the
    // popup is up.
    ShowLeaguePoints();
    UpdateLeagueEndTimeText();
    while (PartShown(m_RewardSeasonPopup)) co_await NextFrame();
}

Routine CUIPvpMain::IsLeagueReward() {
    if (m_IsSeasonRewardOK) {
        // The flag outlives this routine: a window closed during the reload stops it before the answer comes.
        auto reloaded = MakeShared<bool>(false);
        Arena().Initialize(true, [reloaded] { *reloaded = true; });
        // A failed reload never calls back; the arena is then left as it was.
        while (!*reloaded && CNetwork::Instance()->HttpGame().IsLock()) co_await NextFrame();
        m_IsSeasonRewardOK = false;
    }
    const int enabled = Arena().EnableRewardLeagueID;
    if (enabled == 0) co_return;
    // A positive value names the league to be paid, a negative one stands for the current league:
    // 11 gives 11, and -1 with league 12 running gives 12.
    const int leagueID = enabled > 0 ? enabled : Arena().LeagueID;
    const auto league = PvpTables::Instance().GetPVPLeagueScheduleTemplet(leagueID);
    // Worked out before the request, so the message names the rank that earned the reward.
    const auto rank = CPVPManager::GetLeagueTierFromRank(leagueID, Arena().LeagueRank);
    std::optional<RewardInfoList> paid;
    CUIManager::Instance().Interactable(false);
    co_await Arena().SetLeagueReward(leagueID, [&paid](const RewardInfoList& lines) { paid = lines; });
    CUIManager::Instance().Interactable(true);
    if (!paid) co_return;
    const RewardInfoList& lines = *paid;
    const std::string leagueName = league ? league->NameIDSymbol.GetText() : std::string();
    const std::string rankName = rank ? rank->NameIDSymbol.GetText() : std::string();
    std::string message;
    // Paid without items is a result too: the player gets the text that names league and rank but
    // no frame.
    if (lines.empty()) {
        message = GetML("SYS_PVP_LEAGUE_END_RESULT_01", leagueName, rankName);
    } else {
        // The first line of the answer is the league's frame; no frame of its id names none.
        const auto& first = lines.front();
        const auto frame = first ? ItemTables::Instance().GetFrameTemplet(first->m_nItemID) : nullptr;
        message =
            GetML("SYS_PVP_LEAGUE_END_RESULT_00", leagueName, rankName, frame ? GetML(frame->Name) : std::string());
    }
    message += "\n\n" + GetML("SYS_PVP_LEAGUE_END_RESULT_02");
    // In the exchange period the message also says how long the league's shop can be used.
    if (Arena().CurrentLeagueState == PVP_LEAGUE_STATE::PLS_SHOPING)
        message += "\n" + CPVPManager::GetTextLeagueExchangeDate(leagueID);
    // Asked for even with an empty list, since the message is what tells the player how the league
    // ended.
    if (const auto popup = CUIManager::Instance().OpenReward(lines))
        popup->SetTitleMessage(GetML("SYS_PVP_LEAGUE_END"), message);
    CUITopMenu::UpdateProperties();
}

void CUIPvpMain::CheckLeagueStartPopup() {
    const int league = Arena().LeagueID;
    // Announced only while the league is being played, not in its exchange period or the break.
    if (league <= 0 || Arena().CurrentLeagueState != PVP_LEAGUE_STATE::PLS_PLAYING) return;
    // Once per league: with 11 stored and league 12 running the popup comes, and the next visit
    // finds 12 and stays quiet.
    if (Preferences().GetInt(LeagueSeenKey, 0) == league) return;
    // Stored before the popup is asked for, so leaving the game while it is open does not bring it
    // back.
    Preferences().SetInt(LeagueSeenKey, league);
    Preferences().Save();
    if (const auto popup = CUIManager::Instance().GetUI<CUIOpenAreaPopup>()) popup->OpenPvpLeague(league);
}
