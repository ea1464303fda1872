#pragma once

#include "base/reflect.h"
#include "data/items/reward_records.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <functional>
#include <map>
#include <vector>

class CAttendanceData;
class CTween;
class CTweenGroupPlayer;
class CUIItemThumbnailSlot;
class Image;
class Text;
struct CAttendanceRewardTemplet;
struct CAttendanceScheduleTemplet;

/// One day of a check-in board: its number, what it gives, a mark on special days, today's mark and the seal of a
/// day already received.
class CUIAttendanceSlot : public Behaviour {
public:
    void Set(Row<CAttendanceRewardTemplet> reward, int today);
    void SetComplete(bool complete);
    void SetToday(bool today);
    void Close() { GetNode()->SetActive(false); }
    void Release();

    Handle<Node> CompleteIcon() const;
    Handle<CUIItemThumbnailSlot> Thumbnail() const { return m_ItemThumbnailSlot; }
    bool IsComplete() const;

private:
    Handle<Node> m_ThumbnailParent;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    std::vector<Handle<Node>> m_DayImages;
    Handle<Text> m_DayText;
    Handle<Node> m_TodayImage;
    Handle<Image> m_CompleteIconImage;
    Handle<CTween> m_RewardTween;
    Handle<Node> m_TodayObject;

    REFLECT(CUIAttendanceSlot, Optional(m_ThumbnailParent), m_ItemThumbnailSlot, m_DayImages, m_DayText,
            Optional(m_TodayImage), m_CompleteIconImage, Optional(m_RewardTween), m_TodayObject)
};

/// A day of the stamp boards: "Day N", what it gives, and a stamp once received.
class CUICBTAttendanceSlot : public Behaviour {
public:
    void SetData(Row<CAttendanceRewardTemplet> reward, bool alreadyGot);
    void SetToDay(bool today);
    void SetCheck(bool check);
    void Release();

    Handle<CUIItemThumbnailSlot> Thumbnail() const { return m_ItemThumbnailSlot; }
    Handle<Node> StampImage() const { return m_StampImageObject; }

private:
    Handle<Text> m_DayText;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_StampImageObject;
    Handle<Node> m_TodayObject;
    Handle<Node> m_DimmdObject;

    REFLECT(CUICBTAttendanceSlot, m_DayText, m_ItemThumbnailSlot, m_StampImageObject, Optional(m_TodayObject),
            Optional(m_DimmdObject))
};

namespace AttendanceBoard {
using RewardsByDay = std::map<int, Row<CAttendanceRewardTemplet>>;
RewardsByDay RewardsOf(Row<CAttendanceScheduleTemplet> schedule);

/// Fills the days that have a reward; today's seal is left off when its stamp is still to land. True in that case.
bool FillSlots(const std::vector<Handle<CUIAttendanceSlot>>& slots, const RewardsByDay& rewards,
               const CAttendanceData& data);

/// How a board holds still while today's stamp lands: locked until the reward has been seen, or deaf to touches
/// only until the seal is down, so that the reward popup can be answered while the caller keeps the notice.
enum class StampHold { Lock, UntilSeal };

/// Lands today's stamp on its slot and then shows today's reward.
Routine CoStamp(Handle<CUIWindow> board, Handle<CTween> tween, std::vector<Handle<CUIAttendanceSlot>> slots,
                Shared<CAttendanceData> data, StampHold hold);

/// The glow that the stamp's animation leaves on today's seal.
void ShowSealGlow(const Handle<Node>& glow, const std::vector<Handle<CUIAttendanceSlot>>& slots,
                  const CAttendanceData* data);
}  // namespace AttendanceBoard

/// The check-in board: a week of days, today's marked. Right after today's check-in a stamp lands on today and the
/// reward follows.
class CUIAttendanceNewPopup : public PopupWindow {
public:
    CUIAttendanceNewPopup() : m_Result(MakeShared<WindowResult<>>()) {}

    Shared<WindowResult<>> Open(Shared<CAttendanceData> data);
    void Close() override;
    void OnClickClose() { Close(); }
    /// The stamp's animation calls this as it lands.
    void EndStempAni();

    bool IsStamping() const { return bool(m_CoStamp); }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;  ///< "Open" and "Close".
    std::vector<Handle<Node>> m_AttendanceWeekObjs;
    std::vector<Handle<CUIAttendanceSlot>> m_AttendanceSlots;
    Handle<CTween> m_RewardTween;
    Handle<Node> m_RewardParticleObject;
    Shared<WindowResult<>> m_Result;
    Shared<CAttendanceData> m_CurrentAttendanceData;
    Row<CAttendanceScheduleTemplet> m_ScheduleTemplet;
    RoutineHandle m_CoStamp;

    REFLECT(CUIAttendanceNewPopup, Optional(m_TweenGroupPlayer), m_AttendanceWeekObjs, m_AttendanceSlots, m_RewardTween,
            m_RewardParticleObject, OnClickClose, EndStempAni)
};

/// The classic board's parts and hooks, which the board and the event's board share. Each board is a window class of
/// its own, so that each has its own tutorial entry; `Self` keeps them apart.
template <class Self>
class ClassicAttendanceBoard : public PopupWindow {
public:
    ClassicAttendanceBoard() : m_Result(MakeShared<WindowResult<>>()) {}

    void Close() override;
    void OnClickClose() { Close(); }
    void EndStempAni();

    bool IsStamping() const { return bool(m_CoStamp); }

protected:
    /// Fills the board for the check-in and lands today's stamp, holding the board as asked. The title is the
    /// schedule's, written once the window is open, unless `writeTitleFirst` writes another before it opens.
    Shared<WindowResult<>> OpenBoard(Shared<CAttendanceData> data, AttendanceBoard::StampHold hold,
                                     const std::function<void()>& writeTitleFirst = {});

    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

    Handle<Text> m_TitleText;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;  ///< "Open" and "Close".
    std::vector<Handle<Node>> m_AttendanceWeekObjs;
    std::vector<Handle<CUIAttendanceSlot>> m_AttendanceSlots;
    Handle<CTween> m_RewardTween;
    Handle<Node> m_RewardParticleObject;
    Handle<Node> m_ConfirmButtonParentObject;
    Handle<Node> m_WeekRectTranfrom;
    Handle<Node> m_BGRectTranfrom;
    Shared<WindowResult<>> m_Result;
    Shared<CAttendanceData> m_CurrentAttendanceData;
    Row<CAttendanceScheduleTemplet> m_ScheduleTemplet;
    RoutineHandle m_CoStamp;

    REFLECT(ClassicAttendanceBoard, m_TitleText, Optional(m_TweenGroupPlayer), m_AttendanceWeekObjs, m_AttendanceSlots,
            m_RewardTween, m_RewardParticleObject, Optional(m_ConfirmButtonParentObject), Optional(m_WeekRectTranfrom),
            Optional(m_BGRectTranfrom), OnClickClose, EndStempAni)
};

/// The classic board: rows of weeks as long as the schedule, its title, and a confirm button for the event boards.
class CUIAttendancePopup : public ClassicAttendanceBoard<CUIAttendancePopup> {
public:
    Shared<WindowResult<>> Open(Shared<CAttendanceData> data);

    REFLECT(CUIAttendancePopup, Base(ClassicAttendanceBoard<CUIAttendancePopup>))
};

/// The classic board opened for an event's check-in: titled as the new players' board, and while its stamp lands the
/// board is only deaf to touches, so that the reward popup that follows can be answered.
class CUIEventAttendancePopup : public ClassicAttendanceBoard<CUIEventAttendancePopup> {
public:
    Shared<WindowResult<>> Open(Shared<CAttendanceData> data);

    REFLECT(CUIEventAttendancePopup, Base(ClassicAttendanceBoard<CUIEventAttendancePopup>))
};

/// The stamp board of the closed test: every received day stamped, today's stamp landing when asked.
class CUICBTAttendancePopup : public CUIWindow {
public:
    CUICBTAttendancePopup() : m_Result(MakeShared<WindowResult<>>()) {}

    Shared<WindowResult<>> Open(Shared<CAttendanceData> data, bool isShowReward);
    void Close() override;
    void OnClickClose() { Close(); }
    void EndStempAni();

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    Routine CoStamp();

    std::vector<Handle<CUICBTAttendanceSlot>> m_AttendanceSlots;
    Handle<CTween> m_RewardTween;
    Handle<Node> m_RewardParticleObject;
    Shared<WindowResult<>> m_Result;
    Shared<CAttendanceData> m_CurrentAttendanceData;

    REFLECT(CUICBTAttendancePopup, m_AttendanceSlots, m_RewardTween, m_RewardParticleObject, OnClickClose, EndStempAni)
};
