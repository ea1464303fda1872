#pragma once

#include "base/color.h"
#include "features/progression/missions/mission_data.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>
#include <string_view>

class CTweenGroupPlayer;
class CUIButton;
class CUIMissionListScrollCell;
class CUIMissionListScrollView;
class CUICharacterThumbnail;
class RawImage;
class Text;

// The anniversary: the hub's page with its three ways in, and the costume collection that earns a lobby background.

namespace AnniversaryRules {
struct TitleLines {
    std::string Top;  ///< Empty when the title has no line break: the top line is then hidden.
    std::string Bottom;
};
/// The part before the first line break goes on top, the rest below, each without the blanks beside the break.
TitleLines SplitTitle(std::string_view title);
/// How clear the lobby background's thumbnail is, from 0 (nothing collected) to 1 (everything, or already claimed).
float ThumbnailRatio(int collected, int needed, bool canClaim, bool claimed);
/// The thumbnail's tint at a ratio: dark grey at 0, white at 1.
Color ThumbnailTint(float ratio);
}  // namespace AnniversaryRules

/// The hub's page of the anniversary: the title, the time left, and the collection, the mini-game and its missions.
/// What each button opens is the hub's to decide.
class CUIEventAnniversaryItem : public CTotalEventPage {
public:
    void Open(const TotalEventEntry& entry, std::function<void()> onLobbyCollect, std::function<void()> onMiniGame,
              std::function<void()> onMission);
    void UpdateRedDot();
    void SetOnChangeData(std::function<void()>) override {}

    void OnClickLobbyCollect() { Invoke(m_OnClickLobbyCollectAction); }
    void OnClickMiniGame() { Invoke(m_OnClickMiniGameAction); }
    void OnClickMission() { Invoke(m_OnClickMissionAction); }

private:
    static void Invoke(const std::function<void()>& action) {
        if (const auto copy = action) copy();
    }

    Handle<Text> m_TitleTopText;
    Handle<Text> m_TitleBottomText;
    Handle<Text> m_DateText;
    Handle<Node> m_MiniGameButtonObject;
    Handle<Node> m_MissionButtonObject;
    Handle<Node> m_MissionRedDotObject;
    Handle<Node> m_LobbyCollectRedDotObject;
    Handle<Text> m_LobbyCollectCountText;
    std::function<void()> m_OnClickLobbyCollectAction;
    std::function<void()> m_OnClickMiniGameAction;
    std::function<void()> m_OnClickMissionAction;

    REFLECT(CUIEventAnniversaryItem, m_TitleTopText, m_TitleBottomText, m_DateText, m_MiniGameButtonObject,
            m_MissionButtonObject, m_MissionRedDotObject, m_LobbyCollectRedDotObject, m_LobbyCollectCountText,
            OnClickLobbyCollect, OnClickMiniGame, OnClickMission)
};

/// One costume of the collection: the hero wearing it, and a claim once it is owned.
class CUIAnniversaryMissionScrollCell : public CUIReuseCell<Shared<CMissionTaskData>> {
public:
    static constexpr const char* NOT_RELEASED_TEXT_KEY = "SYS_ANNIVERSARY_COSTUME_NOT_RELEASED";
    static constexpr const char* COMPLETE_TEXT_KEY = "SYS_RHYTHEM_LOBBY_COMPLETE";

    void UpdateContent(const Shared<CMissionTaskData>& mission) override;
    void OnClickButton();
    /// Plays the seal that lands on a costume just claimed.
    void PlayCompleteEffect();

    std::function<void(int dataIndex)> OnClickMoveAction;
    std::function<void(int dataIndex, Handle<Node> button)> OnClickCompleteAction;

protected:
    void OnCreated() override;
    void OnDisable() override;

private:
    void SetThumbnail(const CMissionTaskData& mission);
    void SetButtonEnabled(bool enabled);

    Handle<CUICharacterThumbnail> m_Thumbnail;
    Handle<Text> m_MissionNameText;
    Handle<CUIButton> m_Button;
    Handle<Text> m_LobbyText;
    Handle<Node> m_CollectionText;
    Handle<Node> m_RedDotObject;
    Handle<Node> m_CompleteTagObject;
    Handle<Node> m_CompleteFXObject;
    Shared<CMissionTaskData> m_CurrentData;
    bool m_bNotReleased = false;

    REFLECT(CUIAnniversaryMissionScrollCell, m_Thumbnail, m_MissionNameText, m_Button, m_LobbyText, m_CollectionText,
            m_RedDotObject, m_CompleteTagObject, Optional(m_CompleteFXObject), OnClickButton)
};

class CUIAnniversaryMissionScrollView : public CUIReuseScrollView<Shared<CMissionTaskData>> {
public:
    std::function<void(Shared<CMissionTaskData>)> OnClickMove;
    std::function<void(Shared<CMissionTaskData>, Handle<Node> button)> OnClickComplete;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CMissionTaskData>>> cell) override;

    REFLECT(CUIAnniversaryMissionScrollView)
};

/// The costume collection: each costume owned is claimed here, and the lobby background above them clears up with
/// every one until, with all of them, a touch on it claims it.
class CUIAnniversaryLobbyCollectPopup : public PopupWindow {
public:
    static constexpr const char* NOTICE_TEXT_KEY = "SYS_RHYTHEM_LOBBY_COLLECT_DESC";
    static inline const Color DIM_THUMBNAIL_COLOR{0.35f, 0.35f, 0.35f, 1};

    void Open(std::function<void()> onChangeData, std::function<void()> onClose);
    void Close() override;

    void OnClickLobbyThumbnail();
    void OnClickConfirm() { Close(); }
    void OnClickMissionComplete(Shared<CMissionTaskData> mission, Handle<Node> button);
    void OnClickMissionMove(Shared<CMissionTaskData> mission);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void LoadThumbnail();
    void UpdateUI(bool resetScroll);
    float CurrentRatio();
    void ApplyRatio(float ratio);
    void StopCollectDirecting();
    void PlayCollectDirecting(Handle<CUIAnniversaryMissionScrollCell> cell, float previousRatio);
    Routine CoCollectDirecting(Handle<CUIAnniversaryMissionScrollCell> cell, float previousRatio);
    Routine CoReward(Shared<CMissionTaskData> mission, std::function<void()> then);

    Handle<RawImage> m_LobbyThumbnailRawImage;
    Handle<Node> m_LobbyThumbnailRedDotObject;
    Handle<Text> m_NoticeText;
    Handle<CUIAnniversaryMissionScrollView> m_MissionScrollView;
    Handle<Node> m_LobbyFXObject;
    float m_LobbyFXDelay = 0.5f;
    float m_BlurFadeDuration = 0.5f;
    std::function<void()> m_OnChangeDataAction;
    std::function<void()> m_OnCloseAction;
    bool m_bThumbnailLoaded = false;
    int m_nLoadedRewardID = 0;
    RoutineHandle m_CollectCoroutine;
    bool m_bRequesting = false;

    REFLECT(CUIAnniversaryLobbyCollectPopup, m_LobbyThumbnailRawImage, m_LobbyThumbnailRedDotObject, m_NoticeText,
            m_MissionScrollView, Optional(m_LobbyFXObject), m_LobbyFXDelay, m_BlurFadeDuration, OnClickLobbyThumbnail,
            OnClickConfirm)
};

/// The rhythm game's missions: each claimed on its own or all at once, and the mission that completes them.
class CUIAnniversaryMiniGameMissionPopup : public PopupWindow {
public:
    static constexpr const char* OPEN_TWEEN_KEY = "Open";
    static constexpr const char* CLOSE_TWEEN_KEY = "Close";

    void Open(std::function<void()> onChangeData);
    /// Plays the closing tween and closes at its end; a second call while it runs does nothing.
    void Close() override;

    void OnClickReward(Shared<CMissionTaskData> mission);
    void OnClickMove(Shared<CMissionTaskData> mission);
    void OnClickAllCompleteMission();
    void OnClickAllReward();
    void OnClickClose() { Close(); }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void UpdateUI();
    Routine CoReward(MISSION_CATEGORY_TYPE category, std::vector<int> ids);

    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUIMissionListScrollView> m_Scroll;
    Handle<CUIMissionListScrollCell> m_AllCompleteMission;
    Handle<CUIButton> m_AllReward;
    std::function<void()> m_OnChangeDataAction;
    bool m_bClosing = false;
    bool m_bRequesting = false;

    REFLECT(CUIAnniversaryMiniGameMissionPopup, Optional(m_TweenGroupPlayer), m_Scroll, m_AllCompleteMission,
            m_AllReward, OnClickAllReward, OnClickClose)
};
