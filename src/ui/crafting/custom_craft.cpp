/*
 * Runs the window in which one piece is built chapter by chapter, and the hub corner that sells an
 * extra craft. The state is the CCustomCraft of CFacilityManager, reached through Craft(). OnOpen
 * turns the completed chapter into the selected one and shows either the empty state or, through
 * UpdateUI, the chapter buttons, the piece so far and the panels. The panel that accepts the
 * chapter is handed to the bottom buttons, which pass taps on to it. After a purchase or a reset
 * in the window the craft is requested again and the window reopened.
 */
#include "ui/crafting/custom_craft.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/home_base/crafting.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/system_string.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/messages/craft_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/crafting/custom_craft_buy.h"
#include "ui/crafting/custom_craft_consecutive.h"
#include "ui/crafting/custom_craft_select.h"
#include "ui/display/stat_texts.h"
#include "ui/display/text_colors.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/lobby/lobby_button.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

namespace {

using Chapter = CUSTOM_CRAFT_CHAPTER_TYPE;

// Both CoBought routines keep the windows locked this long, so the effect is seen before anything
// is redrawn.
constexpr float PurchaseEffectSeconds = 1.3f;
// A server whose reset time stays in the past is asked again no sooner than this.
constexpr double ReloadSeconds = 10;
// Stored while CreateStatus is 0. It is not a date, so ShouldStoreResetTime lets a real reset time
// replace it later.
constexpr std::string_view NotPlay = "NotPlay";
constexpr std::string_view RedDotFormat = "yyyy-MM-ddTHH:mm:ss.fffZ";
// A completion that the held effection does not reach is priced in this red.
constexpr Color ShortCostColor{1, 0.2627451f, 0.16078432f, 1};

int Config(GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); }

CFacilityManager::CCustomCraft& Craft() { return CFacilityManager::CustomCraft(); }

void Toast(std::string_view key) { CUIManager::Instance().SimpleMessage(GetML(key)); }

void PlayUi(const std::string& sound) { CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, sound); }

Shared<Sprite> ItemSprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name);
}

/// The precision key that pays for an extra craft, if the player holds one.
Shared<CItem> HeldKey(int keyID) {
    // A stack with Quantity 0 counts as no key. Callers test only the pointer, so without this
    // they would offer a payment the player cannot make.
    const Shared<CItem> key = keyID > 0 ? CPlayer::ItemInventory().FindItemByTempletID(keyID) : nullptr;
    return key && key->Quantity > 0 ? key : nullptr;
}

void ShowPrice(const Handle<Text>& text, int64_t price, bool enough, Color shortColor) {
    text->SetText(Format("{0:N0}", price));
    text->SetColor(enough ? Color::White : shortColor);
}

constexpr const char* ChapterKeys[] = {"SYS_CRAFT_DETAILS_CHAPTER_01", "SYS_CRAFT_DETAILS_CHAPTER_02",
                                       "SYS_CRAFT_DETAILS_CHAPTER_03", "SYS_CRAFT_DETAILS_CHAPTER_04"};

}  // namespace

// Rules

CUSTOM_CRAFT_CHAPTER_TYPE CustomCraftRules::SelectedChapter(int completed) {
    // The chapter to work on is the one after the last completed: 0 gives 1, 2 gives 3. With all
    // of them done it stays on SubOption.
    return Chapter(std::clamp(completed + 1, 1, int(Chapter::SubOption)));
}

// Only the chapter right after the completed ones, and those before it, are open. With 2
// completed, 3 < 3 is false and chapter 3 opens, while chapter 4 stays locked.
bool CustomCraftRules::IsChapterLocked(int completed, CUSTOM_CRAFT_CHAPTER_TYPE chapter) {
    return completed + 1 < int(chapter);
}

// The main option is charged only for weapons and accessories and is 0 for other sub types.
// SubOption falls to the default 0, as its price per change is drawn separately in SetData, and so
// does None, used when there is no panel.
int64_t CustomCraftRules::CompleteCost(CUSTOM_CRAFT_CHAPTER_TYPE chapter, int subType) {
    switch (chapter) {
        case Chapter::SubType: return Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_PARTS);
        case Chapter::SpecialOption: return Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_SPECIAL);
        case Chapter::MainOption:
            return subType == int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON) || subType == int(ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY)
                       ? Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_MAIN)
                       : 0;
        default: return 0;
    }
}

std::string CustomCraftRules::MainOptionLines(const std::vector<int>& optionIDs) {
    std::string lines;
    for (const int id : optionIDs) {
        const auto option = ItemTables::Instance().GetItemOptionTemplet(id);
        // The first id without a record ends the list, so ids after it are not shown either.
        if (!option) break;
        if (!lines.empty()) lines += "\n";
        lines += CUtilUI::GetStatTypeText(option->StatType, option->ApplyingType);
    }
    return lines;
}

// Builds a local CItem from the craft in progress, for the info popup and the confirmation card.
// Slots still at 0 are dropped, so a half-finished craft can be shown too.
Shared<CItem> CustomCraftRules::PreviewItem(const CCustomCraftData& craft) {
    WSItemData data;
    data.ItemID = craft.ItemID;
    data.Quantity = 1;
    for (const int id : craft.OptionList)
        if (id != 0) data.OptionList.push_back(id);
    auto& subOptions = data.SubOptionList.emplace();
    for (const WSSubOption& option : craft.SubOptionList)
        if (option.OptionID != 0) subOptions.push_back(option);
    const Shared<CItem> item = MakeShared<CItem>(data);
    if (!item->Templet) return item;
    // The piece is shown as it leaves the workshop: no growth on its main options, its unique options at level 1.
    // An id without a record is left out, as the item's own lists never hold one.
    item->m_MainOptionList.clear();
    for (const int id : craft.OptionList)
        if (id != 0 && ItemTables::Instance().GetItemOptionTemplet(id))
            item->m_MainOptionList.push_back(MakeShared<CItemMainOption>(id, 0.0f, 0.0f, item.Get()));
    item->m_UniqueOptionList.clear();
    for (const int id : item->Templet->UniqueOptionIDList)
        if (id != 0 && ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(id))
            item->m_UniqueOptionList.push_back(CItemSpecialOption::AtBuffLevel(id, 1));
    return item;
}

// Says whether the stored reset time may be overwritten: yes if none is stored or it has passed,
// no while it still lies ahead. Text that does not parse, such as NotPlay, counts as DateTime::Min
// and so as long past.
bool CustomCraftRules::ShouldStoreResetTime(std::string_view stored, DateTime now) {
    if (stored.empty()) return true;
    const auto noted = DateTime::Parse(stored);
    return now > (noted ? noted->ToUniversalTime() : DateTime::Min());
}

std::string CustomCraftRules::RedDotKey() { return CFacilityManager::CCustomCraft::RedDotKey(); }

// Chapter buttons

void CUICustomCraftChapterButtonItem::SetData(CUSTOM_CRAFT_CHAPTER_TYPE chapter, CUSTOM_CRAFT_CHAPTER_TYPE selected,
                                              int completed, std::function<void(CUSTOM_CRAFT_CHAPTER_TYPE)> onClick) {
    m_eThisChapterType = chapter;
    m_eCompleteChapterType = completed;
    m_OnClickItem = std::move(onClick);
    const bool locked = CustomCraftRules::IsChapterLocked(completed, chapter);
    const bool complete = completed >= int(chapter);
    m_LockObject->SetActive(locked);
    m_CompleteObject->SetActive(complete);
    m_SelectObject->SetActive(chapter == selected);
    // A chapter cannot be both locked and complete. With 2 completed, chapters 1 and 2 are
    // complete, 4 is locked, and chapter 3 is neither and hides the icon root.
    m_IconRootObject->SetActive(locked || complete);
    const int index = int(chapter) - 1;
    for (size_t i = 0; i < m_NameTexts.size(); ++i) {
        m_NameTexts[i]->SetText(index >= 0 && index < 4 ? GetML(ChapterKeys[index]) : std::string());
        // Text 1 is for the selected look and the others for the normal one, so the two sides of
        // the comparison agree for exactly the texts to show.
        m_NameTexts[i]->GetNode()->SetActive((i == 1) == (chapter == selected));
    }
}

void CUICustomCraftChapterButtonItem::OnClickThisItem() {
    if (CustomCraftRules::IsChapterLocked(m_eCompleteChapterType, m_eThisChapterType))
        return Toast("SYS_CRAFT_DETAILS_ERROR_01");
    // The callback is copied first: it leads to UpdateUI, which calls SetData on this very button
    // and replaces m_OnClickItem while the call is still running.
    if (const auto onClick = m_OnClickItem) onClick(m_eThisChapterType);
}

// The piece so far

void CUICustomCraftLeftTargetItem::UpdateUI(int completed) {
    // Hides everything first, then shows what the craft has reached: nothing without a sub type,
    // the sub type's picture until an item is chosen, then the item with its main options. The
    // early returns rely on that reset.
    const CCustomCraftData& craft = Craft().m_CraftData;
    m_SubTypeSelectImage->GetNode()->SetActive(false);
    m_TargetItemThumbnailSlot->GetNode()->SetActive(false);
    m_ItemDescButtonObject->SetActive(false);
    m_MainOptionRootObject->SetActive(false);
    m_RemainCountText->SetText(GetML("SYS_CRAFT_DETAILS_CRAFT_COUNT", Craft().IsCraftingComplete() ? 0 : 1));
    for (size_t i = 0; i < m_ProgressDotObjects.size(); ++i) m_ProgressDotObjects[i]->SetActive(int(i) < completed);
    SetEffectDeactive();
    if (craft.ItemSubType == 0) return;
    if (craft.ItemID == 0) {
        // Sub type 2 uses the first sprite, 3 the second. A sub type of 1, or one past the list,
        // shows no picture.
        const int index = craft.ItemSubType - 2;
        if (index >= 0 && size_t(index) < m_SubTypeSprites.size()) {
            m_SubTypeSelectImage->GetNode()->SetActive(true);
            m_SubTypeSelectImage->SetSprite(ItemSprite(m_SubTypeSprites[size_t(index)]));
        }
        return;
    }
    m_TargetItemThumbnailSlot->GetNode()->SetActive(true);
    m_TargetItemThumbnailSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, craft.ItemID, 1);
    m_ItemDescButtonObject->SetActive(completed > 2);
    if (craft.GetIsMainOption()) {
        m_MainOptionRootObject->SetActive(true);
        m_MainOptionText->SetText(CustomCraftRules::MainOptionLines(craft.OptionList));
    }
}

void CUICustomCraftLeftTargetItem::SetEmpty() {
    m_SubTypeSelectImage->GetNode()->SetActive(false);
    m_ItemDescButtonObject->SetActive(false);
    m_TargetItemThumbnailSlot->GetNode()->SetActive(false);
    m_RemainCountText->SetText(Format(GetML("SYS_CRAFT_DETAILS_CRAFT_COUNT"),
                                      Format("<color=red>{0}</color>", Craft().IsCraftingComplete() ? 0 : 1)));
    for (const Handle<Node>& dot : m_ProgressDotObjects) dot->SetActive(false);
    m_MainOptionRootObject->SetActive(false);
    SetEffectDeactive();
}

void CUICustomCraftLeftTargetItem::SetEffectDeactive() {
    for (const Handle<Node>& effect : m_ChapterCompleteEffects) effect->SetActive(false);
    m_SubTypeSelectIconEffect->SetActive(false);
    m_AddOptionEffect->SetActive(false);
    m_MainOptionTextEffect->SetActive(false);
}

// Earlier effects go off first, so only those of the chapter just completed remain. Entry N-1
// belongs to chapter N; the option effect serves SpecialOption and every later chapter, the text
// effect MainOption alone.
void CUICustomCraftLeftTargetItem::SetCompleteEffect(CUSTOM_CRAFT_CHAPTER_TYPE chapter) {
    SetEffectDeactive();
    const int index = int(chapter) - 1;
    if (index >= 0 && size_t(index) < m_ChapterCompleteEffects.size())
        m_ChapterCompleteEffects[size_t(index)]->SetActive(true);
    m_SubTypeSelectIconEffect->SetActive(chapter == Chapter::SubType);
    m_AddOptionEffect->SetActive(chapter >= Chapter::SpecialOption);
    m_MainOptionTextEffect->SetActive(chapter == Chapter::MainOption);
    PlayUi(chapter == Chapter::SubType ? "UI_Add_Custom_Crafting_Equipment" : "UI_Add_Custom_Crafting_Option");
}

void CUICustomCraftLeftTargetItem::OnClickItemSlot() {
    if (Craft().m_CraftData.ItemID == 0) return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>())
        popup->Open(CustomCraftRules::PreviewItem(Craft().m_CraftData), nullptr, false, false);
}

// The bottom buttons

void CUICustomCraftBottomButtonItem::OnCreated() {
    // Read once here; SetData and the click handlers compare the player's assets with these
    // copies, so the price shown is the price checked.
    CUSTOM_CRAFT_COST_SUB_TYPE = Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_PARTS);
    CUSTOM_CRAFT_COST_ITEM_ID = Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_SPECIAL);
    CUSTOM_CRAFT_COST_MAIN_OPTION = Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_MAIN);
    CUSTOM_CRAFT_COST_SUB_OPTION = Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_SUB);
    CUSTOM_CRAFT_COST_CRAFT = Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_GOLD);
}

void CUICustomCraftBottomButtonItem::SetData(Handle<CUICustomCraftSelectBaseItem> panel,
                                             CUSTOM_CRAFT_CHAPTER_TYPE selected) {
    // Called on each UpdateUI with the panel that accepted the selected chapter. Without a panel
    // the chapter is None: the completion cost is 0 and the complete, change and craft handlers
    // return at once.
    m_SelectBaseItem = panel;
    const Chapter chapter = panel ? panel->GetChapterType() : Chapter::None;
    const bool subOptions = chapter == Chapter::SubOption;
    m_ChapterCompleteButton->GetNode()->SetActive(chapter >= Chapter::SubType && chapter <= Chapter::MainOption);
    m_OptionChangeButton->GetNode()->SetActive(subOptions);
    m_ConsecutivelyChange->GetNode()->SetActive(subOptions);

    const int64_t effection = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION);
    m_nCompleteCost = CustomCraftRules::CompleteCost(chapter, Craft().m_CraftData.ItemSubType);
    ShowPrice(m_ChapterCompleteCostText, m_nCompleteCost, effection >= m_nCompleteCost, ShortCostColor);
    if (subOptions)
        ShowPrice(m_OptionChangeCostText, CUSTOM_CRAFT_COST_SUB_OPTION, effection >= CUSTOM_CRAFT_COST_SUB_OPTION,
                  ShortCostColor);
    m_ChapterCompleteButton->SetButtonText(
        GetML(selected == Chapter::SubType ? "SYS_CRAFT_DETAILS_BTN_TEXT_05" : "SYS_CRAFT_DETAILS_BTN_TEXT_03"));
    m_DescText->SetText(
        GetML(selected == Chapter::SubType ? "SYS_CRAFT_DETAILS_TOOLTIP_002" : "SYS_CRAFT_DETAILS_TOOLTIP_003"));
    ShowPrice(m_CraftCostText, CUSTOM_CRAFT_COST_CRAFT,
              CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) >= CUSTOM_CRAFT_COST_CRAFT, Color(1, 0, 0, 1));
    SetRuinIslandButton();
}

void CUICustomCraftBottomButtonItem::SetRuinIslandButton() {
    const auto condition = CNoticeManager::Instance()->GetConditionLockCondition(CONTENT_LOCK_TYPE::PVE_EXPLORATION);
    m_RuinIslandMoveBtn->GetNode()->SetActive(condition != SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide);
    const bool unlocked = CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVE_EXPLORATION);
    // SetData comes through here at every refresh. Without the clear the handlers would pile up,
    // and after three refreshes one tap would move the window three times.
    m_RuinIslandMoveBtn->OnClick.Clear();
    // Both lock values are captured as they were at drawing time; a change shows at the next
    // SetData. The condition from CNoticeManager is answered before the one from
    // CUIContentManager, and each has its own message.
    m_RuinIslandMoveBtn->OnClick.Add([condition, unlocked] {
        if (condition == SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide) return;
        if (condition == SEVER_CONTENT_LOCK_CONDITION_TYPE::Lock) return Toast("MATCH_ERROR_MESSAGE_1222");
        if (!unlocked) return Toast("SYS_CONTENT_POPUP_EXPLORATION_DUNGEON_LOCK");
        CUIManager::MoveWindow(MENU_STATE::RUIN_ISLAND);
    });
}

void CUICustomCraftBottomButtonItem::OnClickCompleteButton() {
    if (!m_SelectBaseItem) return;
    if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION) < m_nCompleteCost) return Toast("SYS_NOT_ENOUGH_ASSET");
    m_SelectBaseItem->OnClickChapterComplete();
}

void CUICustomCraftBottomButtonItem::OnClickSubOptionChangeButton() {
    if (!m_SelectBaseItem) return;
    if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION) < CUSTOM_CRAFT_COST_SUB_OPTION)
        return Toast("SYS_NOT_ENOUGH_ASSET");
    m_SelectBaseItem->OnClickSubOptionChangeOption();
}

void CUICustomCraftBottomButtonItem::OnClickCraftButton() {
    if (!m_SelectBaseItem) return;
    if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < CUSTOM_CRAFT_COST_CRAFT) return Toast("SYS_NOT_ENOUGH_ASSET");
    m_SelectBaseItem->OnClickCraft();
}

// Only the sub option panel can do this; for any other panel the cast gives null and the tap does
// nothing.
void CUICustomCraftBottomButtonItem::OnClickConsecutivelyChange() {
    if (const auto panel = m_SelectBaseItem.As<CUICustomCraftSelectSubOption>()) panel->ConsecutivelyChangeSubOption();
}

void CUICustomCraftBottomButtonItem::OnClickMoveContent() { CUIManager::MoveWindow(MENU_STATE::RUIN_ISLAND); }

// The empty state

void CUICustomCraftRightEmptyItem::Init(std::function<void()> onChange) {
    // Offers one of two payments for an extra craft: a held key, shown as a price of 1, or
    // crystals. The key goes first. Without it the button appears only while IsEnableBonusCraft
    // allows a purchase.
    m_OnChange = std::move(onChange);
    m_AddMaterialID = Config(GAME_CONFIG::PRECISION_MANUFACT_ADD_MATERIAL_ID);
    m_AddMaterialItem = HeldKey(m_AddMaterialID);
    GetNode()->SetActive(true);
    m_BuyCountEffect->SetActive(false);
    m_bAddMaterial = bool(m_AddMaterialItem);
    m_CountBuyButton->m_UseDisableClick = true;
    if (m_bAddMaterial) {
        m_CostText->SetText("1");
        m_CostText->SetColor(CUtilUI::TEXT_ENABLE_COLOR);
        m_CountBuyButton->GetNode()->SetActive(true);
        m_AssetImage->SetSprite(ItemSprite(m_AddMaterialItem->Templet->IconName));
    } else {
        const int price = Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_ADD_COUNT);
        m_CostText->SetText(Format("{0:N0}", price));
        m_CostText->SetColor(CPlayer::IsEnoughCrystal(price) ? CUtilUI::TEXT_ENABLE_COLOR
                                                             : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
        m_CountBuyButton->GetNode()->SetActive(Craft().IsEnableBonusCraft());
        m_AssetImage->SetSprite(CUICommonSprites::GetIcon(ASSET_TYPE::AT_CRYSTAL_FREE));
    }
    m_AddMaterialTextObj->SetActive(!m_bAddMaterial);
    // Init runs again at each reopening in the empty state. Without the stop, an older countdown
    // would go on beside the new one and reload the craft a second time.
    m_Countdown.Stop();
    m_Countdown = Run(CheckResetTime());
    if (const auto countdown = m_RemainTimeText->GetNode()->GetComponent<RectTransform>()) RebuildLayoutNow(countdown);
}

Routine CUICustomCraftRightEmptyItem::CheckResetTime() {
    // Once the reset has passed the window reloads the craft. The reload opens the window again, which starts this
    // again: while the server's reset time stays in the past the reloads are spaced out.
    while (Craft().m_ResetCraftDateTime > CPlayer::ServerTime_RealTime()) {
        m_RemainTimeText->SetText(
            GetML("SYS_CRAFT_DETAILS_COOLTIME") + "\n" +
            GetML("SYS_CRAFT_DETAILS_RESET_PERIOD", CUtilUI::GetRemainTimeText(Craft().m_ResetCraftDateTime)));
        co_await WaitSeconds(1);
    }
    // If the last reload was 2 seconds ago, 8 of the 10 are still waited out. The next time is
    // noted before the callback, because the callback leads to the window reopening and so to this
    // routine starting anew.
    if (const double wait = m_NextReload - Time::UnscaledNow(); wait > 0) co_await WaitRealSeconds(float(wait));
    m_NextReload = Time::UnscaledNow() + ReloadSeconds;
    if (const auto onChange = m_OnChange) onChange();
}

void CUICustomCraftRightEmptyItem::OnClickBuyCount() {
    const int price = Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_ADD_COUNT);
    // A key holder is not asked for crystals. After that, a nonzero BonusCreateStatus ends the tap
    // for either payment, with a message only when GetEnableCraftCount is 0 or less.
    if (!m_bAddMaterial && !CPlayer::IsEnoughCrystal(price))
        return void(CUIManager::Instance().SimpleMessage(GetML(CSystemString::SYS_NOT_ENOUGH_ASSET)));
    if (Craft().m_CraftData.BonusCreateStatus != 0) {
        if (Craft().GetEnableCraftCount() <= 0) Toast("SYS_CRAFT_DETAILS_CANT_PURCHASE_COUNT");
        return;
    }
    if (const auto buy = CUIManager::Instance().GetUI<CUICustomCraftBuy>())
        buy->Open(Guard([this] { Run(CoBought()); }));
}

// Windows stay locked until the effect has played and the reload has been requested, so the
// purchase button cannot be tapped again meanwhile.
Routine CUICustomCraftRightEmptyItem::CoBought() {
    CUIManager& ui = CUIManager::Instance();
    ui.LockWindows(true);
    ui.UpdateTopMenuProperty();
    m_BuyCountEffect->SetActive(true);
    PlayUi("UI_Effect_Custom_Crafting_Reset");
    co_await WaitRealSeconds(PurchaseEffectSeconds);
    if (const auto onChange = m_OnChange) onChange();
    ui.LockWindows(false);
}

// The confirmation before the craft

void CUICustomCraftConfirmPopup::Open(std::function<void()> onConfirm) {
    m_OnCraftConfrim = std::move(onConfirm);
    GetNode()->SetActive(true);
    // Either answer puts the card away and the popup with it; a yes then crafts.
    m_ItemToolTip->SetCustomCraft(CustomCraftRules::PreviewItem(Craft().m_CraftData), Guard([this](bool yes) {
                                      const auto confirm = m_OnCraftConfrim;
                                      Close();
                                      if (yes && confirm) confirm();
                                  }));
}

// Also called from OnAwake, before the popup has ever been opened, so it must not depend on Open
// having run.
void CUICustomCraftConfirmPopup::Close() {
    if (m_ItemToolTip) m_ItemToolTip->Close();
    GetNode()->SetActive(false);
}

bool CUICustomCraftConfirmPopup::IsShown() const { return GetNode()->IsActive(); }

// The window

TextHash CUICustomCraft::GetWindowNameID() { return CSystemString::SYS_CUSTOM_CRAFT; }

void CUICustomCraft::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_HELP, TT_CREDIT, TT_AT_25, TT_ALL_CRISTAL, TT_ALL_MENU};
}

// The popups belong to the window but are used by the sub option panel, so they are lent to it
// here, before any opening. For other panels the cast gives null.
void CUICustomCraft::OnAwake() {
    m_ConsecutivelyMainPopup->Hide();
    m_ConsecutivelyNoticePopup->Hide();
    m_ConsecutivelyAfootPopup->Hide();
    m_CraftConfrimPopup->Close();
    for (const auto& panel : m_SelectItems) {
        const auto subOptions = panel.As<CUICustomCraftSelectSubOption>();
        if (!subOptions) continue;
        subOptions->m_ConsecutivelyMainPopup = m_ConsecutivelyMainPopup;
        subOptions->m_ConsecutivelyNoticePopup = m_ConsecutivelyNoticePopup;
        subOptions->m_ConsecutivelyAfootPopup = m_ConsecutivelyAfootPopup;
        subOptions->m_ConfirmPopup = m_CraftConfrimPopup;
    }
}

// Runs again when OnChangeCountData reopens the window, so the selection then returns to the
// chapter after the last completed one.
void CUICustomCraft::OnOpen() {
    CUIWindow::OnOpen();
    m_eCompleteType = Craft().m_CraftData.GetLastCompletChapter();
    m_eSelectType = CustomCraftRules::SelectedChapter(m_eCompleteType);
    UpdateRedDotPreference();
    const bool empty = Craft().IsCraftingComplete();
    m_RightEmptyItem->GetNode()->SetActive(empty);
    m_NormalObject->SetActive(!empty);
    m_BottomButtonItem->GetNode()->SetActive(!empty);
    // The empty state and the chapter view exclude each other. UpdateUI is skipped in the empty
    // state, where the left side is drawn by SetEmpty instead.
    if (!empty) return UpdateUI();
    m_LeftTargetItem->SetEmpty();
    m_RightEmptyItem->Init(Guard([this] { OnChangeCountData(); }));
}

void CUICustomCraft::UpdateUI() {
    for (size_t i = 0; i < m_ChapterButtonItems.size(); ++i)
        m_ChapterButtonItems[i]->SetData(Chapter(i + 1), m_eSelectType, m_eCompleteType,
                                         Guard([this](Chapter chapter) { OnClickChapterButtonItem(chapter); }));
    m_LeftTargetItem->UpdateUI(m_eCompleteType);
    Handle<CUICustomCraftSelectBaseItem> active;
    for (const auto& panel : m_SelectItems) {
        panel->m_OnChangeData = Guard([this] { OnChangeData(); });
        // Every panel gets Init, not just the one wanted, so that all of them learn the new
        // selection. The one that returns true goes to the bottom buttons, which must therefore be
        // set last.
        if (panel->Init(m_eSelectType, m_BottomButtonItem, m_LeftTargetItem)) active = panel;
    }
    m_BottomButtonItem->SetData(active, m_eSelectType);
}

// m_eCompleteType stays as it is: looking at an earlier chapter does not undo later ones. Locked
// chapters are refused by the button before this is reached.
void CUICustomCraft::OnClickChapterButtonItem(CUSTOM_CRAFT_CHAPTER_TYPE chapter) {
    m_eSelectType = chapter;
    UpdateUI();
}

void CUICustomCraft::OnChangeCountData() {
    CWebREQ_ItemCustomInfo request;
    CNetwork::Request(request, Guard([this](Shared<CWebRES_ItemCustomInfo>) { OpenUI(); }));
}

void CUICustomCraft::UpdateRedDotPreference() {
    const std::string key = CustomCraftRules::RedDotKey();
    const CFacilityManager::CCustomCraft& craft = Craft();
    // The key holds the player's own number already: it is a device preference, as the home base's red dot reads it.
    if (craft.m_CraftData.CreateStatus == 0) return Preferences().SetString(key, NotPlay);
    // A stored time that still lies ahead is left alone, even if the craft's reset time differs.
    if (CustomCraftRules::ShouldStoreResetTime(Preferences().GetString(key), CPlayer::ServerTime_RealTime()))
        Preferences().SetString(key, craft.m_ResetCraftDateTime.ToString(RedDotFormat));
}

// One back step deals with one popup, the first shown in this order, and returns false. True comes
// back only when none was shown.
bool CUICustomCraft::OnTopMenuBackStep() {
    if (m_SubOptionChangePopup && m_SubOptionChangePopup->IsActive()) {
        m_SubOptionChangePopup->SetActive(false);
        return false;
    }
    if (m_CraftConfrimPopup->IsShown()) {
        m_CraftConfrimPopup->Close();
        return false;
    }
    if (m_ConsecutivelyMainPopup->IsShown()) {
        m_ConsecutivelyMainPopup->Hide();
        return false;
    }
    if (m_ConsecutivelyNoticePopup->IsShown()) {
        m_ConsecutivelyNoticePopup->OnClickClose();
        return false;
    }
    if (m_ConsecutivelyAfootPopup->IsShown()) {
        // While CheckSleepMode returns true the popup stays up, yet the step still counts as used.
        if (!m_ConsecutivelyAfootPopup->CheckSleepMode()) m_ConsecutivelyAfootPopup->Hide();
        return false;
    }
    return true;
}

// The hub's corner

void CUICustomCraftAgitButtonItem::Init() {
    // Three outcomes: a finished craft with a held key offers the key; otherwise crystals are
    // offered if a bonus craft is allowed and the content unlocked; failing that the buy button is
    // hidden. The mark for a craft in progress shows only in the last case, and only from the
    // first completed chapter on.
    const CFacilityManager::CCustomCraft& craft = Craft();
    m_AddMaterialID = Config(GAME_CONFIG::PRECISION_MANUFACT_ADD_MATERIAL_ID);
    m_AddMaterialItem = HeldKey(m_AddMaterialID);
    m_BuyCountEffect->SetActive(false);
    m_CurrentMakingObject->SetActive(craft.m_CraftData.GetLastCompletChapter() > 0);
    // Reset on each call: left true after the key was spent, it would let OnClickBuyButton skip
    // the crystal check.
    m_bAddMaterial = false;
    const std::string title = GetML("SYS_CRAFT_DETAILS_TITLE");
    if (craft.IsCraftingComplete() && m_AddMaterialItem) {
        m_nCost = 1;
        m_BuyButtonObject->SetActive(true);
        m_BuyCostText->SetText("1");
        m_BuyCostText->SetColor(CUtilUI::TEXT_ENABLE_COLOR);
        m_RemainBuyCount->SetText(title);
        m_CurrentMakingObject->SetActive(false);
        m_bAddMaterial = true;
        m_AssetImage->SetSprite(ItemSprite(m_AddMaterialItem->Templet->IconName));
        return;
    }
    if (!craft.IsEnableBonusCraft() || !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::AGIT_CUSTOM_CRAFT)) {
        m_BuyButtonObject->SetActive(false);
        return;
    }
    m_nCost = Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_ADD_COUNT);
    m_BuyButtonObject->SetActive(true);
    m_BuyCostText->SetText(Format("{0:N0}", m_nCost));
    m_BuyCostText->SetColor(CPlayer::IsEnoughCrystal(m_nCost) ? CUtilUI::TEXT_ENABLE_COLOR
                                                              : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
    const int limit = Config(GAME_CONFIG::SELECT_OPTION_CRAFT_BUY_COUNT);
    // With a limit of 3 and 2 purchases left the title is followed by (2/3); with a limit of 1 the
    // count is left out.
    m_RemainBuyCount->SetText(limit == 1 ? title
                                         : Format("{0} ({1}/{2})", title, craft.GetEnableBonusCraftCount(), limit));
    m_CurrentMakingObject->SetActive(false);
    m_AssetImage->SetSprite(CUICommonSprites::GetIcon(ASSET_TYPE::AT_CRYSTAL_FREE));
}

void CUICustomCraftAgitButtonItem::OnEnable() {
    // The hub draws the corner through `Init` at each opening; shown, it counts down to the reset.
    m_Countdown.Stop();
    // Nothing is counted while CreateStatus is 0 or the content is locked; the routine is then not
    // started and the text is hidden.
    const bool counting =
        Craft().m_CraftData.CreateStatus != 0 && CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::AGIT_CUSTOM_CRAFT);
    m_RemainTimeObject->SetActive(counting);
    if (counting) m_Countdown = Run(CheckResetTime());
}

Routine CUICustomCraftAgitButtonItem::CheckResetTime() {
    while (Craft().m_ResetCraftDateTime > CPlayer::ServerTime_RealTime()) {
        m_RemainTimeText->SetText(
            GetML("SYS_CRAFT_DETAILS_RESET_PERIOD", CUtilUI::GetRemainTimeText(Craft().m_ResetCraftDateTime)));
        co_await WaitSeconds(1);
    }
}

void CUICustomCraftAgitButtonItem::OnClickBuyButton() {
    if (!m_bAddMaterial && !CPlayer::IsEnoughCrystal(m_nCost)) return Toast("SYS_NOT_ENOUGH_ASSET");
    if (const auto buy = CUIManager::Instance().GetUI<CUICustomCraftBuy>())
        buy->Open(Guard([this] { Run(CoBought()); }));
}

// The corner redraws itself with Init after the effect, still under the lock, because Init rereads
// the held key and the price. The preference is changed before the red dot is refreshed.
Routine CUICustomCraftAgitButtonItem::CoBought() {
    CUIManager& ui = CUIManager::Instance();
    ui.LockWindows(true);
    Preferences().SetString(CustomCraftRules::RedDotKey(), "");
    if (m_LobbyButton) m_LobbyButton->UpdateRedDotImage();
    m_BuyCountEffect->SetActive(true);
    PlayUi("UI_Effect_Custom_Crafting_Reset");
    co_await WaitRealSeconds(PurchaseEffectSeconds);
    ui.UpdateTopMenuProperty();
    Init();
    ui.LockWindows(false);
}
