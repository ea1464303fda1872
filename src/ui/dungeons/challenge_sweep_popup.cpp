/*
 * Drives a tabbed popup that spends tickets on repeated dungeon runs through the server and shows
 * the rewards of all of them as one result. The popup shows one page at a time and gives each page
 * a handle back to itself. The asset page turns its dungeons into request builders and hands them
 * to SweepAndShow, while the research page has a coroutine of its own with the same shape. Both
 * send their requests one after another, merge the answers with CombineResult, show them and then
 * redraw from the new player data. Windows stay locked meanwhile, and handles are tested after
 * waits because a page may be gone by then.
 */
#include "ui/dungeons/challenge_sweep_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/irregular/irregular_data.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "foundation/event_type.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/contents/dungeon_result.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/adventure/adventure_page.h"
#include "ui/adventure/dungeon_info.h"
#include "ui/adventure/pve_hub.h"
#include "ui/adventure/story_window.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/toggle_state.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/display/dungeon_texts.h"
#include "ui/display/reward_slots.h"
#include "ui/dungeons/sweep_pvp.h"
#include "ui/dungeons/sweep_raid.h"
#include "ui/dungeons/sweep_reward_popup.h"
#include "ui/event_dungeons/piece_dungeon.h"
#include "ui/events/event_festival.h"
#include "ui/events/settlement.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_property.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/auto_sell_popup.h"
#include "ui/lobby/small_popups.h"
#include "ui/lobby/total_menu.h"
#include "ui/pvp/pvp_memorial.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/team_panels.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Gives the first entry of the type, or null. The pointer leads into the answer's own list, so it
// holds only while the answer lives and its RewardList is left unchanged.
const WSRewardData* SweepEntry(const CWebRES_DungeonUseSweepTicket& answer, REWARD_TYPE type) {
    const auto found = std::ranges::find(answer.RewardList, type, &WSRewardData::RewardType);
    return found == answer.RewardList.end() ? nullptr : &*found;
}

// The two vectors must be different objects: inserting a vector's own range into itself is
// undefined.
template <class T>
void AppendAll(std::vector<T>& target, const std::vector<T>& more) {
    target.insert(target.end(), more.begin(), more.end());
}

/// A bonus entry gathered from those answers that carry one; none when none does.
std::optional<WSRewardData> GatherBonus(const std::vector<Shared<CWebRES_DungeonUseSweepTicket>>& answers,
                                        REWARD_TYPE type, bool withPieces) {
    std::optional<WSRewardData> merged;
    for (const auto& answer : answers) {
        const WSRewardData* entry = SweepEntry(*answer, type);
        if (!entry) continue;
        // The entry is created at the first hit, so an empty optional means that no answer had
        // this bonus, which differs from a bonus with nothing in it.
        if (!merged) merged.emplace().RewardType = type;
        AppendAll(merged->ItemList, entry->ItemList);
        if (withPieces) AppendAll(merged->PieceList, entry->PieceList);
        merged->UserExp += entry->UserExp;
        merged->CharExp += entry->CharExp;
        // Assets are added up by type, whereas items and event points are simply appended one
        // after another.
        CUIChallengeSweapPopup::AppendAssetList(merged->AssetList, entry->AssetList);
        AppendAll(merged->EventGamePointList, entry->EventGamePointList);
    }
    return merged;
}

// Passes a missing group on as missing data, so callers can chain the lookups and test once at the
// end.
Shared<CDungeonData> DungeonDataOf(Row<CDungeonPVEGroupTemplet> group) {
    return group ? CDungeonDataManager::Instance().GetDungeonData(group->DungeonID) : nullptr;
}

Row<CDungeonPVEGroupTemplet> PieceGroupOf(DUNGEON_SUB_MODE element) {
    const auto groups = DungeonGroupTables::Instance().GetDungeonPVETemplets(DUNGEON_MODE::DM_CHAR_PIECE, element);
    // The first group stands for the whole element; an element without groups gives null.
    return groups.empty() ? nullptr : groups[0];
}

bool AllMissionsCleared(const CDungeonData& data, const CDungeonTemplet& dungeon) {
    // A dungeon that lists no missions counts as cleared. Otherwise the number of recorded clears
    // must equal the star count, and a dungeon with no record fails.
    if (dungeon.ClearMissionIDList.empty()) return true;
    const auto clears = CDungeonDataManager::Instance().GetDungeonMissionClears(data.DungeonID);
    return clears && int(clears->size()) == data.StarCount;
}

bool DeckHasMember() {
    const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
    return deck && deck->MemberCount() > 0;
}

WSDeckData SweepDeck() {
    const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
    return deck ? deck->GetDeckData(true) : WSDeckData{};
}

void Message(std::string_view key) { CUIManager::Instance().SimpleMessage(GetML(key)); }

std::string LevelText(int level) {
    // Level 0 is what the pages store when there is no progress data, and it reads as not cleared.
    return level > 0 ? GetML("SYS_CHARACTER_EVOLUTION_GRADE", level) : GetML("SYS_SWEEP_ALL_NOT_CLEAR");
}

int ElementOf(int characterID) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    // The result is one above the character's own element value, so that 0 is left to mean an
    // unknown character. Callers cast it to DUNGEON_SUB_MODE or compare it with a dungeon's sub
    // type, so the offset must stay in step with those.
    return character ? int(character->Element) + 1 : 0;
}

}  // namespace

// --- Sweeping

Routine SweepAndShow(Handle<CUIChallengeSweapPopup> popup, std::vector<SweepRequestBuilder> requests, int shownCount,
                     std::function<void()> refresh, std::function<void()> after) {
    // The handle, the builders and both callbacks are taken by value, so they live in the
    // coroutine's frame through all the waits below.
    CUIManager& ui = CUIManager::Instance();
    // Paired with the unlock near the end. The code between must not return early, or the windows
    // would stay locked.
    ui.LockWindows(true);
    std::vector<Shared<CWebRES_DungeonUseSweepTicket>> answers;
    // Each count is taken when its turn comes, from the tickets the sweeps before it have left.
    for (const SweepRequestBuilder& build : requests) {
        const CWebREQ_DungeonUseSweepTicket request = build();
        // A builder can come out at zero when an earlier sweep has used up the tickets both
        // dungeons draw on. That request is left out and the next one still gets its turn.
        if (request.Count < 1) continue;
        const auto sent = CNetwork::Request(request);
        // A failed request adds no answer and does not stop the rest, so there may be fewer
        // answers than builders.
        if (co_await sent) answers.push_back(sent.Result());
    }
    // The popup may have gone during the requests. The sweeps have then been made all the same,
    // but neither the rewards nor the refresh follow.
    if (!answers.empty() && popup) {
        const auto merged = CUIChallengeSweapPopup::CombineResult(answers);
        ui.UpdateTopMenuProperty();
        // Waiting here keeps the level-up screen from opening until the reward popup's routine has
        // finished.
        co_await ui.GetUI<CUISweepRewardPopup>()->OpenSweep(shownCount, *merged, false);
        if (merged->CUIDungenResultData && merged->CUIDungenResultData->m_nAddPlayerLevel >= 1)
            co_await ui.GetUI<CUILevelUpResult>()->Open(merged->CUIDungenResultData->m_nAddPlayerLevel, false);
        if (refresh) refresh();
    }
    ui.LockWindows(false);
    // Unlike refresh, which needs at least one answer, this runs even when every request failed.
    // The asset page relies on that to get its sweep button back.
    if (popup && after) after();
}

// --- The popup

void CUIChallengeSweapPopup::OnAwake() {
    m_TapToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickTap(index); }));
    m_TweenGroupPlayer = GetTweenGroupPlayer();
    // The pages use this handle to close the popup, and the asset page also passes it to
    // SweepAndShow, which shows nothing without it.
    m_AssetDungeon->m_SweepMain = Handle<CUIChallengeSweapPopup>(this);
    m_Stroy->m_SweepMain = Handle<CUIChallengeSweapPopup>(this);
    m_Raid->m_SweepMain = Handle<CUIChallengeSweapPopup>(this);
    m_Pvp->m_SweepMain = Handle<CUIChallengeSweapPopup>(this);
    // The raid and research pages show their team in the one level-up panel.
    const auto members = m_LevelUpPopup->GetComponentInChildren<CUITeamSettingCharacterItem>(true);
    m_Raid->m_TeamSettingCharacterItemInPopup = members;
    m_Stroy->m_TeamSettingCharacterItemInPopup = members;
}

void CUIChallengeSweapPopup::OpenLevelUp() { m_LevelUpPopup->SetActive(true); }

void CUIChallengeSweapPopup::CloseLevelUp() { m_LevelUpPopup->SetActive(false); }

bool CUIChallengeSweapPopup::OnTopSubMenuBackStep() {
    // The research page is asked first: if its reward info is showing, it closes that and returns
    // true, and the popup's own back step is not reached.
    return m_Stroy->OnTopSubMenuBackStep() || PopupWindow::OnTopSubMenuBackStep();
}

std::string CUIChallengeSweapPopup::OpenCountKey() {
    // The user's id is part of the key, so accounts on one device keep separate marks.
    return Format("CHALLENGE_SWEEP_OPEN_COUNT_{0}", CPlayer::UserUID());
}

void CUIChallengeSweapPopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    // Stores the day of the year by server time, not a full date. It is written before the refresh
    // that follows, so that anything there reading this key finds today's number.
    Preferences().SetInt(OpenCountKey(), CPlayer::ServerTime_RealTime().DayOfYear());
    RefreshChallengeSweepRedDot();
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
    // Each opening starts on the asset tab, whichever was last used. This must be set before
    // InitContent, which reads it for both the toggle and the page.
    m_eSweapTapType = SWEAP_TAP_TYPE::STT_ASSET;
    InitContent();
}

void CUIChallengeSweapPopup::InitContent() {
    CloseLevelUp();
    // The toggle is moved without a callback, since UpdateContent opens the page directly on the
    // next line.
    m_TapToggleGroup->SetIsOnWithoutNotify(int(m_eSweapTapType));
    UpdateContent();
    UpdateHotTime();
}

void CUIChallengeSweapPopup::UpdateContent() {
    // All pages are hidden first, so the one left behind by a change of tab cannot stay visible.
    // The two raid tabs share one page and differ only in the mode they pass to it.
    m_AssetDungeon->GetNode()->SetActive(false);
    m_Stroy->GetNode()->SetActive(false);
    m_Raid->GetNode()->SetActive(false);
    m_Pvp->GetNode()->SetActive(false);
    switch (m_eSweapTapType) {
        case SWEAP_TAP_TYPE::STT_ASSET: return m_AssetDungeon->Open();
        case SWEAP_TAP_TYPE::STT_SURVEY: return m_Stroy->Open();
        case SWEAP_TAP_TYPE::STT_RAID_1: return m_Raid->Open(DUNGEON_MODE::DM_RAID_1);
        case SWEAP_TAP_TYPE::STT_RAID_2: return m_Raid->Open(DUNGEON_MODE::DM_RAID_2);
        case SWEAP_TAP_TYPE::STT_MEMORIAL: return m_Pvp->Open();
    }
}

// A failed check also shows the player why, so this is meant for answering a click and not for
// silent tests.
bool CUIChallengeSweapPopup::CheckUnLock(CONTENT_LOCK_TYPE type) {
    if (CUIContentManager::IsUnLock(type)) return true;
    CUIContentManager::LockInfoMessage(type);
    return false;
}

void CUIChallengeSweapPopup::OnClickTap(int index) {
    const auto tab = SWEAP_TAP_TYPE(index);
    // The asset and research tabs have no lock of their own here and pass straight through.
    const std::optional<CONTENT_LOCK_TYPE> lock = tab == SWEAP_TAP_TYPE::STT_RAID_1   ? CONTENT_LOCK_TYPE::PVE_RAID_A
                                                  : tab == SWEAP_TAP_TYPE::STT_RAID_2 ? CONTENT_LOCK_TYPE::PVE_RAID_B
                                                  : tab == SWEAP_TAP_TYPE::STT_MEMORIAL
                                                      ? std::optional(CONTENT_LOCK_TYPE::PVP)
                                                      : std::nullopt;
    if (lock && !CheckUnLock(*lock)) {
        // The click has already moved the toggle to the locked tab while the page stayed as it
        // was. The routine moves the toggle back to the tab that is really open.
        Run(DelaySetToggle(Handle<CUIChallengeSweapPopup>(this)));
        return;
    }
    // Clicking the open tab again does nothing, so the page is not reopened and a choice made on
    // it is kept.
    if (tab == m_eSweapTapType) return;
    m_eSweapTapType = tab;
    UpdateContent();
}

Routine CUIChallengeSweapPopup::DelaySetToggle(Handle<CUIChallengeSweapPopup> popup) {
    // Waits until the click that led here has been dealt with before setting the toggle. The popup
    // may close within that frame, hence the test of the handle.
    co_await NextFrame();
    if (popup) popup->m_TapToggleGroup->SetIsOnWithoutNotify(int(popup->m_eSweapTapType));
}

void CUIChallengeSweapPopup::UpdateHotTime() {
    const bool pve = CPlayer::IsHotTime(MENU_STATE::PVE);
    for (size_t i = 0; i < m_HotTimeArr.size(); ++i) {
        // The markers go by position: 0 to 2 follow the PvE hot time, 3 the research point bonus
        // and any later one the PvP hot time. Reordering the array means changing this choice too.
        const bool on = i < 3    ? pve
                        : i == 3 ? CBuffSystemManager::Instance().GetEnableResearchPointRate() > 0
                                 : CPlayer::IsHotTime(MENU_STATE::PVP);
        m_HotTimeArr[i]->SetActive(on);
    }
}

// Only the page on show is refreshed; the memorial tab has nothing to update here.
void CUIChallengeSweapPopup::UpdatePropertys() {
    if (m_eSweapTapType == SWEAP_TAP_TYPE::STT_ASSET) m_AssetDungeon->UpdateAssetPropertys();
    if (m_eSweapTapType == SWEAP_TAP_TYPE::STT_SURVEY) m_Stroy->UpdateSupportSurvey();
    if (IsAnyOf(m_eSweapTapType, SWEAP_TAP_TYPE::STT_RAID_1, SWEAP_TAP_TYPE::STT_RAID_2)) m_Raid->UpdateRaid();
}

void CUIChallengeSweapPopup::UpdatePieceDungeonData() { m_AssetDungeon->UpdatePieceDungeonData(); }

void CUIChallengeSweapPopup::RefreshChallengeSweepRedDot() {
    CUIManager& ui = CUIManager::Instance();
    ui.Notify(IEventType::UI_LOBBYSLIDE_REDDOT);
    // The menu may be open with its group closed, so both are tested. Windows that are not open
    // are passed over, not created.
    if (const auto menu = ui.FindOpen<CUIMenu>())
        if (const auto group = menu->GetComponentInChildren<CUIMenuGroup>(true); group && group->IsOpen())
            group->RefreshNoticeAll();
    if (const auto hub = ui.FindOpen<CUIPVE>()) hub->UpdateSweepRedDot();
    if (const auto page = ui.FindOpen<CUIAdventurePage>()) page->UpdateSweepRedDot();
}

void CUIChallengeSweapPopup::RefreshWindowAfterSweep() {
    if (const auto festival = CUIManager::Instance().FindOpen<CUIAnniversaryFestivalMain>()) festival->RefreshUI();
}

void CUIChallengeSweapPopup::OnClose() {
    RefreshChallengeSweepRedDot();
    RefreshWindowAfterSweep();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    CUIManager& ui = CUIManager::Instance();
    if (const auto team = ui.FindOpen<CUIDungeonTeam>()) team->UpdateUI();
    // The chase tickets may have been used meanwhile.
    if (const auto irregular = CDataManager::IrregularData()) irregular->NotifyTicketRefresh();
}

void CUIChallengeSweapPopup::Release() {
    m_AssetDungeon->Release();
    m_Raid->Release();
    m_Pvp->Release();
    m_Stroy->Release();
}

void CUIChallengeSweapPopup::AppendAssetList(std::vector<WSAssetData>& target,
                                             const std::vector<WSAssetData>& additions) {
    // One entry is kept per asset type. With 100 of a type in the target, an addition of 50 makes
    // that entry 150, while a type not yet there gets an entry of its own. Only type and quantity
    // are carried over.
    for (const WSAssetData& addition : additions) {
        const auto same = std::ranges::find(target, addition.AssetType, &WSAssetData::AssetType);
        if (same != target.end())
            same->Quantity += addition.Quantity;
        else
            target.push_back({.AssetType = addition.AssetType, .Quantity = addition.Quantity});
    }
}

Shared<CWebRES_DungeonUseSweepTicket> CUIChallengeSweapPopup::CombineResult(
    const std::vector<Shared<CWebRES_DungeonUseSweepTicket>>& answers) {
    // The answers must be in the order they were sent, because the last one is taken as the state
    // after the whole run. For no answers the result has neither result data nor reward entries.
    auto merged = MakeShared<CWebRES_DungeonUseSweepTicket>();
    if (answers.empty()) return merged;
    const CWebRES_DungeonUseSweepTicket& last = *answers.back();
    // Tickets and item data are taken whole from the last answer and not added up.
    merged->Ticket = last.Ticket;
    merged->ItemData = last.ItemData;

    auto result = MakeShared<CUIDungenResultData>();
    for (const auto& answer : answers) {
        const auto& data = answer->CUIDungenResultData;
        if (!data) continue;
        if (data->m_nAddPlayerLevel > 0) {
            CDebug::LogFormat("add player level before {0}", result->m_nAddPlayerLevel);
            CDebug::LogFormat("add player level delta  {0}", data->m_nAddPlayerLevel);
            result->m_nAddPlayerLevel += data->m_nAddPlayerLevel;
            CDebug::LogFormat("add player level after {0}", result->m_nAddPlayerLevel);
        }
        for (const auto& [uid, levels] : data->m_CharacterAddLevel) {
            CDebug::LogFormat("m_CharacterAddLevel{0} +{1}", uid, levels);
            // A hero not seen before starts at 0, so gains add up across sweeps: 1 level in the
            // first and 2 in the second make 3.
            result->m_CharacterAddLevel[uid] += levels;
        }
        // The earliest count of each hero is what the whole run started from.
        for (const auto& [id, pieces] : data->m_PrevCharacterPieces)
            if (!result->m_PrevCharacterPieces.contains(id)) result->m_PrevCharacterPieces[id] = pieces;
    }
    // Set even when no answer carried such data, so with at least one answer the merged result
    // always has this object, if need be with zero levels.
    merged->CUIDungenResultData = result;

    WSRewardData total;
    total.RewardType = REWARD_TYPE::RT_TOTAL;
    // These fields come from the last answer alone, and stay empty if it has no total entry. The
    // loop below gathers a separate set of fields from every answer, the last one included. A
    // field must be in one place or the other, or the last answer would count twice.
    if (const WSRewardData* lastTotal = SweepEntry(last, REWARD_TYPE::RT_TOTAL)) {
        total.CharExpList = lastTotal->CharExpList;
        total.AssetList = lastTotal->AssetList;
        total.GuildMedal = lastTotal->GuildMedal;
        total.PVPLeaguePoint = lastTotal->PVPLeaguePoint;
        total.LobbyResourceList = lastTotal->LobbyResourceList;
        total.LobbyFigureList = lastTotal->LobbyFigureList;
        total.FrameList = lastTotal->FrameList;
        total.CostumeList = lastTotal->CostumeList;
        total.EventGamePointList = lastTotal->EventGamePointList;
    }
    WSRewardData normal;
    normal.RewardType = REWARD_TYPE::RT_NORMAL;
    for (const auto& answer : answers) {
        if (const WSRewardData* entry = SweepEntry(*answer, REWARD_TYPE::RT_TOTAL)) {
            AppendAll(total.ItemList, entry->ItemList);
            AppendAll(total.CharList, entry->CharList);
            AppendAll(total.PieceList, entry->PieceList);
            AppendAll(total.TicketList, entry->TicketList);
            total.UserExp += entry->UserExp;
            total.CharExp += entry->CharExp;
        }
        if (const WSRewardData* entry = SweepEntry(*answer, REWARD_TYPE::RT_NORMAL)) {
            AppendAll(normal.ItemList, entry->ItemList);
            normal.UserExp += entry->UserExp;
            normal.CharExp += entry->CharExp;
            // Here assets are summed, unlike in the total entry. If two sweeps report 100 and 150
            // of one type, the normal entry holds 250, while the total keeps the figure of the
            // last answer.
            AppendAssetList(normal.AssetList, entry->AssetList);
            AppendAll(normal.EventGamePointList, entry->EventGamePointList);
        }
    }
    // The total and normal entries are always present, in this order, even with nothing in them.
    // The two bonus entries follow only if some answer had one.
    merged->RewardList.push_back(std::move(total));
    merged->RewardList.push_back(std::move(normal));
    if (auto daily = GatherBonus(answers, REWARD_TYPE::RT_DAILY_BONUS, false))
        merged->RewardList.push_back(std::move(*daily));
    if (auto pieces = GatherBonus(answers, REWARD_TYPE::RT_CHAR_PIECE_BONUS, true))
        merged->RewardList.push_back(std::move(*pieces));
    return merged;
}

// --- The asset dungeons

void CUISweepAssetDungeon::Open() {
    GetNode()->SetActive(true);
    // The set-up runs once, while the calls after it run at every opening. The sweep routine also
    // calls Open again after a success, to redraw the ticket counts and the piece choice.
    if (m_bFirstOpen) InitContent();
    UpdateAssetPropertys();
    UpdatePieceDungeonData();
}

void CUISweepAssetDungeon::InitContent() {
    m_bFirstOpen = false;
    m_FarmingToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickFarmingChange(index); }));
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    const WSPveInfo* gold = dungeons.GetDungeonPveData(DUNGEON_MODE::DM_GOLD);
    m_DungeonMaxLevelDic.clear();
    // The level is kept in the map because RequestFor needs it later. Without progress data it is
    // 0: the text reads as not cleared, and no gold dungeon is set, which keeps gold out of the
    // sweep.
    const int goldLevel = m_DungeonMaxLevelDic[DUNGEON_MODE::DM_GOLD] = gold ? gold->DungeonLevel : 0;
    m_GoldLevelText->SetText(LevelText(goldLevel));
    m_GoldDungeonData =
        goldLevel >= 1
            ? DungeonDataOf(DungeonGroupTables::Instance().GetDungeonModeTemplet(DUNGEON_MODE::DM_GOLD, goldLevel))
            : nullptr;

    // Only the four farming types have a dungeon: a toggle for anything else stays hidden, and the shown ones, in
    // their order, are the types to choose from.
    const std::string stored = Preferences().GetString("SWEEP_DUNGEON_FARMING_MODE");
    m_eDungeonFarmingMode = DUNGEON_FARMING_MODE::DFT_NONE;
    bool storedShown = false;
    // The first shown type is the fallback until one matches the stored name. With toggles 1 to 4
    // in order and type 3 stored, the choice starts at 1 and moves to 3. The loop still runs to
    // the end after a match, since the later toggles need their visibility set.
    for (const auto& toggle : m_FarmingToggleGroup->Toggles()) {
        const int type = toggle->m_nIndex;
        const bool shown = type >= 1 && type <= 4;
        toggle->GetNode()->SetActive(shown);
        if (!shown || storedShown) continue;
        if (m_eDungeonFarmingMode == DUNGEON_FARMING_MODE::DFT_NONE) m_eDungeonFarmingMode = DUNGEON_FARMING_MODE(type);
        if (EnumName(DUNGEON_FARMING_MODE(type)) == stored) {
            m_eDungeonFarmingMode = DUNGEON_FARMING_MODE(type);
            storedShown = true;
        }
    }
    // Comes after the choice above, because the farming level and dungeon depend on the type
    // chosen.
    UpdateElement();
    m_FarmingToggleGroup->SetIsOnWithoutNotify(int(m_eDungeonFarmingMode));

    const bool farmingLocked = !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVE_FARMING_DUNGEON);
    m_FarmingLockObject->SetActive(farmingLocked);
    if (farmingLocked)
        CExtension::SetText(m_FarmingLockText, CUIContentManager::GetLockText(CONTENT_LOCK_TYPE::PVE_FARMING_DUNGEON));
    const bool pieceLocked = !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PIECE_DUNGEON);
    m_PieceLockObject->SetActive(pieceLocked);
    if (pieceLocked)
        CExtension::SetText(m_PieceLockText, CUIContentManager::GetLockText(CONTENT_LOCK_TYPE::PIECE_DUNGEON));
}

void CUISweepAssetDungeon::UpdateElement() {
    // Each farming type has its own level, so this runs again whenever the type changes and
    // overwrites the one farming entry in the level map. With a type below 1 nothing is looked up,
    // the level is 0 and farming takes no part in the sweep.
    const int type = int(m_eDungeonFarmingMode);
    const WSPveInfo* farming =
        type >= 1 ? CDungeonDataManager::Instance().GetDungeonPveData(DUNGEON_MODE::DM_FARMING, type) : nullptr;
    const int level = m_DungeonMaxLevelDic[DUNGEON_MODE::DM_FARMING] = farming ? farming->DungeonLevel : 0;
    m_FarmingLevelText->SetText(LevelText(level));
    m_FarmingDungeonData =
        level >= 1 && type >= 1
            ? DungeonDataOf(DungeonGroupTables::Instance().GetPVEGroupTemplet(DUNGEON_MODE::DM_FARMING, type, level))
            : nullptr;
}

void CUISweepAssetDungeon::OnClickFarmingChange(int index) {
    m_eDungeonFarmingMode = DUNGEON_FARMING_MODE(index);
    // Stored by name, the same form that InitContent compares the toggles with.
    Preferences().SetString("SWEEP_DUNGEON_FARMING_MODE", EnumName(m_eDungeonFarmingMode));
    UpdateElement();
}

void CUISweepAssetDungeon::OnClickElementOff(DUNGEON_FARMING_MODE mode) {
    if (const std::string name = CUtilUI::GetDungeonFarmingTypeName(mode); !name.empty())
        CUIManager::Instance().SimpleMessage(name);
}

int CUISweepAssetDungeon::LevelOf(DUNGEON_MODE mode) const {
    const auto found = m_DungeonMaxLevelDic.find(mode);
    // Only gold and farming levels are ever stored, so piece dungeons get 0 here, which RequestFor
    // raises to 1.
    return found != m_DungeonMaxLevelDic.end() ? found->second : 0;
}

void CUISweepAssetDungeon::UpdateAssetPropertys() {
    for (const auto& property : m_TopPropertys) property->SetData();
    // The hub is updated as well, if it is open, so its ticket figures follow the change.
    if (const auto hub = CUIManager::Instance().FindOpen<CUIPVE>()) hub->UpdateTicketInfo();
}

void CUISweepAssetDungeon::UpdatePieceDungeonData() {
    // Two passes at most. The first may find heroes whose pieces are full, save the choice without
    // them and start over; the second shows whatever it finds, so the loop cannot go on.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Each refresh starts from nothing: the elements noted by the last one are no longer taken.
        m_TempSaveDungeonSubMode.clear();
        m_LimitPieceCharacterIDList.clear();
        m_PieceDungeonDataList.clear();
        m_nNeedRemainCount = 0;
        m_nSweepCountForAll = 0;
        m_bSoloNormal = false;
        // Both flags start as true and are cleared by the first element that speaks against them.
        m_bAllNoClear = true;
        m_bAllPieceGet = true;
        m_PieceNoClearObject->SetActive(false);
        m_AllPieceGetObject->SetActive(false);
        HidePieceRewards();

        CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
        bool anyPieceDungeon = false;
        // This loop goes over all five elements whatever the player has chosen. It fills the count
        // texts and settles the two flags; the choice is looked at only afterwards.
        for (int element = 0; element < 5; ++element) {
            const auto group = PieceGroupOf(CUIChallengeSweapPopup::ElementToDSM(element));
            const auto dungeon = group ? StageTables::Instance().GetDungeonTemplet(group->DungeonID) : nullptr;
            const auto data = DungeonDataOf(group);
            if (!dungeon) {
                // An element without a dungeon shows a dash and has no say in the flags.
                if (size_t(element) < m_PieceCountTexts.size()) m_PieceCountTexts[size_t(element)]->SetText("-");
                continue;
            }
            anyPieceDungeon = true;
            // No stored data means no clears yet. With a limit of 3 and 1 clear today the text
            // reads "(2/3)"; at zero the number turns red.
            const int remain = dungeon->LimitCount - (data ? data->ClearCountDaily : 0);
            const std::string left = remain > 0 ? std::to_string(remain) : "<color=red>0</color>";
            if (size_t(element) < m_PieceCountTexts.size())
                m_PieceCountTexts[size_t(element)]->SetText(Format("({0}/{1})", left, dungeon->LimitCount));
            if (dungeons.IsDungeonClear(dungeon->ID)) m_bAllNoClear = false;
            if (!CPlayer::IsMaxPieceFromRewardID(dungeon->PieceBonusID)) m_bAllPieceGet = false;
        }
        // With no piece dungeon at all, nothing has cleared the flag, and it would claim that
        // every piece is already owned.
        if (!anyPieceDungeon) m_bAllPieceGet = false;
        m_AllPieceGetObject->SetActive(m_bAllPieceGet);

        m_PieceDungeonSelectData = dungeons.GetPieceDungeonSweepSelectData();
        m_RareSelectIDList = m_PieceDungeonSelectData.m_RareSelectIDList;
        // A 0 in the stored list is an empty place, not a hero.
        std::erase(m_RareSelectIDList, 0);
        m_NormalSelectID = m_PieceDungeonSelectData.m_NormalSelectID;
        // Nothing is chosen, so there are no rewards to show. The notice appears only if no piece
        // dungeon has been cleared yet.
        if (m_RareSelectIDList.empty() && m_NormalSelectID == 0) {
            m_PieceNoClearObject->SetActive(m_bAllNoClear);
            return;
        }
        // The dungeon list is still empty at this point, so the sweep goes on with gold and
        // farming alone.
        if (m_bAllPieceGet) return;

        for (const int id : m_RareSelectIDList) {
            const auto element = DUNGEON_SUB_MODE(ElementOf(id));
            // Heroes of the same element share one dungeon, but each adds to the entries needed.
            // Three heroes, two of one element and one of another, give two dungeons and a count
            // of 3. A hero whose dungeon has not been cleared is passed over and not counted.
            if (!m_TempSaveDungeonSubMode.contains(element)) {
                const auto group = PieceGroupOf(element);
                if (!group || !dungeons.IsDungeonClear(group->DungeonID)) continue;
                m_PieceDungeonDataList.push_back(DungeonDataOf(group));
                m_TempSaveDungeonSubMode.insert(element);
            }
            ++m_nNeedRemainCount;
        }
        if (m_NormalSelectID != 0) {
            const auto element = DUNGEON_SUB_MODE(ElementOf(m_NormalSelectID));
            const auto group = PieceGroupOf(element);
            // The normal hero gets a dungeon only if no rare hero has brought in that element
            // already; otherwise it shares that one and adds no entry. A dungeon opened for it
            // alone sets m_bSoloNormal, which makes SweapAssetDungeon ask first.
            if (int(element) != 0 && !m_TempSaveDungeonSubMode.contains(element) && group &&
                dungeons.IsDungeonClear(group->DungeonID)) {
                m_PieceDungeonDataList.push_back(DungeonDataOf(group));
                m_TempSaveDungeonSubMode.insert(element);
                m_bSoloNormal = true;
                ++m_nNeedRemainCount;
            }
        }
        // The lookup can give null even for a group that exists. Removing those here lets the code
        // that walks this list use its entries without a test.
        std::erase(m_PieceDungeonDataList, nullptr);
        // Heroes are chosen, but none of their dungeons can be swept, so the notice is shown
        // whatever m_bAllNoClear says.
        if (m_PieceDungeonDataList.empty()) {
            m_PieceNoClearObject->SetActive(true);
            return;
        }
        // The entries left are shared out evenly, rounding down: 7 entries with 3 needed make 2
        // runs. PieceRuns uses this as its upper limit.
        m_nSweepCountForAll =
            m_nNeedRemainCount > 0 ? CPlayer::GetRemainPieceDungeonPlayCount() / m_nNeedRemainCount : 0;

        // Heroes whose pieces are full leave the stored choice; the page is drawn again without them.
        std::vector<Shared<CUIRewardItemSlotData>> slots;
        const int count = PieceRewardSlots(slots);
        m_LimitPieceCharacterIDList.clear();
        for (const auto& slot : slots)
            if (slot && slot->IsMaxPiece) m_LimitPieceCharacterIDList.push_back(slot->ID);
        const auto full = [this](int id) {
            return std::ranges::find(m_LimitPieceCharacterIDList, id) != m_LimitPieceCharacterIDList.end();
        };
        const bool removed = std::ranges::any_of(m_RareSelectIDList, full) || full(m_NormalSelectID);
        if (!removed || attempt == 1) {
            ShowPieceRewards(slots, count);
            return;
        }
        std::erase_if(m_RareSelectIDList, full);
        // Must be saved before the next pass, which reads the choice from the store again. A
        // normal hero who is full is saved as 0, meaning none.
        CDungeonDataManager::SavePieceDungeonSweepSelectData(m_RareSelectIDList,
                                                             full(m_NormalSelectID) ? 0 : m_NormalSelectID);
    }
}

void CUISweepAssetDungeon::HidePieceRewards() {
    for (const auto& slot : m_RewardItemSlots) slot->GetNode()->SetActive(false);
}

int CUISweepAssetDungeon::PieceRewardSlots(std::vector<Shared<CUIRewardItemSlotData>>& slots) const {
    std::vector<int> groups;
    // Dungeons without a table row add no reward group and so no slots.
    for (const auto& data : m_PieceDungeonDataList)
        if (const auto dungeon = data->DungeonTemplet()) groups.push_back(dungeon->PieceBonusID);
    return CDungeonDataManager::Instance().InsertPieceSweepRewardSlotData(groups, slots);
}

void CUISweepAssetDungeon::ShowPieceRewards(const std::vector<Shared<CUIRewardItemSlotData>>& slots, int count) {
    for (size_t i = 0; i < m_RewardItemSlots.size(); ++i) {
        // A slot is shown only if it is within both the reported count and the list, so the access
        // below stays in range. The remaining slots are hidden, which clears what an earlier
        // choice left.
        const bool shown = int(i) < count && i < slots.size();
        m_RewardItemSlots[i]->GetNode()->SetActive(shown);
        if (shown) m_RewardItemSlots[i]->SetData(slots[i]);
    }
}

int CUISweepAssetDungeon::PieceRuns(const Shared<CDungeonData>& data) const {
    const auto dungeon = data ? data->DungeonTemplet() : nullptr;
    if (!dungeon) return 0;
    // The smallest of three limits wins. With a limit of 5 and 1 clear, 4 runs are left; 6 tickets
    // at a cost of 2 allow 3; a share of 2 brings it down to 2.
    int runs = dungeon->LimitCount - data->ClearCountDaily;
    // A dungeon without a cost is not limited by tickets, and the test also keeps the division
    // away from zero.
    if (const int cost = dungeon->GetRequireValue(); cost > 0)
        runs = std::min(runs, CPlayer::GetTicketQuantity(dungeon->RequireTicket) / cost);
    return std::max(0, std::min(runs, m_nSweepCountForAll));
}

bool CUISweepAssetDungeon::IsPieceOver(const Shared<CDungeonData>& data) {
    const auto dungeon = data ? data->DungeonTemplet() : nullptr;
    if (!dungeon) return false;
    const int rate = CBuffSystemManager::Instance().GetEnablePieceDungeonBonusRate();
    const auto items = CUtilUI::GetDisplayItemListFromRewardID(dungeon->PieceBonusID);
    // The normal target may be 0, which the loop passes over together with heroes whose pieces are
    // already full.
    std::vector<int> targets{m_NormalSelectID};
    targets.insert(targets.end(), m_RareSelectIDList.begin(), m_RareSelectIDList.end());
    bool over = false;
    for (const int target : targets) {
        if (target == 0 || CPlayer::IsMaxPiece(target)) continue;
        const auto item = std::ranges::find_if(items, [target](const auto& entry) {
            return entry && entry->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE &&
                   entry->m_nTempletID == target;
        });
        const int64_t count = item != items.end() ? (*item)->m_nCount : 0;
        // The count includes the running bonus: 10 pieces at a rate of 50 are tested as 15.
        if (!CPlayer::IsOverPieceAddCount(target, TruncateToInt((float(rate) / 100 + 1) * float(count)))) continue;
        // A target with no entry here has its pieces in some other dungeon. It is dropped before
        // the iterator is used below.
        if (item == items.end()) continue;
        over = true;
        // Collects into a member across calls, so the caller has to clear the list before the
        // first dungeon.
        m_OverItemList.push_back(*item);
    }
    return over;
}

void CUISweepAssetDungeon::SweapAssetDungeon() {
    // Both lists are rebuilt at each press; without this a cancelled question would leave its
    // entries behind for the next try.
    m_SweapDungeonDataList.clear();
    m_OverItemList.clear();
    if (m_GoldDungeonData) m_SweapDungeonDataList.push_back(m_GoldDungeonData);
    if (m_FarmingDungeonData) m_SweapDungeonDataList.push_back(m_FarmingDungeonData);
    // Too few piece entries for the whole choice: only the gold and farming dungeons go, and nothing is asked.
    if (m_PieceDungeonDataList.empty() || CPlayer::GetRemainPieceDungeonPlayCount() < m_nNeedRemainCount)
        return StartSweep();
    bool over = false;
    for (const auto& data : m_PieceDungeonDataList) {
        // A dungeon with no clears left today stays out, though it still counted towards the
        // choice.
        if (data->RemainDailyClearCount() <= 0) continue;
        m_SweapDungeonDataList.push_back(data);
        // The call stands on the left so that it runs for every dungeon. The other way round, the
        // first hit would end the calls and the box would lack the pieces of later dungeons.
        over = IsPieceOver(data) || over;
    }
    // The second of up to two questions. It is a callable of its own because it runs either at
    // once or after the first question has been answered with yes. That box copies it, as this
    // function has returned by then.
    const auto solo = Guard([this] {
        if (!m_bSoloNormal) return StartSweep();
        const Handle<CUIMessageBox> question = CUIManager::Instance().MessageBoxQuestion(
            Wording(GetML("SYS_PIECE_REWARD_LIMIT_ALARM")), Wording(GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_04")),
            Guard([this](bool yes) {
                if (yes) StartSweep();
            }));
        // The normal target, swept in a dungeon of its own, is shown in the question.
        if (question)
            question->SetItem({CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, m_NormalSelectID, 0)});
    });
    // Without pieces over their maximum the first question is left out, and solo decides whether
    // to ask or to start.
    if (!over) return solo();
    const Handle<CUIMessageBox> box = CUIManager::Instance().MessageBoxQuestion(
        Wording(GetML("SYS_PIECE_REWARD_LIMIT")), Wording(GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_01")),
        [solo](bool yes) {
            if (yes) solo();
        });
    // The pieces that would pass their maximum are shown in the box.
    if (box) box->SetItem(m_OverItemList);
}

bool CUISweepAssetDungeon::CheckSweepable() {
    // Besides testing, this takes the dungeons that cannot be swept out of the list, so it must
    // run before the requests are built from it. It succeeds if at least one is left.
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_SWEEP)) {
        CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::BATTLE_SWEEP);
        return false;
    }
    if (!DeckHasMember()) {
        Message("SYS_DECK_EMPTY_HERO");
        return false;
    }
    // Goes from the back so that erasing skips nothing. If the middle one of three is erased, the
    // iterator stands on the last, already checked, and the next step back reaches the first.
    for (auto it = m_SweapDungeonDataList.end(); it != m_SweapDungeonDataList.begin();) {
        --it;
        const auto dungeon = (*it)->DungeonTemplet();
        // A dungeon that lacks tickets is dropped without a word; one with open missions gets a
        // message of its own below.
        if (!dungeon || !CPlayer::CheckTicket(dungeon->DungeonMode, dungeon->GetRequireValue())) {
            it = m_SweapDungeonDataList.erase(it);
            continue;
        }
        if (!AllMissionsCleared(**it, *dungeon)) {
            Message("SYS_BATTLE_REPEAT_CONDITION_01");
            it = m_SweapDungeonDataList.erase(it);
        }
    }
    if (!m_SweapDungeonDataList.empty()) return true;
    Message("SYS_PVE_SWEEP_IMPOSIBLE");
    return false;
}

CWebREQ_DungeonUseSweepTicket CUISweepAssetDungeon::RequestFor(const Shared<CDungeonData>& data, int count) const {
    CWebREQ_DungeonUseSweepTicket request;
    request.DungeonID = data->DungeonID;
    request.Count = count;
    request.DungeonMode = int(data->DungeonMode);
    // One sub type fills one of two fields: the farming field for farming dungeons, the sub mode
    // field for all others.
    const int subType = CExtension::GetPveInfoSubType(data);
    (data->DungeonMode == DUNGEON_MODE::DM_FARMING ? request.DungeonFarmingMode : request.DungeonSubMode) = subType;
    const int level = LevelOf(data->DungeonMode);
    // The request carries at least level 1, which is what piece dungeons get, since no level is
    // stored for them.
    request.DungeonLevel = level > 0 ? level : 1;
    request.Deck = SweepDeck();
    request.IsInven = 1;
    if (data->DungeonMode == DUNGEON_MODE::DM_CHAR_PIECE) {
        // The player's choice covers several elements, so each request takes just the heroes that
        // belong to its own dungeon. The normal hero is sent as 0 to the others.
        for (const int id : m_RareSelectIDList)
            if (ElementOf(id) == subType) request.MainPieceRewardSelectList.push_back(id);
        request.SubPieceRewardSelectID = ElementOf(m_NormalSelectID) == subType ? m_NormalSelectID : 0;
    }
    return request;
}

int CUISweepAssetDungeon::RunCount(const Shared<CDungeonData>& data) const {
    const auto dungeon = data ? data->DungeonTemplet() : nullptr;
    if (!dungeon) return 0;
    if (data->DungeonMode == DUNGEON_MODE::DM_CHAR_PIECE) return PieceRuns(data);
    const int cost = dungeon->GetRequireValue();
    // With 35 tickets at a cost of 10 this gives 3 runs, up to MAX_SWEEP_COUNT. A cost of 0 gives
    // no run here, unlike in PieceRuns, where it only lifts the ticket limit.
    return cost > 0 ? std::min(CPlayer::GetTicketQuantity(dungeon->RequireTicket) / cost, MAX_SWEEP_COUNT) : 0;
}

void CUISweepAssetDungeon::StartSweep() {
    if (CheckSweepable()) Run(CoSweepMultiple(Handle<CUISweepAssetDungeon>(this)));
}

Routine CUISweepAssetDungeon::CoSweepMultiple(Handle<CUISweepAssetDungeon> page) {
    std::vector<SweepRequestBuilder> requests;
    // The count is not worked out here but when SweepAndShow calls the builder, so it reflects the
    // tickets left at that time. The data is captured by value and does not depend on the page's
    // list staying as it is.
    for (const auto& data : page->m_SweapDungeonDataList)
        requests.push_back(page->Guard([page, data] { return page->RequestFor(data, page->RunCount(data)); }));
    page->m_SweepButton->SetInteractable(false);
    // The number of dungeons in the list, taken before sending. It includes those whose request is
    // later left out or fails.
    const int shown = int(page->m_SweapDungeonDataList.size());
    co_await SweepAndShow(page->m_SweepMain, std::move(requests), shown, page->Guard([page] { page->Open(); }),
                          page->Guard([page] { page->m_SweepButton->SetInteractable(true); }));
}

void CUISweepAssetDungeon::OnClickSettingPieceReward() {
    // The first reason that applies is the one shown: nothing cleared yet, then nothing left to
    // collect, then the content lock.
    if (m_bAllNoClear) return Message("SYS_SWEEP_PIECE_DUNGEON_CLEAR");
    if (m_bAllPieceGet) return Message("SYS_PIECE_DUNGEON_CANT_SELECT_REWARD");
    if (!CUIChallengeSweapPopup::CheckUnLock(CONTENT_LOCK_TYPE::PIECE_DUNGEON)) return;
    // The callback reads the stored choice again, which redraws the rewards and the run count.
    CUIManager::Instance().GetUI<CUIPieceDungeonSweepSelectPopup>()->Open(Guard([this] { UpdatePieceDungeonData(); }));
}

void CUISweepAssetDungeon::OnClickClose() {
    if (m_SweepMain) m_SweepMain->Close();
}

// --- The research survey

std::vector<int> CUISweepStory::ResearchDungeons() {
    std::vector<int> ids;
    const StageTables& tables = StageTables::Instance();
    // The ids stay in table order, and AutoSelect depends on that order, since it gives preference
    // to the end of the list.
    for (const auto& area : tables.GetAllAreaTempletFromGroup(AREA_GROUP_TYPE::AGT_HARD)) {
        if (!area) continue;
        for (const auto& dungeon : tables.GetDungeonTemplets(area->ID))
            if (dungeon && CDungeonDataManager::GetSupportSurveyPoint(dungeon) >= 1) ids.push_back(dungeon->ID);
    }
    return ids;
}

int CUISweepStory::RemainRuns(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon) return 0;
    const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    // Without stored data the full daily limit is left. The lower bound keeps a count above the
    // limit from going negative.
    return std::max(0, dungeon->LimitCount - (data ? data->ClearCountDaily : 0));
}

int CUISweepStory::StaminaOf(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    // The stamina for using up every run left today, not for a single one: 3 runs at 12 each need
    // 36.
    return dungeon ? RemainRuns(dungeonID) * dungeon->GetRequireValue() : 0;
}

bool CUISweepStory::IsFullyCleared(int dungeonID) {
    const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    // Inside this class the name means the member below, which takes an id, and not the helper at
    // the top.
    return data && data->IsClear() && AllMissionsCleared(dungeonID);
}

bool CUISweepStory::AllMissionsCleared(int dungeonID) {
    const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    if (!data) return false;
    const auto clears = CDungeonDataManager::Instance().GetDungeonMissionClears(dungeonID);
    // Stricter than the helper of the same name: there is no exception for a dungeon that lists no
    // missions, and missing data counts as not cleared.
    return clears && int(clears->size()) == data->StarCount;
}

std::vector<int> CUISweepStory::AutoSelect(const std::vector<int>& dungeonIDs, int stamina) {
    std::vector<int> chosen;
    int need = 0;
    // Picks from the end of the list and takes whatever still fits. With 50 stamina and needs of
    // 20, 40 and 30, it takes the 30, passes over the 40 and then takes the 20. One that is too
    // dear does not end the search.
    for (auto it = dungeonIDs.rbegin(); it != dungeonIDs.rend(); ++it) {
        if (!IsFullyCleared(*it) || RemainRuns(*it) <= 0) continue;
        if (need + StaminaOf(*it) > stamina) continue;
        need += StaminaOf(*it);
        chosen.push_back(*it);
    }
    return chosen;
}

int CUISweepStory::NeedOf(const std::vector<int>& chosen, int stamina) {
    int need = 0;
    // Adds up by the same rule as AutoSelect, so the sum never exceeds the stamina given. A
    // dungeon that no longer fits is left out of the sum but stays in the selection.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        if (IsFullyCleared(*it) && need + StaminaOf(*it) <= stamina) need += StaminaOf(*it);
    return need;
}

void CUISweepStory::Open() {
    GetNode()->SetActive(true);
    m_RewardInfoPopup->GetNode()->SetActive(false);
    // Release sets the flag again, so the first opening after it rebuilds the list and the
    // callbacks.
    if (m_bFirstOpen) InitContent();
    UpdateSupportSurvey();
}

void CUISweepStory::InitContent() {
    m_bFirstOpen = false;
    m_ScrollView->SetWindow(Handle<CUISweepStory>(this));
    m_ScrollView->m_UpdateStamina = Guard([this](const std::vector<int>& chosen) { UpdateStamina(chosen); });
    m_ScrollView->m_RewardInfoAction = Guard([this](int dungeonID) { OnClickRewardInfo(dungeonID); });
    m_DungeonIDList = ResearchDungeons();
}

void CUISweepStory::UpdateSupportSurvey() {
    // Init empties the view's selection, so it has to come before the automatic choice. SetData
    // comes last because the cells ask for that selection when they are drawn.
    m_ScrollView->Init();
    InitAutoSelect();
    m_EmptyObject->SetActive(m_DungeonIDList.empty());
    m_ScrollView->SetData(m_DungeonIDList, false, true);
}

void CUISweepStory::InitAutoSelect() {
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    const std::vector<int> chosen = AutoSelect(m_DungeonIDList, stamina);
    for (const int id : chosen) m_ScrollView->AddDungeonID(id);
    m_TotalNeedTicket = NeedOf(chosen, stamina);
    // Read back from the view, so that the page's list and the arrows on the cells rest on the
    // same selection.
    m_SelectDungeonIDList = m_ScrollView->GetDungeonIDList();
    UpdateStamina();
}

void CUISweepStory::UpdateStamina() {
    // Stamina held comes first, then stamina needed. This overload keeps the stored need, which is
    // why it also serves after a purchase, when only the amount held has changed.
    m_TicketText->SetText(
        Format("{0}/{1}", CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), m_TotalNeedTicket));
}

void CUISweepStory::UpdateStamina(const std::vector<int>& chosen) {
    // Called by the view after each change of the selection, with the complete list and not just
    // the change.
    m_SelectDungeonIDList = chosen;
    m_TotalNeedTicket = NeedOf(chosen, CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA));
    UpdateStamina();
}

bool CUISweepStory::CheckSelectSlot(int dungeonID) {
    const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    if (!data || !data->IsClear()) {
        Message("SYS_NOT_CLEAR_STORY_01");
        return false;
    }
    if (!IsFullyCleared(dungeonID)) {
        Message("SYS_BATTLE_REPEAT_CONDITION_01");
        return false;
    }
    // The total already covers the dungeons chosen so far. With 30 needed for those and 50 held,
    // one that needs 25 more is refused.
    if (m_TotalNeedTicket + StaminaOf(dungeonID) > CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA)) {
        Message("SYS_NOT_ENOUGH_STAMINA");
        return false;
    }
    return true;
}

bool CUISweepStory::OnTopSubMenuBackStep() {
    // Tests the whole branch of the tree, so a reward info popup inside a hidden page does not use
    // up the back step.
    if (!m_RewardInfoPopup->GetNode()->IsActiveInTree()) return false;
    m_RewardInfoPopup->GetNode()->SetActive(false);
    return true;
}

void CUISweepStory::Release() {
    // Gives the lock back if the page is released in the middle of a sweep; without a sweep this
    // does nothing.
    HoldLock(false);
    m_SweepButton->SetInteractable(true);
    m_bFirstOpen = true;
    m_ScrollView->Release();
    m_ScrollView->ReturnCells();
    m_ScrollView->SetWindow(nullptr);
    m_RewardInfoPopup->GetNode()->SetActive(false);
    m_DungeonIDList.clear();
    m_SelectDungeonIDList.clear();
    m_TotalNeedTicket = 0;
}

void CUISweepStory::OnClickAddStamina() {
    if (const auto buy = CUIManager::Instance().GetUI<CUIBuyTicketPopup>())
        buy->Open(TICKET_TYPE::TICKET_STAMINA, Guard([this] { UpdateStamina(); }));
}

void CUISweepStory::OnClickAutoSellDecomposition() {
    CUIManager::Instance().GetUI<CUIAutoSellDecompositionPopup>()->Open({});
}

void CUISweepStory::OnClickRewardInfo(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon) return;
    RewardSlotList slots;
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->RewardID), slots);
    // A dungeon whose reward list comes out empty opens no popup.
    if (!slots.empty()) m_RewardInfoPopup->Open(dungeon, {});
}

void CUISweepStory::SweapStory() {
    if (m_SelectDungeonIDList.empty()) return Message("SYS_PVE_SWEEP_SELECT_DUNGEON_01");
    if (CPlayer::ItemInventory().IsInventoryFull(true)) return;
    if (!DeckHasMember()) return Message("SYS_DECK_EMPTY_HERO");
    // Stamina can have dropped since the selection was made. The purchase popup then opens in
    // place of the sweep, and the player has to press again afterwards.
    if (CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA) < m_TotalNeedTicket) return OnClickAddStamina();
    Run(CoSweepMultiple(Handle<CUISweepStory>(this)));
}

void CUISweepStory::HoldLock(bool hold) {
    // The flag lets the end of the sweep and Release both ask for the unlock while LockWindows is
    // called only once for each change.
    if (m_bLockHeld == hold) return;
    m_bLockHeld = hold;
    CUIManager::Instance().LockWindows(hold);
}

Routine CUISweepStory::CoSweepMultiple(Handle<CUISweepStory> page) {
    CUIManager& ui = CUIManager::Instance();
    page->HoldLock(true);
    page->m_SweepButton->SetInteractable(false);
    // The team is read once, so every request of this run carries the same one.
    const WSDeckData deck = SweepDeck();
    std::vector<Shared<CWebRES_DungeonUseSweepTicket>> answers;
    co_await NextFrame();
    // The page can be gone after the wait, and then nothing is sent. The list is copied because
    // Release may clear the page's own while the requests are under way.
    const std::vector<int> chosen = page ? page->m_SelectDungeonIDList : std::vector<int>{};
    bool first = true;
    for (const int id : chosen) {
        const auto data = CDungeonDataManager::Instance().GetDungeonData(id);
        if (!data) continue;
        CWebREQ_DungeonUseSweepTicket request;
        request.DungeonID = id;
        request.Count = RemainRuns(id);
        request.DungeonMode = int(data->DungeonMode);
        request.DungeonSubMode = CExtension::GetPveInfoSubType(data);
        request.DungeonLevel = CDungeonDataManager::IsPve(data->DungeonMode) ? data->PveGroupLevel : 1;
        request.Deck = deck;
        // Only the first request that is really built carries 0; a dungeon skipped above for lack
        // of data does not use up that place.
        request.IsInven = first ? 0 : 1;
        first = false;
        // Counted anew for each request, since the sweeps before it may have added equipment.
        request.UsedInven = CPlayer::ItemInventory().GetInventoryEquipItemCount();
        const auto sent = CNetwork::Request(request);
        // A request that fails is passed over and the remaining dungeons are still swept.
        if (co_await sent) answers.push_back(sent.Result());
    }

    if (!answers.empty() && page) {
        const auto merged = CUIChallengeSweapPopup::CombineResult(answers);
        ui.UpdateTopMenuProperty();
        co_await ui.GetUI<CUISweepRewardPopup>()->OpenSweep(int(chosen.size()), *merged, false);
        const auto* result = merged->CUIDungenResultData.Get();
        if (result && result->m_nAddPlayerLevel >= 1)
            co_await ui.GetUI<CUILevelUpResult>()->Open(result->m_nAddPlayerLevel, false);
        const auto team = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
        // The reward and level-up popups were waited for, so the page is tested once more before
        // its team row is used.
        if (page && team) {
            const auto& row = page->m_TeamSettingCharacterItemInPopup;
            row->SetDeckRaidSweep(team);
            // The level-up panel opens only if at least one hero gained a level; the row itself
            // has been given the team either way.
            if (result &&
                std::ranges::any_of(result->m_CharacterAddLevel, [](const auto& g) { return g.second > 0; })) {
                if (page->m_SweepMain) page->m_SweepMain->OpenLevelUp();
                for (int slot = 0; slot < int(row->m_SlotItems.size()); ++slot) {
                    const int64_t uid = team->GetCharacter(slot);
                    // An empty slot has the id 0 and is sent straight to the end iterator, so it
                    // gets no effect.
                    const auto gain =
                        uid != 0 ? result->m_CharacterAddLevel.find(uid) : result->m_CharacterAddLevel.end();
                    if (gain != result->m_CharacterAddLevel.end() && gain->second > 0) row->ShowLvUpEffect(slot);
                }
            }
        }
    }
    // From here on the page's members are needed. If it is gone, the lock is not touched here, as
    // Release also gives it back.
    if (!page) co_return;
    page->HoldLock(false);
    page->m_SweepButton->SetInteractable(true);
    page->m_SelectDungeonIDList.clear();
    // Reads the runs and stamina left after the sweep and makes a new automatic choice from them.
    page->UpdateSupportSurvey();
    // The windows behind the popup show figures that the sweep may have changed, so they are
    // redrawn if open.
    if (const auto story = ui.FindOpen<CUIStory>()) story->UpdateSupportSurveryPoint();
    if (const auto settlement = ui.FindOpen<CUIRureziSettlementMain>()) settlement->RefreshUI();
}

void CUISweepStory::OnClickClose() {
    if (m_SweepMain) m_SweepMain->Close();
}

void CUISupportSurveySweepScrollView::Init() {
    CUIReuseScrollView::Init();
    // The selection is kept here by dungeon id and not in the cells, which are reused for other
    // dungeons while scrolling.
    m_DungeonIDSet.clear();
}

void CUISupportSurveySweepScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The cell needs the view to ask whether its dungeon is selected and to pass on clicks. A cell
    // of some other type is left as it is.
    if (const auto own = cell.As<CUISupportSurveySweepScrollCell>())
        own->SetScroll(Handle<CUISupportSurveySweepScrollView>(this));
}

bool CUISupportSurveySweepScrollView::SelectButton(int dungeonID) {
    bool selected = false;
    // Returns the state after the click. Taking a dungeon out needs no check, while adding one
    // must pass the page's checks; a refusal changes nothing and sends no update.
    if (CheckSelect(dungeonID)) {
        m_DungeonIDSet.erase(dungeonID);
    } else {
        if (!m_CUISweepStory || !m_CUISweepStory->CheckSelectSlot(dungeonID)) return false;
        m_DungeonIDSet.insert(dungeonID);
        selected = true;
    }
    // Works on a copy of the callback, which stays alive through the call even if the member is
    // replaced meanwhile.
    if (const auto update = m_UpdateStamina) update(GetDungeonIDList());
    return selected;
}

void CUISupportSurveySweepScrollView::ShowRewardInfo(int dungeonID) {
    if (const auto show = m_RewardInfoAction) show(dungeonID);
}

void CUISupportSurveySweepScrollCell::UpdateContent(const int& dungeonID) {
    // Set before the test for a table row, so that a click on a reused cell never acts on the
    // dungeon it showed before.
    m_nDungeonID = dungeonID;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon) return;
    const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    for (const auto& text : m_NameText) text->SetText(dungeon->SeasonFullName());
    const std::string count = Format("{0} {1}/{2}", GetML("SYS_SIDE_STORY_ENTER_COUNT"),
                                     CUISweepStory::RemainRuns(dungeonID), dungeon->LimitCount);
    for (const auto& text : m_LimitCountText) text->SetText(count);
    const int rate = CBuffSystemManager::Instance().GetEnableResearchPointRate();
    const int points = CDungeonDataManager::GetSupportSurveyPoint(dungeon);
    // The bonus is a percentage and the division rounds down: 15 points at a rate of 50 give 15 *
    // 150 / 100 = 22.
    const std::string shown = GetML("SYS_REWARD_RESERCHPOINT_VALUE2", rate < 1 ? points : points * (rate + 100) / 100);
    for (const auto& text : m_RewardPointText) text->SetText(shown);
    const bool cleared = CUISweepStory::AllMissionsCleared(dungeonID);
    // The two roots exclude each other and go by the missions alone; CheckSelectSlot tests at the
    // click whether the dungeon itself is cleared.
    m_LockRoot->SetActive(!cleared);
    m_NormalRoot->SetActive(cleared);
    m_HotTimeEventObject->SetActive(rate > 0);
    // Every run of the day used: nothing more to earn here today.
    const bool spent = data && dungeon->LimitCount == data->ClearCountDaily;
    for (const auto& text : m_RewardPointText) text->GetNode()->SetActive(!spent);
    m_ArrowBg->SetActive(!spent);
    for (const auto& text : m_LimitCountText)
        if (const auto state = text->GetNode()->GetComponent<CUIToggleState>())
            state->OnToggle(spent ? CUIEnums::UI_TOGGLE_STATE::DISABLED : CUIEnums::UI_TOGGLE_STATE::SELECTED);
    const auto target = CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, dungeon->FarmingTargetItemID, 0);
    for (const auto& slot : {m_TargetItemThumbnailSlot, m_TargetItemThumbnailSlot2}) {
        // An id of 0 means that the dungeon has no target item. Both thumbnails are switched
        // either way, because a reused cell may still show the one before.
        slot->GetNode()->SetActive(dungeon->FarmingTargetItemID != 0);
        if (dungeon->FarmingTargetItemID != 0) slot->SetData(target);
    }
    // Set at every update, since the arrow may be left over from the dungeon this cell showed
    // earlier.
    UpdateSelectUI(m_ScrollView && m_ScrollView->CheckSelect(dungeonID));
}

void CUISupportSurveySweepScrollCell::UpdateSelectUI(bool selected) { m_ArrowBtn->SetActive(selected); }

void CUISupportSurveySweepScrollCell::OnClickSelectButton() {
    // A refused selection comes back as false, so the arrow stays off without a separate case.
    if (m_ScrollView) UpdateSelectUI(m_ScrollView->SelectButton(m_nDungeonID));
}

void CUISupportSurveySweepScrollCell::OnClickRewardInfo() {
    if (m_ScrollView) m_ScrollView->ShowRewardInfo(m_nDungeonID);
}
