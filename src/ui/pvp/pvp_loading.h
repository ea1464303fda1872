#pragma once

#include <vector>
#include "base/reflect.h"
#include "engine/tween/tween.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"

class CCharacterData;
class CPvpRealtimeMatch;
class CPvpRealtimeUserData;
class CUIFaceIcon;
class CUIPvpRealtimeNoticePopup;
class CUIUserFrameItem;
class Image;
class RectTransform;
class Slider;
class Text;

/// One character of a real-time match's cards: the bust, class, level and stars, the ace's mark, and the strike of a
/// ban.
class CUIPvpRealtimeCharacterIcon : public Component {
public:
    void SetInfo(const Shared<CCharacterData>& character);
    void SetAce(bool on) { Show(m_Ace, on); }
    void SetBan(bool on);
    // Each is ignored by an icon whose layout has no such mark.
    void SetBanGuard(bool on) { Show(m_BanGuard, on); }
    void SetSelectingEffect(bool on) { Show(m_SelectingEffect, on); }
    void SetSelectEffect(bool on) { Show(m_SelectEffect, on); }
    void SetFaceIcon(const CCharacterData& character);
    void InitUI();
    void ReleaseFaceIcon();
    /// Gives the face back to its pool.
    void Release() { ReleaseFaceIcon(); }

protected:
    void OnDestroy() override { ReleaseFaceIcon(); }

private:
    static void Show(const Handle<Node>& mark, bool on) {
        if (mark) mark->SetActive(on);
    }

    Handle<Node> m_Ace;
    Handle<RectTransform> m_CharacterParent;
    Handle<Image> m_ClassType;
    std::vector<Handle<Text>> m_LevelTexts;
    std::vector<Handle<Image>> m_Stars;
    std::vector<Handle<Node>> m_BanOffObjects;
    std::vector<Handle<Node>> m_BanOnObjects;
    Handle<Node> m_SelectingEffect;
    Handle<Node> m_SelectEffect;
    Handle<Node> m_BanGuard;
    Handle<CUIFaceIcon> m_FaceIcon;

    REFLECT(CUIPvpRealtimeCharacterIcon, Optional(m_Ace), m_CharacterParent, Optional(m_ClassType),
            Optional(m_LevelTexts), Optional(m_Stars), Optional(m_BanOffObjects), Optional(m_BanOnObjects),
            Optional(m_SelectingEffect), Optional(m_SelectEffect), Optional(m_BanGuard))
};

/// One side's card on the loading screen: tier, picture, server, name, points and the battle's characters; in the
/// master league its last icon is the pick that the other side took away.
class CUIPvpLoadingItem : public Component {
public:
    void SetData(const CPvpRealtimeUserData& user);
    void SetBattleCharacters(const std::vector<Shared<CCharacterData>>& characters, int leaderID);
    /// Null hides the ban slot.
    void SetBanSetting(const Shared<CCharacterData>& character);
    void SetActive(bool on);
    /// Gives the frame's and the faces' pooled parts back.
    void Release();

private:
    Handle<Node> m_Root;
    Handle<Image> m_UserRankImage;
    Handle<CUIUserFrameItem> m_UserFrame;
    Handle<Text> m_NameText;
    Handle<Text> m_ServerNameText;
    Handle<Text> m_RankPointText;
    std::vector<Handle<Node>> m_PingObjs;  ///< The layout's own.
    std::vector<Handle<CUIPvpRealtimeCharacterIcon>> m_PvpRealtimeCharacterIcons;

    REFLECT(CUIPvpLoadingItem, m_Root, m_UserRankImage, m_UserFrame, m_NameText, m_ServerNameText, m_RankPointText,
            Optional(m_PingObjs), m_PvpRealtimeCharacterIcons)
};

/// Stands over the loading canvas while a live match's battle loads: both players' cards, the league's title, and the
/// loader's progress. The loading scene holds the change of scene until the entry animation has run. A lost opponent
/// or server while it is up sends the player home.
class CUIPvpLoading : public CUIWindow, public IEventHandler {
public:
    /// Above the loading canvas.
    static constexpr int OverLoadingOrder = 9100;
    static constexpr float LoopDelay = 0.2f;
    static constexpr float CardsDelay = 0.8f;
    static constexpr float EndDelay = 1.2f;

    void Open(CPvpRealtimeMatch& match);
    /// True once the entry animation has run.
    bool DirectingEnd() const { return m_IsDirectingEnd; }

    void OnProgressValueChange(float value);
    void SetOpponentWait(bool wait);
    void CloseNoticePopup();
    void MoveToHomeByDisconnect();

    TextHash GetWindowNameID() override { return {}; }
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return {}; }
    bool OnTopSubMenuBackStep() override { return true; }
    void HandleEvent(IEventType type, const EventArgs& args) override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoEntry();
    void ShowTitles();
    static void LeaveToHome();
    /// A member left the room who plays on neither side. Without a room the notice names nobody (-1).
    bool IsOnlookerLeaving(const EventArgs& args) const;

    Handle<Node> m_MasterLeagueName;
    Handle<Node> m_TacticsLeagueName;
    Handle<Node> m_FriendName;
    std::vector<Handle<CUIPvpLoadingItem>> m_LoadingMatchInfos;
    Handle<Slider> m_LoadingSlider;
    Handle<Text> m_ProgressText;
    Handle<Text> m_Desc;
    Handle<Node> m_StartEffect;
    Handle<Node> m_LoopEffect;
    // The layout's sounds of the entry and their delays, which its own animation plays.
    std::vector<std::string> sounds;
    std::vector<float> soundDelay;

    Handle<CPvpRealtimeMatch> m_CurrentMatchInfo;
    bool m_IsDirectingEnd = false;
    bool m_IsExitReserved = false;
    Handle<CUIPvpRealtimeNoticePopup> m_NoticePopup;
    RoutineHandle m_CoEntry;
    Tween m_SliderTween;

    REFLECT(CUIPvpLoading, m_MasterLeagueName, m_TacticsLeagueName, m_FriendName, m_LoadingMatchInfos, m_LoadingSlider,
            m_ProgressText, m_Desc, m_StartEffect, m_LoopEffect, Optional(sounds), Optional(soundDelay),
            OnProgressValueChange)
};
