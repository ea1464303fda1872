/*
 * Drives the event boss screen: points, the reward track, bonus characters and the way into a
 * dungeon. The server's answer lives in the shared state behind Boss() rather than in the window,
 * so a reopened window can draw the last answer while a new one is on its way. Open picks the
 * event ID, CoRefresh replaces the answer, and FillInfo redraws from it. Claiming rewards adds to
 * the cached answer and redraws only the reward part. FillInfo also sets m_EventBossTemplate,
 * without which no dungeon can be chosen.
 */
#include "ui/event_dungeons/event_boss_dungeon.h"

#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/events/event_tables.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_dungeons/event_boss.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/event_dungeons/event_boss_popups.h"
#include "ui/event_dungeons/event_dungeon.h"
#include "ui/event_dungeons/event_mission_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <utility>

namespace {

constexpr auto BossDateFormat = "yyyy.MM.dd HH:mm";
using RewardType = CEnums::EventBossRewardType;

CEventBoss& Boss() { return CPlayer::EventBoss(); }

// Borrowed pointer, null until an answer has arrived and again after a failed refresh. CoRefresh
// swaps the object behind it, so fetch it anew after a co_await instead of keeping it.
const CWebRES_EventBossInfo* Cached() { return Boss().m_EventBossInfoCached.Get(); }

int EntranceLimit() { return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EVENT_BOSS_ENTRANCE_LIMIT); }

}  // namespace

std::string CUIEventBossDungeon::GetExpiredString() {
    return GetML("SYS_EVENT_BOSS_PERIOD_END") + "\n" + GetML("SYS_GO_LOBBY");
}

// Maps points to a 0..1 slider position where each threshold takes an equal share of the width,
// however far apart the scores are. Thresholds must be in ascending order. With {100, 300}, 200
// points give 1/2 for the first step plus half of the second step's 1/2, so 0.75.
float CUIEventBossDungeon::CalculatePointProgress(int64_t point, const std::vector<int64_t>& thresholds) {
    if (point <= 0) return 0;
    // With no threshold at all there is nothing left to reach.
    if (thresholds.empty() || point >= thresholds.back()) return 1;
    const float n = float(thresholds.size());
    int count = 0;
    int64_t before = 0;
    for (const int64_t threshold : thresholds) {
        // Strictly less, so a score exactly on a threshold ends that threshold's step: 100 points
        // with {100, 300} give 0/2 + 1/2 = 0.5.
        if (threshold < point) {
            ++count;
            before = threshold;
            continue;
        }
        // The divisor is never zero, because before is below point and this threshold is at least
        // point.
        const float part = float(point - before) / float(threshold - before);
        return float(count) / n + part / n;
    }
    // The early returns leave point below the last threshold, so the loop has returned by now.
    return 1;
}

// Asks the tables on each call, so an event that ends while the window is open is noticed at the
// next click that checks.
bool CUIEventBossDungeon::IsExpired() {
    return EventDungeonTables::Instance().GetOpenEventBossDungeonTemplets().empty();
}

// Returns true when the caller has to stop. The callback ignores which button was pressed, so any
// answer to the message closes the window.
bool CUIEventBossDungeon::CheckExpired() {
    if (!IsExpired()) return false;
    CUIManager::Instance().MessageBox(GetExpiredString(), Guard([this](bool) { BackClose(); }));
    return true;
}

TextHash CUIEventBossDungeon::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_EVENT_BOSS_TITLE"); }

void CUIEventBossDungeon::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_STAMINA, TT_LIMIT_ENTER, TT_ALL_MENU, TT_TITLE};
}

void CUIEventBossDungeon::Open() {
    const auto open = EventDungeonTables::Instance().GetOpenEventBossDungeonTemplets();
    // The ID has to be set before FillInfo, which looks up the template by it. With no open event
    // the earlier ID stays.
    if (!open.empty()) Boss().m_EventID = open.front()->ID;
    // Draws the previous answer at once so the window does not wait for the network; CoRefresh
    // draws again with fresh numbers.
    if (Cached()) FillInfo();
    OpenUI();
}

void CUIEventBossDungeon::OnOpen() {
    if (!IsExpired()) {
        Run(CoRefresh());
        return;
    }
    // With no open event nothing is requested. The texts, slots and claim buttons are cleared so
    // that values from an earlier visit do not show behind the message.
    for (const auto& text : {m_TotalPointMine, m_TotalPointWorld, m_TotalPointWorldNext})
        if (text) text->SetText("");
    for (const auto& slot : m_BonusCharacterList) CExtension::SetActive(slot, false);
    for (const auto& slot : m_RewardItemThumbnailsPersonal) CExtension::SetActive(slot, false);
    for (const auto& button : m_RewardPersonalButtons) CExtension::SetActive(button, false);
    CExtension::SetActive(m_RewardItemThumbnailWorld, false);
    // The lobby scene still needs a boss to show, so the template with ID 1 stands in when no
    // event is open.
    if (const auto scene = CLobbyScene::Instance())
        if (const auto first = EventDungeonTables::Instance().GetEventBossDungeonTemplet(1))
            scene->SetEventBoss(*first);
    CheckExpired();
}

void CUIEventBossDungeon::OnClose() {
    if (m_EventMissionPopup && m_EventMissionPopup->IsOpen) m_EventMissionPopup->Close();
}

Routine CUIEventBossDungeon::CoRefresh() {
    CWebREQ_EventBossInfo request;
    request.IsGetRanking = true;
    const auto answer = co_await CNetwork::Request(request);
    // A failed request clears the cache as well, so later clicks see no data rather than outdated
    // data. What is already drawn stays as it was, since FillInfo is skipped.
    Boss().m_EventBossInfoCached = answer ? answer.Result() : nullptr;
    if (!Cached()) {
        CDebug::LogError("ERROR EventBossInfo");
        co_return;
    }
    FillInfo();
}

void CUIEventBossDungeon::RefreshMyInfo() {
    UpdateMyPoint();
    UpdateNoti();
}

void CUIEventBossDungeon::RefreshPage() { UpdateNoti(); }

void CUIEventBossDungeon::UpdateMyPoint() {
    if (m_TotalPointMine)
        m_TotalPointMine->SetText(GetML("SYS_EVENT_BOSS_MY_POINT", CExtension::ToCurrency(Boss().TotalPointMine)));
}

void CUIEventBossDungeon::UpdateNoti() {
    CExtension::SetActive(m_NotiObject, CMissionManager::Instance().CheckEventBossMissionNoti());
}

void CUIEventBossDungeon::FillInfo() {
    const auto* cached = Cached();
    // The conditional yields a temporary optional, a copy of the cached one or an empty one, and
    // the const reference keeps it alive to the end of the function. It is empty for a player
    // without a record, which then counts as zero points and zero plays.
    const auto& mine = cached ? cached->EventBossInfo : std::nullopt;
    Boss().TotalPointMine = mine ? mine->TotalPoint : 0;
    UpdateMyPoint();
    if (m_TotalPointWorld) m_TotalPointWorld->SetText(CExtension::ToCurrency(cached ? cached->TotalPoint : 0));

    m_EventBossTemplate = EventDungeonTables::Instance().GetEventBossDungeonTemplet(Boss().m_EventID);
    if (m_EventBossTemplate) {
        if (const auto scene = CLobbyScene::Instance()) scene->SetEventBoss(*m_EventBossTemplate);
        if (m_TitleText) m_TitleText->SetText(m_EventBossTemplate->Name());
        if (m_EndDateText)
            m_EndDateText->SetText(
                GetML("SYS_DUNGEON_ENDDATE", m_EventBossTemplate->EndDateTime.ToLocalTime().ToString(BossDateFormat)));
        FillBonusCharacters();
        Boss().m_listBonusChar = m_EventBossTemplate->CharIDList;
    }

    Boss().DailyPlayCount = mine ? mine->DailyPlayCount : 0;
    const int limit = EntranceLimit();
    if (const auto top = CUIManager::Instance().m_UITopMenu) {
        // Shows the entries left, not those used: a limit of 3 with 1 play gives 2 of 3. The clamp
        // keeps the number from going negative if the plays exceed the limit.
        top->UpdateProperty(CUITopProperty::PLAYER_PROPERTY_UI::PPU_LIMIT_ENTER,
                            GetML("SYS_PVE_TOWER_ELEMENTAL_DIALY_TRY_COUNT"),
                            std::max(limit - Boss().DailyPlayCount, 0), limit, false);
        top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_EVENT_BOSS, 0);
    }
    UpdateWolrdReward();
    UpdateNoti();
}

// Pairs slots, marks and character IDs by index. Slots beyond the list are hidden, and an ID
// without a character template is logged and its slot left untouched. A character the player lacks
// is dimmed and marked; an owned one shows the bonus rate for its star count.
void CUIEventBossDungeon::FillBonusCharacters() {
    const auto& ids = m_EventBossTemplate->CharIDList;
    for (size_t i = 0; i < m_BonusCharacterList.size(); ++i) {
        const auto& slot = m_BonusCharacterList[i];
        const auto mark = i < m_BonusCharacterRequireList.size() ? m_BonusCharacterRequireList[i] : nullptr;
        if (!slot) continue;
        if (i >= ids.size()) {
            slot->GetNode()->SetActive(false);
            CExtension::SetActive(mark, false);
            continue;
        }
        if (!CharacterTables::Instance().GetCharacterTemplet(ids[i])) {
            CDebug::LogError("Invaild CharBonusID = " + std::to_string(ids[i]));
            continue;
        }
        slot->GetNode()->SetActive(true);
        slot->SetData(ids[i], true);
        // Slots are refilled on each FillInfo, so the dimming and mark of an earlier fill are
        // undone before ownership is checked.
        slot->SetDim(false);
        CExtension::SetActive(mark, false);
        const auto owned = CPlayer::CharacterInventory().GetCharacterByID(ids[i]);
        if (!owned) {
            slot->SetDim(true);
            CExtension::SetActive(mark, true);
            continue;
        }
        const auto bonus = EventDungeonTables::Instance().GetEventBossBonusTypeTempletByStar(owned->Star());
        if (bonus) slot->ShowBonus(Format("{0} %", bonus->BonusRate));
    }
}

// Redraws both reward kinds in one pass over the table. Personal and world rows alike are measured
// against the world's total; the player's own points play no part here. It relies on rows of each
// kind being in ascending score order.
void CUIEventBossDungeon::UpdateWolrdReward() {
    const auto* cached = Cached();
    const int64_t world = cached ? cached->TotalPoint : 0;
    static const std::vector<int> none;
    const std::vector<int>& received = cached ? cached->EventBossRewardList : none;
    const auto rows = EventDungeonTables::Instance().GetEventBossRewardTemplets();

    // The next goal is the first row of either kind above the total, or a dash once every row is
    // reached.
    const auto next = std::ranges::find_if(rows, [&](const auto& row) { return row->WorldScore > world; });
    if (m_TotalPointWorldNext)
        m_TotalPointWorldNext->SetText(next == rows.end() ? "-" : CExtension::ToCurrency((*next)->WorldScore));

    std::vector<int64_t> personal;
    bool first = true;
    int reached = 0;
    int worlds = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        const auto& row = *rows[k];
        if (row.Type == RewardType::PERSONAL) {
            personal.push_back(row.WorldScore);
            // k is the row's position in the whole table, not among the personal rows, so slots
            // and buttons line up with table positions. A row without a slot has still added its
            // score to the progress thresholds above.
            if (k >= m_RewardItemThumbnailsPersonal.size()) continue;
            const auto& slot = m_RewardItemThumbnailsPersonal[k];
            const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(row.RewardID);
            const bool done = std::ranges::count(received, row.ID) > 0;
            if (slot) {
                slot->GetNode()->SetActive(!items.empty());
                if (!items.empty()) {
                    slot->SetData(items.front());
                    slot->SetShowCount(false);
                }
                slot->SetDim(done);
                slot->SetCheck(done);
            }
            // The claim button shows only for a reward that is reached and not yet received.
            if (k < m_RewardPersonalButtons.size())
                CExtension::SetActive(m_RewardPersonalButtons[k], !done && row.WorldScore <= world);
            continue;
        }
        if (row.Type != RewardType::WORLD) continue;
        ++worlds;
        const bool isReached = row.WorldScore <= world;
        // Each reached row overwrites the one before, so the last reached buff stays on show; the
        // first row is shown even when unreached, so the slot is not blank. With world rows at
        // 1000, 2000 and 3000 and a total of 2500, the second buff shows, the level reads 2/3 and
        // the slider stands at about 0.67. At 500 the first buff shows with 0/3.
        if (isReached || first) {
            if (m_RewardItemThumbnailWorld) {
                m_RewardItemThumbnailWorld->GetNode()->SetActive(true);
                m_RewardItemThumbnailWorld->SetData(
                    CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, row.BuffTooltipItemID, 0));
                m_RewardItemThumbnailWorld->SetShowCount(false);
            }
            if (m_RewardBuffPercent) m_RewardBuffPercent->SetText(EventBossPopups::BuffValueText(row));
            if (isReached) ++reached;
            first = false;
        }
    }
    const float progress = CalculatePointProgress(world, personal);
    if (m_ReawrdSliderMain) m_ReawrdSliderMain->SetNormalizedValue(progress);
    ScrollRewardTrack(progress);
    if (m_RewardBuffLevel) m_RewardBuffLevel->SetText(Format("{0}/{1}", reached, worlds));
    if (m_ReawrdSliderWorld) m_ReawrdSliderWorld->SetNormalizedValue(worlds ? float(reached) / float(worlds) : 0.0f);
}

// The track shows the stretch where the world's total stands.
void CUIEventBossDungeon::ScrollRewardTrack(float position) {
    for (const Handle<ScrollRect>& track : {m_ScrollRectReward, m_ScrollRectRewardLine}) {
        if (!track) continue;
        // The normalized position is relative to the content's size, so the layout has to be
        // current before it is set.
        if (track->Content) RebuildLayoutNow(track->Content);
        // Ends any scrolling still under way, which would otherwise carry the track off the new
        // position.
        track->StopMovement();
        track->SetHorizontalNormalizedPosition(position);
    }
}

// Keeps the line's scroll view level with the reward track as the player drags it. Only x is
// copied, so the line keeps its own height, and nothing is written while the two already agree.
void CUIEventBossDungeon::LateUpdate() {
    if (!m_ScrollRectReward || !m_ScrollRectRewardLine || !m_ScrollRectReward->Content ||
        !m_ScrollRectRewardLine->Content)
        return;
    const Vec2 track = m_ScrollRectReward->Content->AnchoredPosition();
    const Vec2 line = m_ScrollRectRewardLine->Content->AnchoredPosition();
    if (line.x != track.x) m_ScrollRectRewardLine->Content->SetAnchoredPosition({track.x, line.y});
}

void CUIEventBossDungeon::OnClickPersonalReward() {
    CDebug::Log("OnClickPersonalReward");
    if (m_bRequesting) return;
    const auto* cached = Cached();
    // Claiming needs at least one dungeon in which the player has scored, even though the rewards
    // unlock by the world's total.
    const bool scored = cached && cached->EventBossInfo &&
                        std::ranges::any_of(cached->EventBossInfo->PointList, [](int point) { return point > 0; });
    if (!scored) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_EVENT_BOSS_CANT_GET_REWARD"), 2);
        return;
    }
    // Collects what the claim will cover: personal rows reached and not yet received. With a total
    // of 500, rows at 100, 300 and 900 and the first already received, only the row at 300 is
    // listed.
    std::vector<int> ids;
    for (const auto& row : EventDungeonTables::Instance().GetEventBossRewardTemplets())
        if (row->Type == RewardType::PERSONAL && row->WorldScore <= cached->TotalPoint &&
            std::ranges::count(cached->EventBossRewardList, row->ID) == 0)
            ids.push_back(row->ID);
    if (ids.empty()) {
        CDebug::Log("OnClickPersonalReward: nothing to claim");
        return;
    }
    Run(CoReward(std::move(ids)));
}

// Takes ids by value because the coroutine outlives the click handler that built them. They are
// not sent; they only update the cached list after success.
Routine CUIEventBossDungeon::CoReward(std::vector<int> ids) {
    m_bRequesting = true;
    auto& ui = CUIManager::Instance();
    ui.LockWindows(true);
    const auto answer = co_await CNetwork::Request(CWebREQ_EventBossReward{});
    // The lock and the flag are released before the result is checked, so a failed request leaves
    // the window usable.
    ui.LockWindows(false);
    m_bRequesting = false;
    if (!answer) co_return;
    // Reads the cache again, as it may have been replaced or cleared during the wait, and holds a
    // shared reference while changing it. Without the added IDs the redraw below would offer the
    // same rewards again.
    if (const auto cached = Boss().m_EventBossInfoCached)
        cached->EventBossRewardList.insert(cached->EventBossRewardList.end(), ids.begin(), ids.end());
    ui.OpenReward(answer->ResultInfoList);
    ui.UpdateTopMenuProperty();
    UpdateWolrdReward();
}

void CUIEventBossDungeon::OnClickEventDungeon(int index) {
    CDebug::Log(Format("OnClickEventDungeon {0}", index));
    if (CheckExpired()) return;
    // Plays are counted across all the event's dungeons: with a limit of 3 and 3 plays, 3 - 3 is
    // below 1 and entry is refused.
    if (EntranceLimit() - Boss().DailyPlayCount < 1) {
        CUIManager::Instance().SimpleCommonMessage(GetML("SYS_DUNGEON_LIMITCOUNT"), {}, 2);
        return;
    }
    if (!m_EventBossTemplate || index < 0 || size_t(index) >= m_EventBossTemplate->DungeonIDList.size()) return;
    const int dungeonID = m_EventBossTemplate->DungeonIDList[size_t(index)];
    CDebug::Log(Format("OnClickEventDungeon DungeonID {0}", dungeonID));
    const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    if (!data) {
        CDebug::Log("OnClickEventDungeon DungeonData == null");
        return;
    }
    // Reset first, so the score of a previously chosen dungeon does not linger when this one has
    // no entry. PointList runs parallel to DungeonIDList, so the same index serves both.
    Boss().m_nSelectedLevelPoint = 0;
    if (const auto* cached = Cached();
        cached && cached->EventBossInfo && cached->EventBossInfo->PointList.size() > size_t(index))
        Boss().m_nSelectedLevelPoint = cached->EventBossInfo->PointList[size_t(index)];
    Boss().m_CurrentDungeonID = dungeonID;
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->Open(data);
}

void CUIEventBossDungeon::OnClickEventBossRankingInfo() {
    CDebug::Log("OnClickEventBossRankingInfo");
    if (CheckExpired()) return;
    const auto* cached = Cached();
    if (!cached || cached->RankingList.empty()) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_RAID_RANK_NO_RECORD"), 2);
        return;
    }
    CUIManager::Instance().GetUI<CUIEventBossDungeonRankingPopUp>()->Open(Boss().m_EventID);
}

void CUIEventBossDungeon::OnClickTeamBonusInfo() {
    if (CheckExpired()) return;
    CDebug::Log("OnClickTeamBonusInfo()");
    CUIManager::Instance().GetUI<CUIEventBossDungeonBonusCharacterPopUp>()->Open(Boss().m_EventID);
}

void CUIEventBossDungeon::OnClickRewardDetail() {
    if (CheckExpired()) return;
    CDebug::Log("OnClickRewardDetailInfo()");
    CUIManager::Instance().GetUI<CUIEventBossDungeonRewardPopUp>()->Open(Boss().m_EventID);
}

void CUIEventBossDungeon::OnClickEventMission() {
    if (CheckExpired()) return;
    // Kept in a member so that OnClose can close the popup along with this window. The callback
    // refreshes the notification mark through RefreshPage.
    m_EventMissionPopup = CUIManager::Instance().GetUI<CUIEventMissionPopup>();
    if (m_EventMissionPopup) m_EventMissionPopup->OpenEventBoss(Boss().m_EventID, Guard([this] { RefreshPage(); }));
}

void CUIEventBossDungeon::OnClickEventShop() {
    CUIManager::MoveWindow(MENU_STATE::SHOP, int(SHOP_TAB_TYPE::EVENT), false);
}
