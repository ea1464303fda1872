/*
 * Raises an item's singularity level or, once its total level is at the cap, rerolls its
 * singularity option. UpdateUI() is the centre: it fetches the item, picks the mode and cost row,
 * clamps the target level, sums the cost and redraws everything, so each change of target comes
 * back to it. OnClickEnchant() checks and asks, then runs one of two routines that lock the growth
 * windows around their request. A rerolled option is only a candidate: the popup shows it beside
 * the current one, and the answer goes to the server in a second request. Open() brings an
 * undecided candidate back.
 */
#include "ui/item_growth/item_singularity_enchant.h"

#include "account/help_desk_manager.h"
#include "assets/sound_manager.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/items/item_growth_tables.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/debug.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/messages/answer_steps.h"
#include "player/messages/item_growth_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/tween.h"
#include "ui/display/description_texts.h"
#include "ui/display/text_colors.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/singularity/singularity_options.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/option_lines.h"
#include "ui/thumbnails/set_option_text.h"

#include <cmath>

namespace {

using enum ITEM_SUB_TYPE;
using Singularity = SINGULARITY_ENCHANT_TYPE;
// A success rate at or above this counts as certain: the rate is drawn in the "enough" colour and
// a single step is made without a question.
constexpr int CertainRate = 1000000;

std::string OptionDesc(const Shared<CItemSpecialOption>& option) {
    // A missing option and one with ID 0 read the same, so both sides of the popup have a text
    // even before the item has its first option.
    if (!option || option->ID() == 0) return GetML("SYS_EMPTY");
    return CUtilUI::GetUniqueNameOptionDescReplaceText(*option).Desc;
}

/// Below this rate a singularity option is rare enough to ask before it is rerolled away; 0 never asks.
int RerollWarningRate(ITEM_SUB_TYPE type) {
    const auto& config = GameConfigTables::Instance();
    if (type == ITS_EQUIP_WEAPON)
        return config.GetGameConfigValue(GAME_CONFIG::SINGULAR_ENCHANT_RERALL_WARNING_RATE_WEAPON);
    if (type == ITS_EQUIP_ACCESSORY)
        return config.GetGameConfigValue(GAME_CONFIG::SINGULAR_ENCHANT_RERALL_WARNING_RATE_ACCESSORY);
    // The armour test is a range, so it relies on the enum keeping the armour types together from
    // helmet to shoes.
    if (type >= ITS_EQUIP_HELMET && type <= ITS_EQUIP_SHOES)
        return config.GetGameConfigValue(GAME_CONFIG::SINGULAR_ENCHANT_RERALL_WARNING_RATE_ARMOR);
    return 0;
}

/// A question that only its buttons answer.
Shared<WindowResult<bool>> Ask(const std::string& title, const std::string& message) {
    return CUIMessageBox::QuestionMessage(title, message)->DimBlock()->ResultButton();
}

}  // namespace

// The keep-or-take popup

void CUIItemSingularityOptionChangePopup::Open(const Shared<CItem>& item, const Shared<CItemSpecialOption>& candidate,
                                               std::function<void(bool)> onConfirm) {
    m_TargetItem = item;
    m_OnConfirm = std::move(onConfirm);
    m_bInputLocked = false;
    m_CurrentOptionText->SetText(OptionDesc(item ? item->m_SingularityOption : nullptr));
    m_ChangeOptionText->SetText(OptionDesc(candidate));
    GetNode()->SetActive(true);
}

void CUIItemSingularityOptionChangePopup::Confirm(bool taken) {
    if (m_bInputLocked) return;
    // The first tap locks the popup, so a second one cannot send another answer while the request
    // is under way. The lock is lifted by Close(), by the next Open(), or after a failed request.
    m_bInputLocked = true;
    // The callback is copied because Close() clears m_OnConfirm, which must not destroy the
    // function while it is still running.
    if (const auto action = m_OnConfirm) action(taken);
}

void CUIItemSingularityOptionChangePopup::Close() {
    m_TargetItem = nullptr;
    m_OnConfirm = {};
    m_bInputLocked = false;
    GetNode()->SetActive(false);
}

bool CUIItemSingularityOptionChangePopup::IsShown() const { return GetNode()->IsActive(); }

void CUIItemSingularityOptionChangePopup::OnClickOptionInfo() {
    if (m_TargetItem) CUIManager::Instance().GetUI<CUISingularityOptionInfo>()->Open(m_TargetItem);
}

// The panel

void CUIItemSingularityEnchant::Open(int64_t nItemUID) {
    Show(true);
    m_nTargetItemUID = nItemUID;
    // 0 is below the range that UpdateUI() allows, so its clamp turns this into the next level; a
    // target picked for an earlier item is not carried over.
    m_nTargetSingularityLevel = 0;
    UpdateUI();
    // Comes after UpdateUI(), because the popup is given m_TargetItem, which is fetched there.
    OpenSavedSingularityOptionChange();
}

void CUIItemSingularityEnchant::Close() {
    if (m_SingularityOptionChangePopup) m_SingularityOptionChangePopup->Close();
    if (m_ItemThumbnailSlot) m_ItemThumbnailSlot->Release();
    for (const Handle<CUIItemThumbnailSlot>& slot : m_MaterialItemList) {
        if (slot) slot->Release();
    }
    m_nTargetItemUID = 0;
    m_TargetItem = nullptr;
    m_EnchantTemplet = {};
    Show(false);
}

// Lets go of the item, the row and the slots as Close() does, but keeps the target UID, the popup
// and the panel's visibility as they are.
void CUIItemSingularityEnchant::Release() {
    m_TargetItem = nullptr;
    m_EnchantTemplet = {};
    if (m_ItemThumbnailSlot) m_ItemThumbnailSlot->Release();
    for (const Handle<CUIItemThumbnailSlot>& slot : m_MaterialItemList) {
        if (slot) slot->Release();
    }
}

void CUIItemSingularityEnchant::EffectAllOff() {
    SetShown(m_SusseccEffect, false);
    SetShown(m_FailedEffect, false);
    SetShown(m_SingularityOptionEffect, false);
    for (const auto& effect : {m_Material1Effect, m_Material2Effect, m_SpecialItemEffect, m_EnchantCountEffect,
                               m_StatEffect1, m_StatEffect2})
        SetShown(effect, false);
}

void CUIItemSingularityEnchant::UpdateUI() {
    // Fetched again by UID at every redraw, so that levels and options come from the inventory's
    // present item and not from the one held before a request.
    m_TargetItem = CPlayer::ItemInventory().GetItem(m_nTargetItemUID);
    if (!m_TargetItem) return;
    const CItem& item = *m_TargetItem;
    const auto& tables = ChallengeTables::Instance();
    m_MaxLevel = item.MaxLevel();
    // At the cap there is no level left to raise. The cost row, the texts, the slider and the
    // request sent by OnClickEnchant() all follow this flag.
    m_bIsReroll = item.TotalLevel() >= m_MaxLevel;
    m_EnchantTemplet = m_bIsReroll
                           ? tables.GetSingularityEquipEnchantTemplet(item.ItemSubType(), Singularity::SET_EQUIP_REROLL)
                           : tables.GetSingularityEquipEnchantTemplet(
                                 item.ItemSubType(), Singularity::SET_EQUIP_ENHANCE, item.SingularityLevel);
    const int enchant = item.EnchantLevel;
    // Without a cost row the next level is taken as one above the present, so the texts can still
    // be drawn; the cost then stays incomplete and the button disabled.
    const int next = m_EnchantTemplet ? m_EnchantTemplet->NextEnchantLevel : item.SingularityLevel + 1;
    // Targets are singularity levels, without the enchant level. With a cap of 20, an enchant
    // level of 15 and a next level of 3, the range is 3 to 5, so the 0 set by Open() becomes 3.
    // The std::max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    if (m_bIsReroll)
        m_nTargetSingularityLevel = item.SingularityLevel;
    else
        m_nTargetSingularityLevel = std::clamp(m_nTargetSingularityLevel, next, std::max(next, m_MaxLevel - enchant));

    SetShown(m_EnchantObejct, !m_bIsReroll);
    SetShown(m_MaxEnchantObejct, m_bIsReroll);
    if (m_bIsReroll) {
        m_EnchantMaxCount->SetText(Format("+{0}", item.TotalLevel()));
        m_ButtonText->SetText(GetML("SYS_SINGULAR_ENHANCE_SPECIAL_OPTION_RERALL"));
        m_ProbNameText->SetText(GetML("SYS_SINGULAR_RERALL_SUCCESS_RATE_01"));
        m_SingularityOptionTitle->SetText(GetML("SYS_SINGULAR_ENHANCE_SPECIAL_OPTION_02"));
        SetShown(m_SingularityOptionOffObject, false);
        m_SingularityOptionText->GetNode()->SetActive(true);
        m_SingularityOptionText->SetText(OptionDesc(item.m_SingularityOption));
    } else {
        const int from = m_EnchantTemplet ? m_EnchantTemplet->EnchantLevel : item.SingularityLevel;
        m_BeforeEnchantCount->SetText(Format("+{0}", from + enchant));
        m_AfterEnchantCount->SetText(Format("+{0}", m_nTargetSingularityLevel + enchant));
        m_ButtonText->SetText(
            GetML(m_nTargetSingularityLevel > next ? "SYS_WHOLE_SKILL_ENHANCE" : "SYS_ITEMUPGRADE_UPGRADE"));
        m_ProbNameText->SetText(GetML("SYS_SINGULAR_ENCHANT_SUCCESS_RATE"));
        m_SingularityOptionTitle->SetText(GetML("SYS_SINGULAR_ENHANCE_SPECIAL_OPTION_01"));
        SetShown(m_SingularityOptionOffObject, true);
        m_SingularityOptionText->GetNode()->SetActive(false);
    }
    // The numbers that the enhancement would raise blink, from the start at every redraw, while there is one to make.
    for (const auto& tween : {m_StatEnchantAbleEffect1, m_StatEnchantAbleEffect2}) {
        if (tween) tween->GetNode()->SetActive(!m_bIsReroll);
    }
    for (const auto& tween : {m_CountEnchantAbleEffect, m_StatEnchantAbleEffect1, m_StatEnchantAbleEffect2}) {
        if (!tween || m_bIsReroll) continue;
        tween->Release();
        tween->Play();
    }

    const auto& options = item.m_MainOptionList;
    for (size_t i = 0; i < m_MainOptionList.size(); ++i) {
        const bool shown = i < options.size();
        m_MainOptionList[i]->GetNode()->SetActive(shown);
        if (!shown) continue;
        if (m_bIsReroll) {
            m_MainOptionList[i]->SetMainData(options[i]);
            continue;
        }
        // The preview keeps the enchant and break limit factors of the present item and changes
        // only the singularity factor, to that of the target level, so the difference shown is
        // what this enhancement alone would give.
        const auto changed = MakeShared<CItemMainOption>(
            options[i]->ID(), item.GetEnchantFactor(enchant), item.GetBreakLimitFactor(item.BreakLimitCount),
            m_TargetItem.Get(), item.GetSingularityFactor(item.SingularityStep, m_nTargetSingularityLevel));
        m_MainOptionList[i]->SetChangeData(options[i], changed);
    }
    m_ItemThumbnailSlot->SetData(m_TargetItem);
    if (m_UniqueOption) {
        const bool unique = !item.m_UniqueOptionList.empty();
        m_UniqueOption->GetNode()->SetActive(unique);
        if (unique) m_UniqueOption->SetData(m_TargetItem);
    }
    if (m_SetOptionText) {
        const bool set = item.SetOptionID() > 0;
        m_SetOptionText->GetNode()->SetActive(set);
        if (set)
            m_SetOptionText->SetData(m_TargetItem, CPlayer::CharacterInventory().GetCharacter(item.CharacterUID),
                                     item.BreakLimitCount, false);
    }
    const bool worn = item.CharacterUID != 0;
    SetShown(m_ItemChangeLeft, worn);
    SetShown(m_ItemChangeRight, worn);

    UpdateTargetLevelUI();
    // Has to run before the price and the material cards are drawn, since it refills m_nPrice,
    // m_MaterialIDList and m_MaterialCountDic for the mode and target set above.
    m_bCostComplete = UpdateEnchantCost();
    m_PriceText->SetText(CExtension::ToCurrency(m_nPrice));
    const bool gold = CPlayer::IsEnoughGold(m_nPrice);
    m_PriceText->SetColor(gold ? CUtilUI::TEXT_ENABLE_COLOR : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);

    for (size_t i = 0; i < m_MaterialItemParentList.size(); ++i) {
        const bool shown = i < m_MaterialIDList.size() && i < m_MaterialItemList.size();
        SetShown(m_MaterialItemParentList[i], shown);
        if (!shown) continue;
        const int id = m_MaterialIDList[i];
        m_MaterialItemList[i]->SetItemDataWithNeedCount(id, m_MaterialCountDic[id]);
        // A material that merges offers it on its card, and what was merged counts at once.
        m_MaterialItemList[i]->SetMergeMenu(true);
        m_MaterialItemList[i]->SetAction(Guard([this] { UpdateUI(); }));
    }
    // Three conditions must hold together: a cost row for every step, enough gold, and enough of
    // each material for the whole climb.
    m_UpgradeButton->SetInteractable(m_bCostComplete && gold && IsMaterialEnough());

    // This is the rate of the first step only, even when the target lies several levels up.
    m_SuccessRate = m_EnchantTemplet ? m_EnchantTemplet->SuccessRate : 0;
    m_ProbText->SetText(m_EnchantTemplet ? m_EnchantTemplet->RateString() : "");
    m_ProbText->SetColor(m_SuccessRate >= CertainRate ? CUtilUI::TEXT_ITEM_ENOUGH_COLOR
                                                      : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
    // Every redraw ends with the effects off, so an effect meant to be seen has to be switched on
    // after UpdateUI(), not before.
    EffectAllOff();
}

void CUIItemSingularityEnchant::UpdateTargetLevelUI() {
    const CItem& item = *m_TargetItem;
    SetShown(m_TargetLevelObject, !m_bIsReroll);
    m_TargetLevelText->SetText(Format("+{0}", m_nTargetSingularityLevel + item.EnchantLevel));
    if (!m_TargetLevelSlider) return;
    // While this is set OnSliderChange() returns at once, so a change reported while the range is
    // being set cannot start another UpdateUI() from inside this one.
    m_bUpdatingTargetLevelUI = true;
    const int room = m_MaxLevel - item.TotalLevel();
    // The slider counts steps above the present level. Five levels of room give 1 to 5; with one
    // or none the range becomes 0 to 1, so that its two ends never meet.
    const int highest = room < 2 ? 1 : room;
    const int lowest = highest == 1 ? 0 : 1;
    m_TargetLevelSlider->SetWholeNumbers(true);
    m_TargetLevelSlider->SetMinValue(float(lowest));
    m_TargetLevelSlider->SetMaxValue(float(highest));
    // With singularity level 2 and target 5 the handle stands at 3. It is set without notifying,
    // as the target is already decided.
    m_TargetLevelSlider->SetValueWithoutNotify(float(m_nTargetSingularityLevel - item.SingularityLevel));
    m_TargetLevelSlider->SetInteractable(!m_bIsReroll && highest > lowest);
    m_bUpdatingTargetLevelUI = false;
}

bool CUIItemSingularityEnchant::UpdateEnchantCost() {
    m_nPrice = 0;
    m_MaterialIDList.clear();
    m_MaterialCountDic.clear();
    const CItem& item = *m_TargetItem;
    if (m_bIsReroll) {
        if (!m_EnchantTemplet) return false;
        AddEnchantCost(*m_EnchantTemplet);
        return true;
    }
    // A row is looked up by the level it starts from, so the target's own row is not paid: going
    // from 2 to 5 adds the rows of 2, 3 and 4.
    for (int level = item.SingularityLevel; level < m_nTargetSingularityLevel; ++level) {
        const auto row = ChallengeTables::Instance().GetSingularityEquipEnchantTemplet(
            item.ItemSubType(), Singularity::SET_EQUIP_ENHANCE, level);
        // One missing row makes the whole cost incomplete. What was added so far stays in the
        // totals, and the false result keeps the button disabled.
        if (!row) return false;
        AddEnchantCost(*row);
    }
    return true;
}

void CUIItemSingularityEnchant::AddEnchantCost(const CSingularityEquipEnchantTemplet& row) {
    m_nPrice += row.UpgradePrice;
    for (size_t i = 0; i < row.MaterialIDArr.size(); ++i) {
        const int id = row.MaterialIDArr[i];
        if (id == 0) continue;
        // The ID is listed once, at its first appearance, which fixes the order of the cards. The
        // test must come before the += below, which itself creates the entry. Two rows asking for
        // 5 and 7 of material 101 give one card with 12.
        if (!m_MaterialCountDic.contains(id)) m_MaterialIDList.push_back(id);
        // A material without a count in the row costs nothing.
        m_MaterialCountDic[id] += i < row.MaterialCountArr.size() ? row.MaterialCountArr[i] : 0;
    }
}

// Compares the sums over all steps, not the rows one by one: owning 10 is too few for two steps of
// 5 and 7. With no materials asked for, the result is true.
bool CUIItemSingularityEnchant::IsMaterialEnough() const {
    for (const auto& [id, count] : m_MaterialCountDic) {
        if (!CPlayer::IsEnoughItemCount(id, count)) return false;
    }
    return true;
}

// The slider and the minimum and maximum buttons all come through here. The level is held to the
// same range as in UpdateUI(), and an unchanged one returns before the redraw, so small moves of
// the handle cost nothing.
void CUIItemSingularityEnchant::SetTargetSingularityLevel(int level) {
    if (!m_TargetItem || m_bIsReroll || !m_EnchantTemplet) return;
    const int next = m_EnchantTemplet->NextEnchantLevel;
    const int clamped = std::clamp(level, next, std::max(next, m_MaxLevel - m_TargetItem->EnchantLevel));
    if (clamped == m_nTargetSingularityLevel) return;
    m_nTargetSingularityLevel = clamped;
    UpdateUI();
}

void CUIItemSingularityEnchant::OnSliderChange(float value) {
    if (!m_TargetItem || !m_TargetLevelSlider || m_bUpdatingTargetLevelUI) return;
    // Turns steps back into a level: level 2 with the handle at 3 gives 5. Rounding matters
    // because a plain cast would cut a value such as 2.99 down to 2.
    SetTargetSingularityLevel(m_TargetItem->SingularityLevel + int(std::lround(value)));
}

void CUIItemSingularityEnchant::OnClickMinCount() {
    if (m_EnchantTemplet) SetTargetSingularityLevel(m_EnchantTemplet->NextEnchantLevel);
}

void CUIItemSingularityEnchant::OnClickMaxCount() {
    // The cap is on the total, so the enchant level is taken off first: 20 less 15 gives
    // singularity level 5.
    if (m_TargetItem) SetTargetSingularityLevel(m_MaxLevel - m_TargetItem->EnchantLevel);
}

Routine CUIItemSingularityEnchant::OnClickEnchant() {
    if (!m_TargetItem) co_return;
    if (!CPlayer::IsEnoughGold(m_nPrice)) {
        Toast("SYS_ERROR_TOOLTIP003");
        co_return;
    }
    // What the player owns may have changed since the last redraw. Redrawing instead of asking
    // brings the cards and the button up to date.
    if (!m_bCostComplete || !IsMaterialEnough()) {
        UpdateUI();
        co_return;
    }
    if (m_bIsReroll) {
        const Shared<CItemSpecialOption>& option = m_TargetItem->m_SingularityOption;
        // Only an option strictly below the warning rate asks first: with a limit of 5000, a rate
        // of 3000 asks and one of 5000 does not. An item without an option has nothing to lose and
        // goes straight on.
        if (option && option->Templet && option->Templet->Rate < RerollWarningRate(m_TargetItem->ItemSubType()) &&
            !co_await Ask(GetML("SYS_POPUP_SINGULAR_ENCHANT_WARNNING_TITLE"),
                          GetML("SYS_POPUP_SINGULAR_ENCHANT_WARNNING_DESC")))
            co_return;
        co_await CoItemSingularityOptionChange();
        co_return;
    }

    // Taken before the question, so the level sent is the one named in it.
    const int target = m_nTargetSingularityLevel;
    const int enchant = m_TargetItem->EnchantLevel;
    // The row exists here: without one, the first lookup in UpdateEnchantCost() would have failed
    // and m_bCostComplete would have stopped the click above.
    const int next = m_EnchantTemplet->NextEnchantLevel;
    const std::string title = GetML("SYS_SINGULAR_ENCHANT_TITLE");
    // A climb of several levels asks whatever the rate. A single step asks only when it can fail,
    // and then shows its rate.
    if (target > next) {
        const std::string text =
            Format(GetML("SYS_SINGULAR_ENCHANT_LEVEL"), m_TargetItem->TotalLevel(), target + enchant) + "\n\n" +
            GetML("SYS_SINGULAR_ENCHANT_POPUP_DESC");
        if (!co_await Ask(title, text)) co_return;
    } else if (m_SuccessRate < CertainRate) {
        const std::string text =
            Format(GetML("SYS_SINGULAR_ENCHANT_LEVEL"), m_EnchantTemplet->EnchantLevel + enchant, next + enchant) +
            "\n" + GetML("SYS_SINGULAR_ENCHANT_WARNNING_01") + "\n\n" +
            Format(GetML("SYS_SINGULAR_ENCHANT_WARNNING_02"),
                   "<color=#EC4C4E>" + m_EnchantTemplet->RateString() + "</color>") +
            "\n" + GetML("SYS_SINGULAR_ENCHANT_POPUP_DESC");
        if (!co_await Ask(title, text)) co_return;
    }
    co_await CoItemEnchant(target);
}

Routine CUIItemSingularityEnchant::CoItemEnchant(int level) {
    const int64_t uid = m_nTargetItemUID;
    // Each way out from here on must unlock the windows again, the failed request included.
    m_Growth->LockAllWindows();
    CWebREQ_ItemSingularityEnchant request;
    request.ItemUID = std::to_string(uid);
    request.SingularityLevel = level;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        m_Growth->UnLockAllWindows();
        co_return;
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Equip_Enchant");
    AnswerSteps::RefreshTopBar();
    SetShown(m_Material1Effect, true);
    SetShown(m_Material2Effect, true);
    co_await WaitSeconds(1.5f);
    SetShown(answer->EnchantResult ? m_SusseccEffect : m_FailedEffect, true);
    co_await WaitSeconds(1.5f);
    // An answer may still carry a failed attempt, which is a normal result: it gets its own effect
    // and toast, and the panel is redrawn as after a success.
    if (answer->EnchantResult) {
        const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
        SetShown(m_EnchantCountEffect, true);
        SetShown(m_StatEffect1, true);
        SetShown(m_StatEffect2, true);
        // At the cap the redraw below switches the panel to rerolling, where the singularity
        // option is shown, so its effect plays along.
        if (item && item->TotalLevel() >= item->MaxLevel()) SetShown(m_SingularityOptionEffect, true);
        co_await WaitSeconds(1);
        Toast("SYS_SINGULAR_ENHANCE_SUCCESS", true);
    } else {
        Toast("SYS_SINGULAR_ENHANCE_FAIL");
    }
    // Reopening puts the target back to the next level, redraws from the inventory and ends the
    // effects; the windows are unlocked only after that.
    Open(uid);
    m_Growth->UnLockAllWindows();
}

Routine CUIItemSingularityEnchant::CoItemSingularityOptionChange() {
    // Tested before the request, so that no option is rolled without a popup to choose it in.
    if (!m_SingularityOptionChangePopup) {
        CDebug::LogError("Singularity option change popup is not assigned.");
        co_return;
    }
    m_Growth->LockAllWindows();
    CWebREQ_ItemSingularityOptionChange request;
    request.ItemUID = std::to_string(m_nTargetItemUID);
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        m_Growth->UnLockAllWindows();
        co_return;
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Equip_Enchant");
    SetShown(m_Material1Effect, true);
    SetShown(m_Material2Effect, true);
    co_await WaitSeconds(1.5f);
    // The answer brings only the candidate's ID; the item is not redrawn until the choice is
    // confirmed.
    OpenSingularityOptionChangePopup(answer->SingularityOptionID);
    m_Growth->UnLockAllWindows();
}

bool CUIItemSingularityEnchant::OpenSingularityOptionChangePopup(int optionID) {
    if (!m_SingularityOptionChangePopup) {
        CDebug::LogError("Singularity option change popup is not assigned.");
        return false;
    }
    // An ID that the tables do not know is logged and opens nothing, for a live roll and a saved
    // one alike.
    if (!ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(optionID)) {
        CDebug::LogError(Format("Not found singularity option templet. OptionID : {0}", optionID));
        return false;
    }
    m_SingularityOptionChangePopup->Open(m_TargetItem, CItemSpecialOption::AtBuffLevel(optionID, 1),
                                         Guard([this](bool taken) { OnConfirmSingularityOptionChange(taken); }));
    return true;
}

void CUIItemSingularityEnchant::OpenSavedSingularityOptionChange() {
    if (!CPlayer::IsHaveSaveSingularityOptionChangeData()) return;
    const WSSingularityOptionSaveData& saved = *CPlayer::SaveSingularityOptionChangeData;
    // The saved candidate belongs to one item, so it is offered only when that item is the one
    // opened.
    if (saved.ItemUID == m_nTargetItemUID) OpenSingularityOptionChangePopup(saved.SingularityOptionID);
}

void CUIItemSingularityEnchant::OnConfirmSingularityOptionChange(bool taken) {
    // The popup's callback returns nothing and cannot be awaited, so the routine is started on its
    // own.
    Run(CoItemSingularityOptionConfirm(taken));
}

Routine CUIItemSingularityEnchant::CoItemSingularityOptionConfirm(bool taken) {
    m_Growth->LockAllWindows();
    CWebREQ_ItemSingularityOptionConfirm request;
    request.ItemUID = std::to_string(m_nTargetItemUID);
    request.IsSelected = taken ? 1 : 0;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        // The choice is still to be made: the popup answers again.
        if (m_SingularityOptionChangePopup) m_SingularityOptionChangePopup->UnlockInput();
        m_Growth->UnLockAllWindows();
        co_return;
    }
    m_SingularityOptionChangePopup->Close();
    // Redrawn before the effect is shown, since UpdateUI() would switch it off again. A kept
    // option is redrawn too, which also ends the material effects left on since the roll.
    UpdateUI();
    if (taken) {
        SetShown(m_SingularityOptionEffect, true);
        co_await WaitSeconds(1);
        Toast("SYS_SINGULAR_RERALL_SUCCESS", true);
    } else {
        Toast("SYS_OPTION_REPLACE_OPTION_CANCEL_TOOLTIP");
    }
    m_Growth->UnLockAllWindows();
}

void CUIItemSingularityEnchant::SetGrowthItem(int64_t itemUID) {
    if (!m_Growth) return;
    // The item is set before the tab is clicked, so that the tab opens on the new one.
    m_Growth->SetItem(itemUID);
    m_Growth->OnClickTab(int(CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT));
}

void CUIItemSingularityEnchant::OnClickMaxEnchantOption() {
    if (m_TargetItem) CUIManager::Instance().GetUI<CUISingularityOptionInfo>()->Open(m_TargetItem);
}

void CUIItemSingularityEnchant::OnClickProb() { CHelpDeskManager::Instance()->OpenSingleFaq("36"); }

void CUIItemSingularityEnchant::MoveItem(int step) {
    if (!m_TargetItem) return;
    // Only pieces whose singularity is already open qualify; those still at step 0 belong to the
    // activation panel. Without such a neighbour the arrow does nothing.
    const Shared<CItem> next =
        Neighbour(*m_TargetItem, step, [](const CItem& piece) { return piece.SingularityStep > 0; });
    if (next) SetGrowthItem(next->UID);
}
