/*
 * Runs the costume tab of the hero window: it lists a hero's costumes, previews the chosen one on
 * the lobby model, says whether it can still be had, and puts an owned one on or leads to its
 * source. OpenPage fills the scroll view and selects the worn costume. A click on a cell passes
 * through the bundle check to DoOnClickSelectCostume, which changes m_nCurrentCostumeID and
 * redraws through Refresh. The buttons, the sale lines, the apply request and the shop jump all
 * work from that id, with 0 standing for the hero's own outfit. The CostumeSale functions hold the
 * date rules that the button and the lines share, and the cells read ownership and the worn
 * costume from the player's data.
 */
#include "ui/growth/character_costume.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/events/event_tables.h"
#include "data/shop/product_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/chat/chatting_manager.h"
#include "features/events/total_event_manager.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "presentation/character/summon_manager.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/tween.h"
#include "ui/controls/tween_group.h"
#include "ui/event_dungeons/event_dungeon.h"
#include "ui/event_dungeons/event_mission_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/missions/battle_pass.h"
#include "ui/shop/step_up_package.h"

#include <algorithm>
#include <utility>

namespace {

// The variable is there for its initializer: it registers the page's name under the costume tab
// during static initialization, so nothing in this file has to call it.
const bool s_CostumePage =
    CharacterInfoPages::Register(CUICharacterInfo::CHARACTER_TAB_TYPE::COSTUME, "CUICharacterCostume");

// The hero's own outfit (0) counts as owned without asking the collection, so it can always be
// applied and never shows a sale line or the shop button.
bool Owns(int costumeID) { return costumeID == 0 || CPlayer::CharacterCostume().IsHaveCostume(costumeID); }

// A costume id that the table lacks gives an empty name rather than a placeholder.
std::string NameOf(int costumeID) {
    if (costumeID == 0) return GetML("SYS_COSTUME_DEFAULT");
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(costumeID);
    return costume ? GetML(costume->CostumeNameIDSymbol) : std::string();
}

// Tries the costume's model for the wearer, then the fused form's model, then the hero's original
// one. A costume id missing from the table falls through to the same result as 0, so the preview
// still gets a model to load.
int ModelOf(const CCharacterData& character, int costumeID) {
    const int wearer = character.IsFusion() ? character.FusionCharID : character.ID();
    if (costumeID != 0) {
        const auto costume = CharacterTables::Instance().GetCostumeTemplet(costumeID);
        if (costume) return costume->GetModelNameID(wearer);
    }
    if (character.IsFusion())
        if (const auto fused = CharacterTables::Instance().GetCharacterTemplet(character.FusionCharID))
            return fused->ModelID;
    return character.OriginalModelID();
}

// Null when there is no lobby scene; callers test the result before they touch the model.
Handle<CLobbyCharacterController> CostumeDetailView() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    return lobby ? lobby->DetailViewCharacter() : nullptr;
}

}  // namespace

// The sale

namespace {

// The two extreme dates stand for "no date set", so neither may be compared with the clock.
bool IsDate(DateTime date) { return date != DateTime::Max() && date != DateTime::Min(); }

using Purchase = CEnums::CostumePurchaseType;

// Compares enum positions, so it relies on the order of the declaration: a purchase type placed
// between CPT_SHOP and CPT_PACKAGE_SHOP is treated as a shop sale by UpdateTexts.
bool IsSoldInAShop(Purchase type) {
    return int(type) >= int(Purchase::CPT_SHOP) && int(type) <= int(Purchase::CPT_PACKAGE_SHOP);
}

}  // namespace

// The end moment itself still belongs to the sale, since only a later server time counts as ended.
// For a sale from day 10 to day 20, day 5 gives false here and true in IsProductTimeStart, day 15
// gives false in both, and day 21 gives true here only.
bool CostumeSale::IsProductTimeEnd(int productID) {
    if (productID <= 0) return false;
    const auto product = ProductTables::Instance().GetProductTemplet(productID);
    // IsProductTimeStart answers true for a missing product as well, so such a costume is neither
    // on sale nor given a shop button.
    if (!product) return true;
    if (!IsDate(product->EndDateTime)) return false;
    return CPlayer::ServerTime_RealTime() > product->EndDateTime;
}

// At the exact start moment this is already false, so the sale counts as begun.
bool CostumeSale::IsProductTimeStart(int productID) {
    if (productID <= 0) return false;
    const auto product = ProductTables::Instance().GetProductTemplet(productID);
    if (!product) return true;
    if (!IsDate(product->EndDateTime)) return false;
    return CPlayer::ServerTime_RealTime() < product->StartDateTime;
}

bool CostumeSale::IsCostumeEndText(int costumeID) {
    if (Owns(costumeID)) return false;
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(costumeID);
    if (!costume) return false;
    // A Value of 0 names no product, and IsProductTimeEnd would answer false for it; the separate
    // test is what makes such a costume read as ended.
    return costume->Value == 0 || IsProductTimeEnd(costume->Value);
}

bool CostumeSale::IsCostumeStartText(int costumeID) {
    if (Owns(costumeID)) return false;
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(costumeID);
    // With a Value of 0 this is false, so a costume without a product shows the ended line alone.
    return costume && IsProductTimeStart(costume->Value);
}

bool CostumeSale::IsEnableGetEventMission(int eventDungeonID) {
    const auto dungeon = EventDungeonTables::Instance().GetEventDungeonTemplet(eventDungeonID);
    return dungeon && dungeon->IsEnableTime();
}

// Here the costume's Value is read as an event group, not a product. One open event in the group
// is enough, and an empty group gives false.
bool CostumeSale::IsEnableGetAttendance(int eventUIGroupID) {
    const auto& events = CTotalEventManager::Instance();
    const auto group = EventTables::Instance().GetEventUITempletList(eventUIGroupID);
    return std::ranges::any_of(group, [&](const auto& row) { return row && events.IsOpenEvnetUIID(row->ID); });
}

bool CostumeSale::IsCostumeShopButton(int costumeID) {
    if (Owns(costumeID)) return false;
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(costumeID);
    if (!costume) return false;
    // For a mission costume Value is an event dungeon id, so it must branch off before the product
    // checks below, which would look the same number up in the product table.
    if (costume->CostumePurchaseType == Purchase::CPT_EVENT_MISSION) return IsEnableGetEventMission(costume->Value);
    // Needs a real product whose sale is running: both time checks have to be false. This is why a
    // Value of 0, an ended sale and one not yet begun all hide the button.
    return costume->Value > 0 && !IsProductTimeEnd(costume->Value) && !IsProductTimeStart(costume->Value);
}

// The cell

std::string CUICharacterCostumeScrollCell::IconNameOf(int costumeID, const CCharacterData* character) {
    if (costumeID != 0) {
        const auto costume = CharacterTables::Instance().GetCostumeTemplet(costumeID);
        return costume ? costume->SpriteCostumeIcon : std::string();
    }
    // Only the hero's own outfit needs the hero, because its icon name is built from a model
    // number; a costume carries its icon name in its record.
    if (!character) return {};
    int model = character->ID();
    if (character->IsFusion())
        if (const auto fused = CharacterTables::Instance().GetCharacterTemplet(character->FusionCharID))
            model = fused->ModelID;
    // A model number of 1234 gives "TI_Costume_Clothes_1234_01".
    return Format("TI_Costume_Clothes_{0}_01", model);
}

// Cells are reused for other entries, so each optional mark is set or cleared on every call;
// otherwise a dimmed cell would stay dimmed when it next shows an owned costume.
void CUICharacterCostumeScrollCell::UpdateContent(const int& costumeID) {
    CExtension::SetActive(m_DimObject, false);
    m_NotOwnObject->SetActive(false);
    // Set before UpdateSelection runs at the end, which uses it to choose the costume whose new
    // mark is removed.
    m_CostumeID = costumeID;
    // The hero comes from the player's current selection and not from the page, so the worn state
    // and the default icon follow SelectedCharacterUID.
    const auto character = CPlayer::CharacterInventory().GetCharacter(CPlayer::SelectedCharacterUID);
    // A thumbnail that the art does not hold leaves the template's own in place.
    if (const std::string icon = IconNameOf(costumeID, character.Get()); !icon.empty())
        if (const auto sprite =
                CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_COSTUME, icon, false))
            m_CoustumeImage->SetSprite(sprite);
    m_CoustumeNameText->SetText(NameOf(costumeID));
    if (!Owns(costumeID)) {
        m_NotOwnObject->SetActive(true);
        CExtension::SetActive(m_DimObject, true);
    }
    // Without a hero no cell reads as worn. Worn is tested before owned, so the costume in use
    // does not fall back to the plain owned text.
    const bool worn = character && character->CostumeID == costumeID;
    m_StateText->SetText(worn              ? GetML("SYS_COSTUME_WORN")
                         : Owns(costumeID) ? GetML("SYS_COSTUME_OWNED")
                                           : GetML("SYS_COSTUME_NOT_OWNED"));
    // The dot of this drawing still says new, though choosing the cell just now has seen it.
    CExtension::SetActive(m_RedDotObject, CPlayer::CharacterCostume().IsNewCostumeByCostumeID(costumeID));
    UpdateSelection();
}

void CUICharacterCostumeScrollCell::UpdateSelection() {
    // A cell whose callback has not been set yet counts as not selected.
    const bool selected = IsCurrentSelectFunc && IsCurrentSelectFunc(DataIndex);
    m_CurrentSkinObjects->SetActive(selected);
    m_SelectLineObject->SetActive(selected);
    if (selected) CPlayer::CharacterCostume().RemoveNewCostume(m_CostumeID);
}

void CUICharacterCostumeScrollCell::StartFade(float delay) {
    // The delay must be in place before either way of playing below starts the fade.
    if (m_TweenFade) m_TweenFade->m_fDelay = delay;
    // The cell's "Open" group holds its fade; a cell without one fades by itself.
    if (m_TweenGroupPlayer && m_TweenGroupPlayer->Play("Open")) return;
    if (m_TweenFade) m_TweenFade->Play();
}

// The base class fills the list first, since the fade runs over the cells that are active
// afterwards.
void CUICharacterCostumeScrollView::SetData(Entries entries, bool fillEmpty, bool reset) {
    CUIReuseScrollView::SetData(std::move(entries), fillEmpty, reset);
    // Kept at 1 or more because the loop below divides by it. The division drops the remainder:
    // with 3 cells a line, indexes 0 to 2 start at once, 3 to 5 after 0.1 seconds and 6 to 8 after
    // 0.2.
    const int perLine = std::max(cellCountPerLine(), 1);
    int index = 0;
    for (const auto& cell : GetActiveScrollCells<CUICharacterCostumeScrollCell>())
        cell->StartFade(float(index++ / perLine) * 0.1f);
}

// Searches the data that the list holds now, so SetData has to come first. In the list 0, 501,
// 502, costume 502 gives index 2, and an id that is absent gives -1.
void CUICharacterCostumeScrollView::SelectCell(int costumeID) {
    const auto& ids = *CellData();
    const auto found = std::ranges::find(ids, costumeID);
    m_CurrentSelectIndex = found == ids.end() ? -1 : int(found - ids.begin());
    UpdateCells();
}

void CUICharacterCostumeScrollView::Release() {
    CUIReuseScrollView::Release();
    // An index kept from the old list would point at an unrelated costume in the next one.
    m_CurrentSelectIndex = -1;
}

void CUICharacterCostumeScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const Handle<CUICharacterCostumeScrollCell> costume = cell.As<CUICharacterCostumeScrollCell>();
    if (!costume) return;
    // The callback reads m_CurrentSelectIndex each time it is called, so a new selection needs a
    // redraw of the cells but no new wiring.
    costume->IsCurrentSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
}

// The page

std::vector<int> CUICharacterCostume::CostumesOf(int characterID) {
    auto costumes = CharacterTables::Instance().GetCharCostumeTempletList(characterID);
    std::erase_if(costumes, [](const auto& costume) { return !costume->ShowList; });
    // Highest Sort first, and the stable sort keeps the table's order among equals. Costumes A, B
    // and C with Sort 1, 3 and 3 come out as B, C, A, behind the leading 0.
    std::ranges::stable_sort(costumes, std::greater{}, [](const auto& costume) { return costume->Sort; });
    std::vector<int> ids = {0};
    for (const auto& costume : costumes) ids.push_back(costume->ID);
    return ids;
}

void CUICharacterCostume::OnInitialize() {
    m_CostumeScrollView->OnClickAction = Guard([this](const int& id) { OnClickSelectCostume(id); });
}

void CUICharacterCostume::OpenPage(int64_t characterUID) {
    // The exchange sets the flag and returns its old value, so the click is wired on the first
    // opening and not again on later ones.
    if (!std::exchange(m_bInit, true)) OnInitialize();
    HideSaleLines();
    m_DisplayCostumeList.clear();
    GetNode()->SetActive(true);
    if (const auto visible = m_OnVisibleMenuCallBack) visible(true);
    m_nCurCharacterUID = characterUID;
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    // Without the hero the page stays shown with its sale lines hidden, and the scroll view and
    // the chosen costume are left as they were.
    if (!character) return;
    // The page opens on the costume that the hero wears, so nothing counts as a preview until
    // another one is chosen.
    m_nCurrentCostumeID = character->CostumeID;
    m_CurrentCostumeTemplet = CharacterTables::Instance().GetCostumeTemplet(m_nCurrentCostumeID);
    m_DisplayCostumeList = CostumesOf(character->Templet->ID);
    // Must precede SelectCell, which looks the costume up in the data set here.
    m_CostumeScrollView->SetData(m_DisplayCostumeList, false, true);
    m_CostumeScrollView->SelectCell(m_nCurrentCostumeID);
    Refresh();
}

// Used to choose which bundles to fetch before a preview. It gives 0 when the hero or the
// costume's record is not found.
int CUICharacterCostume::GetSelectCostumeCharacterID(int costumeID) const {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nCurCharacterUID);
    if (!character) return 0;
    const int wearer = character->IsFusion() ? character->FusionCharID : character->ID();
    if (costumeID == 0) return wearer;
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(costumeID);
    return costume ? costume->GetModelNameID(wearer) : 0;
}

void CUICharacterCostume::OnClickSelectCostume(int costumeID) {
    // The model's bundles come first; a tab left meanwhile previews nothing.
    CUtils::EnsureCharacterTestBundles(GetSelectCostumeCharacterID(costumeID), Guard([this, costumeID] {
                                           if (GetNode()->IsActive()) DoOnClickSelectCostume(costumeID);
                                       }));
}

// The second half of a click, run once the bundles are ready. It moves the selection first and
// loads the model after, so the texts and buttons follow the choice even when there is no lobby
// view to show it on.
void CUICharacterCostume::DoOnClickSelectCostume(int costumeID) {
    HideSaleLines();
    m_nCurrentCostumeID = costumeID;
    m_CurrentCostumeTemplet = CharacterTables::Instance().GetCostumeTemplet(costumeID);
    if (!CSummonManager::IsNull()) CSummonManager::Instance()->UnSummonAll();
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nCurCharacterUID);
    if (!character) return;
    m_CostumeScrollView->SelectCell(costumeID);
    if (const Handle<CLobbyCharacterController> view = CostumeDetailView()) {
        view->LoadCharacterCostumeByUID(character->UID, std::to_string(ModelOf(*character, costumeID)),
                                        ANIMATION_TYPE::LOBBY_STAND, false);
        view->SetCharacterExpressionByUID(character->UID);
    }
    Refresh();
}

void CUICharacterCostume::ClosePage() {
    // The model goes back to what the hero wears when a costume was only being looked at.
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nCurCharacterUID);
    const Handle<CLobbyCharacterController> view = CostumeDetailView();
    // Reloads only when the view still shows this hero and the costume looked at differs from the
    // worn one. Another hero's model is left alone, and a costume that has been applied needs no
    // reload.
    if (character && view && view->GetID() == character->ID() && m_nCurrentCostumeID != character->CostumeID)
        view->LoadCharacterByUID(character->UID, ANIMATION_TYPE::LOBBY_STAND);
    CUICharacterInfoPage::ClosePage();
}

void CUICharacterCostume::HideSaleLines() {
    m_CostumeShopButton->SetActive(false);
    m_CostumeUnableText->SetActive(false);
    m_CostumeEventAttendanceInfoText->SetActive(false);
    m_CostumeEndText->GetNode()->SetActive(false);
    m_CostumeStartText->GetNode()->SetActive(false);
}

void CUICharacterCostume::Refresh() {
    // UpdateTexts only turns lines on for the purchase type at hand, and returns early for the
    // hero's own outfit, so lines of the costume chosen before would remain without this.
    HideSaleLines();
    m_CostumeNameText->SetText(NameOf(m_nCurrentCostumeID));
    UpdateButtons();
    UpdateTexts();
}

void CUICharacterCostume::UpdateButtons() {
    m_CostumeApplyButton->GetNode()->SetActive(Owns(m_nCurrentCostumeID));
    SetCostumeShopButton();
}

void CUICharacterCostume::OnClickCostumeApply() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nCurCharacterUID);
    // Nothing is sent for a costume that is not owned or that the hero already wears.
    if (!character || !Owns(m_nCurrentCostumeID) || character->CostumeID == m_nCurrentCostumeID) return;
    // Hero and costume are passed by value, so a choice made while the question box is open does
    // not change what will be requested.
    Run(CoApply(m_nCurCharacterUID, m_nCurrentCostumeID));
}

Routine CUICharacterCostume::CoApply(int64_t uid, int costumeID) {
    // A costume shared by two heroes is worn by one at a time: taking it from the other is asked first.
    const Shared<CCharacterData> other =
        costumeID == 0 ? nullptr : CPlayer::CharacterInventory().IsUsedCostume(costumeID);
    // No question when this hero is itself the one found wearing the costume.
    if (other && other->UID != uid) {
        const auto extra = CharacterTables::Instance().GetCharacterExtraTempletByCharacterID(other->ID());
        const std::string name = extra && extra->ShowNickName ? other->FullName() : other->Name();
        const auto box = CUIMessageBox::QuestionMessage(GetML("SYS_POPUP_COSTUME_DUPLICATION_CHECK_TITLE"),
                                                        GetML("SYS_POPUP_COSTUME_DUPLICATION_CHECK_DESC", name))
                             ->SetYes(GetML("SYS_POPUP_COSTUME_DUPLICATION_CHECK_BUTTON"));
        // Any answer but yes ends the routine before a request is made.
        if (!co_await box->ResultButton()) co_return;
    }
    CWebREQ_CharacterCostume request;
    request.CharUID = std::to_string(uid);
    request.CostumeID = costumeID;
    // The callback form: while another request holds the lock, this one is dropped rather than kept waiting.
    CNetwork::Request(std::move(request), Guard([this, uid, costumeID, other](Shared<CWebRES_CharacterCostume>) {
                          // The previous wearer found before the request is handed on, so that
                          // OnApplied can undress that hero.
                          OnApplied(uid, costumeID, other);
                      }));
}

// Runs on the server's answer. The only hero record it changes is the previous wearer's; the lobby
// models, the cells and the page are then redrawn from the player's data.
void CUICharacterCostume::OnApplied(int64_t uid, int costumeID, const Shared<CCharacterData>& other) {
    CUIManager::Instance().SimpleCommonMessage(GetML("SYS_COSTUME_APPLY_MES", NameOf(costumeID)));
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (const auto character = CPlayer::CharacterInventory().GetCharacter(uid); character && lobby)
        lobby->UpdateLoabbyCharacterCostume(uid, character->ID());
    if (other && other->UID != uid) {
        // Put back to the own outfit before the lobby update below, so that the two heroes are not
        // both recorded with the same costume.
        other->CostumeID = 0;
        // The chat information is refreshed only when the hero who lost the costume is the
        // player's favourite.
        if (other->UID == CPlayer::CharacterInventory().FavoriteCharacterUID())
            CChattingManager::Instance().RequestChatInfoUpdate({}, 0, 0, 0);
        if (lobby) lobby->UpdateLoabbyCharacterCostume(other->UID, other->ID());
    }
    // The cells say which costume is worn now.
    m_CostumeScrollView->UpdateCells();
    Refresh();
}

// Relies on HideSaleLines having run just before. What the record's Value means depends on the
// purchase type: a product for shop sales, an event dungeon for missions, an event group for
// attendance. Types outside these branches, such as the battle pass, show no line.
void CUICharacterCostume::UpdateTexts() {
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(m_nCurrentCostumeID);
    if (!costume) return;
    const auto type = costume->CostumePurchaseType;
    if (IsSoldInAShop(type)) {
        // Both lines have to be set: an owned costume hides both, while one whose product is
        // missing from the table shows both.
        m_CostumeEndText->GetNode()->SetActive(CostumeSale::IsCostumeEndText(m_nCurrentCostumeID));
        m_CostumeStartText->GetNode()->SetActive(CostumeSale::IsCostumeStartText(m_nCurrentCostumeID));
    } else if (type == Purchase::CPT_EVENT_MISSION) {
        m_CostumeUnableText->SetActive(!CostumeSale::IsEnableGetEventMission(costume->Value));
    } else if (type == Purchase::CPT_EVENT_ATTENDENCE) {
        const bool open = CostumeSale::IsEnableGetAttendance(costume->Value);
        // Exactly one of the two attendance lines shows, depending on whether an event of the
        // group is open.
        m_CostumeEventAttendanceInfoText->SetActive(open);
        m_CostumeUnableText->SetActive(!open);
    }
}

void CUICharacterCostume::SetCostumeShopButton() {
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(m_nCurrentCostumeID);
    // Attendance gives it by itself: there is nowhere to go for it.
    const bool shown = costume && CostumeSale::IsCostumeShopButton(m_nCurrentCostumeID) &&
                       costume->CostumePurchaseType != Purchase::CPT_EVENT_ATTENDENCE;
    m_CostumeShopButton->SetActive(shown);
    // The label is left as it was while the button is hidden.
    if (!shown) return;
    const char* label = costume->CostumePurchaseType == Purchase::CPT_BATTLEPASS      ? "SYS_BATTLE_PASS_MOVE"
                        : costume->CostumePurchaseType == Purchase::CPT_EVENT_MISSION ? "SYS_MOVE_EVENT_MISSION"
                                                                                      : "SYS_MOVE_SHOP";
    m_CostumeShopLabel->SetText(GetML(label));
}

// Looks the record up again for the costume chosen now. The hero's own outfit has no record, so
// the call ends there.
void CUICharacterCostume::OnClickCostumeShop() {
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(m_nCurrentCostumeID);
    if (!costume) return;
    switch (costume->CostumePurchaseType) {
        case Purchase::CPT_BATTLEPASS: return CUIManager::Instance().GetUI<CUIBattlePass>()->Open();
        case Purchase::CPT_WORLD_BOSS_SHOP: return CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::WORLD_BOSS);
        case Purchase::CPT_SHOP_ASSET_NORMAL: return CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::NORMAL);
        case Purchase::CPT_EVENT_MISSION:
            // Set before the window move, so the event is already the current one when its window
            // opens.
            CPlayer::CurrentEventID = costume->Value;
            CUIManager::MoveWindow(MENU_STATE::EVENT_DUNGEON, costume->Value, false);
            // Over the event's own window, its missions are where the costume is won.
            Tweens::DelayedCall(CUIManager::Instance().GetUI<CUIEventDungeon>(), 0.1f, [id = costume->Value] {
                // The id was copied into the callback because it runs after this method has
                // returned. Closing the mission popup refreshes the event window only if that
                // window is still open.
                CUIManager::Instance().GetUI<CUIEventMissionPopup>()->Open(id, [] {
                    if (const auto event = CUIManager::Instance().FindOpen<CUIEventDungeon>()) event->RefreshPage();
                });
            }).SetUnscaled();
            return;
        case Purchase::CPT_SHOP:
        case Purchase::CPT_EVENT_SHOP:
        case Purchase::CPT_PACKAGE_SHOP: {
            const auto product = ProductTables::Instance().GetProductTemplet(costume->Value);
            if (!product) return;
            // A step-up package has its own window and opens by product group; other products open
            // the shop on the tab of their category, at the product itself.
            if (product->ProductCategory == PRODUCT_CATEGORY::PC_STEPUP_PACKAGE)
                return CUIManager::Instance().GetUI<CUIStepUpPackageMain>()->Open(product->ProductGroupID);
            const auto& shop = *CShopManager::Instance();
            return CShopManager::Instance()->OpenShopPopup(shop.GetShopTabType(product->ProductCategory), 0,
                                                           product->ID);
        }
        // Attendance costumes end here, in line with SetCostumeShopButton, which does not show the
        // button for them.
        default: return;
    }
}
