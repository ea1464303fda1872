#pragma once

#include "features/events/event_game_data.h"
#include "ui/display/display_lists.h"
#include "ui/display/reward_info.h"

#include <vector>

struct CWebRES_EventDrawLotsReward;

/// The daily draw of lots: one draw a day, made by the lobby, whose card is then revealed over the lobby. The
/// day's character and lines follow the count of draws; the best prize drawn for the first time on the last day
/// takes the last ones.
class CEventGameData_DrawLot : public CEventGameData {
public:
    CEventGameData_DrawLot(int eventGameID, const WSEventGameDrawLotsData* data);

    /// The draw-lots row's event game; 0 without a row.
    int GetEventGameID() const { return m_DrawLot ? m_DrawLot->EventGameID : 0; }
    /// Today's draw is still to be made.
    bool IsRewardItem() const { return m_DailyDrawCount == 0; }

    /// Takes the answer of a draw: the card drawn, what it granted and the counts.
    void InitReponseData(const CWebRES_EventDrawLotsReward& answer);

    /// The best prize drawn for the first time with less than a day of the event left.
    bool IsEndDayEvent() const;
    int GetCharacterID() const;
    std::string GetOpenDesc() const;
    std::string GetCloseDesc() const;
    /// The cards to reveal in order: the reroll card when the draw was redone, an ordinary card staged before the
    /// best prize on the last day, then the card drawn.
    std::vector<Row<CDrawLotsRewardTemplet>> GetRewardTempleteList() const;
    DisplayItemList GetRewardList() const;

    void OpenUI() override;
    bool IsNotice() const override { return false; }
    void SetEventGamePoint(int) override {}

    bool m_IsReroll = false;
    Row<CDrawLotsRewardTemplet> m_DrawLotRward;
    int m_DrawCount = 0;
    int m_EventDrawLotsRewardDataID = 0;
    RewardInfoList m_ResultInfoList;

    int BestPickCount() const { return m_BestPickCount; }
    int DailyDrawCount() const { return m_DailyDrawCount; }
    Row<CDrawLotsTemplet> DrawLot() const { return m_DrawLot; }

private:
    /// The day's entry of a list: the last one on the end day, else the one of the count of draws.
    template <class T>
    T DayEntry(const std::vector<T>& list) const;

    int m_BestPickCount = 0;
    uint8_t m_DailyDrawCount = 0;
    Row<CDrawLotsTemplet> m_DrawLot;
    std::vector<int> m_RewardIDList;
};
