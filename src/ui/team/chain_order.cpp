#include "ui/team/chain_order.h"

#include "base/format.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/battle_records.h"
#include "data/battle/buff_records.h"
#include "data/battle/level_indexes.h"
#include "data/templet_manager.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/skill_tooltip.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <utility>

namespace {

/// The text of where a buff of that kind works.
const char* ChainPlaceKey(BUFF_CREATE_TYPE type) {
    switch (type) {
        case BUFF_CREATE_TYPE::CHAIN_STARTER_START:
        case BUFF_CREATE_TYPE::CHAIN_STARTER_FINISH: return "SYS_CHAIN_STARTER_ONLY";
        case BUFF_CREATE_TYPE::CHAIN_FINISHER_START:
        case BUFF_CREATE_TYPE::CHAIN_FINISHER_FINISH: return "SYS_CHAIN_FINISHER_ONLY";
        default: return "SYS_CHAIN_FREEDOM";
    }
}

}  // namespace

// --- CUITeamSettingChainSlotItem

bool CUITeamSettingChainSlotItem::CheckBuffAndChainPosition(BUFF_CREATE_TYPE type, int index) {
    switch (type) {
        case BUFF_CREATE_TYPE::CHAIN_STARTER_START:
        case BUFF_CREATE_TYPE::CHAIN_STARTER_FINISH: return index == 0;
        case BUFF_CREATE_TYPE::CHAIN_STRIKER_START:
        case BUFF_CREATE_TYPE::CHAIN_STRIKER_FINISH: return true;
        case BUFF_CREATE_TYPE::CHAIN_FINISHER_START:
        case BUFF_CREATE_TYPE::CHAIN_FINISHER_FINISH: return index == CCharacterDeck::SlotCount - 1;
        default: return false;
    }
}

void CUITeamSettingChainSlotItem::SetData(Shared<CCharacterData> character, int index,
                                          std::function<void(int)> onClickSelect) {
    GetNode()->SetActive(true);
    SetActiveSelect(false);
    m_Character = std::move(character);
    m_OnClickSelect = std::move(onClickSelect);
    m_nIndex = index;
    if (m_OrderText) m_OrderText->SetText(Format("{0}", index + 1));

    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_CharacterRectTransform);
    if (m_Thumbnail) {
        m_Thumbnail->GetNode()->SetActive(bool(m_Character));
        if (m_Character) m_Thumbnail->SetData(m_Character);
    }

    BUFF_CREATE_TYPE type = BUFF_CREATE_TYPE::NONE;
    if (m_Character && m_Character->Templet)
        if (const auto combination = m_Character->ChainCombinationTemplet())
            if (const auto buff = combination->ShowBuffID.empty()
                                      ? nullptr
                                      : CBuffTempletContainer::Instance().GetBuffTemplet(combination->ShowBuffID, 1))
                type = buff->BuffCreateType;
    m_bEnable = CheckBuffAndChainPosition(type, index);
    const std::string place = GetML(ChainPlaceKey(type));
    m_TargetText->SetText(place);
    m_DisableText->SetText(place);
    m_TargetObject->SetActive(m_bEnable);
    m_DisableObject->SetActive(!m_bEnable);
}

void CUITeamSettingChainSlotItem::SetActiveSelect(bool selected) {
    if (m_SelectObject) m_SelectObject->SetActive(selected);
}

void CUITeamSettingChainSlotItem::OnClickSelectButton() {
    SetActiveSelect(true);
    if (const auto select = m_OnClickSelect) select(m_nIndex);
}

void CUITeamSettingChainSlotItem::OnLongClickButton() {
    if (!m_Character || !m_SkillToolTip) return;
    const auto chain = m_Character->SkillManager().GetSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE);
    if (!chain) return;
    if (m_SkillToolTipRoot) m_SkillToolTipRoot->SetActive(true);
    m_SkillToolTip->GetNode()->SetActive(true);
    m_SkillToolTip->SetData(chain, true);
    RebuildLayoutNow(RectTransform::Of(m_SkillToolTip->GetNode()));
}

void CUITeamSettingChainSlotItem::Release() {
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
}

// --- The swap panel

void CUITeamSettingChainChangeSlotItem::SetData(int index, int selectIndex, std::function<void(int)> onClickItem) {
    m_nIndex = index;
    m_nSelectIndex = selectIndex;
    m_OnClickItem = std::move(onClickItem);
    m_ChangeObject->SetActive(index != selectIndex);
}

void CUITeamSettingChainChangeSlotItem::OnClickThisItem() {
    if (m_nIndex == m_nSelectIndex) return;
    if (const auto click = m_OnClickItem) click(m_nIndex);
}

void CUITeamSettingChainChangeItem::Opne(std::vector<Shared<CCharacterData>>* characters, int selectIndex,
                                         ChangeAction onChange, std::function<void()> onClose) {
    GetNode()->SetActive(true);
    m_CharacterList = characters;
    m_nSelectIndex = selectIndex;
    m_OnChange = std::move(onChange);
    m_OnClose = std::move(onClose);
    for (int i = 0; i < std::ssize(m_SlotItems); ++i)
        m_SlotItems[i]->SetData(i, selectIndex, Guard([this](int index) { OnClickSlotItem(index); }));
}

void CUITeamSettingChainChangeItem::OnClickSlotItem(int index) {
    if (m_CharacterList && index >= 0 && m_nSelectIndex >= 0 && index < std::ssize(*m_CharacterList) &&
        m_nSelectIndex < std::ssize(*m_CharacterList))
        std::swap((*m_CharacterList)[index], (*m_CharacterList)[m_nSelectIndex]);
    GetNode()->SetActive(false);
    if (const auto change = m_OnChange) change(index, m_nSelectIndex);
    if (const auto close = m_OnClose) close();
}

void CUITeamSettingChainChangeItem::OnClickClose() {
    GetNode()->SetActive(false);
    if (const auto close = m_OnClose) close();
}

// --- CUITeamSettingChainItem

void CUITeamSettingChainItem::SetData(Handle<CUITeamSetting> teamSetting, Shared<CCharacterDeck> deck) {
    m_TeamSetting = teamSetting;
    m_CurrentDeck = std::move(deck);
    if (m_ChangeItem) m_ChangeItem->GetNode()->SetActive(false);
    FillFromDeck();
}

void CUITeamSettingChainItem::FillFromDeck() {
    m_CharacterList.clear();
    bool full = bool(m_CurrentDeck);
    for (int slot = 0; m_CurrentDeck && slot < CCharacterDeck::SlotCount; ++slot)
        full = full && m_CurrentDeck->GetCharacter(slot) != 0;
    m_NotEnoughtMemberObject->SetActive(!full);
    if (!full) {
        for (const auto& item : m_SlotItems) item->GetNode()->SetActive(false);
        return;
    }
    for (const int slot : m_CurrentDeck->GetChainSequenceList())
        m_CharacterList.push_back(m_CurrentDeck->GetCharacterDataByIndex(slot));
    for (int i = 0; i < std::ssize(m_SlotItems) && i < std::ssize(m_CharacterList); ++i)
        m_SlotItems[i]->SetData(m_CharacterList[i], i, Guard([this](int index) { OnClickSelect(index); }));
}

void CUITeamSettingChainItem::OnClickSelect(int index) {
    if (!m_ChangeItem || !m_CurrentDeck) return;
    m_ChangeItem->Opne(&m_CharacterList, index, Guard([this](int tapped, int moved) {
        auto order = m_CurrentDeck->GetChainSequenceList();
        if (tapped < 0 || moved < 0 || tapped >= std::ssize(order) || moved >= std::ssize(order)) return;
        std::swap(order[tapped], order[moved]);
        m_CurrentDeck->SetChainSequenceList(std::move(order), false);
        FillFromDeck();
    }),
                       Guard([this] { OnResetChainChange(); }));
}

void CUITeamSettingChainItem::OnResetChainChange() {
    for (const auto& item : m_SlotItems) item->SetActiveSelect(false);
}
