#pragma once

#include "base/reflect.h"
#include "data/dungeons/event_dungeon_records.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <map>
#include <vector>

class CUICharacterThumbnail;
class CUIStoryStage;
class CUIText;
class CUIToggleState;
class RawImage;
class Slider;
class Text;
class Texture;
class CUIAreaScrollView;
class CUIButton;
class CUIEventMissionPopup;
class CUIEventChallengeRankPopup;
class CTweenGroupPlayer;
class CUITimedEventButton;
struct CAreaTemplet;

/// A bonus hero's portrait: locked while its week has not come, else the hero with its bonus on a badge.
class CUIEventCharacterThumbnail : public Component {
public:
    void SetData(int charID, bool open);
    void SetData(int charID, int bonusValue, bool open);
    void SetDim(bool dim);
    /// The badge with a bonus already written out.
    void ShowBonus(const std::string& text);
    void Release();

private:
    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_EventBounsObj;
    Handle<Text> m_BonusRateText;
    Handle<Node> m_LockImage;
    Handle<CUICharacterThumbnail> m_Thumbnail;

    REFLECT(CUIEventCharacterThumbnail, m_ThumbnailParent, m_EventBounsObj, m_BonusRateText, m_LockImage)
};

/// The top bar over an event chapter's stages: the chapter's currency and, on hard stages, today's tries left.
void ShowEventChapterTopMenu(const CEventDungeonChapterTemplet& chapter, bool hard);

/// A chapter's bonus heroes and what their bonus adds up to, over the stages of its areas.
class CUIEventCharacterBonusInfo : public Component {
public:
    void SetData(int chapterID);

private:
    Handle<Text> m_BonusDescText;
    std::vector<Handle<CUIEventCharacterThumbnail>> m_BonusCharacterList;

    REFLECT(CUIEventCharacterBonusInfo, m_BonusDescText, m_BonusCharacterList)
};

/// One week's row of the bonus heroes: its name, what its bonus adds up to and its heroes, greyed until it opens.
class CUIEventDungeonBonusInfo : public Component {
public:
    void SetData(int chapterID);

private:
    Handle<Text> m_WeekText;
    Handle<Text> m_BonusDescText;
    std::vector<Handle<CUIToggleState>> m_ToggleStates;
    std::vector<Handle<CUIEventCharacterThumbnail>> m_BonusCharacterList;

    REFLECT(CUIEventDungeonBonusInfo, m_WeekText, m_BonusDescText, m_ToggleStates, m_BonusCharacterList)
};

/// The bonus heroes of each running week of an event.
class CUIEventDungeonInfoPopup : public PopupWindow {
public:
    void Open(int eventID);
    void OnClickClose() { TweenClose(); }
    /// Plays "Close" and closes once it has played.
    void TweenClose() { CloseAfterTween(UI_SOUND_TYPE::NONE); }
    /// Closes at once.
    void Close() override { CUIWindow::Close(); }

protected:
    void OnOpen() override;

private:
    std::vector<Handle<CUIEventDungeonBonusInfo>> m_EventDungeonBonusInfos;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

    REFLECT(CUIEventDungeonInfoPopup, m_EventDungeonBonusInfos, Optional(m_TweenGroupPlayer), OnClickClose)
};

/// One area of an event's map: its picture, its names and stars, locked until its chapter opens and the player
/// reaches it. An area that a clear has just opened unlocks before the player's eyes, and every window waits for it.
class CUIEventDungeonAreaScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& areaID) override;
    void Release() override;
    void SetUnlock();
    bool IsAnimating() const { return m_Anim; }

    int m_nAreaID = 0;

protected:
    void OnDisable() override;

private:
    /// The dissolve of the area's picture as it opens, and its "_Progress" from 0 to 1.
    struct CAreaDissolve {
        float Progress = 0;
        REFLECT(CAreaDissolve, Progress)
    };

    Routine CoUnlock(int areaID);
    void EndUnlock(bool popup);
    void SetDissolve(float progress);
    void ClearDissolve();

    bool m_Anim = false;
    CAreaDissolve m_DissolveMat;
    float m_ProgressTime = 2.5f;
    std::vector<Color> m_TextColor;
    std::vector<Handle<Node>> m_NormalAreaObjects;
    std::vector<Handle<Node>> m_ChallengeAreaObjects;
    Handle<RawImage> m_BGImage;
    Handle<RawImage> m_DungeonImage;
    Handle<Text> m_TitleText;
    Handle<Text> m_NameText;
    Handle<Node> m_StarObject;
    Handle<Text> m_StarCountText;
    std::vector<Handle<Node>> m_LockObjs;
    Handle<Node> m_UnlockEffect;
    Handle<Node> m_OpenEffect;
    Handle<Node> m_RedDotObj;

    REFLECT(CUIEventDungeonAreaScrollCell, m_TextColor, m_NormalAreaObjects, m_ChallengeAreaObjects, m_BGImage,
            m_DungeonImage, m_TitleText, m_NameText, m_StarObject, m_StarCountText, m_LockObjs, m_UnlockEffect,
            m_OpenEffect, m_RedDotObj, m_DissolveMat, m_ProgressTime)
};

/// The map of an event's areas over its world picture. An area that the player has reached opens its stages; the
/// others say when they open.
class CUIEventDungeonArea : public CUIWindow {
public:
    void Open(int eventID) { OpenDungeon(eventID, 0); }
    void OpenDungeon(int eventID, int dungeonID);
    void UpdateScrollCells();
    void MoveToDungeon(int dungeonID, int areaID);
    void OnClickArea(int areaID);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override;

    const std::vector<int>& Areas() const { return m_Areas; }
    int ChapterOfArea(int areaID) const;

protected:
    void OnAwake() override;
    void OnOpen() override { SetArea(); }
    void OnClose() override;

private:
    void SetArea();
    void StartUnlocks();
    void OnCloseStoryStage(int areaID);
    void ReleaseBackgroundTexture();

    Handle<RawImage> m_BGTexture;
    Handle<CUIAreaScrollView> m_ScrollView;
    Handle<CUIStoryStage> m_StoryStage;
    Row<CEventDungeonTemplet> m_EventDungeonTemplet;
    Shared<Texture> m_CurrentBGTexture;
    int m_nEventDungeonID = 0;
    int m_nCurrentDungeonID = 0;
    std::map<int, int> m_EventDungeonChapterByAreaDic;
    std::vector<int> m_Areas;

    REFLECT(CUIEventDungeonArea, m_BGTexture, m_ScrollView)
};

/// An event's main screen: its title, art and periods, the missions' gauge and the doors to its map, its rank
/// challenge, its bonus heroes, its missions and its shop.
class CUIEventDungeon : public CUIWindow {
public:
    void Open(int eventID, int dungeonID);
    int GetCurrentDungeonID() const { return m_nCurrentDungeonID; }
    void UpdateEventCoin();
    void RefreshPage() { SetMissionInfo(); }

    void OnClickEventDungeon();
    void OnClickEventChallenge();
    void OnClickEventDungeonInfo();
    void OnClickEventMission();
    void OnClickEventShop();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    /// A window opened over this one takes the rank challenge popup away with it.
    void OnSubWindowOpened() override;

    /// The letter of a rank of the challenge.
    static std::string RankLetter(int rank);
    /// The message that tells why the rank challenge is closed; empty when none applies.
    static std::string ChellengeEventImposibleEnterMessage(const CEventDungeonTemplet& event);
    /// The latest end of the event's chapters.
    static DateTime LastChapterEnd(const CEventDungeonTemplet& event);
    static bool IsChallengeOpen(const CEventDungeonTemplet& event);
    /// Scales the backdrop up, past the screen's edges, where it falls short of the screen either way.
    void UpdateBackGround();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void SetMissionInfo();
    void CloseRankPopup();
    /// The rewards of the ranks that the last rank challenge reached for the first time, once.
    void ShowFirstRankReward();
    Routine RemainTime();
    Routine PlayMusicSoon(std::string music);

    Handle<CUIEventDungeonInfoPopup> m_EventDungeonInfoPopup;  ///< Both popups are taken from here and close with it.
    Handle<CUIEventChallengeRankPopup> m_EventChallengeRankPopup;
    Handle<RawImage> m_EventBGImage;
    Handle<Text> m_TitleText;
    Handle<Text> m_RemainTimeText;
    Handle<Text> m_EndDateText;
    Handle<Text> m_DungeonEndDateText;
    Handle<CUIButton> m_DungeonButton;
    Handle<CUIButton> m_ChallengeButton;
    Handle<CUIButton> m_MissionButton;
    Handle<Slider> m_MissionSlider;
    Handle<Text> m_MissionCountText;
    Handle<Node> m_NotiObject;
    Handle<Node> m_AreaRedDot;
    Handle<Node> m_ChallengeRedDot;
    Handle<CUITimedEventButton> m_RecruitEventButton;  ///< The recruit that runs with the event.
    std::vector<Handle<Node>> m_HideOnAlwaysOpenEventDungeon;
    int m_nCurrentDungeonID = 0;
    Row<CEventDungeonTemplet> m_CurrentEventDungeonTemplet;
    RoutineHandle m_RemainTimeCoroutine;
    RowList<CEventDungeonChapterTemplet> m_CurrentEventDungeonChapterTemplets;
    Shared<Texture> m_BGTextureHeld;
    Handle<CUIEventMissionPopup> m_EventMissionPopup;  ///< The missions opened from here, closed with the window.

    REFLECT(CUIEventDungeon, m_EventBGImage, m_TitleText, m_RemainTimeText, m_EndDateText, m_DungeonEndDateText,
            m_DungeonButton, m_ChallengeButton, m_MissionButton, m_MissionSlider, m_MissionCountText, m_NotiObject,
            m_AreaRedDot, Optional(m_ChallengeRedDot), Optional(m_RecruitEventButton), m_HideOnAlwaysOpenEventDungeon,
            OnClickEventDungeon, OnClickEventChallenge, OnClickEventDungeonInfo, OnClickEventMission, OnClickEventShop)
};
