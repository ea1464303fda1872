#pragma once

#include "features/recruit/recruit_data.h"
#include "foundation/observer.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/recruit/recruit_pages.h"

#include <optional>
#include <vector>

class CUIButton;
class CUITopMenu;
class CUICharacterThumbnail;
struct CCharacterTemplet;
class CUIRecruitConfirmPopUp;
class CUIRecruitDirecting;
class CUIRecruitResultSlot;
struct CRecruitEquipResultData;
class CUIRecruitEquipResultSlot;
class CUIRecruitEquipSelectionPage;
class CUIRecruitSeasonalPage;
class CUIRecruitSeasonalSelectionPage;
class CUIRecruitTelvaFesPage;
class CUIRecruitTelvaFesSelectionPage;
class CUIRecruitOpenDemiurgeConditionPopup;
class CUIRecruitRateInfoPopup;
class CUIRecruitMileageGoodsPopup;
class CUIRecruitElementalOpenPopup;
class CTweenGroupPlayer;
struct CWebRES_Recruit;
struct CWebRES_RecruitEquipmentRecruit;
struct WSRewardData;
class Image;
class Text;

/// How many draws a price covers.
enum class RECRUIT_PRICE_TYPE { NONE = 0, PRICE_1 = 1, PRICE_10 = 10 };

/// The recruit tickets, which are items; each has the recruit ticket icon of its id less 1000000.
enum class RECRUIT_ITEM_NUM {
    NORMAL = 1000001,
    PICKUP = 1000002,
    NORMAL_FREE = 1000003,
    PICKUP_FREE = 1000004,
    SEASONAL = 1000005,
    SEASONAL_FREE = 1000006,
    EQUIPMENT = 1000007,
    EQUIPMENT_FREE = 1000008,
};

/// The recruit: a tab for each banner open to the player, the page of the chosen one with its draw buttons, prices and
/// marks, and after a draw the grid of what came.
class CUIRecruit : public CUIWindow, public IEventHandler {
public:
    static constexpr int BASE_GUIDE_ID = 502;
    static constexpr int EQUIP_GUIDE_ID = 506;
    static constexpr int OPEN_TO_CUSTOM = 7;

    /// 7 opens on the custom banner; any other value is a character whose banner to show, 0 for none.
    void Open(int target);
    void SetData(bool manual);
    void OnClickRecruitBanner(const Shared<CUIRecruitData>& banner);
    void SetRecruitData(const Shared<CUIRecruitData>& banner);
    void SetCurrentData(const Shared<CUIRecruitData>& banner);
    void UpdateTop(bool showBack);
    /// Shows the banner of a banner list item, and marks that item as the chosen one.
    void OnClickMainItem(Handle<CUIRecruitMainScrollItem> item);
    void RefreshMileageUI();
    /// A mileage purchase, a taken task reward, and the mileage popup hiding the window around a purchase.
    void HandleEvent(IEventType type, const EventArgs& args) override;

    void OnClickFree() { OpenRecruitPopup(RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY); }
    void OnClickOne() { OpenRecruitPopup(RECRUIT_BUY_TYPE::RBT_RECRUIT_1); }
    void OnClickTen() { OpenRecruitPopup(RECRUIT_BUY_TYPE::RBT_RECRUIT_10); }
    void OnClickCrystal() { OpenRecruitPopup(RECRUIT_BUY_TYPE::RBT_CRYSTAL); }
    void OnClickRetry();
    void OnClickConfirm();
    void OnClickRate();
    void OnClickMileage();
    void OnClickSelectionRecruit();
    void OnClickSelectionConfirmation();
    void OnClickSelectionRetryButton();
    /// Keeps the roll on offer for later, and goes back to the banner.
    void OnClickSelectionHolding();
    /// Opens every piece of an equipment draw at once, without their sounds.
    void OnClickEquipmentResultSkip();
    /// Leaves the grid of what came for the banner.
    void OnClickResultConfirm();
    /// The equipment banner's choice changed: its buttons, rates and mileage follow.
    void RefreshEquipmentSelectionUI();

    // The elemental banners: the element is chosen for the elemental period, and its page shows the time left.
    void OnClickSelectElemental(int index);
    void OnClickElementalCharInfo(int index);
    /// The five heroes of an element, the elemental banners counted in the order of their ids.
    void OnClickElementalInfo(int index);
    void SetElementalPickupID(int groupID);
    /// The elemental banners of the list, in its order.
    RecruitBanners ElementalBanners() const;

    // The demiurge banner: one demiurge is featured for a period, and its recruit opens after enough draws in all.
    void OnClickDemiUnlockInfoButton();
    void OnClickChangeDemiurgeConfirm(int groupID);
    /// The draws made on every banner of the list.
    int GetTotalRecruitForOpenDemiurge() const;

    /// Starts a draw, unless one is still on its way: an answer must always be shown.
    void OpenRecruitPopup(RECRUIT_BUY_TYPE type);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_Recruit"; }
    bool OnTopMenuBackStep() override;

    const Shared<CUIRecruitData>& CurrentBanner() const { return m_CurrentRecruitData; }
    const RecruitBanners& ShownBanners() const { return m_ShownList; }
    bool IsDrawing() const { return bool(m_CoRecruit); }
    bool IsResultShown() const;

    /// The banners of the scheduler that the player may draw from, in the order of their tabs.
    static RecruitBanners ShownBannersOf(const RecruitBanners& delivered);
    /// Remembers the order in which the roll was laid out, so that it comes back the same way.
    static void SaveSuffleList(const std::vector<CRecuritData>& queue, std::vector<CRecuritData>& ordered);
    /// The roll in the order last laid out when the stored order names exactly its heroes; else nothing.
    static std::optional<std::vector<CRecuritData>> StoredSelectionOrder(const std::vector<CRecuritData>& queue);

    /// Whether the banner can give equipment that a full equipment inventory has no room for; says so once.
    bool CheckInvenFull() const;

    /// The entries in the order of the server's result ids; those it does not name follow in their own order.
    static std::vector<CRecuritData> MakeRecruitResultDisplayList(const std::vector<int>& resultIDs,
                                                                  std::vector<CRecuritData> queue);

    /// What a draw gave, in the order of its kinds: the heroes that joined, the heroes that came as pieces, the things
    /// added to a stack held, and the equipment among the result's lines.
    static std::vector<CRecuritData> MakeRecruitResultQueue(const WSRewardData& drawn, const RewardInfoList& lines);

    /// The pieces that a character drawn again comes as: a pick-up, or any three-star of a festival banner, the
    /// pick-up count; any other the count of its stars.
    static int GetPieceCount(const CCharacterTemplet& character, bool pickup, RECRUIT_TYPE type);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    /// Forgets the videos declined and the banner asked for, and frees what the result grid and the mileage showed.
    void Release() override;
    void OnEnable() override;

private:
    static Routine PlayOpenAnimation(Handle<CTweenGroupPlayer> player);
    Routine PrepareShow();
    int SlotPieceCount(int characterID, bool pickup) const;
    void ApplyBanners(const SchedulerList& list);
    Shared<CUIRecruitData> BannerToSelect() const;
    void SetRecruitTicketAssetPriceOne();
    void SetRecruitTicketAssetPriceTen();
    void SetTicketPrice(RECRUIT_PRICE_TYPE type);
    /// The ten, paid-crystal and rate buttons, the mileage row and the root of the draw buttons, for the banner shown.
    void RefreshDrawButtons();
    /// The equipment banner's draw buttons: their prices, or none while its pieces are not chosen or have all come.
    void SetEquipmentPanel();
    static bool EquipmentDraws();
    /// What a draw button shows: the ticket that it spends and how many, or else the banner's price.
    struct ShownCost {
        Shared<Sprite> Icon;  ///< Null for an item that is no recruit ticket.
        int64_t Price = 0;
        bool Ticket = false;
    };
    ShownCost ShownPrice(RECRUIT_BUY_TYPE type) const;
    void CloseSideViews();
    void ShowMainView();

    Routine CoRecruit(RECRUIT_BUY_TYPE type);
    RoutineOf<bool> CoConfirm(Shared<CUIRecruitData> banner, RECRUIT_BUY_TYPE type);
    RoutineOf<bool> CoSaveCustomPickup();
    Routine RequestRecruit(RECRUIT_BUY_TYPE type, int groupID);
    void ApplyCounters(const std::optional<WSRecruitData>& counters);
    /// Marks the scheduler's banners for their watchers, and has its banner of the draw take the counters.
    static void RefreshScheduledBanners(const std::optional<WSRecruitData>& counters);
    Routine RequestEquipmentRecruit(RECRUIT_BUY_TYPE type, int groupID);
    /// Whether the equipment pick-up allows a draw: saved whole for the month, and not every piece come yet.
    bool EnsureEquipmentPickupSaved();
    /// Makes the drawn heroes' bundles present; the show is left out should that fail.
    Routine EnsureRecruitResultCharacterBundles(const CWebRES_Recruit& answer);
    /// The entries to show, in the order of the draw; none for an answer that names no draw.
    std::vector<CRecuritData> RecruitResult(const CWebRES_Recruit& answer);
    /// The pieces drawn, laid into their grid; none for an answer that names no draw.
    std::vector<CRecuritData> RecruitEquipmentResult(const CWebRES_RecruitEquipmentRecruit& answer);
    std::vector<CRecuritData> SetEquipmentResultSlots(const std::vector<CRecruitEquipResultData>& results);
    /// An equipment draw laid out from the banner's own pieces, with nothing sent: for looking at the grid.
    Routine PreviewEquipmentRecruit(RECRUIT_BUY_TYPE type);
    /// With `resultShow` a roll seen before is laid out again without its show.
    Routine PlayGacha(bool selection, bool resultShow, std::vector<CRecuritData> queue);
    Routine OpenSlotCoroutine();
    Routine SelectionOpenSlotCoroutine();
    /// The buy type is the server's to ignore: a selection is always the one roll.
    Routine SelectionRecruit(RECRUIT_BUY_TYPE type, int groupID, bool isReTry);
    /// Lays out a roll of the selection and shows it.
    Routine SelectionRecruitResult(std::vector<int> charList, bool resultShow);
    Routine SelectionRecruitConfirmation(int groupID);
    Routine CoAskThenSelect(bool isReTry);
    Routine CoAskThenConfirm();
    void ShowSelectionButtons(bool shown);
    void SetElementalData();
    void SetElementalPages();
    void SetElementalPage(int element);
    void SetElementalRemainText();
    void HideElementalRoot();
    Routine CoSelectElemental(int groupID);
    void SetDemiurgeData();
    void UpdateDemiugrePage();
    void UpdateDemiugreButtonsWithOpenState();
    Routine RefreshDemiOpenState(Shared<CUIRecruitData> banner);
    Routine CoChangeDemiurge(int groupID);
    void SetRetryButton();
    /// The page of a kind of banner, made the first time that it is asked for; null for a kind without one.
    Handle<CUIRecruitPage> PageOf(RECRUIT_TYPE type);
    /// Makes the cards of the draws' grids, once: ten heroes or items, and two rows of five equipment pieces.
    void MakeResultSlots();
    /// The count of the banner's free tickets in the top bar.
    void SetTopTicketCount(CUITopMenu& top) const;
    /// The top bar leaves for a draw's show, its counts brought up to date.
    void HideTopForDraw() const;
    /// The banner's counters as the server kept them.
    static void ApplyCountersTo(CUIRecruitData& banner, const WSRecruitData& counters);

    /// Shows or hides the main view with the opaque ground it stands on over the lobby; the draw's cut scene plays
    /// on the lobby's stage once both are out of the way.
    void SetMainShown(bool shown);

    bool m_bEventAttached = false;
    Handle<Node> m_MainObject;
    Handle<Node> m_MainGround;
    Handle<Node> m_BGObject;
    Handle<CUIRecruitTabScrollView> m_RecruitTabScrollView;
    Handle<CUIRecruitPickUpPage> m_PickUpPage;
    // The pages of the other kinds are made from their own templates when first shown (`PageOf`).
    Handle<CUIRecruitEquipSelectionPage> m_EquipSelectionPage;
    Handle<CUIRecruitSeasonalSelectionPage> m_SeasonalSelectionPage;
    /// The page of each kind of banner made so far; the demiurges show theirs on their own.
    OrderedMap<RECRUIT_TYPE, Handle<CUIRecruitPage>> m_RecruitPageObjs;
    Handle<CUIRecruitPage> m_DemiurgePageObject;
    Handle<CUIButton> m_RateButton;
    Handle<Node> m_NormalButtonRoot;
    Handle<CUIButton> m_FreeButton;
    Handle<Text> m_FreeNameText;
    Handle<Image> m_FreePriceIconImage;
    Handle<CUIButton> m_OneButton;
    Handle<Text> m_OnePriceText;
    Handle<Text> m_OneText;
    Handle<Image> m_OnePriceIconImage;
    Handle<CUIButton> m_TenButton;
    Handle<Text> m_TenPriceText;
    Handle<Text> m_TenText;
    Handle<Image> m_TenPriceIconImage;
    Handle<CUIButton> m_CrystalUseButton;
    Handle<Text> m_CrystalUseText;
    Handle<Node> m_MileageObject;
    Handle<Text> m_MileageButtonNameText;
    Handle<Text> m_MileageText;
    Handle<Image> m_MileageIconImage;
    Handle<CUIButton> m_MileageGoodsButton;
    Handle<CUIButton> m_SelectionButton;
    Handle<Text> m_SelectionButtonText;

    Handle<Node> m_ResultObject;
    Handle<Node> m_ResultGridObject;
    Handle<Node> m_ResultGrid;
    /// Made on the first draw shown (`MakeResultSlots`), with the pieces of an equipment draw.
    std::vector<Handle<CUIRecruitResultSlot>> m_ResultSlots;
    Handle<Node> m_EquipResultGridObject;
    std::vector<Handle<CUIRecruitEquipResultSlot>> m_EquipResultSlots;
    std::vector<Handle<Node>> m_EquipResultHorizontalObjects;
    Handle<CUIButton> m_SkipButton;
    Handle<CUIButton> m_ConfirmButton;
    Handle<CUIButton> m_RetryButton;
    Handle<Text> m_RetryText;
    Handle<Image> m_RetryPriceIcon;
    Handle<Text> m_RetryPriceText;
    Handle<Text> m_RetryCountText;
    Handle<Node> m_MileageGroupObject;
    Handle<Text> m_MileageCountNameText;
    Handle<Text> m_MileageCountText;
    Handle<Image> m_MileageCountIconImage;
    Handle<CUIButton> m_SelectionConfirmationButton;
    Handle<CUIButton> m_SelectionRetryButton;
    Handle<CUIButton> m_SelectionHoldingButton;
    Handle<Node> m_ElementalPageObject;
    std::vector<Handle<Text>> m_ElementalChoiceTexts;
    std::vector<Handle<Image>> m_ElementalChoiceIcons;
    Handle<Node> m_CUIRecruitElement;
    std::vector<Handle<Node>> m_objElementPages;
    std::vector<Handle<CUICharacterThumbnail>> m_ElementalPickupThumbnails;
    std::vector<Handle<Text>> m_ElementalRemainTimeText;
    Handle<CUIButton> m_DemiUnlockInfoButton;
    // The element's and the demiurge's panels over the window wait in templates of their own and are made when first
    // shown (`MakePart`); until then they are null.
    Handle<CUIRecruitElementSelectPopup> m_RecruitElementSelectPopup;
    Handle<CUIRecruitElementCharacterInfoPopup> m_RecruitElementCharacterInfoPopup;
    Handle<CUIRecruitOpenDemiurgeConditionPopup> m_DemiurgeOpenDemiurgeConditionPopup;

    RecruitBanners m_DataList;
    RecruitBanners m_ShownList;
    std::vector<int> m_NewCharacterIDList;
    std::vector<int> m_AllCharacterIDList;
    RECRUIT_BUY_TYPE m_eRecruitBuyType{};
    Shared<CUIRecruitData> m_CurrentRecruitData;
    Handle<CUIRecruitMainScrollItem> m_CurrentMainItem;
    bool m_bGachaPlaying = false;
    bool m_bOpenSlotPlaying = false;
    bool m_bPlayPieceSound = false;
    bool m_bOpenToCustom = false;
    int m_nPickupCharacterID = 0;
    int m_nGroupToSelect = 0;
    bool m_bUseEquipmentResultSlots = false;
    bool m_bRecruitCharacterBundlesReady = true;
    /// A template setting for looking at the equipment grid: its draws send nothing.
    bool m_bEquipmentRecruitPreviewOnly = false;
    RoutineHandle m_CoRecruit;
    Handle<CUIRecruitDirecting> m_RecruitDirecting;
    Handle<CTweenGroupPlayer> m_UIAnimTweenGroup;
    // The popups are made on first use: a window opens in one frame.
    Handle<CUIRecruitConfirmPopUp> m_PopUp;
    Handle<CUIRecruitRateInfoPopup> m_RateInfo;
    Handle<CUIRecruitMileageGoodsPopup> m_MileageGoodsPopup;
    Handle<CUIRecruitElementalOpenPopup> m_RecruitElementalOpenPopup;

    REFLECT(CUIRecruit, m_MainObject, m_MainGround, m_BGObject, m_RecruitTabScrollView, m_PickUpPage, m_RateButton,
            m_NormalButtonRoot, m_FreeButton, m_FreeNameText, m_FreePriceIconImage, m_OneButton, m_OnePriceText,
            m_OneText, m_OnePriceIconImage, m_TenButton, m_TenPriceText, m_TenText, m_TenPriceIconImage,
            m_CrystalUseButton, m_CrystalUseText, m_MileageObject, m_MileageButtonNameText, m_MileageText,
            m_MileageIconImage, m_MileageGoodsButton, m_SelectionButton, m_SelectionButtonText, m_ResultObject,
            m_ResultGrid, m_ConfirmButton, m_RetryButton, m_RetryText, m_RetryPriceIcon, m_RetryPriceText,
            m_RetryCountText, m_MileageGroupObject, m_MileageCountNameText, m_MileageCountText, m_MileageCountIconImage,
            OnClickFree, OnClickOne, OnClickTen, OnClickCrystal, OnClickRetry, OnClickConfirm, OnClickRate,
            OnClickMileage, m_SelectionConfirmationButton, m_SelectionRetryButton, m_SelectionHoldingButton,
            OnClickSelectionRecruit, OnClickSelectionConfirmation, OnClickSelectionRetryButton, OnClickSelectionHolding,
            m_ElementalPageObject, m_ElementalChoiceTexts, Optional(m_ElementalChoiceIcons), m_CUIRecruitElement,
            m_objElementPages, m_ElementalPickupThumbnails, m_ElementalRemainTimeText, OnClickSelectElemental,
            OnClickElementalCharInfo, m_ResultGridObject, m_EquipResultGridObject, m_EquipResultHorizontalObjects,
            m_SkipButton, OnClickEquipmentResultSkip, OnClickResultConfirm, m_bEquipmentRecruitPreviewOnly,
            Optional(m_UIAnimTweenGroup), m_DemiUnlockInfoButton, OnClickDemiUnlockInfoButton, OnClickElementalInfo)
};
