#pragma once

#include "data/enums/item_enums.h"
#include "player/rewards.h"
#include "ui/framework/window.h"

#include <vector>

struct CIrregularRewardBonusTemplet;
class CUIButton;
class CUIResultRewardScrollCell;
class CUIResultRewardScrollView;
class Image;
class Text;

/// One chase point kind of the day's bonus panel; lit when today's bonus raises it.
class CUIIrregularMainScheduleItem : public Behaviour {
public:
    void Init(const CIrregularRewardBonusTemplet& bonus);
    ASSET_TYPE AssetType() const { return m_AssetType; }

private:
    ASSET_TYPE m_AssetType = ASSET_TYPE::AT_MAX;
    Handle<Node> m_Arrow;
    Handle<Image> m_Icon;

    REFLECT(CUIIrregularMainScheduleItem, m_AssetType, m_Arrow, m_Icon)
};

/// The day's bonus to the chase points.
class CUIIrregularMainSchedule : public Behaviour {
public:
    void Init();
    void OnClickDetailDesc(bool shown);

private:
    std::vector<Handle<CUIIrregularMainScheduleItem>> m_IrregularMainScheduleItem;
    Handle<Node> m_DescObj;
    Handle<Text> m_Desc;

    REFLECT(CUIIrregularMainSchedule, m_IrregularMainScheduleItem, m_DescObj, m_Desc, OnClickDetailDesc)
};

/// The hub of the irregular contents: the boss chase, the infiltrate board and the point exchange, with the day's bonus
/// and the countdown to the season's end.
class CUIIrregularMain : public CUIWindow {
public:
    /// Asks for the irregular information first, and opens with it.
    void Open();
    void RefreshUI();
    void OnClickInfiltrate();
    Routine CoRequestInfiltrate();
    void OnClickChase();
    void OnClickPointExchange();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_Infiltrate"; }

protected:
    void OnOpen() override;

private:
    Routine ResetTiemSetter();
    Routine CoRequestUpdateIrregularInfo();
    Routine CoRequestUpdateIrregularInfoAndTicket();
    void UpdateBackGround();

    Handle<Node> m_BGRootRectTransform;
    Handle<Text> m_TextRemainTime;
    Handle<Node> m_RedDotIconInfiltrate;
    Handle<Node> m_RedDotIconChase;
    Handle<Node> m_RedDotIconExchange;
    // Looks of the template that the hub leaves as they are.
    std::vector<Handle<Node>> m_EffectObjects;
    std::vector<Handle<Node>> m_LockObjects;
    /// Shown once the chase opens on the player's board.
    int m_nChaseTutorialID = 0;
    Handle<Node> m_objInfiltrateCompleted;
    Handle<Text> m_Desc;
    Handle<CUIButton> m_buttonChase;
    Handle<Node> m_objChaseButtonLock;
    Handle<Node> m_objChaseUnlock;
    Handle<CUIIrregularMainSchedule> m_IrregularMainSchedule;
    bool m_IsInfiltrateCompleted = false;

    REFLECT(CUIIrregularMain, m_BGRootRectTransform, m_TextRemainTime, m_RedDotIconInfiltrate, m_RedDotIconChase,
            m_RedDotIconExchange, Optional(m_EffectObjects), Optional(m_LockObjects), m_nChaseTutorialID,
            m_objInfiltrateCompleted, m_Desc, m_buttonChase, m_objChaseButtonLock, m_objChaseUnlock,
            m_IrregularMainSchedule, OnClickInfiltrate, OnClickChase, OnClickPointExchange, RefreshUI)
};

/// What the ended chases paid: the four kinds of chase points in their own cells, all else in the list.
class CUIIrregularChaseRewardPopup : public PopupWindow {
public:
    void Open(const RewardInfoList& rewards);

private:
    /// Puts the list beside the shown points while both fit on one line, and below them otherwise.
    void LayRewards(size_t others);

    Handle<CUIResultRewardScrollView> m_ScrollView;
    std::vector<Handle<CUIResultRewardScrollCell>> m_PointCell;
    Handle<Node> m_RewardLine;

    REFLECT(CUIIrregularChaseRewardPopup, m_ScrollView, m_PointCell, Optional(m_RewardLine))
};

/// The countdown to the chase season's end, which every chase window shows; at the end the player goes to the lobby.
Routine ChaseSeasonCountdown(Handle<Text> label, std::string key);
