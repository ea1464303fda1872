/*
 * Draws a team's chain order and lets the player swap two places in it. CUITeamSettingChainItem
 * builds the member list from a deck or from battle units and hands each member to a slot item,
 * which works out whether the chain buff applies there. A tap on a place opens the swap panel over
 * that same list. The panel swaps the two entries first and then calls the store action it was
 * given, which either writes the order to the deck or passes the swap to the battle's set-up.
 */
#include "ui/team/chain_order.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_records.h"
#include "data/battle/buff_records.h"
#include "data/battle/level_indexes.h"
#include "data/templet_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "ui/battle/hud_cp.h"
#include "ui/controls/character_pictures.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/skill_tooltip.h"
#include "ui/team/team_setting.h"

#include <utility>

namespace {

/// The text of where a buff of that kind works.
const char* ChainPlaceKey(BUFF_CREATE_TYPE type) {
    // Striker buffs fall to the default, and so does NONE, the type SetData keeps when a member
    // has no chain buff to look up.
    switch (type) {
        case BUFF_CREATE_TYPE::CHAIN_STARTER_START:
        case BUFF_CREATE_TYPE::CHAIN_STARTER_FINISH: return "SYS_CHAIN_STARTER_ONLY";
        case BUFF_CREATE_TYPE::CHAIN_FINISHER_START:
        case BUFF_CREATE_TYPE::CHAIN_FINISHER_FINISH: return "SYS_CHAIN_FINISHER_ONLY";
        default: return "SYS_CHAIN_FREEDOM";
    }
}

/// The pause before a place flares up: longer when the whole chain opens, short after a swap.
constexpr float BurstDelaySeconds = 0.5f;
constexpr float BurstQuickSeconds = 0.1f;

// An empty name hides the picture and leaves its old sprite in place; a missing image is skipped,
// as several of the slot's images are optional.
void ShowSprite(const Handle<Image>& image, RESOURCE_TYPE type, const std::string& name) {
    if (!image) return;
    image->GetNode()->SetActive(!name.empty());
    if (!name.empty()) image->SetSprite(CResourceManager::Instance()->GetSprite(type, name));
}

void ShowNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// --- CUITeamSettingChainSlotItem

std::string CUITeamSettingChainSlotItem::GetChainSkillIconName(CHARACTER_ELEMENT_TYPE element) {
    switch (element) {
        case CHARACTER_ELEMENT_TYPE::CET_EARTH: return "Skill_ChainPassive_Earth";
        case CHARACTER_ELEMENT_TYPE::CET_WATER: return "Skill_ChainPassive_Water";
        case CHARACTER_ELEMENT_TYPE::CET_FIRE: return "Skill_ChainPassive_Fire";
        case CHARACTER_ELEMENT_TYPE::CET_LIGHT: return "Skill_ChainPassive_Light";
        case CHARACTER_ELEMENT_TYPE::CET_DARK: return "Skill_ChainPassive_Dark";
        default: return {};
    }
}

// A disabled buff and a disabled debuff share one frame, so only the difference between own and
// whole remains visible at a place where the effect does not work.
std::string CUITeamSettingChainSlotItem::GetBuffFrameName(Buff_Icon_Type type, bool enabled) {
    switch (type) {
        case Buff_Icon_Type::SINGLE_BUFF: return enabled ? "SC_Own_Blue_Bg" : "SC_Own_Disable";
        case Buff_Icon_Type::ALL_BUFF: return enabled ? "SC_Whole_Blue_Bg" : "SC_Whole_Disable";
        case Buff_Icon_Type::SINGLE_DUBUFF: return enabled ? "SC_Own_Red_Bg" : "SC_Own_Disable";
        case Buff_Icon_Type::ALL_DUBUFF: return enabled ? "SC_Whole_Red_Bg" : "SC_Whole_Disable";
        default: return {};
    }
}

// Index counts places in the chain, not slots of the deck. A finisher buff at index 0 gives false,
// and at SlotCount - 1 gives true. Kinds that are not listed, NONE among them, give false, so such
// a place is drawn as disabled.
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

int CUITeamSettingChainSlotItem::SetData(Shared<CCharacterData> character, int index,
                                         std::function<void(int)> onClickSelect, bool burst, bool delay) {
    // A flare still waiting from the last filling would light up the new member.
    if (m_BurstRoutine) m_BurstRoutine.Stop();
    m_BurstRoutine = {};
    ShowNode(m_SkillChainSlotBurstEffect, false);
    GetNode()->SetActive(true);
    // Refilling a place also drops its highlight, which is how the mark set by OnClickSelectButton
    // goes away after a swap.
    SetActiveSelect(false);
    m_Character = std::move(character);
    m_OnClickSelect = std::move(onClickSelect);
    m_nIndex = index;

    // Without a chain skill the pictures are emptied rather than left showing the last member's.
    const auto chain = m_Character ? m_Character->SkillManager().GetSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE) : nullptr;
    const std::string chainIcon = chain ? chain->IconName() : std::string();
    ShowSprite(m_ChangeElemetNormalImage, RESOURCE_TYPE::RT_SPRITE_SKILL, chainIcon);
    ShowSprite(m_ChangeElemetDisableImage, RESOURCE_TYPE::RT_SPRITE_SKILL, chainIcon);
    if (m_ChangeElemetDisableImage) m_ChangeElemetDisableImage->SetGrey(true);

    // The icon already held is passed in and replaced by the one that comes back, so refilling a
    // place does not simply add another icon. An empty place gives its icon back.
    if (m_Character)
        m_FaceIcon = CUIFaceIcon::GetFaceIconModelCheck(m_FaceIcon, *m_Character, FACE_TYPE::CHAIN,
                                                        RectTransform::Of(m_CharacterRectTransform));
    else
        CUIFaceIcon::Return(m_FaceIcon);

    // The type stays NONE when any link is missing: the member, its templet, the combination, the
    // buff ID or the buff itself.
    BUFF_CREATE_TYPE type = BUFF_CREATE_TYPE::NONE;
    const auto combination = m_Character && m_Character->Templet ? m_Character->ChainCombinationTemplet() : nullptr;
    if (combination && !combination->ShowBuffID.empty())
        if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(combination->ShowBuffID, 1))
            type = buff->BuffCreateType;
    // Everything drawn below depends on this flag, so it must be set before the frame, the effects
    // and the two text objects are chosen.
    m_bEnable = CheckBuffAndChainPosition(type, index);

    // Without a combination there is no picture to frame.
    ShowSprite(m_BuffFrameImage, RESOURCE_TYPE::RT_SPRITE_DUNGEON,
               combination ? GetBuffFrameName(combination->BuffIconType, m_bEnable) : std::string());
    ShowSprite(m_BuffIconImage, RESOURCE_TYPE::RT_SPRITE_DUNGEON, combination ? combination->IconName : std::string());

    const std::string place = GetML(ChainPlaceKey(type));
    m_TargetText->SetText(place);
    m_DisableText->SetText(place);

    ShowNode(m_SkillChainSlotOnEffect, m_bEnable);
    // The handle is kept so that the next SetData can stop a flare that is still waiting. A place
    // where the buff does not work never flares, even with burst set.
    if (burst && m_bEnable) m_BurstRoutine = Run(ShowBurstEffect(delay));
    // ShowSprite above has already shown this picture for any chain icon. This line must come
    // after it, to keep the grey copy for places where the buff does not work.
    if (m_ChangeElemetDisableImage) m_ChangeElemetDisableImage->GetNode()->SetActive(!chainIcon.empty() && !m_bEnable);

    const auto strike = m_Character ? m_Character->SkillManager().GetSkill(SKILL_TYPE::SKT_STRIKE_GROUND) : nullptr;
    // A member without a ground strike counts as 0, and the cast drops any fraction.
    const int reduce = strike ? int(strike->WGReduce()) : 0;
    m_TargetObject->SetActive(m_bEnable);
    m_DisableObject->SetActive(!m_bEnable);
    if (m_WGPointText) m_WGPointText->SetText(Format("{0}", reduce));
    return reduce;
}

Routine CUITeamSettingChainSlotItem::ShowBurstEffect(bool delay) {
    co_await WaitSeconds(delay ? BurstDelaySeconds : BurstQuickSeconds);
    ShowNode(m_SkillChainSlotBurstEffect, true);
}

void CUITeamSettingChainSlotItem::SetActiveSelect(bool selected) {
    if (m_SelectObject) m_SelectObject->SetActive(selected);
}

void CUITeamSettingChainSlotItem::OnClickSelectButton() {
    SetActiveSelect(true);
    // The local copy keeps the callback alive while it runs, even if the handler refills this
    // place and so replaces m_OnClickSelect.
    if (const auto select = m_OnClickSelect) select(m_nIndex);
}

void CUITeamSettingChainSlotItem::OnLongClickButton() {
    if (!m_Character || !m_SkillToolTip) return;
    const auto chain = m_Character->SkillManager().GetSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE);
    if (!chain) return;
    if (m_SkillToolTipRoot) m_SkillToolTipRoot->SetActive(true);
    m_SkillToolTip->GetNode()->SetActive(true);
    m_SkillToolTip->SetData(chain, true);
    // The layout is rebuilt last, so that it measures the tooltip with the new skill's contents.
    RebuildLayoutNow(RectTransform::Of(m_SkillToolTip->GetNode()));
}

void CUITeamSettingChainSlotItem::Release() {
    if (!m_FaceIcon) return;
    // The alpha is put back to full before the icon is given up, so that a faded look does not go
    // with it.
    m_FaceIcon->SetAlpha(1);
    CUIFaceIcon::Return(m_FaceIcon);
}

// --- The swap panel

void CUITeamSettingChainChangeSlotItem::SetData(int index, int selectIndex, std::function<void(int)> onClickItem) {
    m_nIndex = index;
    m_nSelectIndex = selectIndex;
    m_OnClickItem = std::move(onClickItem);
    // The moved member's own place offers no change. With selectIndex 1, button 1 loses its image
    // and change mark while the other buttons keep theirs.
    if (m_ButtonImage) m_ButtonImage->SetEnabled(index != selectIndex);
    m_ChangeObject->SetActive(index != selectIndex);
}

void CUITeamSettingChainChangeSlotItem::OnClickThisItem() {
    if (const auto click = m_OnClickItem) click(m_nIndex);
}

void CUITeamSettingChainChangeItem::Opne(Handle<Node> anchor, std::vector<Shared<CCharacterData>>* characters,
                                         int selectIndex, ChangeAction onChange, std::function<void()> onClose) {
    GetNode()->SetActive(true);
    if (m_ButtonRootRectTransform && anchor) m_ButtonRootRectTransform->SetPosition(anchor->Position());
    // The panel keeps a bare pointer and owns nothing: the list belongs to the caller and must
    // stay alive while the panel can be tapped. CUITeamSettingChainItem passes its own member,
    // which may be cleared and refilled without moving.
    m_CharacterList = characters;
    m_nSelectIndex = selectIndex;
    m_OnChange = std::move(onChange);
    m_OnClose = std::move(onClose);
    for (int i = 0; i < std::ssize(m_SlotItems); ++i)
        m_SlotItems[i]->SetData(i, selectIndex, Guard([this](int index) { OnClickSlotItem(index); }));
}

void CUITeamSettingChainChangeItem::OnClickSlotItem(int index) {
    // The list is swapped before the callback, because StoreInChainSetup draws straight from it.
    // With A, B, C, a selected index of 0 and a tap on 2, the list becomes C, B, A and the
    // callback gets (2, 0). Indexes out of range skip the swap but still reach the callback, so
    // StoreInDeck checks them again.
    if (m_CharacterList && index >= 0 && m_nSelectIndex >= 0 && index < std::ssize(*m_CharacterList) &&
        m_nSelectIndex < std::ssize(*m_CharacterList))
        std::swap((*m_CharacterList)[index], (*m_CharacterList)[m_nSelectIndex]);
    if (const auto change = m_OnChange) change(index, m_nSelectIndex);
    // A tap on a place does not run m_OnClose; the highlight goes when the store action refills
    // the places.
    GetNode()->SetActive(false);
}

void CUITeamSettingChainChangeItem::OnClickClose() {
    // Closing without a swap leaves the list alone and lets the owner clear its highlight.
    if (const auto close = m_OnClose) close();
    GetNode()->SetActive(false);
}

// --- CUITeamSettingChainItem

void CUITeamSettingChainItem::SetData(Handle<CUITeamSetting> teamSetting, Shared<CCharacterDeck> deck) {
    // The team setting must be stored first, since SetDeck looks for the editor's swap panel
    // through it.
    m_TeamSetting = teamSetting;
    SetDeck(std::move(deck));
}

void CUITeamSettingChainItem::Open(Shared<CCharacterDeck> deck, Handle<CUITeamSettingChainChangeItem> changeItem) {
    m_WorldBossChainChangeItem = changeItem;
    SetDeck(std::move(deck));
}

void CUITeamSettingChainItem::Open(Handle<CHudSkillChainSetup> chainSetup,
                                   const std::vector<Handle<CCharacterBattle>>& units) {
    m_HudChainSetup = chainSetup;
    m_CharacterList.clear();
    // A missing unit is kept as a null entry, so that the places after it keep their indexes;
    // SetData draws it as an empty place.
    for (const auto& unit : units) m_CharacterList.push_back(unit ? unit->CharacterData : nullptr);
    ShowNode(m_NotEnoughtMemberObject, false);
    ShowNode(m_NotFullDesc, false);
    for (int i = 0; i < std::ssize(m_SlotItems) && i < std::ssize(m_CharacterList); ++i)
        m_SlotItems[i]->SetData(m_CharacterList[i], i, Guard([this](int index) { OnClickSelect(index); }), true, true);
}

void CUITeamSettingChainItem::SetDeck(Shared<CCharacterDeck> deck) {
    m_CurrentDeck = std::move(deck);
    // A swap panel left open would swap places of the deck shown before.
    if (const Handle<CUITeamSettingChainChangeItem> panel = EditorSwapPanel()) panel->GetNode()->SetActive(false);
    FillFromDeck();
}

void CUITeamSettingChainItem::FillFromDeck() {
    m_CharacterList.clear();
    // No deck counts as not full, and so does a single slot whose character is 0.
    bool full = bool(m_CurrentDeck);
    for (int slot = 0; m_CurrentDeck && slot < CCharacterDeck::SlotCount; ++slot) {
        m_CharacterList.push_back(m_CurrentDeck->GetCharacterDataByIndex(slot));
        full = full && m_CurrentDeck->GetCharacter(slot) != 0;
    }
    ShowNode(m_NotEnoughtMemberObject, !full);
    ShowNode(m_NotFullDesc, !full);
    if (!full) {
        // Places are hidden rather than emptied; SetData turns each one on again once the team is
        // full.
        for (const auto& item : m_SlotItems) item->GetNode()->SetActive(false);
        return;
    }
    m_CharacterList.clear();
    // The chain sequence holds deck slots in chain order. With 2, 0, 1, the member in slot 2 is
    // drawn at place 0, the one in slot 0 at place 1 and the one in slot 1 at place 2.
    for (const int slot : m_CurrentDeck->GetChainSequenceList())
        m_CharacterList.push_back(m_CurrentDeck->GetCharacterDataByIndex(slot));
    for (int i = 0; i < std::ssize(m_SlotItems) && i < std::ssize(m_CharacterList); ++i)
        m_SlotItems[i]->SetData(m_CharacterList[i], i, Guard([this](int index) { OnClickSelect(index); }));
}

void CUITeamSettingChainItem::OnClickSelect(int index) {
    // The first user decides where the swap panel is and how a swap is kept.
    Handle<CUITeamSettingChainChangeItem> panel;
    CUITeamSettingChainChangeItem::ChangeAction store;
    // The editor's panel comes first, then the battle's, then the world boss screen's. The two
    // that write to a deck also need one; without a match no panel opens.
    if (EditorSwapPanel() && m_CurrentDeck) {
        panel = EditorSwapPanel();
        store = Guard([this](int tapped, int moved) { StoreInDeck(tapped, moved); });
    } else if (m_HudChainSetup && m_HudChainSetup->ChainChangeItem()) {
        panel = m_HudChainSetup->ChainChangeItem();
        store = Guard([this](int tapped, int moved) { StoreInChainSetup(tapped, moved); });
    } else if (m_WorldBossChainChangeItem && m_CurrentDeck) {
        panel = m_WorldBossChainChangeItem;
        store = Guard([this](int tapped, int moved) { StoreInDeck(tapped, moved); });
    }
    if (!panel) return;
    panel->Opne(m_SlotParentRectTransform, &m_CharacterList, index, std::move(store),
                Guard([this] { OnResetChainChange(); }));
}

Handle<CUITeamSettingChainChangeItem> CUITeamSettingChainItem::EditorSwapPanel() const {
    // Null outside the deck editor, which lets OnClickSelect go on to the other panels and SetDeck
    // skip the closing step.
    return m_TeamSetting ? m_TeamSetting->m_TeamSettingChainChangeItem : nullptr;
}

void CUITeamSettingChainItem::StoreInDeck(int tapped, int moved) {
    if (!m_CurrentDeck) return;
    // The order is changed in a local copy and reaches the deck through SetChainSequenceList. Both
    // numbers are places in the chain, not deck slots: with 2, 0, 1, swapping places 0 and 2 gives
    // 1, 0, 2.
    auto order = m_CurrentDeck->GetChainSequenceList();
    if (tapped < 0 || moved < 0 || tapped >= std::ssize(order) || moved >= std::ssize(order)) return;
    std::swap(order[tapped], order[moved]);
    m_CurrentDeck->SetChainSequenceList(std::move(order), false);
    // Filling again rebuilds m_CharacterList from the stored order, so the swap the panel made in
    // the list is replaced by what the deck now holds.
    FillFromDeck();
}

void CUITeamSettingChainItem::StoreInChainSetup(int tapped, int moved) {
    // Every place is drawn again; only the two that changed flare up, at once.
    for (int i = 0; i < std::ssize(m_SlotItems) && i < std::ssize(m_CharacterList); ++i)
        m_SlotItems[i]->SetData(m_CharacterList[i], i, Guard([this](int index) { OnClickSelect(index); }),
                                i == tapped || i == moved, false);
    // The list is already in its new order here, so the set-up gets just the two places that were
    // exchanged.
    if (m_HudChainSetup) m_HudChainSetup->OnChangeSlot(tapped, moved);
}

void CUITeamSettingChainItem::OnResetChainChange() {
    for (const auto& item : m_SlotItems) item->SetActiveSelect(false);
}
