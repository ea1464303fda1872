/*
 * Runs the four chapters of a custom craft: the part, the item with its special option, the main
 * options and the sub options, then the craft itself. The panels share the craft data held by
 * CFacilityManager. In the first three, Init copies the saved choice into a pending one, clicks
 * change the pending one, and confirming sends a request whose ItemCustomStep names the chapter.
 * After a confirmed choice m_OnChangeData refreshes the view and the left target item plays the
 * completion effect. The sub option panel also drives the consecutive roll through its three
 * popups.
 */
#include "ui/crafting/custom_craft_select.h"
#include "ui/thumbnails/common_sprites.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "scenes/agit_scene.h"
#include "ui/controls/button.h"
#include "ui/crafting/custom_craft_consecutive.h"
#include "ui/display/asset_names.h"
#include "ui/display/stat_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/option_lines.h"
#include "ui/thumbnails/set_option_text.h"

#include <algorithm>

namespace {

using Chapter = CUSTOM_CRAFT_CHAPTER_TYPE;

constexpr float SelectRollSeconds = 1.3f;

void SelectToast(std::string_view key) { CUIManager::Instance().SimpleMessage(GetML(key)); }

void SetButtonUsable(const Handle<CUIButton>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

Shared<Sprite> SelectSprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name);
}

bool IsWeaponPart(int subType) {
    return subType == int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON) || subType == int(ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY);
}

// The stored level counts from 0, so level 2 is shown as Lv.3; an option without a table row gives
// an empty text.
std::string SubOptionRowText(const WSSubOption& option) {
    const CItemSubOptionData sub(option);
    if (!sub.Templet) return {};
    return Format("{0} {1}  Lv.{2}", CUtilUI::GetStatTypeText(sub.Templet->StatType, sub.Templet->ApplyingType),
                  CUtilUI::GetStatValue(sub), option.Level + 1);
}

}  // namespace

// The base

CFacilityManager::CCustomCraft& CUICustomCraftSelectBaseItem::Craft() { return CFacilityManager::CustomCraft(); }

// The derived panels stop when this returns false, so a panel of another chapter is hidden and
// leaves the shared bottom buttons alone. The bottom and left items are remembered even then.
bool CUICustomCraftSelectBaseItem::Init(CUSTOM_CRAFT_CHAPTER_TYPE selected,
                                        Handle<CUICustomCraftBottomButtonItem> bottom,
                                        Handle<CUICustomCraftLeftTargetItem> left) {
    m_BottomButtonItem = bottom;
    m_LeftTargetItem = left;
    const bool mine = selected == GetChapterType();
    GetNode()->SetActive(mine);
    return mine;
}

// The answer for chapters that cannot craft yet; the sub option panel has its own version that
// does craft.
void CUICustomCraftSelectBaseItem::OnClickCraft() { SelectToast("SYS_CRAFT_DETAILS_TOOLTIP_001"); }

// Common end of chapters 1 to 3: ask, send, refresh, play the effect. A refusal or a failed
// request ends it before the refresh. The arguments are taken by value because they must outlive
// the caller while the routine waits.
Routine CUICustomCraftSelectBaseItem::CoComplete(std::string questionKey, CWebREQ_ItemCustomUpdate request) {
    if (!co_await CUIMessageBox::QuestionMessage(std::string(), GetML(questionKey))->ResultButton()) co_return;
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // The chapter and the left item are read before the callback, and the callback itself is
    // copied, because the refresh may change this panel's state while it runs.
    const Chapter chapter = GetChapterType();
    const auto left = m_LeftTargetItem;
    if (const auto change = m_OnChangeData) change();
    if (left) left->SetCompleteEffect(chapter);
}

// Chapter 1: the part

void CUICustomCraftSelectSubTypeSelectItem::SetData(int pending, std::function<void(int)> onClick) {
    m_OnClickItem = std::move(onClick);
    m_SelectObject->SetActive(pending == m_nItemSubType);
}

void CUICustomCraftSelectSubTypeSelectItem::OnClickThisItem() {
    // The click ends in UpdateButtons, which calls SetData and replaces m_OnClickItem while it is
    // running; calling a copy keeps the running function alive.
    if (const auto onClick = m_OnClickItem) onClick(m_nItemSubType);
}

bool CUICustomCraftSelectSubTypeItem::Init(CUSTOM_CRAFT_CHAPTER_TYPE selected,
                                           Handle<CUICustomCraftBottomButtonItem> bottom,
                                           Handle<CUICustomCraftLeftTargetItem> left) {
    if (!CUICustomCraftSelectBaseItem::Init(selected, bottom, left)) return false;
    // Pending and saved start equal, so the confirm button stays off until another part is picked.
    m_eNowSelectSubType = m_eCompleteSubType = Craft().m_CraftData.ItemSubType;
    UpdateButtons();
    return true;
}

void CUICustomCraftSelectSubTypeItem::UpdateButtons() {
    for (const auto& button : m_SubTypeSelectItems)
        button->SetData(m_eNowSelectSubType, Guard([this](int subType) { OnClickSubTypeSelectItem(subType); }));
    SetButtonUsable(m_BottomButtonItem->m_CraftButton, false);
    // A part type of 0 means none chosen. With 3 saved, a pending 3 keeps the button off and a
    // pending 5 turns it on.
    SetButtonUsable(m_BottomButtonItem->m_ChapterCompleteButton,
                    m_eNowSelectSubType != 0 && m_eNowSelectSubType != m_eCompleteSubType);
}

void CUICustomCraftSelectSubTypeItem::OnClickSubTypeSelectItem(int subType) {
    m_eNowSelectSubType = subType;
    UpdateButtons();
}

void CUICustomCraftSelectSubTypeItem::OnClickChapterComplete() {
    if (m_eNowSelectSubType == 0 || m_eNowSelectSubType == m_eCompleteSubType) return;
    CWebREQ_ItemCustomUpdate request;
    request.ItemCustomStep = 1;
    request.ItemCustomData.ItemSubType = m_eNowSelectSubType;
    // The question differs when a saved part is being replaced rather than set for the first time.
    Run(CoComplete(
        m_eCompleteSubType != 0 ? "SYS_CRAFT_DETAILS_PARTS_CHANGE_CONFIRM" : "SYS_CRAFT_DETAILS_PARTS_CONFIRM",
        std::move(request)));
}

// Chapter 2: the item and its special option

void CUICustomCraftSelectSpecialOptionScrollCell::UpdateContent(const CCustomCraftSpecialOptionData& data) {
    m_Data = data;
    if (data.m_Templet) {
        m_IconImage->SetSprite(SelectSprite(data.m_Templet->IconName));
        m_NameText->SetText(data.m_Templet->NameIDSymbol.GetText());
    }
    RefreshSelect();
}

void CUICustomCraftSelectSpecialOptionScrollCell::RefreshSelect() {
    m_SelectObject->SetActive(IsSelectFunc && IsSelectFunc(m_Data.m_nItemID));
}

void CUICustomCraftSelectSpecialOptionScrollView::InitializeCell(
    Handle<CUIReuseCell<CCustomCraftSpecialOptionData>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The predicate reads m_CurrentSelectID when it is asked, so a cell bound once follows later
    // changes of the selection.
    if (const auto own = cell.As<CUICustomCraftSelectSpecialOptionScrollCell>())
        own->IsSelectFunc = Guard([this](int itemID) { return itemID == m_CurrentSelectID; });
}

void CUICustomCraftSelectSpecialOptionScrollView::RefreshSelection() { UpdateCells(); }

void CUICustomCraftSelectSpecialOptionSelectInfoItem::SetData(
    const std::optional<CCustomCraftSpecialOptionData>& entry) {
    GetNode()->SetActive(entry.has_value());
    if (!entry || !entry->m_Templet) return;
    m_IconImage->SetSprite(SelectSprite(entry->m_Templet->IconName));
    m_NameText->SetText(entry->m_Templet->NameIDSymbol.GetText());
    const auto item = ItemTables::Instance().GetItemTemplet(entry->m_nItemID);
    // The class parts are switched off and cleared first and come back only for an item with a
    // real class limit, so no class of the previously shown item stays.
    m_ClassImage->GetNode()->SetActive(false);
    m_ClassText->SetText({});
    m_ClassText->GetNode()->SetActive(false);
    if (item && item->ClassLimit != CHARACTER_CLASS_TYPE::CCT_NONE &&
        item->ClassLimit != CHARACTER_CLASS_TYPE::CCT_MAX) {
        m_ClassImage->GetNode()->SetActive(true);
        m_ClassImage->SetSprite(SelectSprite(CUtilUI::GetFixedClassIconName(item->ClassLimit)));
        m_ClassText->GetNode()->SetActive(true);
        m_ClassText->SetText(GetML(CSystemString::CHARACTER_CLASS_NAMES[item->ClassLimit]));
    }
    const bool set = item && item->SetOptionID != 0;
    m_SetOptionTextItem->GetNode()->SetActive(set);
    if (set) m_SetOptionTextItem->SetData(entry->m_Templet);
    // A unique option counts only if the first ID is not 0; a list holding just {0} is treated
    // like an empty one.
    const bool unique = item && !item->UniqueOptionIDList.empty() && item->UniqueOptionIDList.front() != 0;
    m_UniqueOptionTextItem->GetNode()->SetActive(unique);
    if (unique) m_UniqueOptionTextItem->SetOptionFromOptionID(entry->m_Templet, true);
}

bool CUICustomCraftSelectSpecialOption::Init(CUSTOM_CRAFT_CHAPTER_TYPE selected,
                                             Handle<CUICustomCraftBottomButtonItem> bottom,
                                             Handle<CUICustomCraftLeftTargetItem> left) {
    if (!CUICustomCraftSelectBaseItem::Init(selected, bottom, left)) return false;
    CCustomCraftData& craft = Craft().m_CraftData;
    SelectOptionData.reset();
    m_ScrollView->m_CurrentSelectID = 0;
    // The saved option is worked out again from the saved item. A set option wins over a unique
    // one: SetOptionID 12 with unique options {7} gives 12. The result goes into the shared craft
    // data, where ShowSelection and OnClickChapterComplete read it as the saved choice.
    if (const auto item = craft.ItemID != 0 ? ItemTables::Instance().GetItemTemplet(craft.ItemID) : nullptr) {
        if (item->SetOptionID != 0)
            craft.m_nCustomCraftSpecialOptionID = item->SetOptionID;
        else if (!item->UniqueOptionIDList.empty() && item->UniqueOptionIDList.front() != 0)
            craft.m_nCustomCraftSpecialOptionID = item->UniqueOptionIDList.front();
    }
    const auto& entries = Craft().GetSpecialOptionList(ITEM_SUB_TYPE(craft.ItemSubType));
    // Finds the list entry for the saved option so that it is shown as selected. The loop does not
    // stop at a match, so if two entries carry the same option the last one is taken.
    if (craft.m_nCustomCraftSpecialOptionID != 0)
        for (const CCustomCraftSpecialOptionData& entry : entries)
            if (entry.m_Templet && entry.m_Templet->ID == craft.m_nCustomCraftSpecialOptionID) {
                SelectOptionData = entry;
                m_ScrollView->m_CurrentSelectID = entry.m_nItemID;
            }
    m_DescText->SetText(
        GetML(IsWeaponPart(craft.ItemSubType) ? "SYS_CRAFT_DETAILS_TOOLTIP_004" : "SYS_CRAFT_DETAILS_TOOLTIP_007"));
    ShowSelection();
    m_ScrollView->OnClickAction =
        Guard([this](const CCustomCraftSpecialOptionData& entry) { OnClickActionCell(entry); });
    m_ScrollView->SetData(entries, false, true);
    return true;
}

void CUICustomCraftSelectSpecialOption::ShowSelection() {
    m_EmptySelectObject->SetActive(!SelectOptionData);
    m_SelectedInfoItem->SetData(SelectOptionData);
    // Saved and chosen are compared by option ID, not by item ID, so another item with the same
    // option leaves the button off.
    const int saved = Craft().m_CraftData.m_nCustomCraftSpecialOptionID;
    SetButtonUsable(m_BottomButtonItem->m_ChapterCompleteButton,
                    SelectOptionData && SelectOptionData->m_Templet && SelectOptionData->m_Templet->ID != saved);
    SetButtonUsable(m_BottomButtonItem->m_CraftButton, false);
}

void CUICustomCraftSelectSpecialOption::OnClickActionCell(const CCustomCraftSpecialOptionData& entry) {
    SelectOptionData = entry;
    m_ScrollView->m_CurrentSelectID = entry.m_nItemID;
    m_ScrollView->RefreshSelection();
    ShowSelection();
}

void CUICustomCraftSelectSpecialOption::OnClickChapterComplete() {
    if (!SelectOptionData || !SelectOptionData->m_Templet) return SelectToast("SYS_CRAFT_DETAILS_TOOLTIP_004");
    const int saved = Craft().m_CraftData.m_nCustomCraftSpecialOptionID;
    if (SelectOptionData->m_Templet->ID == saved) return;
    CWebREQ_ItemCustomUpdate request;
    request.ItemCustomStep = 2;
    request.ItemCustomData.ItemID = SelectOptionData->m_nItemID;
    Run(CoComplete(saved != 0 ? "SYS_CRAFT_DETAILS_OPTION_CHANGE_CONFIRM" : "SYS_CRAFT_DETAILS_OPTION_CONFIRM",
                   std::move(request)));
}

// Chapter 3: the main options

void CUICustomCraftSelectMainOptionSelectOptionItem::SetData(int optionID, const std::vector<int>& pending,
                                                             std::function<void(int)> onClick) {
    m_nOptionID = optionID;
    m_OnClickItem = std::move(onClick);
    const auto option = ItemTables::Instance().GetItemOptionTemplet(optionID);
    const std::string name = option ? CUtilUI::GetStatTypeText(option->StatType) : std::string();
    for (const Handle<Image>& icon : m_IconImages)
        if (option) icon->SetSprite(CUICommonSprites::GetIcon(option->StatType));
    for (const Handle<Text>& text : m_StatTexts) text->SetText(name);
    m_SelectObject->SetActive(std::ranges::find(pending, optionID) != pending.end());
}

void CUICustomCraftSelectMainOptionSelectOptionItem::OnClickItem() {
    // As with the part buttons, the click leads back to SetData, here through UpdateOptions, so a
    // copy is called.
    if (const auto onClick = m_OnClickItem) onClick(m_nOptionID);
}

bool CUICustomCraftSelectMainOption::Init(CUSTOM_CRAFT_CHAPTER_TYPE selected,
                                          Handle<CUICustomCraftBottomButtonItem> bottom,
                                          Handle<CUICustomCraftLeftTargetItem> left) {
    if (!CUICustomCraftSelectBaseItem::Init(selected, bottom, left)) return false;
    const CCustomCraftData& craft = Craft().m_CraftData;
    m_StaticDatas.clear();
    m_SelectDatas.clear();
    if (const auto item = ItemTables::Instance().GetItemTemplet(craft.ItemID)) {
        auto options = CFacilityManager::CCustomCraft::GetMainOptionList(*item);
        m_StaticDatas = std::move(options.Fixed);
        m_SelectDatas = std::move(options.Choosable);
    }
    // OptionList holds fixed and chosen options together. With {11, 25} saved and 11 fixed, the
    // pending list starts as {25}, so the fixed option does not use up the one choice.
    m_CompleteOptionIDList = craft.GetIsMainOption() ? craft.OptionList : std::vector<int>();
    m_SelectOptionIDList.clear();
    for (const int id : m_CompleteOptionIDList)
        if (std::ranges::none_of(m_StaticDatas, [id](const auto& entry) { return entry.m_Templet->ID == id; }))
            m_SelectOptionIDList.push_back(id);

    const bool choosable = !m_SelectDatas.empty();
    m_EmptyObject->SetActive(!choosable);
    m_NormalObject->SetActive(choosable);
    // One option may be chosen if there is anything to choose; 0 later tells
    // OnClickChapterComplete that there is not.
    m_nMaxSelectCount = choosable ? 1 : 0;
    const bool fixed = !m_StaticDatas.empty();
    m_StaticOptionEmptyObject->SetActive(!fixed);
    m_StaticOptionText->GetNode()->SetActive(fixed);
    if (m_StaticOptionIconImage) m_StaticOptionIconImage->GetNode()->SetActive(fixed);
    if (fixed) {
        const auto& option = *m_StaticDatas.front().m_Templet;
        if (m_StaticOptionIconImage) m_StaticOptionIconImage->SetSprite(CUICommonSprites::GetIcon(option.StatType));
        m_StaticOptionText->SetText(
            Format("{0} {1}", CUtilUI::GetStatTypeText(option.StatType, option.ApplyingType),
                   CUtilUI::GetStatValue(option.StatType, option.ApplyingType, option.OptionValue)));
    }
    UpdateOptions();
    return true;
}

void CUICustomCraftSelectMainOption::UpdateOptions() {
    for (size_t i = 0; i < m_SelectOptionItems.size(); ++i) {
        const bool shown = i < m_SelectDatas.size();
        m_SelectOptionItems[i]->GetNode()->SetActive(shown);
        if (shown)
            m_SelectOptionItems[i]->SetData(m_SelectDatas[i].m_Templet->ID, m_SelectOptionIDList,
                                            Guard([this](int id) { OnClickOptionItem(id); }));
    }
    // Fresh means that no pending option is in the saved list. With {11, 25} saved, a pending {25}
    // keeps the button off and {31} turns it on.
    const bool fresh = std::ranges::none_of(m_SelectOptionIDList, [this](int id) {
        return std::ranges::find(m_CompleteOptionIDList, id) != m_CompleteOptionIDList.end();
    });
    SetButtonUsable(m_BottomButtonItem->m_ChapterCompleteButton,
                    m_nMaxSelectCount > 0 && !m_SelectOptionIDList.empty() && fresh);
    SetButtonUsable(m_BottomButtonItem->m_CraftButton, false);
}

void CUICustomCraftSelectMainOption::OnClickOptionItem(int optionID) {
    // A second click removes the option. With the limit of 1, clicking 31 while 25 is chosen finds
    // no room and replaces the list with {31}, so the player need not clear the old choice first.
    if (const auto found = std::ranges::find(m_SelectOptionIDList, optionID); found != m_SelectOptionIDList.end())
        m_SelectOptionIDList.erase(found);
    else if (int(m_SelectOptionIDList.size()) < m_nMaxSelectCount)
        m_SelectOptionIDList.push_back(optionID);
    else
        m_SelectOptionIDList = {optionID};
    UpdateOptions();
}

void CUICustomCraftSelectMainOption::OnClickChapterComplete() {
    // With nothing to choose no request is sent: the fixed options become the pending list and the
    // change callback runs.
    if (m_nMaxSelectCount == 0) {
        m_SelectOptionIDList.clear();
        for (const auto& entry : m_StaticDatas) m_SelectOptionIDList.push_back(entry.m_Templet->ID);
        if (const auto change = m_OnChangeData) change();
        return;
    }
    if (int(m_SelectOptionIDList.size()) != m_nMaxSelectCount || m_SelectOptionIDList == m_CompleteOptionIDList) return;
    CWebREQ_ItemCustomUpdate request;
    request.ItemCustomStep = 3;
    // The fixed options go first and the chosen one after them, unless it is already there: fixed
    // 11 and chosen 25 give {11, 25}. The list sent therefore holds the complete set and not only
    // the choice.
    for (const auto& entry : m_StaticDatas) request.ItemCustomData.OptionList.push_back(entry.m_Templet->ID);
    for (const int id : m_SelectOptionIDList)
        if (std::ranges::find(request.ItemCustomData.OptionList, id) == request.ItemCustomData.OptionList.end())
            request.ItemCustomData.OptionList.push_back(id);
    Run(CoComplete(
        m_CompleteOptionIDList.empty() ? "SYS_CRAFT_DETAILS_OPTION_CONFIRM" : "SYS_CRAFT_DETAILS_OPTION_CHANGE_CONFIRM",
        std::move(request)));
}

// Chapter 4: the sub options

void CUICustomCraftSelectSubOption::FillRows(const std::vector<Handle<Text>>& rows,
                                             const std::vector<WSSubOption>& options) {
    for (size_t i = 0; i < rows.size(); ++i) {
        // An ID of 0 marks an empty place and hides its row, just like a missing entry. The
        // running popup uses this method too, for its right side.
        const bool shown = i < options.size() && options[i].OptionID != 0;
        rows[i]->GetNode()->SetActive(shown);
        if (shown) rows[i]->SetText(SubOptionRowText(options[i]));
    }
}

void CUICustomCraftSelectSubOption::StoreRolled(std::vector<WSSubOption> rolled) {
    CCustomCraftData& craft = CFacilityManager::CustomCraft().m_CraftData;
    // The first set a craft gets becomes its current one. From then on a roll goes to the waiting
    // list and replaces what was waiting there, while the current set is left as it is for the
    // player to compare.
    if (craft.GetIsHaveSubOption())
        craft.ChangeSubOptionList = std::move(rolled);
    else
        craft.SubOptionList = std::move(rolled);
}

bool CUICustomCraftSelectSubOption::Init(CUSTOM_CRAFT_CHAPTER_TYPE selected,
                                         Handle<CUICustomCraftBottomButtonItem> bottom,
                                         Handle<CUICustomCraftLeftTargetItem> left) {
    // This comes before the base call, so the choice and the effect are cleared even when another
    // chapter is selected. An m_nSelectOption of -1 means neither set is chosen.
    m_ChangeEffect->SetActive(false);
    m_CurrentSelectObject->SetActive(false);
    m_ChangeSelectObject->SetActive(false);
    m_nSelectOption = -1;
    if (!CUICustomCraftSelectBaseItem::Init(selected, bottom, left)) return false;
    const CCustomCraftData& craft = Craft().m_CraftData;
    FillRows(m_CurrentStatOptionItems, craft.SubOptionList);
    m_bHaveChangeSubOption = craft.GetIsHaveChangeSubOption();
    m_ChangeArrowObject->SetActive(m_bHaveChangeSubOption);
    m_ChangeOptionObject->SetActive(m_bHaveChangeSubOption);
    m_ChangeButtonObject->GetNode()->SetActive(m_bHaveChangeSubOption);
    if (m_bHaveChangeSubOption) {
        FillRows(m_ChangeStatOptionItems, craft.ChangeSubOptionList);
        m_ChangeButtonObject->m_UseDisableClick = true;
        m_ChangeButtonObject->SetInteractable(false);
    }
    SetButtonUsable(m_BottomButtonItem->m_OptionChangeButton, true);
    SetButtonUsable(m_BottomButtonItem->m_ConsecutivelyChange, true);
    // Crafting needs a current set. A waiting set does not turn the button off; OnClickCraft
    // refuses with a message in that case.
    SetButtonUsable(m_BottomButtonItem->m_CraftButton, craft.GetIsHaveSubOption());
    return true;
}

// A popup left shown when the panel was switched off would otherwise reappear with it.
void CUICustomCraftSelectSubOption::OnEnable() { HideConsecutivePopups(); }

void CUICustomCraftSelectSubOption::HideConsecutivePopups() {
    if (m_ConsecutivelyMainPopup) m_ConsecutivelyMainPopup->Hide();
    if (m_ConsecutivelyNoticePopup) m_ConsecutivelyNoticePopup->Hide();
    if (m_ConsecutivelyAfootPopup) m_ConsecutivelyAfootPopup->Hide();
}

void CUICustomCraftSelectSubOption::OnClickSubOptionChangeOption() { Run(CoRoll()); }

Routine CUICustomCraftSelectSubOption::CoRoll() {
    const auto answer = co_await CNetwork::Request(CWebREQ_ItemCustomSubOptionChangeInfo());
    if (!answer) co_return;
    CUIManager& ui = CUIManager::Instance();
    ui.UpdateTopMenuProperty();
    m_ChangeEffect->SetActive(false);
    m_ChangeEffect->SetActive(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_SubOption_Change");
    ui.LockWindows(true);
    co_await WaitRealSeconds(SelectRollSeconds);
    ui.LockWindows(false);
    // The set is stored after the effect, so the refresh shows the new rows once the effect is
    // over; the running popup stores its rolls before the effect instead.
    StoreRolled(answer->SubOptionList);
    if (const auto change = m_OnChangeData) change();
}

void CUICustomCraftSelectSubOption::OnClickSelectOption(int index) {
    // Index 0 is the current set and 1 the new one. Without a waiting set there is nothing to
    // choose, and other values are ignored.
    if (!m_bHaveChangeSubOption || (index != 0 && index != 1)) return;
    m_nSelectOption = index;
    m_CurrentSelectObject->SetActive(index == 0);
    m_ChangeSelectObject->SetActive(index == 1);
    m_ChangeButtonObject->SetInteractable(true);
}

void CUICustomCraftSelectSubOption::OnClickOptionChange() {
    if (m_nSelectOption < 0) return;
    CWebREQ_ItemCustomUpdate request;
    request.ItemCustomStep = 4;
    request.IsSelected = uint8_t(m_nSelectOption);
    // The lambda captures nothing: the coroutine outlives the lambda object, so captures would be
    // gone after the first wait, while parameters are kept in the coroutine itself. The handle is
    // checked after the request because the panel may be destroyed meanwhile.
    Run([](Handle<CUICustomCraftSelectSubOption> self, CWebREQ_ItemCustomUpdate request) -> Routine {
        if (!co_await CNetwork::Request(std::move(request)) || !self) co_return;
        const auto left = self->m_LeftTargetItem;
        if (const auto change = self->m_OnChangeData) change();
        if (left) left->SetCompleteEffect(Chapter::SubOption);
    }(Handle<CUICustomCraftSelectSubOption>(this), std::move(request)));
}

void CUICustomCraftSelectSubOption::OnClickCraft() {
    const CCustomCraftData& craft = Craft().m_CraftData;
    // Two things must hold before the confirm popup opens: there is a current set, and no rolled
    // set is waiting for a decision.
    if (!craft.GetIsHaveSubOption()) return SelectToast("SYS_CRAFT_DETAILS_TOOLTIP_005");
    if (craft.GetIsHaveChangeSubOption()) return SelectToast("SYS_CRAFT_DETAILS_NEED_OPTION_CONFIRM");
    if (m_ConfirmPopup) m_ConfirmPopup->Open(Guard([this] { Run(CoCraft()); }));
}

Routine CUICustomCraftSelectSubOption::CoCraft() {
    if (m_ConfirmPopup) m_ConfirmPopup->Close();
    const auto answer = co_await CNetwork::Request(CWebREQ_ItemCustomCraft());
    if (!answer) co_return;
    // With a scene and an item in the answer the result animation takes over and the change
    // callback is not called here; otherwise the callback refreshes the view.
    if (const Handle<CAgitScene> scene = CAgitScene::Instance(); scene && answer->ItemData) {
        scene->ShowCustomCraftResultAnimation(*answer->ItemData);
        co_return;
    }
    if (const auto change = m_OnChangeData) change();
}

void CUICustomCraftSelectSubOption::ConsecutivelyChangeSubOption() {
    // Stopping the earlier process first keeps two runs from sharing the same popups and their
    // flags.
    m_ConsecutivelyProcess.Stop();
    m_ConsecutivelyProcess = Run(CoConsecutivelyProcess());
}

Routine CUICustomCraftSelectSubOption::CoConsecutivelyProcess() {
    const CCustomCraftData& craft = Craft().m_CraftData;
    m_ConsecutivelyMainPopup->Open(craft.ItemID, craft.OptionList);
    // The popup answers by hiding, both for confirm and for close; the flag read next tells the
    // two apart.
    co_await While([popup = m_ConsecutivelyMainPopup] { return popup && popup->IsShown(); });
    if (!m_ConsecutivelyMainPopup->SelectOptionChange) co_return;
    // The list is taken once, so the notice and the run work with the same targets whatever
    // happens to the rows later.
    const std::vector<WSSubOption> targets = m_ConsecutivelyMainPopup->GetOptionList();
    m_ConsecutivelyNoticePopup->Open(targets);
    co_await While([popup = m_ConsecutivelyNoticePopup] { return popup && popup->IsShown(); });
    if (!m_ConsecutivelyNoticePopup->Next) co_return;
    m_ConsecutivelyAfootPopup->Open(targets, Handle<CUICustomCraftSelectSubOption>(this));
    co_await m_ConsecutivelyAfootPopup->CoOptionPicking();
    m_ConsecutivelyProcess = nullptr;
}
