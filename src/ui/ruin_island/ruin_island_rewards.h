#pragma once

#include "data/modes/exploration_records.h"
#include "data/table.h"
#include "features/ruin_island/spot_data.h"
#include "net/network_request.h"

class CUIItemThumbnailSlot;
class Image;
class Text;
struct CWebRES_ExplorationSweep;

/// The grade's final reward inside the main window, with the first-clear reward of a new highest grade.
class CUIRuinIslandLevelReward : public Behaviour {
public:
    void Open(int rewardID);
    void Close();
    void OnClickOk();

private:
    Handle<Text> m_RewardGradeText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlot;

    REFLECT(CUIRuinIslandLevelReward, m_RewardGradeText, m_ItemThumbnailSlot, OnClickOk, Close)
};

/// One spot that a sweep would confirm.
class CUIRuinIslandSweepSpotItem : public Behaviour {
public:
    void SetData(Shared<CRuinIslandSpotData> spot, Row<CExplorationStageTemplet> stage);

private:
    Handle<Image> m_SpotIconImage;
    Handle<Text> m_SpotTypeText;
    Handle<Node> m_CompleteCheckObj;
    Shared<CRuinIslandSpotData> m_SpotData;
    Row<CExplorationStageTemplet> m_StageTemplet;

    REFLECT(CUIRuinIslandSweepSpotItem, Optional(m_SpotIconImage), Optional(m_SpotTypeText),
            Optional(m_CompleteCheckObj))
};

/// Every spot still waiting once the explorers are back, confirmed at once.
class CUIRuinIslandSweepPopup : public Behaviour {
public:
    void Open();
    void Close();
    bool IsOpen() const { return GetNode()->IsActive(); }
    void OnClickClose() { Close(); }
    void OnClickConfirm();

private:
    Handle<CUIRuinIslandSweepSpotItem> Row(size_t index) const;

    std::vector<Handle<CUIRuinIslandSweepSpotItem>> m_SpotItems;
    Handle<Node> m_EventNoticeText;

    REFLECT(CUIRuinIslandSweepPopup, m_SpotItems, Optional(m_EventNoticeText), OnClickClose, OnClickConfirm)
};
