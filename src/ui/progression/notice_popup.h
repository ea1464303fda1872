#pragma once

#include "base/geometry.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "features/progression/tasks/task_notice.h"
#include "features/realtime/messages/battle_server_records.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CChatLogData;
class CTween;
class CTweenGroupPlayer;
class CUIUserFrameItem;
class Image;
class Text;

/// One notice that the toast window shows.
class INoticeInfo {
public:
    virtual ~INoticeInfo() = default;
    virtual float Duration() const = 0;
    virtual void SetDuration(float duration) = 0;
};

/// A toast of one id of one kind: what reached its target or has just opened.
class CNoticeInfo : public INoticeInfo {
public:
    CNoticeInfo(int id, NOTICE_POPUP_TYPE type) : Type(type), ID(id) {}

    float Duration() const override { return m_Duration; }
    void SetDuration(float duration) override { m_Duration = duration; }
    virtual std::string GetTitle() const { return {}; }
    virtual std::string GetName() const { return {}; }

    NOTICE_POPUP_TYPE Type;
    int ID;

private:
    float m_Duration = 0;
};

class CNoticeSideStory : public CNoticeInfo {
public:
    explicit CNoticeSideStory(int id) : CNoticeInfo(id, NOTICE_POPUP_TYPE::SideStory) {}
    std::string GetTitle() const override;
    std::string GetName() const override;
};

class CNoticeMission : public CNoticeInfo {
public:
    explicit CNoticeMission(int id) : CNoticeInfo(id, NOTICE_POPUP_TYPE::Mission) {}
    std::string GetTitle() const override;
    std::string GetName() const override;
};

class CNoticeGuideQuest : public CNoticeInfo {
public:
    explicit CNoticeGuideQuest(int id) : CNoticeInfo(id, NOTICE_POPUP_TYPE::GuideQuest) {}
    std::string GetTitle() const override;
    std::string GetName() const override;
};

class CNoticePveRemains : public CNoticeInfo {
public:
    explicit CNoticePveRemains(int id) : CNoticeInfo(id, NOTICE_POPUP_TYPE::PveRemains) {}
    std::string GetTitle() const override;
    std::string GetName() const override;
};

class CNoticePVPArena : public CNoticeInfo {
public:
    explicit CNoticePVPArena(int id) : CNoticeInfo(id, NOTICE_POPUP_TYPE::PVPArena) {}
    std::string GetTitle() const override;
    std::string GetName() const override;
};

class CNoticeBattlePass : public CNoticeInfo {
public:
    explicit CNoticeBattlePass(int id) : CNoticeInfo(id, NOTICE_POPUP_TYPE::BattlePass) {}
    std::string GetTitle() const override;
    std::string GetName() const override;
};

class CNoticeDemiurgeMission : public CNoticeInfo {
public:
    explicit CNoticeDemiurgeMission(int id) : CNoticeInfo(id, NOTICE_POPUP_TYPE::DemiurgeMission) {}
    std::string GetTitle() const override;
    std::string GetName() const override;
};

/// A friend's invitation to a friendly real-time battle, answered within its time.
class CNoticePvpInvite : public INoticeInfo {
public:
    explicit CNoticePvpInvite(const CChatLogData& log);

    float Duration() const override { return m_Duration; }
    void SetDuration(float duration) override { m_Duration = duration; }
    /// Goes into the invited room.
    void EnterMatch() const;

    std::string HeroName;
    int FavoriteCharID = 0;
    int FrameID = 0;
    int BattlePower = 0;
    int64_t MatchUID = 0;
    std::string RoomName;
    std::string Password;
    MATCH_RULE MatchRule{};

private:
    float m_Duration = 30;
};

/// One toast slot: an icon, a title and a name, shown for as long as its animation plays.
class CUINoticePopupCtr : public Behaviour {
public:
    void Set(const CNoticeInfo& notice);
    void Release() { GetNode()->SetActive(false); }
    bool isActive() const { return GetNode()->IsActive(); }
    Handle<CTween> Tween() const { return m_Tween; }

private:
    Handle<Image> m_IconImage;
    Handle<Text> m_TitleText;
    Handle<Text> m_NameText;
    Handle<CTween> m_Tween;

    REFLECT(CUINoticePopupCtr, Optional(m_IconImage), m_TitleText, m_NameText, m_Tween)
};

/// The invitation slot: who invites, with what strength, and the seconds left to answer.
class CUINoticePvpInviteCtr : public Behaviour, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(Shared<CNoticePvpInvite> invite);
    void OnClickAccept();
    void OnClickDecline() { Close(); }
    void Close();

private:
    Routine CoCountdown();

    Handle<Text> m_TitleText;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_NameText;
    Handle<Text> m_BattlePowerText;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    float m_Duration = 0;
    Shared<CNoticePvpInvite> m_CurrentInviteInfo;

    REFLECT(CUINoticePvpInviteCtr, m_TitleText, Optional(m_UserFrameItem), m_NameText, m_BattlePowerText,
            Optional(m_TweenGroupPlayer), OnClickAccept, OnClickDecline)
};

/// The light overlay of progress toasts, shown one after another, and of friendly-battle invitations. Window locks
/// pass it by, and it never blocks the player.
class CUINoticePopup : public CUIWindow {
public:
    /// Screens that must stay uncovered hold the toasts back while this is set.
    static inline bool DelayOpen = false;

    void Open(NOTICE_POPUP_TYPE type, const std::vector<int>& ids);
    void Open(Shared<INoticeInfo> notice);
    /// Queues the toasts on the window, while there is a screen to show them on.
    static void Announce(NOTICE_POPUP_TYPE type, const std::vector<int>& ids);
    bool IsNotiPlaying() const { return !m_ProcessNotiList.empty(); }
    void Close() override;
    void ClosePvpInviteNotice();

    /// The toast of that kind for that id; none for a kind without toasts.
    static Shared<CNoticeInfo> MakeNotice(NOTICE_POPUP_TYPE type, int id);

    size_t QueuedCount() const { return m_NoticeCtrQ.size(); }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnChanged() override;
    bool OnTopSubMenuBackStep() override { return false; }

private:
    Routine CoProcess();
    Routine CoProcessRT();
    void StartRoutines();
    void ReleaseSlots();
    /// Moves the toasts to where they cover nothing of the screen underneath.
    void PlaceToasts();
    /// The screen rectangles of the controls of the windows underneath that a finger would meet now.
    std::vector<Rect> ControlsInReach() const;
    /// The place of the toasts' size, down the screen from `wanted`, that covers least of the controls as `covered`
    /// measures them, and less than `least`; none when no place does.
    static std::optional<Rect> FreeSpot(const Rect& wanted, const std::function<float(const Rect&)>& covered,
                                        float least);
    /// Moves `place` so that it stands on `spot` of the screen.
    static void MoveTo(Node& place, const Rect& spot);

    std::vector<Handle<CUINoticePopupCtr>> m_NoticeCtrs;
    Handle<CUINoticePvpInviteCtr> m_NoticePvpInviteCtr;
    std::deque<Shared<CNoticeInfo>> m_NoticeCtrQ;
    RoutineHandle m_CoProcess;
    bool m_CoProcessStarted = false;
    std::vector<Shared<INoticeInfo>> m_NoticeRTCtrList;
    RoutineHandle m_CoProcessRT;
    bool m_CoProcessRTStarted = false;
    std::vector<Shared<INoticeInfo>> m_ProcessNotiList;
    /// Seconds left in which the toasts find their place again each frame, after the windows under them changed.
    float m_PlaceAgainFor = 0;

    REFLECT(CUINoticePopup, m_NoticeCtrs, m_NoticePvpInviteCtr)
};
