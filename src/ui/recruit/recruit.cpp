/*
 * Runs the recruit window: it loads the banners, decides which become tabs, and shows the page,
 * prices, buttons and top bar of the selected one. SetData requests the list, ApplyBanners filters
 * it and picks a banner, and SetRecruitData passes that banner on to SetCurrentData and UpdateTop.
 * The selected banner is shared through m_CurrentRecruitData, which several price and button
 * methods dereference unchecked, so their callers have to make sure that it and its Templet exist.
 * What the player has chosen, such as an element or a demiurge, is read from CRecruitManager.
 * Changing either sends a request and then loads the banners again.
 */
#include "ui/recruit/recruit.h"

#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/shop/recruit_records.h"
#include "data/shop/recruit_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "foundation/bundle_readiness.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/asset_names.h"
#include "ui/display/period.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window_part.h"
#include "ui/progression/notice_popup.h"
#include "ui/recruit/recruit_confirm_popup.h"
#include "ui/recruit/recruit_demiurge.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/recruit/recruit_equip_mileage.h"
#include "ui/recruit/recruit_equipment.h"
#include "ui/recruit/recruit_festival.h"
#include "ui/recruit/recruit_mileage.h"
#include "ui/recruit/recruit_rate_popup.h"
#include "ui/recruit/recruit_seasonal.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

using enum RECRUIT_TYPE;
using enum RECRUIT_BUY_TYPE;
using enum TOPMENU_MASKTYPE;

bool IsOpenNow(const CRecruitGroupTemplet& group) {
    return CUtilUI::IsValidPeriod(group.StartDateTime, group.EndDateTime);
}

// Decides for one delivered banner whether it gets a tab. The flag belongs to the caller and is
// carried from banner to banner, because the elemental rule depends on what has been let through
// before.
bool IsShown(const CUIRecruitData& banner, bool& elementalListed) {
    const CRecruitGroupTemplet& group = *banner.Templet;
    CRecruitManager& recruit = *CRecruitManager::Instance();
    switch (group.RecruitType) {
        // A selection without a ten-draw limit stays.
        case SELECTION: return group.MaxBuyCount_10 <= 0 || banner.Buy10Count < group.MaxBuyCount_10;
        // Several demiurge groups can be delivered; the tab goes to the one currently featured.
        case DEMIURGE: return group.ID == recruit.m_nDemiurgePickupID;
        case ELEMENTAL: {
            if (!recruit.IsOpenedElemental()) {
                CDebug::Log(Format("Not opened elemental : {0}", group.ID));
                return false;
            }
            if (!RecruitTables::Instance().OpenRecruitData(ELEMENTAL)) return false;
            // Once an element has been chosen, its own group is the one elemental banner that
            // passes.
            if (recruit.m_nElementalPickupID > 0) return group.ID == recruit.m_nElementalPickupID;
            // Before the choice one elemental banner stands for the whole group. The exchange
            // returns the old flag and sets it: the first banner reads false and is shown, the
            // second reads true and is dropped. First means first as delivered, since sorting
            // comes later.
            return !std::exchange(elementalListed, true);
        }
        // The custom banner goes by the open state of the pickup itself; the dates of the group
        // are not looked at.
        case CUSTOM: return recruit.RecruitCustomPickup.IsOpen();
        case TELVA_FES_SELECTION:
            // Being in its period is not enough: the group must also be the one that the manager
            // holds for this festival, so another group of the same type stays hidden.
            return IsOpenNow(group) && recruit.RecruitTelvaFesSeletion.Templet() &&
                   recruit.RecruitTelvaFesSeletion.Templet()->ID == group.ID;
        case SEASONAL_SELECTION:
            return recruit.RecruitSeasonalSelection.IsOpen() && recruit.RecruitSeasonalSelection.Templet() &&
                   recruit.RecruitSeasonalSelection.Templet()->ID == group.ID;
        default: return IsOpenNow(group);
    }
}

bool HoldsPickup(const CUIRecruitData& banner, int characterID) {
    // The list is kept in a local so that the search and the end it is compared with belong to the
    // same vector.
    const std::vector<int> ids = banner.PickupIDList();
    return std::ranges::find(ids, characterID) != ids.end();
}

// Names the mileage currency of a banner type. The seasonal and festival types, with or without a
// selection, share one currency, and a type not listed falls back to the common mileage.
ASSET_TYPE MileageAsset(RECRUIT_TYPE type) {
    switch (type) {
        case DEMIURGE: return ASSET_TYPE::AT_DEMIURGE_MILEAGE;
        case ELEMENTAL: return ASSET_TYPE::AT_ELEMENTAL_MILEAGE;
        case SEASONAL:
        case TELVA_FES:
        case TELVA_FES_SELECTION:
        case SEASONAL_SELECTION: return ASSET_TYPE::AT_TELVA_FES_MILEAGE;
        case CUSTOM: return ASSET_TYPE::AT_CUSTOM_PICKUP_MILEAGE;
        case EQUIPMENT_SELECTION: return ASSET_TYPE::AT_EQUIP_MILEAGE;
        default: return ASSET_TYPE::AT_MILEAGE;
    }
}

/// The templates of the banner pages made when first shown; the featured page is the window's own.
struct PageTemplate {
    RECRUIT_TYPE Type;
    std::string_view Name;
};
// PageOf searches this table by type. A new banner type needs a row here or an entry in
// m_RecruitPageObjs, or else it is shown without a page of its own.
constexpr PageTemplate PageTemplates[] = {
    {SELECTION, "CUIRecruitSelectionPage"},
    {CUSTOM, "CUIRecruitCustomPage"},
    {SEASONAL, "CUIRecruitSeasonalPage"},
    {SEASONAL_SELECTION, "CUIRecruitSeasonalSelectionPage"},
    {TELVA_FES, "CUIRecruitTelvaFesPage"},
    {TELVA_FES_SELECTION, "CUIRecruitTelvaFesSelectionPage"},
    {EQUIPMENT_SELECTION, "CUIRecruitEquipSelectionPage"},
};

/// Hides a panel made on first use, if it has been made.
template <class Part>
void HideMade(const Handle<Part>& part) {
    // The part is made inactive but not destroyed, so its handle stays set and the same part can
    // be shown again later.
    if (part) part->GetNode()->SetActive(false);
}

// An item missing from the inventory counts as zero, so callers need no check of their own.
int64_t ItemQuantity(int itemID) {
    const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(itemID);
    return item ? item->Quantity : 0;
}

}  // namespace

// Turns the delivered banners into the list of tabs. Null entries and banners without a Templet
// are dropped here, which is why BannerToSelect can read Templet on the result without testing it.
RecruitBanners CUIRecruit::ShownBannersOf(const RecruitBanners& delivered) {
    RecruitBanners shown;
    bool elementalListed = false;
    for (const auto& banner : delivered) {
        if (banner && banner->Templet && IsShown(*banner, elementalListed)) shown.push_back(banner);
    }
    // A stable sort keeps banners with an equal Sort in the order of delivery, so tabs do not
    // change places between two loads of the same list.
    std::ranges::stable_sort(shown, {}, [](const auto& banner) { return banner->Templet->Sort; });
    return shown;
}

// The argument is either the marker OPEN_TO_CUSTOM or the ID of a character whose banner is
// wanted. Both wishes are set before OpenUI, because the banners loaded on opening are matched
// against them in BannerToSelect. An ID of 0 asks for nothing.
void CUIRecruit::Open(int target) {
    m_bOpenToCustom = target == OPEN_TO_CUSTOM;
    m_nPickupCharacterID = m_bOpenToCustom ? 0 : target;
    OpenUI();
}

TextHash CUIRecruit::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_GACHA_TITLE"); }

void CUIRecruit::MakeTopMenuMask() {
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_HELP, TT_CHARACTER_PIECE};
}

void CUIRecruit::OnAwake() {
    m_RecruitTabScrollView->OnClickAction =
        Guard([this](const Shared<CUIRecruitData>& banner) { OnClickRecruitBanner(banner); });
    // The choice is taken only while the window that it would reload is open.
    m_PickUpPage->OnChangeDemiurge = Guard([this](int groupID) {
        if (IsOpen) OnClickChangeDemiurgeConfirm(groupID);
    });
    // The standard, featured, elemental and demiurge banners share the featured page.
    m_RecruitPageObjs = {{NORMAL, m_PickUpPage}, {PICKUP, m_PickUpPage}, {ELEMENTAL, m_PickUpPage}};
    // The demiurge type is left out of the map above and has no page template, so PageOf gives
    // null for it. Its page is filled through this handle instead, in UpdateDemiugrePage.
    m_DemiurgePageObject = m_PickUpPage;
}

// Returns the page for a banner type, making it on first use and keeping it in m_RecruitPageObjs.
// Null means that the type has no template or that the part could not be made. A failure is not
// remembered, so the next call tries again.
Handle<CUIRecruitPage> CUIRecruit::PageOf(RECRUIT_TYPE type) {
    if (const auto made = m_RecruitPageObjs.ValueOr(type)) return made;
    const auto found = std::ranges::find(PageTemplates, type, &PageTemplate::Type);
    if (found == std::end(PageTemplates)) return nullptr;
    // Where the featured page stands: under the elemental choice and the draw buttons.
    const Handle<Node> featured = m_PickUpPage->GetNode();
    Handle<CUIRecruitPage> page;
    if (!MakePart(page, found->Name, featured->Parent(), featured->SiblingIndex() + 1)) return nullptr;
    m_RecruitPageObjs[type] = page;
    const Handle<Node> node = page->GetNode();
    // Two pages are also kept under their own type, because this window calls methods on them that
    // the common page handle is not used for: the action on changed equipment, and the season's
    // group asked for by OnClickRate.
    if (type == EQUIPMENT_SELECTION) m_EquipSelectionPage = node->GetComponent<CUIRecruitEquipSelectionPage>();
    if (type == SEASONAL_SELECTION) m_SeasonalSelectionPage = node->GetComponent<CUIRecruitSeasonalSelectionPage>();
    return page;
}

// Brings the window back to its bare state before any banner is known: results hidden, side views
// closed, and then the load started that selects a banner.
void CUIRecruit::OnOpen() {
    SetMainShown(true);
    m_ResultObject->SetActive(false);
    m_BGObject->SetActive(false);
    // Hidden until a banner is selected. The price step then decides about the free button and
    // RefreshDrawButtons about the crystal button, so nothing left over from the last opening can
    // be pressed.
    m_FreeButton->GetNode()->SetActive(false);
    m_CrystalUseButton->GetNode()->SetActive(false);
    CloseSideViews();
    SetData(false);
    // The flag pairs this with DetachEvent in OnClose. Without it, a second OnOpen before a close
    // would attach the window twice.
    if (!m_bEventAttached) CUIManager::Instance().AttachEvent(this);
    m_bEventAttached = true;
    Run(PrepareShow());
}

Routine CUIRecruit::PrepareShow() {
    // The window of a draw's show is made once, a frame after this one has opened, and not in the middle of a draw.
    co_await NextFrame();
    if (!CUIManager::Instance().IsLoaded<CUIRecruitDirecting>()) CUIManager::Instance().GetUI<CUIRecruitDirecting>();
}

// Separate windows go through CloseUI, while panels made inside this window are just hidden. The
// handles may be null, since these views are fetched or made on first use.
void CUIRecruit::CloseSideViews() {
    for (const Handle<CUIWindow> popup : std::initializer_list<Handle<CUIWindow>>{
             m_PopUp, m_RateInfo, m_MileageGoodsPopup, m_RecruitElementalOpenPopup})
        if (popup && popup->IsOpen) popup->CloseUI();
    HideMade(m_DemiurgeOpenDemiurgeConditionPopup);
    HideMade(m_RecruitElementCharacterInfoPopup);
    HideMade(m_RecruitElementSelectPopup);
}

void CUIRecruit::OnEnable() {
    // The window's own entrance plays once it has been laid out.
    if (m_UIAnimTweenGroup) Run(PlayOpenAnimation(m_UIAnimTweenGroup));
}

Routine CUIRecruit::PlayOpenAnimation(Handle<CTweenGroupPlayer> player) {
    co_await EndOfFrame();
    // The handle is tested again because the player may have gone away during the wait for the end
    // of the frame.
    if (player) player->Play("Open");
}

// Stopping the draw routine leaves it no chance to clear its own flags, so they are cleared here.
// Left set, they would make OnTopMenuBackStep refuse the back button at the next opening.
void CUIRecruit::OnClose() {
    if (m_bEventAttached) CUIManager::Instance().DetachEvent(this);
    m_bEventAttached = false;
    CUINoticePopup::DelayOpen = false;
    m_CoRecruit.Stop();
    m_bGachaPlaying = m_bOpenSlotPlaying = false;
}

// Forgets the banner wishes given to Open and passes the release on to popups and result slots.
// Each is tested first, as a popup that was never used has a null handle.
void CUIRecruit::Release() {
    CUtils::ClearDeclinedRecruitVideos();
    m_bOpenToCustom = false;
    m_nPickupCharacterID = 0;
    if (m_MileageGoodsPopup) m_MileageGoodsPopup->Release();
    if (m_RecruitElementSelectPopup) m_RecruitElementSelectPopup->Release();
    if (m_RecruitElementCharacterInfoPopup) m_RecruitElementCharacterInfoPopup->Release();
    for (const auto& slot : m_ResultSlots)
        if (slot) slot->Release();
    for (const auto& slot : m_EquipResultSlots)
        if (slot) slot->Release();
}

// Starts a load that ends in ApplyBanners. m_DataList is emptied at once, so until the answer
// comes the demiurge total is 0 and no elemental banners are found, while m_ShownList and the
// current banner still hold the previous load.
void CUIRecruit::SetData(bool manual) {
    m_DataList.clear();
    // Input is switched off before the request goes out, since ApplyBanners switches it on again.
    // In the reverse order a list handed over at once would leave the window locked.
    Interactable(false);
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::RECRUIT, manual,
                                       Guard([this](const SchedulerList& list) { ApplyBanners(list); }));
}

// Keeps two lists: m_DataList with everything delivered, and m_ShownList with the tabs. The full
// list is needed later, because the elemental choice and the demiurge total also count banners
// that have no tab.
void CUIRecruit::ApplyBanners(const SchedulerList& list) {
    Interactable(true);
    for (const auto& entry : list) m_DataList.push_back(entry.As<CUIRecruitData>());
    m_ShownList = ShownBannersOf(m_DataList);
    m_RecruitTabScrollView->SetData(m_ShownList);
    // With no banner to select, the selection and the page stay as they were.
    if (const auto banner = BannerToSelect()) SetRecruitData(banner);
}

// Picks the banner to show after a load. The first tab is the default, a requested group replaces
// it, and a wish for the custom banner or for a hero overrides both. If such a wish finds no tab,
// the result is null and not the first tab.
Shared<CUIRecruitData> CUIRecruit::BannerToSelect() const {
    const auto first = [&](auto matches) -> Shared<CUIRecruitData> {
        const auto found = std::ranges::find_if(m_ShownList, matches);
        return found == m_ShownList.end() ? nullptr : *found;
    };
    const auto ofType = [](RECRUIT_TYPE type) {
        return [type](const auto& b) { return b->Templet->RecruitType == type; };
    };

    Shared<CUIRecruitData> banner = m_ShownList.empty() ? nullptr : m_ShownList.front();
    // The wishes are used up by being read, although the method is const. It should therefore run
    // once per load: a second call would find no wish left and answer with the first tab.
    auto& self = const_cast<CUIRecruit&>(*this);
    // A reload starts again from the first tab, unless it was asked to go to a banner: the first elemental one after
    // a selection taken, or the demiurge just featured.
    const int asked = std::exchange(self.m_nGroupToSelect, 0);
    // The search runs over the shown tabs, so a group that was filtered out leaves the default in
    // place.
    if (const auto wanted = first([asked](const auto& b) { return b->GroupID == asked; })) {
        banner = wanted;
        m_RecruitTabScrollView->MoveTab(banner, JumpOffset::First);
    }
    if (m_bOpenToCustom) {
        banner = first(ofType(CUSTOM));
        self.m_bOpenToCustom = false;
        m_RecruitTabScrollView->MoveTab(banner, JumpOffset::First);
    } else if (const int id = m_nPickupCharacterID; id > 0) {
        const auto& seasonal = CRecruitManager::Instance()->RecruitSeasonalSelection;
        const auto seasonalIDs = seasonal.GetRecruitPickUpList();
        // The seasonal selection is tried first. Its heroes are listed by the manager, so a search
        // through the banners' own pickup lists would not be a substitute for this test.
        if (seasonal.IsOpen() && std::ranges::find(seasonalIDs, id) != seasonalIDs.end()) {
            banner = first(ofType(SEASONAL_SELECTION));
        } else {
            // Takes the first tab, in Sort order, that features the hero. Custom banners are
            // passed over even if they hold the hero.
            banner = first([id](const auto& b) { return b->Templet->RecruitType != CUSTOM && HoldsPickup(*b, id); });
            if (!banner) {
                // Each demiurge is known by its first featured hero.
                const auto demiurges = CRecruitManager::Instance()->GetRecruitDataList(DEMIURGE);
                // With pickups 501 and 502, asking for 501 leads to the demiurge tab and asking
                // for 502 does not. An empty list counts as 0, which cannot match because the ID
                // is above 0 here. The tab shown is the featured demiurge's, which may be another
                // one than the hero asked for.
                const bool held = std::ranges::any_of(demiurges, [id](const auto& demiurge) {
                    const std::vector<int> ids = demiurge->PickupIDList();
                    return (ids.empty() ? 0 : ids.front()) == id;
                });
                banner = held ? first(ofType(DEMIURGE)) : nullptr;
            }
        }
        // The wish is cleared after the move, so a later reload does not jump back to this hero.
        m_RecruitTabScrollView->MoveTab(banner, JumpOffset::First);
        self.m_nPickupCharacterID = 0;
    }
    return banner;
}

void CUIRecruit::OnClickRecruitBanner(const Shared<CUIRecruitData>& banner) {
    // A press on the tab already shown changes nothing. During a draw the press is dropped, since
    // it would replace m_CurrentRecruitData while the draw is still running.
    if (!banner || banner == m_CurrentRecruitData || IsDrawing()) return;
    SetRecruitData(banner);
}

// Selects by a list item instead of a tab. The highlight moves before the group is looked up, so
// the item stays marked even if its banner is not in the data. The lookup uses the full list, not
// just the tabs.
void CUIRecruit::OnClickMainItem(Handle<CUIRecruitMainScrollItem> item) {
    if (!item) return;
    m_BGObject->SetActive(false);
    if (m_CurrentMainItem) m_CurrentMainItem->SetSelect(false);
    m_CurrentMainItem = item;
    item->SetSelect(true);
    const auto banner = std::ranges::find_if(
        m_DataList, [&](const Shared<CUIRecruitData>& data) { return data && data->GroupID == item->RecruitID(); });
    if (banner == m_DataList.end()) return;
    SetCurrentData(*banner);
    UpdateTop(true);
}

// The full change of banner: tab, page, top bar and guide. SetCurrentData has to come before
// UpdateTop, which reads the new type from m_CurrentRecruitData.
void CUIRecruit::SetRecruitData(const Shared<CUIRecruitData>& banner) {
    if (!banner) return;
    m_BGObject->SetActive(false);
    m_RecruitTabScrollView->SelectTab(banner);
    SetCurrentData(banner);
    UpdateTop(true);
    SetWindowGuideID(banner->Templet && banner->Templet->RecruitType == EQUIPMENT_SELECTION ? EQUIP_GUIDE_ID
                                                                                            : BASE_GUIDE_ID);
}

// Shows a banner's page and sets the buttons for it, without touching the tabs or the top bar. It
// can be called again with the same banner, as ShowMainView does after a result. A null banner
// clears the selection and leaves the screen as it is.
void CUIRecruit::SetCurrentData(const Shared<CUIRecruitData>& banner) {
    m_CurrentRecruitData = banner;
    if (!banner || !banner->Templet) return;
    const RECRUIT_TYPE type = banner->Templet->RecruitType;

    // Everything made so far is closed before the new page opens. Several types share the featured
    // page, so it is closed more than once in this loop, and Close has to bear that.
    for (const auto& [kind, page] : m_RecruitPageObjs) page->Close();
    const Handle<CUIRecruitPage> page = PageOf(type);
    // PageOf must have run before this, as it sets m_EquipSelectionPage on first use. The action
    // is given before SetData, so that a change reported while the page is being filled already
    // reaches this window.
    if (type == EQUIPMENT_SELECTION && m_EquipSelectionPage)
        m_EquipSelectionPage->SetPickupDataChangedAction(Guard([this] { RefreshEquipmentSelectionUI(); }));
    if (page) page->SetData(banner);

    // The general state comes first and the switch below corrects it for the type. Run the other
    // way round, this call would show the ten-draw button of an equipment banner that
    // SetEquipmentPanel had just hidden.
    RefreshDrawButtons();
    m_OneText->SetText(GetML(type == EQUIPMENT_SELECTION ? "SYS_EQUIP_GACHA_01" : "SYS_GACHA_ONE_RECRUIT"));
    m_TenText->SetText(GetML(type == EQUIPMENT_SELECTION ? "SYS_EQUIP_GACHA_10" : "SYS_GACHA_TEN_RECRUIT"));
    if (type != ELEMENTAL) HideElementalRoot();
    if (type != DEMIURGE) {
        HideMade(m_DemiurgeOpenDemiurgeConditionPopup);
        m_DemiUnlockInfoButton->GetNode()->SetActive(false);
    }

    m_SelectionButton->GetNode()->SetActive(type == SELECTION);
    switch (type) {
        // No prices are set for this type: RefreshDrawButtons has hidden the draw buttons, and the
        // selection button takes their place.
        case SELECTION:
            m_SelectionButtonText->SetText(
                GetML(CPlayer::RecruitSelection ? "SYS_RECRUIT_SELECTION_RESULT" : "SYS_RECRUIT_SELECTION_START"));
            break;
        case DEMIURGE: SetDemiurgeData(); break;
        case ELEMENTAL: SetElementalData(); break;
        case EQUIPMENT_SELECTION: SetEquipmentPanel(); break;
        default:
            // Types without a panel of their own need nothing beyond the two prices.
            SetRecruitTicketAssetPriceOne();
            SetRecruitTicketAssetPriceTen();
            break;
    }
    m_MileageGoodsButton->GetNode()->SetActive(type != SELECTION);
}

bool CUIRecruit::EquipmentDraws() {
    // The equipment banner draws once its pieces are chosen for the month, until all of them have come.
    const CRecruitEquipmentPickup& equipment = CRecruitManager::Instance()->RecruitEquipmentPickup;
    return equipment.IsSelected && !equipment.IsAllObtained();
}

// Sets the buttons that depend on the banner type and on choices already made. The one-draw and
// free buttons are left out, because the price step swaps them. A current banner with a Templet is
// required.
void CUIRecruit::RefreshDrawButtons() {
    const CRecruitGroupTemplet& group = *m_CurrentRecruitData->Templet;
    const RECRUIT_TYPE type = group.RecruitType;
    const CRecruitManager& recruit = *CRecruitManager::Instance();
    const bool elementChosen = recruit.m_nElementalPickupID > 0;

    // A demiurge banner gets the ten-draw button once demiurge recruitment is open; other types
    // have it from the start.
    m_TenButton->GetNode()->SetActive(type != DEMIURGE || CDemiurgeMissionManager::Instance().OpenCheckDemiRecruit());
    m_CrystalUseButton->GetNode()->SetActive(m_CurrentRecruitData->IsBuyCrystal());
    m_CrystalUseText->SetText(Format("{0:N0}", group.Price_Pay));
    // The rates of an equipment or elemental banner depend on the choice, so the button waits
    // until one has been made.
    m_RateButton->GetNode()->SetActive(type == EQUIPMENT_SELECTION ? recruit.RecruitEquipmentPickup.IsSelected
                                       : type == ELEMENTAL         ? elementChosen
                                                                   : true);
    RefreshMileageUI();
    // A banner of a hero still to be chosen has nothing to draw yet.
    switch (type) {
        case SELECTION: m_NormalButtonRoot->SetActive(false); break;
        case ELEMENTAL: m_NormalButtonRoot->SetActive(elementChosen); break;
        case TELVA_FES_SELECTION: m_NormalButtonRoot->SetActive(recruit.RecruitTelvaFesSeletion.IsSelected()); break;
        case SEASONAL_SELECTION: m_NormalButtonRoot->SetActive(recruit.RecruitSeasonalSelection.IsSelected()); break;
        case EQUIPMENT_SELECTION: m_NormalButtonRoot->SetActive(EquipmentDraws()); break;
        default: m_NormalButtonRoot->SetActive(true); break;
    }
}

// Either prices the draws or hides the four buttons one by one. It has to follow
// RefreshDrawButtons, which may have just switched the ten-draw and crystal buttons on.
void CUIRecruit::SetEquipmentPanel() {
    if (EquipmentDraws()) {
        SetRecruitTicketAssetPriceOne();
        SetRecruitTicketAssetPriceTen();
        return;
    }
    for (const auto& button : {m_FreeButton, m_OneButton, m_TenButton, m_CrystalUseButton})
        button->GetNode()->SetActive(false);
}

// The demiurge banner

void CUIRecruit::SetDemiurgeData() {
    // This may wait for the server and correct the buttons later. The steps below do not wait for
    // it, so the banner is drawn at once with the state known now.
    Run(RefreshDemiOpenState(m_CurrentRecruitData));
    UpdateDemiugrePage();
    SetRecruitTicketAssetPriceOne();
    SetRecruitTicketAssetPriceTen();
    // Has to come last: setting the prices switches the one-draw or free button on, and a banner
    // still locked needs them hidden again.
    UpdateDemiugreButtonsWithOpenState();
}

void CUIRecruit::UpdateDemiugrePage() {
    if (!m_DemiurgePageObject) return;
    m_DemiurgePageObject->GetNode()->SetActive(true);
    m_DemiurgePageObject->SetData(m_CurrentRecruitData);
}

// When open, the one-draw and free buttons are left as the price step set them, because which of
// the two shows depends on the free draws left. When locked, both go and the unlock information
// takes their place.
void CUIRecruit::UpdateDemiugreButtonsWithOpenState() {
    const bool open = CDemiurgeMissionManager::Instance().OpenCheckDemiRecruit();
    if (!open) {
        m_FreeButton->GetNode()->SetActive(false);
        m_OneButton->GetNode()->SetActive(false);
    }
    m_TenButton->GetNode()->SetActive(open);
    m_DemiUnlockInfoButton->GetNode()->SetActive(!open);
}

// Adds up the draws of the delivered banners, tabs or not. Totals of 40, 25 and 10 make 75, which
// RefreshDemiOpenState compares with the count needed.
int CUIRecruit::GetTotalRecruitForOpenDemiurge() const {
    int total = 0;
    for (const auto& banner : m_DataList)
        if (banner && banner->Templet) total += banner->GetTotal();
    return total;
}

void CUIRecruit::OnClickDemiUnlockInfoButton() {
    if (!m_CurrentRecruitData || !m_CurrentRecruitData->Templet) return;
    // The panel is made on the first press and used again afterwards. It gets the draws made so
    // far and the number that opens the banner.
    if (const auto popup =
            MakePart(m_DemiurgeOpenDemiurgeConditionPopup, "CUIRecruitOpenDemiurgeConditionPopup", GetNode()))
        popup->Open(GetTotalRecruitForOpenDemiurge(), m_CurrentRecruitData->Templet->OpenRecruitCount);
}

// Opens demiurge recruitment once enough draws have been made on the banners together: with 70
// needed, a total of 75 goes on and 69 ends here. The banner is taken by value, which keeps it
// alive while the routine waits.
Routine CUIRecruit::RefreshDemiOpenState(Shared<CUIRecruitData> banner) {
    if (!banner || !banner->Templet) co_return;
    CDemiurgeMissionManager& demiurge = CDemiurgeMissionManager::Instance();
    // Read before the call that may open it, since afterwards an opening made just now could not
    // be told from an old one.
    const bool wasOpen = demiurge.OpenCheckDemiRecruit();
    if (GetTotalRecruitForOpenDemiurge() < banner->Templet->OpenRecruitCount) co_return;
    demiurge.OpenRecruitByAlternativeCondition();
    if (wasOpen) co_return;

    // Opened just now: the tasks that watch for it are made again, and the missions read from the server.
    CContentTaskManager::Instance().Release();
    CContentTaskManager::Instance().Initialize();
    demiurge.OpenRecruitByAlternativeCondition();
    // The demiurge missions are requested just when they apply and the banner is open; the general
    // missions follow in either case. The answers are not examined, so the buttons are refreshed
    // even after a failed request.
    if (demiurge.IsApplyServerDemiMission() && demiurge.OpenCheckDemiRecruit())
        co_await CNetwork::Request(CWebREQ_MissionDemiurgeInfo{});
    co_await CNetwork::Request(CWebREQ_MissionInfo{});
    UpdateDemiugreButtonsWithOpenState();
}

void CUIRecruit::OnClickChangeDemiurgeConfirm(int groupID) { Run(CoChangeDemiurge(groupID)); }

// Asks the server to feature another demiurge. Without an answer nothing on screen changes; with
// one, the banners are loaded again and the new group is selected when the list arrives.
Routine CUIRecruit::CoChangeDemiurge(int groupID) {
    CWebREQ_RecruitSelectGroup request;
    request.UseRequestLock = false;
    request.GroupID = groupID;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    // The reload goes to the banner just featured: by its hero alone it would land on the first banner that features
    // the same hero, an elemental one say, and the player would not see the change made.
    m_nGroupToSelect = groupID;
    // The group has to be noted before this call, because BannerToSelect takes it as soon as the
    // list is applied.
    SetData(false);
}

// The elemental banners

RecruitBanners CUIRecruit::ElementalBanners() const {
    // Gathered from the full data, as the tabs hold one elemental banner at most. The order is
    // that of delivery, and the choice slots use positions in this list as their index.
    RecruitBanners banners;
    for (const auto& banner : m_DataList)
        if (banner && banner->Templet && banner->Templet->RecruitType == ELEMENTAL) banners.push_back(banner);
    return banners;
}

// Clears away what belongs to the elemental banner, including its panels. SetCurrentData calls it
// for the other types, so that nothing elemental stays on top of their pages.
void CUIRecruit::HideElementalRoot() {
    m_ElementalPageObject->SetActive(false);
    m_CUIRecruitElement->SetActive(false);
    for (const auto& page : m_objElementPages) page->SetActive(false);
    HideMade(m_RecruitElementSelectPopup);
    HideMade(m_RecruitElementCharacterInfoPopup);
}

// Shows either the choice of an element or the banner of the chosen one. The price step switches
// buttons without knowing about the choice, so the visibility that depends on it is set after the
// prices.
void CUIRecruit::SetElementalData() {
    SetElementalPages();
    SetElementalRemainText();
    m_OnePriceText->SetText(Format("{0:N0}", m_CurrentRecruitData->Templet->Price_1));
    m_OneButton->GetNode()->SetActive(true);
    m_FreeButton->GetNode()->SetActive(false);
    // Then the prices as on any banner, a free draw of the day included.
    SetRecruitTicketAssetPriceOne();
    SetRecruitTicketAssetPriceTen();
    const bool chosen = CRecruitManager::Instance()->m_nElementalPickupID > 0;
    // Until an element is chosen the banner shows the choice, and nothing can be drawn or read.
    m_ElementalPageObject->SetActive(!chosen);
    m_NormalButtonRoot->SetActive(chosen);
    m_RateButton->GetNode()->SetActive(chosen);
    m_PickUpPage->GetNode()->SetActive(chosen);
    m_CrystalUseButton->GetNode()->SetActive(chosen && m_CurrentRecruitData->IsBuyCrystal());
    const RecruitBanners banners = ElementalBanners();
    // One slot per banner: with three banners and four texts, the parent of the fourth is hidden
    // and the slot is skipped. The parent is switched, so whatever else sits in the slot goes with
    // the text.
    for (size_t i = 0; i < m_ElementalChoiceTexts.size(); ++i) {
        const auto& text = m_ElementalChoiceTexts[i];
        text->GetNode()->Parent()->SetActive(i < banners.size());
        if (i >= banners.size()) continue;
        const auto& pickups = banners[i]->Templet->PickupIDsList;
        // A banner without pickups looks up ID 0. If no character is found, the slot keeps an
        // empty name and its icon is hidden.
        const auto character = CharacterTables::Instance().GetCharacterTemplet(pickups.empty() ? 0 : pickups.front());
        // Dropping four characters removes the prefix CET_ from the enum name, so CET_WATER gives
        // the text key SYS_ELEMENT_NAME_WATER.
        text->SetText(character ? GetML("SYS_ELEMENT_NAME_" + EnumName(character->Element).substr(4)) : "");
        // The icons are checked on their own, as there may be fewer of them than texts.
        if (i < m_ElementalChoiceIcons.size()) {
            m_ElementalChoiceIcons[i]->GetNode()->SetActive(bool(character));
            if (character) m_ElementalChoiceIcons[i]->SetSprite(CUICommonSprites::GetIcon(character->Element));
        }
    }
}

// Shows the page and the heroes of the chosen element, read from the manager and not from the
// current banner. An ID below 1 means that nothing has been chosen, and the pages are hidden.
void CUIRecruit::SetElementalPages() {
    const CRecruitManager& recruit = *CRecruitManager::Instance();
    if (recruit.m_nElementalPickupID < 1) {
        m_CUIRecruitElement->SetActive(false);
        for (const auto& page : m_objElementPages) page->SetActive(false);
        return;
    }
    const auto group = RecruitTables::Instance().GetRecruitGroupTemplet(recruit.m_nElementalPickupID);
    const auto character = group && !group->PickupIDsList.empty()
                               ? CharacterTables::Instance().GetCharacterTemplet(group->PickupIDsList.front())
                               : nullptr;
    // The element is that of the first featured hero. If the group or the hero is not found, -1 is
    // passed, which ends up on page 0.
    SetElementalPage(character ? int(character->Element) : -1);

    const int level = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL);
    for (size_t i = 0; i < m_ElementalPickupThumbnails.size(); ++i) {
        // Positions past the end of the pickup list get ID 0. With two pickups and three
        // thumbnails, the third finds no hero and is hidden, so nothing stays from an earlier
        // choice.
        const int id = group && i < group->PickupIDsList.size() ? group->PickupIDsList[i] : 0;
        const auto hero = CharacterTables::Instance().GetCharacterTemplet(id);
        m_ElementalPickupThumbnails[i]->GetNode()->SetActive(bool(hero));
        // The heroes are shown at the highest level in the game configuration, whatever level the
        // player's own have reached.
        if (hero) m_ElementalPickupThumbnails[i]->SetData(id, level, hero->BasicStar, 0);
    }
}

// Water is page 2 and fire page 1; any other value, -1 included, is page 0. The order of
// m_objElementPages has to match these numbers.
void CUIRecruit::SetElementalPage(int element) {
    m_CUIRecruitElement->SetActive(true);
    const size_t page = element == int(CHARACTER_ELEMENT_TYPE::CET_WATER)  ? 2
                        : element == int(CHARACTER_ELEMENT_TYPE::CET_FIRE) ? 1
                                                                           : 0;
    for (size_t i = 0; i < m_objElementPages.size(); ++i) m_objElementPages[i]->SetActive(i == page);
}

void CUIRecruit::SetElementalRemainText() {
    // The time left is the end of the choice less the server's time, so the clock of the device
    // has no part in it.
    const std::string remain = CUtilUI::GetRemainTimeText(CRecruitManager::Instance()->m_ElememntalPickupEndTime -
                                                          CPlayer::ServerTime_RealTime());
    for (const auto& text : m_ElementalRemainTimeText) text->SetText(remain);
}

// The index is a position in ElementalBanners, the same order in which SetElementalData labels the
// slots. If one of the two is reordered, the other must follow, or a press would open a different
// element from the one named.
void CUIRecruit::OnClickSelectElemental(int index) {
    const RecruitBanners banners = ElementalBanners();
    if (index < 0 || index >= int(banners.size())) {
        CDebug::Log(Format("OnClickSelectElemental fail:{0}", index));
        return;
    }
    if (const auto popup = MakePart(m_RecruitElementSelectPopup, "CUIRecruitElementSelectPopup", GetNode()))
        popup->Open(banners[size_t(index)]->GroupID, Guard([this](int groupID) { SetElementalPickupID(groupID); }));
}

void CUIRecruit::OnClickElementalInfo(int index) {
    RecruitBanners banners = ElementalBanners();
    // The index counts by ascending GroupID here: with groups delivered as 30, 10, 20, index 0
    // opens group 10.
    std::ranges::stable_sort(banners, {}, &CUIRecruitData::GroupID);
    if (index < 0 || index >= int(banners.size())) {
        CDebug::Log(Format("OnClickElementalInfo fail:{0}", index));
        return;
    }
    if (const auto popup =
            MakePart(m_RecruitElementCharacterInfoPopup, "CUIRecruitElementCharacterInfoPopup", GetNode()))
        popup->Open(banners[size_t(index)]->GroupID, nullptr);
}

void CUIRecruit::OnClickElementalCharInfo(int index) {
    const auto group =
        RecruitTables::Instance().GetRecruitGroupTemplet(CRecruitManager::Instance()->m_nElementalPickupID);
    // The index is a position in the chosen group's pickups, as with the thumbnails set in
    // SetElementalPages. Without a choice there is normally no group, and the press does nothing.
    if (!group || index < 0 || index >= int(group->PickupIDsList.size())) return;
    RecruitCards::OpenFullPower(group->PickupIDsList[size_t(index)]);
}

// The choice disappears as soon as it is confirmed, before the server has answered. If the request
// fails, the reload in CoSelectElemental decides whether it is shown again.
void CUIRecruit::SetElementalPickupID(int groupID) {
    m_ElementalPageObject->SetActive(false);
    CDebug::Log(Format("SetElementalPickupID by user: id = {0}", groupID));
    Run(CoSelectElemental(groupID));
}

// Sends the choice of an element. After an answer the parts on screen are refreshed at once, and
// the reload that follows narrows the elemental tab to the chosen group.
Routine CUIRecruit::CoSelectElemental(int groupID) {
    CWebREQ_RecruitSelectGroup request;
    request.UseRequestLock = false;
    request.GroupID = groupID;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) {
        // The choice may have been made all the same: the banners are read again from the server, whose elemental
        // banner then shows the chosen element, or the choice again.
        SetData(true);
        co_return;
    }
    SetElementalRemainText();
    SetElementalPages();
    // The current banner may be missing by the time the answer comes, and RefreshDrawButtons does
    // not test for that itself.
    if (m_CurrentRecruitData && m_CurrentRecruitData->Templet) RefreshDrawButtons();
    CUIManager::Instance().SimpleMessage(GetML("SYS_RECRUIT_ELEMENT_SELECT_MSG"), 2);
    SetData(false);
}

// Can be called at any moment, by an event or by a closing purchase, so it tests the current
// banner itself.
void CUIRecruit::RefreshMileageUI() {
    if (!m_CurrentRecruitData || !m_CurrentRecruitData->Templet) return;
    const CRecruitGroupTemplet& group = *m_CurrentRecruitData->Templet;
    m_MileageObject->SetActive(group.RecruitType != TELVA_FES_SELECTION ||
                               CRecruitManager::Instance()->RecruitTelvaFesSeletion.IsSelected());
    const ASSET_TYPE mileage = MileageAsset(group.RecruitType);
    // The string is made for the first featured hero, or for ID 0 on a banner that features none.
    const int pickup = group.PickupIDsList.empty() ? 0 : group.PickupIDsList.front();
    m_MileageText->SetText(CRecruitManager::MakeMileageString(mileage, pickup));
    if (const auto icon = CUICommonSprites::GetIcon(mileage)) m_MileageIconImage->SetSprite(icon);
    m_MileageButtonNameText->SetText(CRecruitManager::GetMileageButtonName(mileage));
}

// Follows purchases, rewards and requests to hide made elsewhere. A mission reward may change what
// can be paid, so top bar, tab cells and both prices are refreshed together.
void CUIRecruit::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        case IEventType::UI_RECRUIT_MILEAGE_BUY: return RefreshMileageUI();
        case IEventType::UI_RECRUIT_MISSION_REWARD:
            UpdateTop(true);
            m_RecruitTabScrollView->UpdateCells();
            // The price methods read the banner unchecked, unlike UpdateTop above, which returns
            // by itself when there is none.
            if (m_CurrentRecruitData && m_CurrentRecruitData->Templet) {
                SetRecruitTicketAssetPriceOne();
                SetRecruitTicketAssetPriceTen();
            }
            return;
        case IEventType::UI_RECRUIT_HIDE:
            // The argument says whether to hide, so it is inverted for SetMainShown. An event
            // without arguments is ignored.
            if (!args.empty()) SetMainShown(!EventArg<bool>(args, 0));
            return;
        default: return;
    }
}

// The free button and the one-draw button take turns, and this method sets both on each path. As
// long as a free draw is left, no price is worked out for a single draw.
void CUIRecruit::SetRecruitTicketAssetPriceOne() {
    const CRecruitGroupTemplet& group = *m_CurrentRecruitData->Templet;
    if (m_CurrentRecruitData->IsBuyFree()) {
        if (const auto icon = CUICommonSprites::GetIcon(group.AssetType)) m_FreePriceIconImage->SetSprite(icon);
        // The first number is what remains: with a limit of 3 and a FreeCount() of 1, the text
        // ends in 2/3.
        m_FreeNameText->SetText(Format("{0} {1}/{2}", GetML("SYS_SHOP_PRICE_FREE"),
                                       group.FreeCount - m_CurrentRecruitData->FreeCount(), group.FreeCount));
        m_FreeButton->GetNode()->SetActive(true);
        m_OneButton->GetNode()->SetActive(false);
        return;
    }
    m_OneButton->GetNode()->SetActive(true);
    m_FreeButton->GetNode()->SetActive(false);
    SetTicketPrice(RECRUIT_PRICE_TYPE::PRICE_1);
}

void CUIRecruit::SetRecruitTicketAssetPriceTen() { SetTicketPrice(RECRUIT_PRICE_TYPE::PRICE_10); }

// Writes icon and amount for one or for ten draws; what is to be paid comes from ShownPrice. If no
// icon is found, the image keeps the one it had, while the amount is still replaced.
void CUIRecruit::SetTicketPrice(RECRUIT_PRICE_TYPE type) {
    if (type == RECRUIT_PRICE_TYPE::NONE) return;
    const bool ten = type == RECRUIT_PRICE_TYPE::PRICE_10;
    const ShownCost cost = ShownPrice(ten ? RBT_RECRUIT_10 : RBT_RECRUIT_1);
    // An item that is no recruit ticket shows the first ticket's icon here.
    const bool itemTicket = cost.Ticket && m_CurrentRecruitData->Templet->RecruitTicketType == RTT_ASSET::RTT_ITEM;
    const auto icon = cost.Icon || !itemTicket ? cost.Icon : CUICommonSprites::GetIcon(RECRUIT_ITEM_ICON(1));
    if (icon) (ten ? m_TenPriceIconImage : m_OnePriceIconImage)->SetSprite(icon);
    (ten ? m_TenPriceText : m_OnePriceText)->SetText(Format("{0:N0}", cost.Price));
}

// Works out what a draw is shown to cost. Crystals have a fixed price; otherwise a ticket is
// looked for, and if none can be used the banner's own currency and price are returned.
CUIRecruit::ShownCost CUIRecruit::ShownPrice(RECRUIT_BUY_TYPE type) const {
    const CRecruitGroupTemplet& group = *m_CurrentRecruitData->Templet;
    if (type == RBT_CRYSTAL)
        return {.Icon = CUICommonSprites::GetIcon(ASSET_TYPE::AT_CRYSTAL), .Price = group.Price_Pay};
    // A ticket value of 0 or less is treated as 1. Otherwise a holding of 0 would pass the
    // comparison below, and a ticket that the player does not have would be shown at a price of 0.
    const int value = std::max(1, group.RecruitTicketValue);
    // The value of the enum serves as the number of draws, so a ticket value of 2 makes a price of
    // 20 for ten draws.
    const int draws = int(type == RBT_RECRUIT_10 ? RECRUIT_PRICE_TYPE::PRICE_10 : RECRUIT_PRICE_TYPE::PRICE_1);

    int ticketID = 0;
    int64_t held = 0;
    if (group.RecruitTicketType == RTT_ASSET::RTT_ASSET) {
        const int64_t free = RecruitTickets::Held(group, group.RecruitTicketID_FREE);
        // Free tickets come first, but just when they cover the ticket value. With a value of 2
        // and one free ticket, the regular ticket is taken and its own holding counts.
        ticketID = free >= value ? group.RecruitTicketID_FREE : group.RecruitTicketID;
        held = RecruitTickets::Held(group, ticketID);
    } else if (group.RecruitTicketType == RTT_ASSET::RTT_ITEM) {
        // A free ticket that is held is shown, even where there are too few of it.
        ticketID = group.RecruitTicketID_FREE > 0 && ItemQuantity(group.RecruitTicketID_FREE) > 0
                       ? group.RecruitTicketID_FREE
                       : group.RecruitTicketID;
        held = ticketID > 0 ? ItemQuantity(ticketID) : 0;
    }
    if (ticketID > 0 && held >= value)
        return {.Icon = RecruitTickets::Icon(group, ticketID), .Price = int64_t(value) * draws, .Ticket = true};
    return {.Icon = CUICommonSprites::GetIcon(group.AssetType), .Price = draws == 10 ? group.Price_10 : group.Price_1};
}

// Builds the top bar for the current banner from nothing, so no entry of the previous type
// remains. The additions and removals are followed by a single Refresh at the end.
void CUIRecruit::UpdateTop(bool showBack) {
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top || !m_CurrentRecruitData || !m_CurrentRecruitData->Templet) return;
    const RECRUIT_TYPE type = m_CurrentRecruitData->Templet->RecruitType;
    top->ClearMaskTopMenu();
    for (const auto mask :
         {TT_BACK, TT_FREE_CRISTAL, TT_PAY_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_HELP, TT_CHARACTER_PIECE})
        top->AddMaskTopMenu(mask, false);

    // The icon with a count is added for the types that SetTopTicketCount fills, here and for the
    // demiurge below. A new type with a ticket has to be entered in both methods, or the count
    // would stay hidden or show an old value.
    if (IsAnyOf(type, NORMAL, PICKUP, SEASONAL, TELVA_FES, CUSTOM, TELVA_FES_SELECTION, EQUIPMENT_SELECTION)) {
        top->AddMaskTopMenu(TT_RECRUITE_TICKET, false);
        top->AddMaskTopMenu(TT_ICON_TEXT, false);
    }
    if (type == DEMIURGE) {
        top->AddMaskTopMenu(TT_DEMIURGE, false);
        top->AddMaskTopMenu(TT_ICON_TEXT, false);
    }
    if (type == SEASONAL_SELECTION) top->AddMaskTopMenu(TT_RECRUITE_TICKET, false);
    if (type == ELEMENTAL || type == EQUIPMENT_SELECTION) top->RemoveMaskTopMenu(TT_CHARACTER_PIECE, false);

    SetTopTicketCount(*top);
    // Removed last, because the common entries added above include both the back button and the
    // title.
    if (!showBack) {
        top->RemoveMaskTopMenu(TT_BACK, false);
        top->RemoveMaskTopMenu(TT_TITLE, false);
    }
    top->Refresh();
    top->ShowRecruiteType(type);
}

void CUIRecruit::SetTopTicketCount(CUITopMenu& top) const {
    if (!m_CurrentRecruitData || !m_CurrentRecruitData->Templet) return;
    const RECRUIT_TYPE type = m_CurrentRecruitData->Templet->RecruitType;
    // The top bar counts the free tickets of the banner's kind.
    RECRUIT_ITEM_NUM ticketItem{};
    switch (type) {
        case NORMAL: ticketItem = RECRUIT_ITEM_NUM::NORMAL_FREE; break;
        case PICKUP:
        case CUSTOM: ticketItem = RECRUIT_ITEM_NUM::PICKUP_FREE; break;
        case SEASONAL:
        case TELVA_FES:
        case TELVA_FES_SELECTION: ticketItem = RECRUIT_ITEM_NUM::SEASONAL_FREE; break;
        case EQUIPMENT_SELECTION: ticketItem = RECRUIT_ITEM_NUM::EQUIPMENT_FREE; break;
        default: break;
    }
    using PPU = CUITopMenu::PLAYER_PROPERTY_UI;
    // A ticket of 0 means that the type has none in the switch above, and the count is left alone.
    // Otherwise the icon number is the item ID less 1000000, so an ID of 1000003 gives icon 3.
    if (const int ticket = int(ticketItem); ticket > 0) {
        top.UpdatePropertyIconAndCount(PPU::PPU_ICON_TEXT,
                                       CUICommonSprites::GetIcon(RECRUIT_ITEM_ICON(ticket - 1000000)),
                                       ItemQuantity(ticket), "{0}", 0);
    } else if (type == DEMIURGE) {
        top.UpdatePropertyIconAndCount(PPU::PPU_ICON_TEXT, CUICommonSprites::GetIcon(ASSET_TYPE::AT_DEMIURGE_FREE),
                                       CPlayer::GetAssetQuantity(ASSET_TYPE::AT_DEMIURGE_FREE), "{0}", 0);
    }
}

void CUIRecruit::HideTopForDraw() const {
    CUIManager::HideTopMenu(true);
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    // What the draw paid and gave is counted while the bar is away, so that it comes back right.
    top->UpdateProperty();
    SetTopTicketCount(*top);
}

// Opens the rates for the group that would really be drawn, which is not always that of the
// current tab. The custom banner keeps its group and passes the selected characters along.
void CUIRecruit::OnClickRate() {
    if (!m_CurrentRecruitData || !m_CurrentRecruitData->Templet) return;
    std::vector<int> targets;
    Row<CRecruitGroupTemplet> group = m_CurrentRecruitData->Templet;
    if (group->RecruitType == CUSTOM) targets = CRecruitManager::Instance()->RecruitCustomPickup.SelectedCharIDList;
    if (group->RecruitType == ELEMENTAL)
        if (const auto chosen =
                RecruitTables::Instance().GetRecruitGroupTemplet(CRecruitManager::Instance()->m_nElementalPickupID))
            group = chosen;
    // Before the choice the rates are those of the hero of the season on show.
    if (group->RecruitType == SEASONAL_SELECTION &&
        !CRecruitManager::Instance()->RecruitSeasonalSelection.IsSelected() && m_SeasonalSelectionPage &&
        m_SeasonalSelectionPage->SelectRecruit())
        group = m_SeasonalSelectionPage->SelectRecruit();
    m_RateInfo = CUIManager::Instance().GetUI<CUIRecruitRateInfoPopup>();
    m_RateInfo->Open(group, std::move(targets));
}

// Opens the mileage shop. The equipment and custom banners first ask for a complete selection and
// answer with a message if a slot is still open. The callback brings the mileage shown here up to
// date after a purchase.
void CUIRecruit::OnClickMileage() {
    if (!m_CurrentRecruitData || !m_CurrentRecruitData->Templet) return;
    // Equipment has a popup of its own, so this branch returns without reaching the common one.
    if (m_CurrentRecruitData->Templet->RecruitType == EQUIPMENT_SELECTION) {
        const CRecruitEquipmentPickup& pickup = CRecruitManager::Instance()->RecruitEquipmentPickup;
        if (!pickup.IsSelected || !pickup.IsAllSelected()) {
            CUIMessageBox::NotifyMessage(GetML("SYS_EQUIP_GACHA_CUSTOM_DESC_05"));
            return;
        }
        CUIManager::Instance().GetUI<CUIRecruitEquipMileageGoodsPopup>()->Open(m_CurrentRecruitData,
                                                                               Guard([this] { RefreshMileageUI(); }));
        return;
    }
    if (m_CurrentRecruitData->Templet->RecruitType == CUSTOM &&
        !CRecruitManager::Instance()->RecruitCustomPickup.IsAllSelected()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_MSG_CUSTOM_RECRUIT_EMPTY_SLOT"));
        return;
    }
    m_MileageGoodsPopup = CUIManager::Instance().GetUI<CUIRecruitMileageGoodsPopup>();
    m_MileageGoodsPopup->Open(m_CurrentRecruitData, Guard([this] { RefreshMileageUI(); }));
}

// Called by the equipment page when its selection changes. The type is tested because the page is
// kept after another banner has been selected, and the buttons of that banner must not be changed.
// The order of the two calls is the same as in SetCurrentData.
void CUIRecruit::RefreshEquipmentSelectionUI() {
    if (!m_CurrentRecruitData || !m_CurrentRecruitData->Templet ||
        m_CurrentRecruitData->Templet->RecruitType != EQUIPMENT_SELECTION)
        return;
    RefreshDrawButtons();
    SetEquipmentPanel();
}

void CUIRecruit::OnClickResultConfirm() { m_ResultObject->SetActive(false); }

bool CUIRecruit::IsResultShown() const { return m_ResultObject->IsActive(); }

// Goes from the results back to the banner. The same banner is set again because a draw changes
// the tickets held and the free draws left, and with them the prices and buttons.
void CUIRecruit::ShowMainView() {
    OnClickResultConfirm();
    SetMainShown(true);
    CUIManager::HideTopMenu(false);
    SetCurrentData(m_CurrentRecruitData);
}

// True lets the back step close the window; false keeps it open. During a draw or its show the
// press has no effect. With results on screen the first press returns to the banner, and the next
// one may leave.
bool CUIRecruit::OnTopMenuBackStep() {
    if (m_bGachaPlaying || m_bOpenSlotPlaying || (m_RecruitDirecting && m_RecruitDirecting->IsOpen)) return false;
    if (IsResultShown()) {
        ShowMainView();
        return false;
    }
    return true;
}

// The main view and its background are separate nodes and are switched together, so that neither
// is left standing alone behind a draw or its results.
void CUIRecruit::SetMainShown(bool shown) {
    m_MainObject->SetActive(shown);
    m_MainGround->SetActive(shown);
}
