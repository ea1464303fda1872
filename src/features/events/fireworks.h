#pragma once

#include "base/ordered_map.h"
#include "features/events/event_game_data.h"

struct CEventFireWorksTemplet;
struct CWebRES_EventFireworksStart;

/// One step of the show after a random play.
struct CEventFireWorksQueData {
    int m_nRate = 0;   ///< After this firework; 1000 is x1.0.
    int m_nScore = 0;  ///< The running total after this firework.
    std::string m_strEffectName;
    std::string m_strSoundName;
    std::string m_strProcessCount;
};

/// Each item launched scores, and raises a multiplier that decays while the player waits. The server keeps the score.
class CEventGameData_FireWorks : public CEventGameData {
public:
    /// One use item, or (ID -1) the bonus firework.
    struct CFireWorksItemData {
        int m_nID = 0;
        int64_t m_nUID = 0;  ///< The player's stack when the entry was made; 0 for none.
        int m_nAddScoreRate = 0;
        int m_nScore = 0;
        int m_nEffectID = 0;

        int Quantity() const;
    };

    CEventGameData_FireWorks(const WSEventGame& game, const std::optional<WSEventGameFireworksData>& info);

    bool IsNoticeDaily() const;
    bool IsNoticePoint() const;
    /// Again each time the window opens, so that the stacks are those of that moment.
    void InitFireWorksItemDic();
    void InitReponseData(const CWebRES_EventFireworksStart& answer);
    /// 0 stands for all the use items together.
    int GetUseItemCount(int itemID) const;
    /// -1 gives the bonus firework.
    const CFireWorksItemData* GetFireWorksItemData(int64_t uid) const;

    void OpenUI() override;
    bool IsNotice() const override { return IsNoticeDaily() || IsNoticePoint(); }
    void SetEventGamePoint(int point) override { CurrentPoint = point; }

    Row<CEventFireWorksTemplet> m_CurrentFireWorksTemplet;
    OrderedMap<int, CFireWorksItemData> m_FireWorksItemDic;
    int m_nSelectedID = -1;  ///< 0 for any item at random.
    int m_nFireID = 0;
    int m_nScoreRate = 0;  ///< In thousandths above x1.0.
    DateTime m_LastTime = DateTime::Min();
    std::vector<CEventFireWorksQueData> m_FireWorksItemQueDataList;

private:
    void TakeRate(const std::optional<WSEventGameFireworksData>& info);
};
