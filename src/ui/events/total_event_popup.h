#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "features/events/total_event_manager.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CTotalEventData;
class CUIArcadeCoinUseItem;
class CUIArcadeDailyMissionItem;
class CUIArcadeShopItem;
class CUIAnniversaryLobbyCollectPopup;
class CUIEventAnniversaryItem;
class CUIEventLuckyCapsuleItem;
class CUIEventLuckyRouletteItem;
class CUIEventRockPaperScissorsItem;
class CUIEventAttendanceItem;
class CUIEventFireWorksEventPopupItem;
class CUIEventAreaClearItemScroll;
class CUIEventAttendanceScrollItem;
class CUIEventDailyMissionItem;
class CUIEventCommonItem;
class CUIEventWorldBossMissionItem;
class CUIEventDemiMissionItem;
class CUIEventRaidMissionItem;
class CUIEventRealTimePVP;
class CUIMonadGateWeeklyItem;
class CUIEventGameItem;
class CUIEventDungeonItem;
class CUIEventLimitAttendanCellItem;
class CUIEventLuckyBoxItem;
class CUIEventShopItem;
class CUIEventTimeRewardItem;
class CUIEventUseAsset;
class CUIItemThumbnailSlot;
class CTweenGroupPlayer;
class Canvas;
class RawImage;
class Text;
class Texture;

/// What the hub asks of each of its pages.
class CTotalEventItemInterface {
public:
    virtual ~CTotalEventItemInterface() = default;
    virtual void Close() = 0;
    virtual void Release() = 0;
    virtual void SetOnChangeData(std::function<void()> onChange) = 0;
};

/// The base of the hub's pages: hidden by `Close`, nothing to free, and the hub's redraw kept for after a change.
class CTotalEventPage : public Behaviour, public CTotalEventItemInterface {
public:
    void Close() override { GetNode()->SetActive(false); }
    void Release() override {}
    void SetOnChangeData(std::function<void()> onChange) override { m_OnChangeData = std::move(onChange); }

protected:
    void Show() { GetNode()->SetActive(true); }
    void NotifyChange() const {
        if (const auto change = m_OnChangeData) change();
    }

    std::function<void()> m_OnChangeData;
};

using TotalEventEntry = Shared<CTotalEventData>;

namespace TotalEventRules {
/// The menu hides an entry whose content is locked, whose game is closed, or that the hub never shows.
/// Whether the menu lists the row; `groups` is the scratch map of the always-open dungeon test, a fresh one when none.
bool IsShowBanner(const CTotalEventData* entry, std::map<int, int>* groups = nullptr);
/// A link of the form "Location:Shop" moves inside the game instead of opening a browser.
enum class BannerShortcut { None, Recruit, Shop, Nowhere };
BannerShortcut BannerToShortcut(const std::string& url);
/// Where a downloaded hub picture is kept: the banners' cache, under the file name that its address ends in.
std::string PictureCacheFile(const std::string& address);
/// Whether an address is fetched from the web rather than taken from the bundle.
bool IsWebAddress(const std::string& address);
}  // namespace TotalEventRules

/// A row of the hub's menu: a category header, the general-information row or an event.
class CUITotalEventMainMenuScrollCell : public CUIReuseCell<TotalEventEntry> {
public:
    void UpdateContent(const TotalEventEntry& entry) override;

private:
    Handle<Node> m_NormalItemObject;
    Handle<Node> m_SelectObject;
    Handle<Text> m_CategoryText;
    std::vector<Handle<Text>> m_MenuTitleTexts;
    Handle<Node> m_NewObject;
    Handle<Node> m_RedDotObject;
    TotalEventEntry m_Data;

    REFLECT(CUITotalEventMainMenuScrollCell, m_NormalItemObject, m_SelectObject, m_CategoryText, m_MenuTitleTexts,
            m_NewObject, m_RedDotObject)
};

class CUITotalEventMainMenuScrollView : public CUIReuseScrollView<TotalEventEntry> {
    REFLECT(CUITotalEventMainMenuScrollView)
};

/// Loads a hub picture into a raw image, from the bundle or from the web, and frees what it set. A load that is
/// overtaken by a newer one is dropped when it ends.
class CTotalEventPicture {
public:
    Routine Load(Handle<RawImage> image, std::string address, std::string bundle);
    void Clear(const Handle<RawImage>& image);
    /// The picture came from its web address rather than from a bundle.
    bool IsDownloaded() const { return m_bDownloadBg; }

private:
    void Set(const Handle<RawImage>& image, Shared<Texture> texture, bool downloaded);

    Shared<Texture> m_Texture;
    bool m_bDownloadBg = false;
    int m_Generation = 0;
};

/// A banner of the general-information page: its picture, the time left and a new badge.
class CUITotalEventBannerScrollCell : public CUIReuseCell<TotalEventEntry> {
public:
    void UpdateContent(const TotalEventEntry& entry) override;
    void Release() override;

private:
    Handle<Node> m_NewIconObject;
    Handle<Text> m_TotalTimeText;
    Handle<Text> m_RemainTimeText;
    Handle<RawImage> m_BannerRawImage;
    Handle<Text> m_TitleText;
    CTotalEventPicture m_Picture;

    REFLECT(CUITotalEventBannerScrollCell, m_NewIconObject, Optional(m_TotalTimeText), m_RemainTimeText,
            m_BannerRawImage, Optional(m_TitleText))
};

class CUITotalEventBannerScrollView : public CUIReuseScrollView<TotalEventEntry> {
    REFLECT(CUITotalEventBannerScrollView)
};

/// The general-information page: every running event as a banner.
class CUITotalEventBannerItem : public CTotalEventPage {
public:
    void Open(std::function<void(const TotalEventEntry&)> onClick);
    void Release() override;

private:
    Handle<CUITotalEventBannerScrollView> m_ScrollView;

    REFLECT(CUITotalEventBannerItem, m_ScrollView)
};

/// A panel of long text that the daily-mission page opens.
class CUITotalEventDetailInfoPopup : public Behaviour {
public:
    void Open(const std::string& text);
    void OnClickConfirm() { GetNode()->SetActive(false); }

private:
    Handle<Text> m_DescText;

    REFLECT(CUITotalEventDetailInfoPopup, m_DescText, OnClickConfirm)
};

/// The reward of a link that pays on its first visit, and the button that opens it.
class CUITotalEventYoutubeItem : public Behaviour {
public:
    void SetYoutubeNoticeObjectActive(const CLinkRedDotEventData* event);
    void OnClickYoutubeButton();

private:
    Handle<CUIItemThumbnailSlot> m_YoutoubeRewardItemThumnial;
    Handle<Text> m_YoutoubeRewardCountText;
    Handle<Node> m_RewardObject;
    std::optional<CLinkRedDotEventData> m_EventData;  ///< The event as it was shown; none without one.

    REFLECT(CUITotalEventYoutubeItem, m_YoutoubeRewardItemThumnial, m_YoutoubeRewardCountText, m_RewardObject,
            OnClickYoutubeButton)
};

/// The event hub: a menu of the running events and the page of the one chosen.
class CUITotalEventPopup : public PopupWindow, public IWindowResult<> {
public:
    void Open(int nEventID);
    /// With 0 it also takes the attendance and mission rewards that wait.
    Shared<WindowResult<>> OpenResult(int nEventID);
    void Close() override;
    void CloseImmediately();

    void OnClickMainMenu(const TotalEventEntry& entry);
    /// The attendance pages answer; every other page gives null.
    Shared<WindowResult<>> OnClickMainMenu(const TotalEventEntry& entry, bool bShowReward);
    void UpdateMainMenuScrollCells();

    void OnClickAttendanceButton();
    void OnClickNoticeButton();
    void OnClickYoutubeButton();
    void OnClickFaceBookButton();
    void OnClickTwitterButton();
    void OnClickDiscordButton();
    void OnClickNaverLounge();
    void ShortCutRecruit();
    void ShortCutShop();

    void MoveArcadeShop();
    void MoveArcadeDailyMission();
    void OpenAnniversaryLobbyCollect();
    void MoveAnniversaryMiniGame();
    void OpenAnniversaryMission();

    bool IsCheckingOpen() const { return m_bCheckingOpen; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void InitMainMenu();
    void HideClosedEvent();
    /// A short check-in board is judged by the slots of its page, which is made for that if it has not been shown.
    bool IsClosedEvent(const CTotalEventData& entry);
    /// The page of the short check-in board of that type, made when first asked for; null for other types.
    Handle<CUIEventAttendanceItem> AttendancePage(int value);
    Shared<WindowResult<>> OpenPage(const TotalEventEntry& entry, bool bShowReward);
    void OpenAnniversaryPage(const TotalEventEntry& entry);
    /// The page, made from its own template the first time it is shown, under the detail panel.
    template <class Page>
    Handle<Page> Made(Handle<Page>& page, std::string_view templateName);
    void AddPage(CTotalEventItemInterface& page);
    Routine CheckOpen();
    Routine CoAttendanceButton();
    void ClickFirst(std::function<bool(const CTotalEventData&)> test);

    Handle<CUITotalEventMainMenuScrollView> m_MainMenuScrollView;
    Handle<CUITotalEventBannerItem> m_BannerItem;
    // The pages that are not in the window's template (those not in `REFLECT`: the check-in boards, the time and
    // count rewards, the missions, the mini games and the arcade) are made when first shown (`Made`).
    Handle<CUIEventLimitAttendanCellItem> m_LimitAttendanceEventItem;
    Handle<CUIEventTimeRewardItem> m_TimeRewardEventItem;
    Handle<CUIEventUseAsset> m_EventUseAsset;
    Handle<CUIEventDungeonItem> m_EventDungeonItem;
    Handle<CUIEventShopItem> m_EventShopItem;
    Handle<CUIEventGameItem> m_EventGameItem;
    Handle<CUIEventAttendanceItem> m_NewAttendanceItem;
    Handle<CUIEventAttendanceItem> m_ReturnAttendanceItem;
    Handle<CUIEventAttendanceItem> m_EventDungeonAttendanceItem;
    Handle<CUIEventAttendanceScrollItem> m_EventAttendanceScrollItem;
    Handle<CUIEventAttendanceItem> m_Season2AttendanceItem;
    Handle<CUIEventAttendanceItem> m_ThanksgivingDayAttendanceItem;
    Handle<CUIEventLuckyBoxItem> m_LuckyBoxitem;
    Handle<CUIEventDailyMissionItem> m_EventDailyMissionItem;
    Handle<CUIEventAreaClearItemScroll> m_AreaClearItemScroll;
    Handle<CUIEventCommonItem> m_EventCommonItem;
    Handle<CUIEventWorldBossMissionItem> m_WorldBossItem;
    Handle<CUIEventDemiMissionItem> m_DemiMissionItem;
    Handle<CUIEventRealTimePVP> m_EventRealTimePVP;
    Handle<CUIEventRaidMissionItem> m_RaidMissionItem;
    Handle<CUIMonadGateWeeklyItem> m_MonadGateWeeklyItem;
    Handle<CUIEventAnniversaryItem> m_AnniversaryItem;
    Handle<CUIEventFireWorksEventPopupItem> m_FireWorsItem;
    Handle<CUIArcadeDailyMissionItem> m_ArcadeDailyMissionItem;
    Handle<CUIArcadeCoinUseItem> m_ArcadeCoinUseItem;
    Handle<CUIArcadeShopItem> m_ArcadeShopItem;
    Handle<CUIEventLuckyRouletteItem> m_LuckyRouletteItem;
    Handle<CUIEventRockPaperScissorsItem> m_RockPaperScissorsItem;
    Handle<CUIEventLuckyCapsuleItem> m_LuckyCapsuleItem;
    Handle<RawImage> m_BGRawImage;
    Handle<Canvas> m_ThisCanvas;  ///< The hub's own canvas, where its template gives it one.
    std::map<int, int> m_GroupsCurrentIDDic;
    Handle<CUITotalEventDetailInfoPopup> m_DetailInfoPopup;
    Handle<CUITotalEventYoutubeItem> m_YoutoubeItem;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;  ///< Plays the hub's "Open" and "Close".
    Handle<CUIAnniversaryLobbyCollectPopup> m_AnniversaryLobbyCollectPopup;

    std::vector<CTotalEventItemInterface*> m_AllItems;
    std::vector<TotalEventEntry> m_Datas;
    int m_nOpenTargetEventID = 0;
    bool m_bShowFirstPopup = false;
    bool m_bCheckingOpen = false;
    CTotalEventPicture m_Background;
    /// The pictures shown when the hub last closed, held so that opening it again finds them drawn.
    std::vector<Shared<Texture>> m_KeptPictures;

    REFLECT(CUITotalEventPopup, m_MainMenuScrollView, m_BannerItem, m_EventDungeonItem, m_EventShopItem,
            m_EventGameItem, m_AreaClearItemScroll, m_EventCommonItem, m_MonadGateWeeklyItem, m_AnniversaryItem,
            m_BGRawImage, Optional(m_ThisCanvas), m_DetailInfoPopup, m_YoutoubeItem, m_TweenGroupPlayer,
            OnClickAttendanceButton, OnClickNoticeButton, OnClickYoutubeButton, OnClickFaceBookButton,
            OnClickTwitterButton, OnClickDiscordButton, OnClickNaverLounge, ShortCutRecruit, ShortCutShop)
};
