#pragma once

#include "ui/events/attendance_popups.h"
#include "ui/events/total_event_popup.h"

class CAttendanceData;
class CTween;

/// An event's check-in board inside the hub: one stamp slot a day, today's stamp landing when the hub says that
/// today's reward has just been granted.
class CUIEventAttendanceItem : public CTotalEventPage {
public:
    /// Done at once without the stamp; with it, once the reward popup has closed. Done at once, too, when no day
    /// of the board is today, so that the hub never waits for a stamp that cannot land.
    Shared<WindowResult<>> Open(Shared<CAttendanceData> data, const TotalEventEntry& eventData, bool isShowReward);
    void Release() override;
    /// Every day of the board is received.
    bool isReceivedAllRewards(const CAttendanceData& data) const;
    void EndStempAni();

protected:
    void OnCreated() override;
    virtual void UpdateRemainTime(const std::string& text);

    std::vector<Handle<CUICBTAttendanceSlot>> m_AttendanceSlots;
    Handle<CTween> m_RewardTween;
    Handle<Node> m_RewardParticleObject;
    Handle<Text> m_TitleText;
    Handle<Text> m_DescText;
    Handle<Text> m_RemainTimeText;
    std::vector<Handle<Node>> m_NewAttendanceTexts;
    Shared<CAttendanceData> m_CurrentAttendanceData;
    Shared<WindowResult<>> m_Result = MakeShared<WindowResult<>>();

private:
    Routine CoStamp();

    REFLECT(CUIEventAttendanceItem, m_AttendanceSlots, m_RewardTween, m_RewardParticleObject, Optional(m_TitleText),
            Optional(m_DescText), Optional(m_RemainTimeText), Optional(m_NewAttendanceTexts))
};

/// One day of the long board.
struct CEventAttendanceScrollData {
    Row<CAttendanceRewardTemplet> m_Templet;
    bool m_bShowReward = false;  ///< Today's stamp is still to land.
    int m_nToDay = 0;
};

class CUIEventAttendanceScrollCell : public CUIReuseCell<Shared<CEventAttendanceScrollData>> {
public:
    void UpdateContent(const Shared<CEventAttendanceScrollData>& entry) override;
    void Release() override;
    Handle<CUICBTAttendanceSlot> Slot() const { return m_Slot; }
    int Day() const;

private:
    Handle<CUICBTAttendanceSlot> m_Slot;
    Shared<CEventAttendanceScrollData> m_Data;

    REFLECT(CUIEventAttendanceScrollCell, m_Slot)
};

class CUIEventAttendanceScrollView : public CUIReuseScrollView<Shared<CEventAttendanceScrollData>> {
public:
    /// None when that day's cell is not in view.
    Handle<CUIEventAttendanceScrollCell> GetCellByDay(int day);

    REFLECT(CUIEventAttendanceScrollView)
};

/// The same board as a scrolling list, for boards of eight days or more.
class CUIEventAttendanceScrollItem : public CTotalEventPage {
public:
    Shared<WindowResult<>> Open(Shared<CAttendanceData> data, const TotalEventEntry& eventData, bool isShowReward);
    void Release() override;
    /// Counts the set's own rows, so it needs no page.
    static bool isReceivedAllRewards(const CAttendanceData& data);
    void EndStempAni();

protected:
    void OnCreated() override;

private:
    Routine CoStamp();

    Handle<CUIEventAttendanceScrollView> m_AttendanceScrollView;
    Handle<Text> m_TitleText;
    Handle<CTween> m_RewardTween;
    Handle<Node> m_RewardParticleObject;
    Handle<Text> m_RemainTimeText;
    Shared<CAttendanceData> m_CurrentAttendanceData;
    Shared<WindowResult<>> m_Result = MakeShared<WindowResult<>>();
    std::vector<Shared<CEventAttendanceScrollData>> m_Datas;

    REFLECT(CUIEventAttendanceScrollItem, m_AttendanceScrollView, m_TitleText, m_RewardTween, m_RewardParticleObject,
            Optional(m_RemainTimeText))
};
