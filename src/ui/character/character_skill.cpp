/*
 * Takes a hero's skill from being chosen to being raised and shown as a result. The page keeps the
 * chosen group's index, -1 for none, and a list of skills parallel to the groups, which SetData
 * must fill before a choice can be drawn. An enchant button turns the current level into a list of
 * level rows. The popup sums and checks their cost, and its confirm callback sends the request
 * with the last row's level as the target. The reply updates the top bar, redraws the page with
 * the same group chosen and then opens the result.
 */
#include "ui/character/character_skill.h"

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/level_indexes.h"
#include "data/characters/growth_tables.h"
#include "data/characters/voice_enums.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/lobby_scene.h"
#include "ui/character/character_fusion.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/skill_tooltip.h"
#include "ui/thumbnails/item_slot.h"

#include <utility>

using CExtension::SetActive;

namespace {

// Initialising this constant is what registers the page under the skill tab.
const bool s_SkillPage = CharacterInfoPages::Register(CUICharacterInfo::CHARACTER_TAB_TYPE::SKILL, "CUICharacterSkill");

/// The skill that group `index` of `count` shows: its own type, and the fusion passive in the last group.
SKILL_TYPE SkillTypeOfGroup(size_t index, size_t count) {
    // With four groups, indexes 0 to 2 become the skill types of the same number and index 3
    // becomes the fusion passive. The order of the groups in the layout therefore decides which
    // skill each one shows.
    return index + 1 == count ? SKILL_TYPE::SKT_FUSION_PASSIVE : SKILL_TYPE(int(index));
}

int64_t SkillHeld(int itemID) {
    const auto item = CPlayer::ItemInventory().FindItemByTempletID(itemID);
    // An item that is not found counts as none held.
    return item ? item->Quantity : 0;
}

void SkillTell(const char* key) { CUIManager::Instance().SimpleMessage(GetML(key), 2); }

bool SkillInfoLocked() {
    const auto info = CUIManager::Instance().GetUI<CUICharacterInfo>();
    // A missing information window counts as unlocked, so the popup's buttons work without it.
    return info && info->IsLocked();
}

}  // namespace

// The confirmation

void CUICharacterSkillEnhancePopup::SetData(Shared<CCharacterData> character, SkillEnchantRules::Rows rows,
                                            std::function<void()> onConfirm) {
    m_CharacterData = std::move(character);
    m_SkillEnchantTempletList = std::move(rows);
    m_OnClickEnhance = std::move(onConfirm);
    Fill();
    // Shown after Fill, so the panel appears with the new cost already in it.
    GetNode()->SetActive(true);
}

// The rows stay as they were given. Only the held amounts and the slots are worked out again, and
// the information window's red dot follows if that window is open.
void CUICharacterSkillEnhancePopup::RefreshPopup() {
    Fill();
    if (const auto info = CUIManager::Instance().FindOpen<CUICharacterInfo>()) info->UpdateSkillUpgradeRedDot();
}

void CUICharacterSkillEnhancePopup::Fill() {
    // The level texts below read the first and the last row, so there must be at least one.
    if (m_SkillEnchantTempletList.empty()) return;
    // A row carries the level it leads to, so the starting level is one below the first row's.
    // Rows for levels 3 and 4 show Lv.2 and Lv.4.
    m_LevelText->SetText(Format("Lv.{0}", int(m_SkillEnchantTempletList.front()->EnchantLevel) - 1));
    m_NextLevelText->SetText(Format("Lv.{0}", int(m_SkillEnchantTempletList.back()->EnchantLevel)));
    SkillEnchantRules::Totals totals = SkillEnchantRules::TotalsOf(m_SkillEnchantTempletList);
    m_MaterialDic = std::move(totals.Materials);
    m_GoldPrice = int(totals.Gold);

    // An earlier fill may have used more slots than this one, so all are hidden before the needed
    // ones come back.
    for (const auto& root : m_MaterialRootObjects) SetActive(root, false);
    // The roots and the thumbnails are two separate lists of the layout, so only indexes present
    // in both are used.
    const size_t slots = std::min(m_MaterialRootObjects.size(), m_MaterialThumbnails.size());
    for (size_t i = 0; i < m_MaterialDic.size() && i < slots; ++i) {
        const auto [itemID, count] = m_MaterialDic[i];
        SetActive(m_MaterialRootObjects[i], true);
        m_MaterialThumbnails[i]->SetItemDataWithNeedCount(itemID, int(count));
        m_MaterialThumbnails[i]->SetHaveCount(count, SkillHeld(itemID));
        // A merge from the material's card changes what is held: the popup counts again.
        m_MaterialThumbnails[i]->SetAction(Guard([this] { RefreshPopup(); }));
        m_MaterialThumbnails[i]->SetCheckItemConsumableInventory(true);
        m_MaterialThumbnails[i]->SetMergeMenu(true);
    }
    // The slot after the materials shows the gold of all the levels, in the short colour when it is more than held.
    if (const size_t gold = m_MaterialDic.size(); gold < slots) {
        // Two materials take slots 0 and 1, which puts the gold in slot 2. When the materials use
        // up the slots, the gold is not drawn.
        const auto& slot = m_MaterialThumbnails[gold];
        SetActive(m_MaterialRootObjects[gold], true);
        slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ASSET, int(ASSET_TYPE::AT_GOLD), m_GoldPrice);
        slot->SetCount(m_GoldPrice, CPlayer::IsEnoughGold(m_GoldPrice));
        // This slot may have held a material in an earlier fill, so the action, the inventory
        // check and the merge menu set for materials are taken off again.
        slot->SetAction(nullptr);
        slot->SetCheckItemConsumableInventory(false);
        slot->SetMergeMenu(false);
    }
    // The button stays pressable even when something is short, because OnClickEnhance is where the
    // player is told what is lacking.
    m_EnchantButton->SetInteractable(true);
}

void CUICharacterSkillEnhancePopup::OnClickEnhance() {
    if (SkillInfoLocked()) return;
    for (const auto& [itemID, count] : m_MaterialDic) {
        if (SkillHeld(itemID) >= count) continue;
        // The first short material stops the raise whatever this call returns. Its result only
        // decides whether the message is shown as well.
        if (!CPlayer::ItemInventory().CheckItemConsumableInventory(itemID, REWARD_ITEM_TYPE::RIT_ITEM))
            SkillTell("SYS_SKILLENCHANT_NOT_ENOUGH_MATERIAL");
        return;
    }
    if (!CPlayer::IsEnoughGold(m_GoldPrice)) return SkillTell("SYS_ERROR_TOOLTIP003");
    // A copy keeps the running callback alive even if the call leads to SetData, which replaces
    // the member.
    const auto confirm = m_OnClickEnhance;
    if (confirm) confirm();
    Hide();
}

void CUICharacterSkillEnhancePopup::OnClickClose() {
    if (!SkillInfoLocked()) Hide();
}

// The page

Shared<CCharacterData> CUICharacterSkill::Character() const {
    // The hero is looked up by UID on each call, so callers must expect null when no UID is set or
    // the inventory has no such hero.
    return m_nCurCharacterUID > 0 ? CPlayer::CharacterInventory().GetCharacter(m_nCurCharacterUID) : nullptr;
}

void CUICharacterSkill::OpenPage(int64_t characterUID) {
    CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::CHARACTER_SKILL);
    // The exchange gives false only the first time, so opening the page again does not set up the
    // toggle group twice.
    if (!std::exchange(m_bInit, true))
        CExtension::InitToggleGroup(m_SkillToggleGroup,
                                    Guard([this](Handle<CUIToggle> toggle) { OnSkillToggle(toggle); }));
    m_EnhancePopup->Hide();
    GetNode()->SetActive(true);
    SetActive(m_SkillToggleGroup, true);
    // Must be set before SetData and CloseDetail, which both find the hero through it.
    m_nCurCharacterUID = characterUID;
    SetData();
    // The page can be opened again while a skill is chosen, as after a fusion gift. SetData then
    // redraws that choice, and this lets it go, so the page starts with nothing chosen.
    CloseDetail();
}

void CUICharacterSkill::ClosePage() {
    // Goes before the base call, because CloseDetail gives the menu back only while the page's
    // node is active.
    CloseDetail();
    CUICharacterInfoPage::ClosePage();
}

void CUICharacterSkill::ReleasePage() {
    for (const auto& group : m_SkillInfoGroups) group->Release();
    // With the list empty, any index fails the range checks in OnClickSkillButton, UpdateSkillInfo
    // and OnConfirmEnchant until SetData fills it again.
    m_CharSkillList.clear();
    m_CharacterData = nullptr;
}

void CUICharacterSkill::CloseResult(int skillTypeIndex) {
    if (skillTypeIndex >= 0 && size_t(skillTypeIndex) < m_Toggles.size()) {
        // Stored before the toggle is switched, so that OnSkillToggle finds this group already
        // chosen and does not treat the change as a new tap.
        m_nSelectSkillIndex = skillTypeIndex;
        m_Toggles[size_t(skillTypeIndex)]->SetToggleOn(true);
    }
    SetData();
}

// Each step back takes off one layer: first the popup, then the detail. False means neither was
// open and the step is left to the caller.
bool CUICharacterSkill::OnPageBackStep() {
    if (!m_UpgradeDetailObj->IsActive()) return false;
    if (m_EnhancePopup->IsShown()) {
        m_EnhancePopup->Hide();
    } else {
        CloseDetail();
    }
    return true;
}

void CUICharacterSkill::SetData() {
    const auto character = Character();
    m_CharacterData = character;
    // One entry for each group, even without a hero, so that an index means the same in both
    // lists.
    m_CharSkillList.assign(m_SkillInfoGroups.size(), nullptr);
    if (!character) return;
    const bool synchro = CPlayer::CharacterInventory().InSynchroRoom(character);
    for (size_t i = 0; i < m_SkillInfoGroups.size(); ++i) {
        const auto skill = character->SkillManager().GetSkill(SkillTypeOfGroup(i, m_SkillInfoGroups.size()));
        m_CharSkillList[i] = skill;
        const Handle<CUISkillInfoGroup>& group = m_SkillInfoGroups[i];
        // The group's button is its parent.
        SetActive(group->GetNode()->Parent(), skill != nullptr);
        if (skill) group->SetData(skill);
    }
    // Needs the list filled above. If the chosen group no longer has a skill, the detail is closed
    // instead.
    if (m_nSelectSkillIndex >= 0) UpdateSkillInfo();
    for (size_t i = 0; i < m_SkillInfoGroups.size(); ++i) {
        if (const auto& skill = m_CharSkillList[i])
            SetActive(m_SkillInfoGroups[i]->m_RedDotIcon,
                      !synchro && character->FusionLevel == 0 && character->IsEnableSkillUp(skill->Type()));
    }
}

void CUICharacterSkill::OnClickSkillButton(int index) {
    if (index < 0 || size_t(index) >= m_CharSkillList.size() || !m_CharSkillList[size_t(index)]) return;
    m_nSkillIndex = index;
    // The second tap on a group ends here, before the index is stored again.
    if (index == m_nSelectSkillIndex) {
        CloseDetail();
        return;
    }
    m_nSelectSkillIndex = index;
    UpdateSkillInfo();
}

// Going from one skill to another switches the first off while the second is already on: only the last one going
// off lets the choice go.
void CUICharacterSkill::OnSkillToggle(const Handle<CUIToggle>& toggle) {
    if (toggle->IsOn()) {
        // UpdateSkillInfo and CloseResult switch toggles themselves after storing the choice.
        // Without this test such a change would count as a second tap and close the detail.
        if (toggle->m_nIndex != m_nSelectSkillIndex) OnClickSkillButton(toggle->m_nIndex);
    } else if (!m_SkillToggleGroup->ActiveToggle() && m_nSelectSkillIndex >= 0) {
        m_nSkillIndex = toggle->m_nIndex;
        CloseDetail();
    }
}

void CUICharacterSkill::UpdateSkillInfo() {
    if (m_nSelectSkillIndex < 0 || size_t(m_nSelectSkillIndex) >= m_CharSkillList.size()) return;
    const auto character = Character();
    const auto& skill = m_CharSkillList[size_t(m_nSelectSkillIndex)];
    if (!character || !skill) return CloseDetail();
    // Hides the menu while a skill is explained. CloseDetail is the counterpart that brings it
    // back.
    if (m_OnVisibleMenuCallBack) m_OnVisibleMenuCallBack(false);
    // Both enchant buttons count from this level and it is renewed only here, so the page has to
    // pass through this method after a raise.
    m_byCurSkillLv = skill->Level();
    m_SelectGroupData = size_t(m_nSelectSkillIndex) < m_SkillInfoGroups.size()
                            ? m_SkillInfoGroups[size_t(m_nSelectSkillIndex)]
                            : Handle<CUISkillInfoGroup>();
    for (size_t i = 0; i < m_Toggles.size(); ++i) m_Toggles[i]->SetToggleOn(int(i) == m_nSelectSkillIndex);
    const bool canRaise = character->IsEnableSkillUp(skill->Type());
    SetActive(m_RedDotMiniIcon, canRaise);
    SetActive(m_RedDotFullIcon, canRaise);
    SetActive(m_UpgradeDetailObj, true);
    SetActive(m_NoSelectObj, false);
    SetToolTip();
    // SetToolTip has decided which buttons are visible, and this decides whether they can be
    // pressed. At level 4 they still can, at level 5 they cannot.
    const bool open = m_byCurSkillLv < MaxSkillLevel;
    m_EnchantButton->SetInteractable(open);
    m_FullEnchantButton->SetInteractable(open);
}

void CUICharacterSkill::SetToolTip() {
    const auto character = Character();
    if (!character) return;
    if (character->IsFusion()) {
        SetActive(m_EnchantButton, false);
        SetActive(m_FullEnchantButton, false);
        // At fusion level 4 the button is still shown, at 5 it goes away.
        SetActive(m_FusionEnchantButton, character->FusionLevel < MaxFusionLevel);
        SetActive(m_SynchroObject, false);
    } else {
        const bool synchro = CPlayer::CharacterInventory().InSynchroRoom(character);
        SetActive(m_EnchantButton, !synchro);
        SetActive(m_FullEnchantButton, !synchro);
        SetActive(m_FusionEnchantButton, false);
        SetActive(m_SynchroObject, synchro);
    }
    SetActive(m_SkillToolTip, true);
    // The index is not tested here: UpdateSkillInfo, the one caller, has already checked it and
    // the skill behind it.
    m_SkillToolTip->SetData(m_CharSkillList[size_t(m_nSelectSkillIndex)], false);
}

void CUICharacterSkill::CloseDetail() {
    // Cleared before the toggles go off, so that OnSkillToggle, if it is told of that, finds
    // nothing chosen and does not call back into this method.
    m_nSelectSkillIndex = -1;
    m_SelectGroupData = nullptr;
    if (m_SkillToggleGroup) m_SkillToggleGroup->SetAllOff(false);
    SetActive(m_UpgradeDetailObj, false);
    SetActive(m_NoSelectObj, true);
    SetActive(m_SkillToolTip, false);
    SetActive(m_EnchantButton, false);
    SetActive(m_FullEnchantButton, false);
    m_EnhancePopup->Hide();
    const auto character = Character();
    // Raising the fusion level needs no chosen skill, so this button stays available with the
    // detail closed, unlike the two enchant buttons.
    const bool fusion = character && character->IsFusion() && character->FusionLevel < MaxFusionLevel;
    SetActive(m_FusionEnchantButton, fusion);
    // For a null hero fusion is false, which keeps the second half from being evaluated.
    SetActive(m_RedDotFusionLevelIcon, fusion && character->IsEnableFusionLevelUp());
    SetActive(m_SynchroObject, false);
    if (m_OnVisibleMenuCallBack && GetNode()->IsActive()) m_OnVisibleMenuCallBack(true);
}

void CUICharacterSkill::OnClickEnchantButton() {
    const auto character = Character();
    if (!character) return;
    // Comes before the index test, because a fusion raise works without a chosen skill.
    if (character->IsFusion()) return OnClickFusionEnhance();
    if (m_nSelectSkillIndex < 0) return;
    // Rows are looked up by the level they lead to: a skill at level 2 asks for the row of level
    // 3.
    const auto row = GrowthTables::Instance().GetSkillEnchantTemplet(character->BasicStar(), m_byCurSkillLv + 1);
    if (!row) return SkillTell("SYS_ERROR_TOOLTIP003");
    OpenPopup({row});
}

void CUICharacterSkill::OnClickFullEnchantButton() {
    const auto character = Character();
    if (!character || m_nSelectSkillIndex < 0) return;
    auto rows =
        SkillEnchantRules::FullEnchant(GrowthTables::Instance().GetSkillEnchantTemplet(character->BasicStar()),
                                       m_byCurSkillLv, SkillHeld, CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD));
    // An empty list must not reach OpenPopup, which reads the last row for its target level.
    if (rows.empty()) return SkillTell("SYS_ERROR_TOOLTIP003");
    OpenPopup(std::move(rows));
}

void CUICharacterSkill::OpenPopup(SkillEnchantRules::Rows rows) {
    // The group and the target are read before the rows are moved away, and the callback holds
    // them by value. A confirmation therefore raises the skill the popup was opened for, even if
    // the choice has changed since. Rows for levels 3, 4 and 5 give the target 5.
    const int group = m_nSelectSkillIndex;
    const int target = rows.back()->EnchantLevel;
    m_EnhancePopup->SetData(Character(), std::move(rows),
                            Guard([this, group, target] { OnConfirmEnchant(group, target); }));
}

void CUICharacterSkill::OnClickFusionEnhance() {
    const int64_t uid = m_nCurCharacterUID;
    // A true result ends the matter here. Otherwise the gift window is opened directly.
    if (CharacterInfoActions::Run("FusionGift", uid)) return;
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
    const auto gift = CUIManager::Instance().GetUI<CUICharacterFusionGift>();
    // The gift may raise the fusion level to its last, which takes the fusion button away: the page opens again.
    if (character && gift) gift->Open(character, Guard([this, uid] { OpenPage(uid); }));
}

void CUICharacterSkill::OnConfirmEnchant(int groupIndex, int targetLevel) {
    // The popup confirms later than it was opened, so the index, the skill and the hero are all
    // checked again.
    if (groupIndex < 0 || size_t(groupIndex) >= m_CharSkillList.size()) return;
    const auto skill = m_CharSkillList[size_t(groupIndex)];
    const auto character = Character();
    if (!skill || !character) return;
    // Read before the request is sent, since the result needs the old level and the skill may
    // already carry the new one when the reply comes.
    const int before = skill->Level();
    CWebREQ_CharacterSkillEnchant request;
    request.CharUID = Format("{0}", m_nCurCharacterUID);
    request.SkillType = int(skill->Type());
    // The request names the level to reach, not the number of steps, so going from 2 to 5 is a
    // single request with 5.
    request.SkillLevel = targetLevel;
    CNetwork::Request(request, Guard([this, groupIndex, skill, character, before,
                                      targetLevel](Shared<CWebRES_CharacterSkillEnchant>) {
                          if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
                          // Redraws the page from the hero's data as it is after the reply, which
                          // also renews the level the next raise counts from.
                          CloseResult(groupIndex);
                          if (m_OnEquipChange) m_OnEquipChange();
                          // The hero may hold another skill object by now, so it is fetched again
                          // by type. The captured one is used if none is found.
                          const auto raised = character->SkillManager().GetSkill(skill->Type());
                          if (const auto result = CUIManager::Instance().GetUI<CUICharacterSkillResult>())
                              result->Open(raised ? raised : skill, before, targetLevel, character->ID());
                      }));
}

// The result

void CUICharacterSkillResult::Open(Shared<CSkill> skill, int levelBefore, int levelAfter, int characterID) {
    m_Skill = std::move(skill);
    if (m_Skill) m_eCurrenType = m_Skill->Type();
    m_nCurrentLevel = levelBefore;
    m_nTargetLevel = levelAfter;
    m_nCharID = characterID;
    // The result stands alone: the top bar comes back when it closes.
    CUIManager::HideTopMenu(true);
    // OnOpen reads the members set above, so they have to be in place before the window opens.
    OpenUI();
}

void CUICharacterSkillResult::OnClose() {
    CUIManager::HideTopMenu(false);
    PopupWindow::OnClose();
}

std::string CUICharacterSkillResult::UpgradeText(const CSkill& skill, int before, int after) {
    std::string text;
    for (const auto& row : CSkillLevelTempletContainer::Instance().GetAllSkillLevelData(skill.ID())) {
        // The starting level is left out and the target is included: from 2 to 4 gives the records
        // of levels 3 and 4. A level without descriptions is skipped whole, so no bare heading
        // appears.
        if (!row || row->SkillLevel <= before || row->SkillLevel > after || row->DescIDSymbolList.empty()) continue;
        text += Format("<color=#38B0F4>Lv.{0}</color>\n", int(row->SkillLevel));
        for (const auto& key : row->DescIDSymbolList) text += GetML(key) + "\n";
    }
    return text;
}

void CUICharacterSkillResult::OnOpen() {
    SetActive(m_ConfirmObj, false);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Char_SkillEnchant");
    // Without a lobby scene or its detail view the result opens all the same, just without the
    // animation.
    if (const auto lobby = CLobbyScene::Instance())
        if (const auto view = lobby->DetailViewCharacter())
            view->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_LVUP, true);
    if (const auto voices = CVoiceManager::Instance())
        voices->PlaySoundVoicePrevStop(m_nCharID, VOICE_TYPE::VT_ENHANCE_SKILL);
    // Without a skill the two level texts below are still filled in.
    if (m_Skill) {
        m_SkillInfoGroup->SetData(m_Skill);
        if (m_SkillName) m_SkillName->SetText(GetML(m_Skill->NameIDSymbol()));
        const std::string upgrades = UpgradeText(*m_Skill, m_nCurrentLevel, m_nTargetLevel);
        m_UpgradeInfoTextList->SetText(upgrades);
        // Levels that describe nothing give an empty text, and its node is hidden.
        SetActive(m_UpgradeInfoTextList, !upgrades.empty());
    }
    m_BeforeLvText->SetText(Format("Lv.{0}", m_nCurrentLevel));
    m_ResultLvText->SetText(Format("Lv.{0}", m_nTargetLevel));
    SetActive(m_ConfirmObj, true);
    PopupWindow::OnOpen();
}

void CUICharacterSkillResult::OnButtonOK() { CUIManager::Instance().Back(); }
