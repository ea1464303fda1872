#pragma once

#include "base/event.h"
#include "foundation/observer.h"
#include "player/player_enums.h"
#include "ui/framework/window.h"
#include "ui/lists/cell_control.h"

#include <map>
#include <set>
#include <vector>

class CShopProductData;
class ISimpleSchedulerData;
class CTweenGroupPlayer;
class CUIButton;
class CUIEventButton;
class CUIEventRollingBanner;
class CUIIntelligencePackageButton;
class CUILobbyButton;
class CUILobbyLimitedPersonalShop;
class CUILobbySlide;
class CUILobbySlideButton;
class RectTransform;
class Text;

REFLECT_ENUM(PlayerPrefsSubscribeNotiState, int, None, PrimiumPack3DayLeft, PrimiumPackExpiry, AdventurePack3DayLeft,
             AdventurePackExpiryt, RuinIslandPack3DayLeft, RuinIslandPackExpiryt)

/// The hub of the lobby scene: the menu buttons, the event shortcuts, banners and offers, and the greeting popups.
/// Every opening refreshes what the lobby shows from the server; while that runs, the other windows are locked.
class CUILobby : public CUIWindow, public IUIRelease, public IEventHandler {
public:
    static constexpr float NOTI_INTERVAL_MIN = 4.0f;
    /// The longest that the refresh waits for one answer or callback before it goes on without it.
    static constexpr float AnswerWaitLimit = 20;
    static constexpr int m_PrimiumPackID = 900001;
    static constexpr int m_AdventurePackID = 900002;

    void Open() { OpenUI(); }

    MENU_STATE GetState() const { return m_eMenuState; }
    void StartUpdateContent();
    void UpdateEventButton();
    void SetEventBanner();
    void ShowUI(bool show);
    void RecoverTopMenu();
    void CheckIntelligencePackage();
    Routine RunCheckIntelligencePackage();
    void InitIntelligencePackageButton();
    void StartCheckIdle();
    void StopCheckIdle();
    void UnLockCheat();
    static bool IsMissionIconNotice();
    void RefreshFirstPurchaseTag();
    void MenuButton(MENU_STATE state);
    void RefreshAdventureRedDot();
    void SetEventRedDot(bool shown) {
        if (m_EventRedDotObject) m_EventRedDotObject->SetActive(shown);
    }
    void SetSubScribeProductDatas();
    void UpdateNoti();
    /// How long the notices wait when they were last asked for at `checked`; none to ask now. The minutes count
    /// with their fraction, so half a minute ago waits three and a half more.
    static std::optional<float> NotiWaitSeconds(DateTime checked, DateTime now);
    void UpdateGuildBalloonText();
    /// What a crash report says of the refresh's progress.
    static void NoteStep(const std::string& step);

    void HandleEvent(IEventType type, const EventArgs& args) override;
    bool OnTopSubMenuBackStep() override;
    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    /// Whether the content refresh is running.
    bool IsUpdatingContent() const { return bool(m_UpdateContentCoroutine); }
    const std::set<PlayerPrefsSubscribeNotiState>& SubscribeNotices() const { return m_SubscribeNotiPrefStateSet; }
    int IdleTargetSeconds() const { return m_nIdleTargetSec; }
    int IdleSeconds() const { return m_nIdleCurrentSec; }

    // The click handlers of the template
    void OnClickTotalEvent();
    void OnClickRecommendShop();
    void OnClickGuildRaidBuff();
    void OnClickSubScribe();
    void OnClickCharacterFusion();
    void OnClickLimitedPersonalShop();
    void OnClickRequsetServiceMigration();
    void OnClickGuideQuest();
    void OnClickTestButton();
    /// A developers' aid: posts `text` as the file `fileName` to the build's upload address, if the build has one.
    Routine UploadServerTime(std::string text, std::string fileName);
    /// The rolling banner of the running events, which a tutorial step may stop on one event.
    Handle<CUIEventRollingBanner> EventRollingBanner() const { return m_EventRollingBanner; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInitialize();
    Routine UpdateContent();
    Routine RefreshDatas();
    void ApplyRecruitSchedule(const std::vector<Shared<ISimpleSchedulerData>>& list);
    Routine CoEntranceAnimation();
    Routine CoTest();
    /// The day's draw of lots while one waits: the draw, then its window; a draw that does not succeed shows nothing.
    Routine CoDrawLots();

    // The greeting popups
    Routine ShowPopups();
    Routine UpdateRedDot();
    Routine ShowFirstBuyPopup();
    Routine CheckSubscribePopup();
    Routine ShopNotiConfirm();
    Routine ShowEventButtonPopup(float delay);
    Routine CoSavedOptionChange(bool singularity);
    Routine CoSettlementPopup();

    // Idle hiding and the notices
    Routine CheckIdleTime();
    void OnTouchStart() { m_nIdleCurrentSec = 0; }
    Routine WaitUpdateNoti(float seconds);
    void SetHotTimeMarks();
    void OnNotifyAnswer();

    // The guild balloon
    void SetGuildBalloon();
    Routine Co_GuildDungeonSweepAndBuff();
    Routine Co_GuildRaidBuff();

    Handle<CUIEventRollingBanner> m_EventRollingBanner;
    Handle<Node> m_EventRedDotObject;
    Handle<Node> m_AdventureRedDotObject;
    Handle<Node> m_DungeonHotTimeObject;
    Handle<Node> m_AgitHotTimeObject;
    Handle<CUIButton> m_GuildRaidBuffButton;
    Handle<Text> m_GuildRaidBuffText;
    Handle<CUIIntelligencePackageButton> m_IntelligenceButton;
    std::vector<Handle<CUIEventButton>> m_EventButtons;
    Handle<Node> m_RequsetServiceMigrationButton;
    Handle<RectTransform> m_RightUILayout;
    Handle<Node> m_CharacterFusionButton;
    std::vector<Handle<CUILobbyButton>> m_BottomButtonGroup;
    bool m_bInit = false;
    bool m_bGuildDungeonSweepAndBuff = false;
    MENU_STATE m_eMenuState = MENU_STATE::LOBBY;
    RoutineHandle m_WaitUpdateNotieCoroutine;
    RoutineHandle m_IdleTimeCheckCoroutine;
    RoutineHandle m_UpdateContentCoroutine;
    int m_nIdleCurrentSec = 0;
    int m_nIdleTargetSec = 60;
    std::vector<Shared<CShopProductData>> m_ProductList;
    std::vector<Shared<CShopProductData>> m_ActiveSubscripbeProductList;
    std::vector<Shared<CShopProductData>> m_TotalSubscripbeProductList;
    Shared<CShopProductData> m_PrimiumPack;
    Shared<CShopProductData> m_AdventurePack;
    std::string m_SubscribeNotiPrefKey = "SubScribeNotiState";
    std::set<PlayerPrefsSubscribeNotiState> m_SubscribeNotiPrefStateSet;
    std::map<int, int> m_GroupsCurrentIDDic;
    Handle<CUILobbyLimitedPersonalShop> m_CUILobbyLimitedPersonalShop;
    Handle<Node> m_TagFirstPurchaseMonthPack;
    Handle<Node> m_TagSeasonalPickup;
    std::vector<Handle<Node>> m_TagTelvaFesPickup;
    std::vector<Handle<Node>> m_ShowUI;
    Handle<CUILobbySlide> m_CUILobbySlide;
    std::vector<Handle<CUILobbySlideButton>> m_LobbySlideButtons;
    Handle<CTweenGroupPlayer> m_BottomUIAnim;
    Handle<CTweenGroupPlayer> m_LeftUIAnim;
    Handle<CTweenGroupPlayer> m_RightUIAnim;
    float m_BottomUIDelay = 0.1f;
    float m_LeftUIDelay = 0.1f;
    RoutineHandle m_SlideAnim;
    Subscription m_TouchStart;
    bool m_bEventsAttached = false;

    REFLECT(CUILobby, Optional(m_EventRollingBanner), Optional(m_EventRedDotObject), Optional(m_AdventureRedDotObject),
            Optional(m_DungeonHotTimeObject), Optional(m_AgitHotTimeObject), Optional(m_GuildRaidBuffButton),
            Optional(m_GuildRaidBuffText), Optional(m_IntelligenceButton), Optional(m_EventButtons),
            Optional(m_RequsetServiceMigrationButton), Optional(m_RightUILayout), Optional(m_CharacterFusionButton),
            m_BottomButtonGroup, m_eMenuState, Optional(m_CUILobbyLimitedPersonalShop),
            Optional(m_TagFirstPurchaseMonthPack), Optional(m_TagSeasonalPickup), Optional(m_TagTelvaFesPickup),
            Optional(m_ShowUI), Optional(m_CUILobbySlide), Optional(m_LobbySlideButtons), Optional(m_BottomUIAnim),
            Optional(m_LeftUIAnim), Optional(m_RightUIAnim), m_BottomUIDelay, m_LeftUIDelay, OnClickTotalEvent,
            OnClickRecommendShop, OnClickGuildRaidBuff, OnClickSubScribe, OnClickCharacterFusion,
            OnClickLimitedPersonalShop, OnClickRequsetServiceMigration, OnClickGuideQuest, OnClickTestButton)
};
