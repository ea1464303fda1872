#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "data/dungeons/event_dungeon_records.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <map>
#include <string>
#include <vector>

struct CEventDungeonTemplet;
class CUILobbyButton;
class CUISideStoryCardList;
class Image;
class Text;

/// The research shop's button: the player's research points, and a red dot while something there can be bought. The
/// story window and the world map place it too.
class CUISupportSurveyBtn : public Behaviour {
public:
    void Open();
    void Close() { GetNode()->SetActive(false); }
    void UpdatePoint();
    bool IsRedDot();
    void OnClickSurveyShop();

private:
    Handle<Node> m_Button;
    Handle<Text> m_PointText;
    Handle<Node> m_RedDot;
    std::map<int, int> m_GroupsCurrentIDDic;

    REFLECT(CUISupportSurveyBtn, m_Button, Optional(m_PointText), Optional(m_RedDot), OnClickSurveyShop)
};

/// The adventure page's way into the event dungeons: the first one on now, else an always-open one with something
/// left, with its countdown, hot-time and red dot.
class CUIAdventurePageEventBtn : public Behaviour {
public:
    void Open();
    void Close();
    void Refresh();
    void OnClickEventDungeon();

    int EventID() const { return m_nEventID; }

private:
    void OnClick();
    Routine RemainTimeSetter(DateTime end);

    int m_nEventID = 0;
    bool m_bIsEvent = false;
    std::map<int, int> m_GroupsCurrentIDDic;
    std::string m_strFormatString;
    std::vector<Row<CEventDungeonTemplet>> m_EventDungeonTempletList;

    Handle<Image> m_IconImage;
    Handle<Node> m_RedDot;
    Handle<Node> m_AllClearObject;
    Handle<Node> m_TimeObject;
    Handle<Text> m_TimeText;
    Handle<Node> m_HotTimeObject;

    REFLECT(CUIAdventurePageEventBtn, Optional(m_IconImage), Optional(m_RedDot), Optional(m_AllClearObject),
            Optional(m_TimeObject), Optional(m_TimeText), Optional(m_HotTimeObject), OnClick)
};

/// The adventure page's way into the joint challenge of the event bosses, with its lock and countdown.
class CUIAdventurePageEventBossBtn : public Behaviour {
public:
    void Open();
    void Close();
    void OnClickEventBossDungeon();

private:
    void OnClick();
    Routine RemainTimeSetter(DateTime end);

    bool m_bUnlocked = false;
    bool m_bOpenNow = false;

    Handle<Node> m_LockObject;
    Handle<Node> m_InfoObject;
    Handle<Node> m_RedDot;
    Handle<Node> m_HotTimeObject;
    Handle<Text> m_TimeText;

    REFLECT(CUIAdventurePageEventBossBtn, Optional(m_LockObject), Optional(m_InfoObject), Optional(m_RedDot),
            Optional(m_HotTimeObject), Optional(m_TimeText), OnClick)
};

/// The adventure page's way to the ruin island, with its lock, red dot and hot time.
class CUIAdventurePageRuinIsland : public Behaviour {
public:
    void Open();
    void Close() { GetNode()->SetActive(false); }
    void OnClickMove();

private:
    void OnClick();

    /// As read by the last `Open`.
    bool m_bServerLocked = false;
    bool m_bUnlocked = false;

    Handle<Node> m_Btn;
    Handle<Node> m_InfoObj;
    Handle<Node> m_LockObj;
    Handle<Node> m_NotiObj;
    Handle<Node> m_HotTimeObj;

    REFLECT(CUIAdventurePageRuinIsland, m_Btn, Optional(m_InfoObj), m_LockObj, m_NotiObj, Optional(m_HotTimeObj),
            OnClick)
};

/// The hub of the campaign's side contents: menu buttons by `MENU_STATE`, the world boss's season and countdown, the
/// singularity's countdown, the licence caption, the total sweep and the event, event boss and research buttons.
class CUIAdventurePage : public CUIWindow {
public:
    void Open() { OpenUI(); }

    void UpdateSweepRedDot();
    void UpdateReddotUI();

    void OnClickSeasonLockWorldBoss();
    void OnClickMonadGate();
    /// The monad gate's own button, which the template wires here.
    void OnClickMonadGateLobby();
    void OnClickTotalSweep();
    void OnClickSideStory();
    void OnClickStory();

    /// The developer's list of the joint challenges within 60 days of the server's time.
    static std::string GetNearbyDateStringForDebug();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void InitMenuButtons();
    void UpdateWorldBossPanel();
    void CheckWorldBossSeason();
    Routine TimeChecker();
    void UpdateMonadGateUI();
    Routine SingularityTimeChecker();
    void UpdateLicenseText();
    void UpdateStoryMarks();
    Routine EventRewardPopupOpen();
    Routine UploadDefenceDeck();

    std::vector<Handle<CUILobbyButton>> m_BtnGroups;
    DateTime m_WorldBossTargetTime = DateTime::Min();
    std::string m_strWorldBossRemainTimeStringFormat;
    bool m_bCheckNewSeason = false;
    DateTime m_SingularityEndTime = DateTime::Min();
    bool m_bSingularityCalcTime = false;
    RoutineHandle m_CoSingularityTimer;
    RoutineHandle m_CoTimeChecker;

    Handle<Node> m_WorldBossRoot;
    Handle<Node> m_WorldBossNoticeObject;
    Handle<Node> m_WorldBossLockObject;
    Handle<Node> m_WorldBossTimeRoot;
    Handle<Text> m_WorldBossTimeText;
    Handle<Node> m_WorldBossSeasonLockButton;
    Handle<Node> m_MonadGateNormalObject;
    Handle<Node> m_SingularityObject;
    Handle<Text> m_SingularityTimeText;
    Handle<Text> m_SingularityLockText;
    Handle<Text> m_LicenseText;
    Handle<Node> m_SweepRedDot;
    Handle<Node> m_SweepLockObject;
    Handle<Node> m_StoryRedDot;
    Handle<Node> m_StoryHotTimeObject;
    Handle<Node> m_StoryGuideQuestObject;
    Handle<CUISupportSurveyBtn> m_SupportSurveyBtn;
    Handle<CUIAdventurePageEventBtn> m_EventBtn;
    Handle<CUIAdventurePageEventBossBtn> m_EventBossBtn;
    Handle<CUIAdventurePageRuinIsland> m_RuinIslandBtn;
    Handle<CUISideStoryCardList> m_SideStoryCardList;

    REFLECT(CUIAdventurePage, m_BtnGroups, m_WorldBossRoot, Optional(m_WorldBossNoticeObject), m_WorldBossLockObject,
            m_WorldBossTimeRoot, m_WorldBossTimeText, m_WorldBossSeasonLockButton, Optional(m_MonadGateNormalObject),
            m_SingularityObject, m_SingularityTimeText, m_SingularityLockText, m_LicenseText, Optional(m_SweepRedDot),
            Optional(m_SweepLockObject), Optional(m_SupportSurveyBtn), Optional(m_EventBtn), Optional(m_EventBossBtn),
            Optional(m_RuinIslandBtn), m_SideStoryCardList, OnClickSeasonLockWorldBoss, OnClickMonadGate,
            Optional(m_StoryRedDot), Optional(m_StoryHotTimeObject), Optional(m_StoryGuideQuestObject),
            OnClickTotalSweep, OnClickMonadGateLobby, OnClickSideStory, OnClickStory)
};
