/*
 * Keeps the player's side of the fireworks event: the points, the score rate last reported by the
 * server, and a map of launchable items built from the event's row and the inventory. The
 * constructor finds the event row first, since the fireworks row, and through it the item map,
 * depends on it. Later answers go through InitReponseData, which replaces points and rate but
 * leaves the item map alone.
 */
#include "features/events/fireworks.h"

#include "data/events/event_tables.h"
#include "features/events/event_game_messages.h"
#include "features/progression/missions/mission_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/ui_manager.h"

namespace {

/// The lists of the fireworks row run in parallel; one that is short gives nothing.
template <class T>
T ValueAt(const std::vector<T>& list, size_t index) {
    return index < list.size() ? list[index] : T{};
}

}  // namespace

int CEventGameData_FireWorks::CFireWorksItemData::Quantity() const {
    // Looked up on each call, so the count follows the inventory although m_nUID stays as it was
    // when the entry was made. No stack found counts as 0.
    const auto item = CPlayer::ItemInventory().GetItem(m_nUID);
    return item ? item->Quantity : 0;
}

CEventGameData_FireWorks::CEventGameData_FireWorks(const WSEventGame& game,
                                                   const std::optional<WSEventGameFireworksData>& info)
    : CEventGameData(game) {
    m_EventGameTemplet = FindTemplet(EVENT_GAME_TYPE::EGT_FIREWORKS, true);
    if (!m_EventGameTemplet) {
        CDebug::LogFormat("[확인용] FireWorks not found. CurrentTime : {0}", CPlayer::ServerTime_RealTime());
        return;
    }
    IsPlayable = true;
    CurrentPoint = game.Point;
    TakeRate(info);
    // Has to come before InitFireWorksItemDic, which leaves the map empty while this row is null.
    m_CurrentFireWorksTemplet = EventGameTables::Instance().GetFireWorkdsTempletByEventGameID(m_EventGameTemplet->ID);
    InitFireWorksItemDic();
}

void CEventGameData_FireWorks::TakeRate(const std::optional<WSEventGameFireworksData>& info) {
    // Without info the rate falls back to 0, which is x1.0; a Magnification of 250 is x1.25.
    m_nScoreRate = info ? info->Magnification : 0;
    m_LastTime = info ? CExtension::ParseDateTime(info->UpdateTime, true) : DateTime::Min();
}

bool CEventGameData_FireWorks::IsNoticeDaily() const {
    return IsOpenGame() && CMissionManager::Instance().IsGetRewardMission(MISSION_CATEGORY_TYPE::MCT_FIREWORKS);
}

bool CEventGameData_FireWorks::IsNoticePoint() const {
    return IsOpenGame() && CMissionManager::Instance().IsGetRewardMission(MISSION_CATEGORY_TYPE::MCT_FIREWORKS_POINT);
}

void CEventGameData_FireWorks::InitFireWorksItemDic() {
    m_FireWorksItemDic.clear();
    if (!m_CurrentFireWorksTemplet) return;
    const CEventFireWorksTemplet& rules = *m_CurrentFireWorksTemplet;
    // The bonus firework belongs to no stack. Its -1 serves as key and as uid, so
    // GetFireWorksItemData(-1) finds it.
    m_FireWorksItemDic.emplace(-1, {.m_nID = -1,
                                    .m_nUID = -1,
                                    .m_nAddScoreRate = rules.BonusItemScoreMagnification,
                                    .m_nScore = rules.BonusItemScore,
                                    .m_nEffectID = rules.BonusItemEffectID});

    // Position i ties an id to its rate, score and effect in the parallel lists. An item the
    // player lacks still gets an entry, with uid 0.
    for (size_t i = 0; i < rules.UseItemIDList.size(); ++i) {
        const int id = rules.UseItemIDList[i];
        const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(id);
        m_FireWorksItemDic.emplace(id, {.m_nID = id,
                                        .m_nUID = item ? item->UID : 0,
                                        .m_nAddScoreRate = ValueAt(rules.UseItemScoreMagnificationList, i),
                                        .m_nScore = ValueAt(rules.UseItemScoreList, i),
                                        .m_nEffectID = CExtension::ParseInt(ValueAt(rules.UseItemEffectIDList, i))});
    }
}

void CEventGameData_FireWorks::InitReponseData(const CWebRES_EventFireworksStart& answer) {
    SetEventGamePoint(answer.EventMiniGameInfo.Point);
    TakeRate(answer.EventFireWorksInfo);
}

int CEventGameData_FireWorks::GetUseItemCount(int itemID) const {
    const auto quantity = [](int id) {
        const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(id);
        return item ? item->Quantity : 0;
    };
    if (itemID != 0) return quantity(itemID);
    int total = 0;
    if (m_CurrentFireWorksTemplet) {
        // Zeros in the list are skipped and add nothing to the sum.
        for (const int id : m_CurrentFireWorksTemplet->UseItemIDList) total += id == 0 ? 0 : quantity(id);
    }
    return total;
}

const CEventGameData_FireWorks::CFireWorksItemData* CEventGameData_FireWorks::GetFireWorksItemData(int64_t uid) const {
    // The map is keyed by item id, so a uid needs a scan. The pointer returned goes into the map
    // and dies when InitFireWorksItemDic clears it.
    for (const auto& [id, item] : m_FireWorksItemDic) {
        if (item.m_nUID == uid) return &item;
    }
    return nullptr;
}

void CEventGameData_FireWorks::OpenUI() {
    if (!IsOpenGame()) return;
    const auto page = EventTables::Instance().GetEventUITemplet(EVENT_TYPE::ET_MINI_GAME, 2);
    if (page) CUIManager::Instance().GetUI<CUITotalEventPopup>()->Open(page->ID);
}
