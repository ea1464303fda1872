/*
 * Keeps the state of the lot-drawing event and picks the character, texts and cards to show for
 * it. Each answer goes through InitReponseData, which raises the counters and stores the drawn
 * card; the getters then read from these. The draw count selects the entry of the day, and
 * IsEndDayEvent switches both the texts and the cards to a special form near the end of the event.
 */
#include "features/events/draw_lots.h"

#include "data/events/event_game_tables.h"
#include "data/loader/table_loader.h"
#include "engine/scene/random.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "foundation/debug.h"
#include "player/player.h"
#include "ui/events/event_omikuji.h"
#include "ui/framework/ui_manager.h"

CEventGameData_DrawLot::CEventGameData_DrawLot(int eventGameID, const WSEventGameDrawLotsData* data)
    : CEventGameData(WSEventGame{}) {
    // Null data leaves the counters at their defaults.
    if (data) {
        m_BestPickCount = data->BestPickCount;
        m_DrawCount = data->DrawCount;
        m_DailyDrawCount = data->DailyDrawCount;
    }
    m_EventGameTemplet = TableLoader::GetTemplet<CEventGameTemplet>(eventGameID);
    if (!m_EventGameTemplet) CDebug::LogFormat("EventGameTemplet null, EventGameID = {0}", eventGameID);
    m_DrawLot = EventGameTables::Instance().GetDrawLotTemplet(eventGameID);
    // A missing row is only logged, so the object still exists and its other methods have to test
    // the pointers.
    if (!m_DrawLot) CDebug::LogFormat("DrawLotTemplet null, EventGameID = {0}", eventGameID);
}

void CEventGameData_DrawLot::InitReponseData(const CWebRES_EventDrawLotsReward& answer) {
    m_EventDrawLotsRewardDataID = answer.EventDrawLotsRewardDataID;
    m_IsReroll = answer.IsReroll;
    m_ResultInfoList = answer.ResultInfoList;
    // The lookup uses the ID stored just above. If it finds nothing, the card of an earlier draw
    // is replaced by null.
    m_DrawLotRward = EventGameTables::Instance().GetDrawLotRewardTemplet(EventGameID(), m_EventDrawLotsRewardDataID);
    if (!m_DrawLotRward) {
        CDebug::LogFormat("DrawLotRewardTemplet null, EventGameID = {0}, ID = {1}", EventGameID(),
                          m_EventDrawLotsRewardDataID);
    } else if (m_DrawLotRward->LastReward) {
        ++m_BestPickCount;
    }
    // Counted even when the card's row is missing, since the draw itself took place.
    ++m_DrawCount;
    ++m_DailyDrawCount;
}

bool CEventGameData_DrawLot::IsEndDayEvent() const {
    // Before any draw has been applied there is no card to read: an ordinary day.
    if (!m_EventGameTemplet || !m_DrawLotRward) return false;
    const double daysLeft = (Period().second - CPlayer::ServerTime_RealTime()).TotalDays();
    // All three must hold: less than a day remains, exactly one best pick has been counted, and
    // the latest card is a last reward. With half a day left but a best pick count of 2, it is an
    // ordinary day.
    return daysLeft < 1.0 && m_BestPickCount == 1 && m_DrawLotRward->LastReward;
}

template <class T>
T CEventGameData_DrawLot::DayEntry(const std::vector<T>& list) const {
    // An empty list gives 0 or an empty text and keeps the remainder below from dividing by zero.
    if (list.empty()) return T{};
    if (IsEndDayEvent()) return list.back();
    const int size = int(list.size());
    // Draws count from 1 and wrap around. With three entries, draw 1 gives index 0 and draw 4
    // gives 0 again. Before the first draw, -1 % 3 is -1, and adding the size turns it into index
    // 2 instead of a negative one.
    const int index = ((m_DrawCount - 1) % size + size) % size;
    return list[size_t(index)];
}

int CEventGameData_DrawLot::GetCharacterID() const { return m_DrawLot ? DayEntry(m_DrawLot->ModelDList) : 0; }

std::string CEventGameData_DrawLot::GetOpenDesc() const {
    return m_DrawLot ? DayEntry(m_DrawLot->Opening_DescList) : "";
}

std::string CEventGameData_DrawLot::GetCloseDesc() const {
    return m_DrawLot ? DayEntry(m_DrawLot->Closin_DescList) : "";
}

std::vector<Row<CDrawLotsRewardTemplet>> CEventGameData_DrawLot::GetRewardTempleteList() const {
    std::vector<Row<CDrawLotsRewardTemplet>> cards;
    // The drawn card goes in first and the others are inserted before it, so the final order is
    // reroll card, ordinary card, drawn card.
    if (m_DrawLotRward) cards.push_back(m_DrawLotRward);
    const auto& tables = EventGameTables::Instance();
    // The ordinary card is picked at random on each call, so two calls can return different lists.
    if (m_DrawLot && m_DrawLot->GetMaxReward && IsEndDayEvent()) {
        std::vector<Row<CDrawLotsRewardTemplet>> ordinary;
        for (const auto& row : tables.GetDrawLotRewardTempletList(m_DrawLot->EventGameID))
            if (!row->Reroll && !row->LastReward) ordinary.push_back(row);
        // The draw stops short of the list's last card, which is staged only when it is the only one.
        if (!ordinary.empty())
            cards.insert(cards.begin(), ordinary[size_t(Random::Presentation().Range(0, int(ordinary.size()) - 1))]);
    }
    if (m_IsReroll) {
        if (const auto reroll = tables.GetRerollDrawLotRewardTemplet(EventGameID()))
            cards.insert(cards.begin(), reroll);
    }
    return cards;
}

DisplayItemList CEventGameData_DrawLot::GetRewardList() const {
    // Shows the results of the latest answer applied.
    return CUtilUI::GetDisplayItemListFromRewardInfos(m_ResultInfoList);
}

void CEventGameData_DrawLot::OpenUI() {
    // Nothing opens for a closed game, nor if the manager holds another record, because the window
    // is given the manager's shared pointer.
    if (!IsOpenGame()) return;
    // The record that the manager holds is this one.
    if (const auto self =
            CEventGameManager::Instance().GetEventGameData<CEventGameData_DrawLot>(EVENT_GAME_TYPE::EGT_DRAW_LOTS);
        self.Get() == this)
        CUIManager::Instance().GetUI<CUIEventOmikuji>()->Open(self);
}
