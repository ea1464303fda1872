#pragma once

#include "data/enums/dungeon_enums.h"
#include "data/enums/recruit_enums.h"
#include "data/enums/stage_enums.h"
#include "player/player_enums.h"
#include "ui/framework/top_property.h"
#include "ui/framework/window.h"

#include <functional>
#include <map>
#include <vector>

class CanvasGroup;
class CCharacterData;
class CUIButton;
class CUIEventBuffIconTooltipItem;
class CUIMenuGroup;
class CUIRollingPageSlot;
class CUIText;
class CUIUserFrameItem;
class Image;
class RectTransform;
class Slider;
class Text;

/// A button of the top bar: hide the interface, all menus, mail or chat.
class CUITopButton : public Component {
public:
    REFLECT_NESTED_ENUM(TOP_BUTTON_UI, int, TBU_HIDE, TBU_ALL_MENU, TBU_MAIL, TBU_CHAT)

    static TOPMENU_MASKTYPE MaskOf(TOP_BUTTON_UI type);

    void SetVisible(const TopMenuMask& mask) { GetNode()->SetActive(mask.contains(MaskOf(m_ButtonType))); }
    /// Tints the glyph in every state but the disabled one.
    void SetColor(Color color);
    void OnBtnEvent();

    TOP_BUTTON_UI m_ButtonType = TOP_BUTTON_UI::TBU_HIDE;
    Handle<CUIButton> m_button;

protected:
    void OnCreated() override;

    REFLECT(CUITopButton, m_ButtonType, Optional(m_button), OnBtnEvent)
};

/// The player's level, name and experience at the left of the top bar.
class CUITopPlayer : public Component {
public:
    void SetData();
    void OnClickUserInfo();
    void OnClickAdventureLicense();

    /// The share of the way to the next level, 1 at the highest.
    static float ExpFraction();

    Handle<Slider> m_PlayerExpBar;
    Handle<Text> m_PlayerLevelText;
    Handle<Text> m_PlayerNameText;
    Handle<Node> m_RedDotObject;
    Handle<Text> m_LicenceNameText;
    Handle<Text> m_UIDText;
    Handle<CUIUserFrameItem> m_UserFrameItem;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The player's favourite, or, without one, a hero of the company who becomes it.
    static Shared<CCharacterData> Favorite();

    REFLECT(CUITopPlayer, Optional(m_PlayerExpBar), m_PlayerLevelText, m_PlayerNameText, Optional(m_RedDotObject),
            Optional(m_LicenceNameText), Optional(m_UIDText), Optional(m_UserFrameItem), OnClickUserInfo,
            OnClickAdventureLicense)
};

/// Holds the page dots of the menu's guide-quest banner. It makes its one dot on first need and keeps every dot hidden.
class CUIMenuGuideQuestBanner : public Component {
public:
    void UpdateUI();

    Handle<CUIRollingPageSlot> m_nSlotPrefab;
    Handle<RectTransform> m_SlotsTransform;
    std::vector<Handle<CUIRollingPageSlot>> m_nRollingPageSlots;

protected:
    REFLECT(CUIMenuGuideQuestBanner, m_nSlotPrefab, m_SlotsTransform)
};

/// The one top bar that every full screen shares: title, back and home, the player, buttons and a row of counters.
/// What shows is decided by the mask that the current screen makes (`CUIWindow::MakeTopMenuMask`); the window manager
/// opens the bar with it. The bar keeps its own copy, which `AddMaskTopMenu` and the like change.
class CUITopMenu : public CUIWindow {
public:
    using PLAYER_PROPERTY_UI = CUITopProperty::PLAYER_PROPERTY_UI;

    /// Keeps the mask.
    void Open(const std::string& title, TOP_COLOR_TYPE color);
    void Open(const std::string& title, const TopMenuMask& mask, TOP_COLOR_TYPE color);
    using CUIWindow::Close;
    void Close(Handle<CUIWindow> window);

    void AddMaskTopMenu(TOPMENU_MASKTYPE type, bool refresh = true);
    void RemoveMaskTopMenu(TOPMENU_MASKTYPE type, bool refresh = true);
    void ClearMaskTopMenu() { m_maskTopMenuHashSet.clear(); }
    bool IsEnableFlag(TOPMENU_MASKTYPE type) const { return m_maskTopMenuHashSet.contains(type); }

    void SetTitle(TOP_COLOR_TYPE color, const std::string& title);
    void SetHelp(int guideId);
    void SetGuideID(int guideId) { m_GuideID = guideId; }
    void SetColorType(TOP_COLOR_TYPE color);
    /// Caps the title at the width that the screen gives it; called whenever the bar is drawn with its title.
    void ChangeTitle();
    /// The widest that the title may be on a screen of that size with that left inset.
    static float TitleWidthLimit(float screenWidth, float screenHeight, bool withHelp, float safeLeft);
    void BringForward(PLAYER_PROPERTY_UI kind);

    void Refresh() override;
    void UpdateProperty();
    static void UpdateProperties();
    void UpdateProperty(PLAYER_PROPERTY_UI kind, const std::string& format, int64_t count, int64_t max, bool buff);
    void UpdatePropertyIconAndCount(PLAYER_PROPERTY_UI kind, Shared<Sprite> sprite, int64_t count,
                                    const std::string& format, int64_t max);
    void UpdatePropertyTextAndBTN(PLAYER_PROPERTY_UI kind, const std::string& text, std::function<void()> action);
    void UpdateAdditionalEnteriesType(ADDITIONAL_ENTRIES_TYPE type);
    void UpdateLimitEnterCountProperty(const std::string& format, int64_t count, int64_t max, bool buff);
    void UpdatePveDailyCountProperty(int64_t count, int64_t max);
    void UpdateHottimeMaxProperty(TICKET_TYPE ticket);
    static PLAYER_PROPERTY_UI ConvertDungeonTicket(TICKET_TYPE ticket);
    void ShowFriendShipEffect();
    void ShowRecruiteType(RECRUIT_TYPE type);

    void UpdateTopPlayer();
    void OpenMenuGroup();
    void CloseMenuGroup();
    bool IsOpenMenuGroup() const;
    void LobbyEnterAnim();
    void SetActiveHotTimeIcon(bool active);
    void InitHotTimeByDungeonMode(DUNGEON_MODE mode, int areaId);
    void InitHotTimeByDungeonMode(const std::vector<DUNGEON_MODE>& modes, int areaId);
    void InitPVPHotTime();
    /// The arena has closed: the hot-time tooltip shows the other buffs again.
    void ClearPVPHotTime();
    void FirstPurchaseOn();
    void FirstPurchaseOff();

    void OnClickBackButton();
    void OnClickHome();
    void OnClickHelpButton();
    void OnClickHotTimeButton();
    void OnClickHotTimeByDungeonMode();
    void OnClickChangeHideUIMode();

    void ChangeHideUIMode(bool hide) override;
    bool OnTopSubMenuBackStep() override;

    Handle<CUIMenuGroup> m_MenuGroup;
    Handle<CanvasGroup> m_RootCanvasGroup;
    std::vector<Color> m_ManagedColors;
    Handle<Node> m_HideObject;
    Handle<Node> m_BackObject;
    Handle<Image> m_BackBtnImg;
    Handle<Text> m_TitleNameText;
    std::string m_TitleName;
    Handle<CUITopPlayer> m_TopPlayer;
    std::vector<Handle<CUITopProperty>> m_TopPropertys;
    std::vector<Handle<CUITopProperty>> m_TopProperty2s;
    std::map<PLAYER_PROPERTY_UI, Handle<CUITopProperty>> m_DicTopProperty2s;
    std::vector<Handle<CUITopButton>> m_TopButtons;
    Handle<Node> m_BgObj;
    Handle<CUIButton> m_HelpButton;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CTweenGroupPlayer> m_LobbyEnterTweenGroup;
    Handle<Node> m_HotTimeIcon;
    Handle<Node> m_DungeonModeHotTimeObject;
    Handle<CUIEventBuffIconTooltipItem> m_EventBuffIconToolTipItem;
    Handle<Node> m_PropertyTooltipObject;
    Handle<Node> m_FirstBuyButton;
    Handle<Node> m_FirstBuyRedDotObj;
    int m_GuideID = 0;
    TOP_COLOR_TYPE m_eColorType = TOP_COLOR_TYPE::DARKNESS;
    std::vector<DUNGEON_MODE> m_CurrentDungeonModeList;
    int m_nAreaID = 0;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override { CloseMenuGroup(); }

private:
    Handle<CUITopProperty> FirstStandard(PLAYER_PROPERTY_UI kind) const;
    Handle<CUITopProperty> WindowSet(PLAYER_PROPERTY_UI kind) const;

    REFLECT(CUITopMenu, Optional(m_MenuGroup), Optional(m_RootCanvasGroup), m_ManagedColors, Optional(m_HideObject),
            Optional(m_BackObject), Optional(m_BackBtnImg), Optional(m_TitleNameText), Optional(m_TopPlayer),
            m_TopPropertys, m_TopProperty2s, m_TopButtons, Optional(m_BgObj), Optional(m_HelpButton),
            Optional(m_TweenGroupPlayer), Optional(m_LobbyEnterTweenGroup), Optional(m_HotTimeIcon),
            Optional(m_DungeonModeHotTimeObject), Optional(m_EventBuffIconToolTipItem), Optional(m_FirstBuyButton),
            Optional(m_FirstBuyRedDotObj), OnClickBackButton, OnClickHome, OnClickHelpButton, OnClickHotTimeButton,
            OnClickHotTimeByDungeonMode, OnClickChangeHideUIMode)
};

namespace CUtils {

/// The bar of the shop windows: back, stamina, gold, crystals, the menu, the title and the background.
void ShopPopupBasicUpdateTop();

/// The festival's own top bar, whatever the screen before it left: back, gold, the menu, the title, help and the
/// background.
void SetAnniversaryFestivalBasicTop();

}  // namespace CUtils
