/*
 * Plays the reward page after a battle: the deck's level gauges first, then the reward lines
 * revealed one by one, then converted items and the popups for totals and daily bonuses.
 * CoResultReward awaits these stages in turn, while the gauges animate in routines of their own.
 * Scroll cells are reused for different lines, so what has to outlast a cell, such as being opened
 * or changed, is written to the shared reward line and read back when the line is drawn again. The
 * page can also end a repeat run by raising the manager's end flag when a character reaches its
 * top level.
 */
#include "ui/battle/result_reward.h"

#include "battle/flow/dungeon_scene.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "engine/ui/slider.h"
#include "features/progression/tasks/content_task_manager.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/controls/tween_group.h"
#include "ui/display/sub_options.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using enum UI_REWARD_ITEM_TYPE;
using enum REWARD_TYPE;

}  // namespace

// --- The cell

void CUIResultRewardScrollCell::UpdateContent(const Shared<CUIRewardInfo>& line) {
    const bool first = line && line->m_eRewardType == RT_FIRST;
    // Character pieces carry the daily mark in their bonus flag; the other kinds carry it in their
    // reward type.
    const bool daily =
        line && (line->m_eType == UIT_CHARACTER_PIECE ? line->m_bBonus : line->m_eRewardType == RT_DAILY_BONUS);
    CExtension::SetActive(m_EffectObj, false);
    if (!line) {
        GetNode()->SetActive(false);
        return;
    }
    m_RewardInfo = line;
    // A reused cell still has the grade of its last line, and only the item case of DrawSlot sets
    // a new one. Without the reset, a piece drawn after graded equipment would light the
    // equipment's effect.
    m_eRewardEquipGrade = REWARD_EQUIP_GRADE::NONE;
    CExtension::SetActiveAll(m_EffectObjects, false);
    CExtension::SetActiveAll(m_SubOptionTopLevelEffectObjects, false);
    CExtension::SetActive(m_EffectObjectSell, false);
    CExtension::SetActive(m_EffectObjectDissolve, false);
    DrawSlot(*line, first, daily);
    if (!m_NotEffect) CExtension::SetActiveAll(m_EffectObjects, false);
}

// Fills the thumbnail and sets RewardEffectType, the index GetRewardEffectObject uses to pick a
// glow. Its value comes from the star of a character or piece, the grade of an item, or the normal
// grade for the rest.
void CUIResultRewardScrollCell::DrawSlot(CUIRewardInfo& line, bool first, bool daily) {
    CUIItemThumbnailSlot& slot = *m_ItemThumbnailSlot;
    // An earlier line without an item id may have switched this slot off, so it is switched on
    // each time.
    m_ItemThumbnailSlot->GetNode()->SetActive(true);
    switch (line.m_eType) {
        case UIT_CHARACTER_PIECE:
            slot.SetData({.Type = line.m_eType,
                          .TempletID = line.m_nItemID,
                          .Count = line.m_nValue,
                          .FirstReward = first,
                          .DailyBonus = daily});
            if (const Row<CCharacterTemplet> templet = CharacterTables::Instance().GetCharacterTemplet(line.m_nItemID))
                RewardEffectType = templet->BasicStar;
            return;
        case UIT_CHARACTER: {
            // The line names one owned character by its unique id. When that is not found, the
            // error is logged and the slot is left unfilled.
            const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(line.m_nCharacterUID);
            if (!character) {
                CDebug::LogError(Format("ItemID : {0}, UID 없음 : {1}", line.m_nItemID, line.m_nCharacterUID));
                return;
            }
            slot.SetData({.Type = line.m_eType,
                          .TempletID = character->ID(),
                          .UID = line.m_nCharacterUID,
                          .Count = line.m_nValue,
                          .FirstReward = first,
                          .DailyBonus = daily});
            RewardEffectType = character->Templet->BasicStar;
            return;
        }
        case UIT_ITEM: {
            const Shared<CItem> owned =
                line.m_nItemUId != 0 ? CPlayer::ItemInventory().GetItem(line.m_nItemUId) : nullptr;
            // The line's own id wins, and the owned item fills in when it is missing: id 0 with an
            // owned item of id 501 gives 501. With neither, the result is 0 and the slot is
            // hidden.
            const int itemID = line.m_nItemID != 0 ? line.m_nItemID : owned ? owned->ID() : 0;
            if (itemID == 0) {
                slot.GetNode()->SetActive(false);
                CDebug::LogError("Reward Item ID&UID == Zero");
                return;
            }
            if (const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(itemID))
                RewardEffectType = int(templet->ItemGrade);
            // A grade already set on the line is taken as it is; otherwise it is worked out from
            // the owned item, which is null for a line without a unique id.
            m_eRewardEquipGrade = line.m_eRewardEquipGrade != REWARD_EQUIP_GRADE::NONE
                                      ? line.m_eRewardEquipGrade
                                      : CUtilUI::GetRewardEquipGrade(owned);
            slot.SetData({.Type = line.m_eType,
                          .TempletID = itemID,
                          .UID = line.m_nItemUId,
                          .Count = line.m_nValue,
                          .FirstReward = first,
                          .ChangeReward = line.m_bChangeReward,
                          .DailyBonus = daily});
            slot.SetRewardCount(line.m_eType, itemID, line.m_nValue);
            // A line changed earlier is drawn in its changed look straight away when it scrolls
            // back into view.
            if (line.m_IsChanged) slot.ChangeRewardItemSlot();
            return;
        }
        default:
            RewardEffectType = int(ITEM_GRADE::IG_NORMAL);
            slot.SetData({.Type = line.m_eType,
                          .TempletID = line.m_nItemID,
                          .Count = line.m_nValue,
                          .FirstReward = first,
                          .ChangeReward = line.m_bChangeReward,
                          .DailyBonus = daily});
            if (m_NotEffect || line.m_IsChanged) slot.ChangeRewardItemSlot();
            return;
    }
}

void CUIResultRewardScrollCell::Release() {
    // Lowered first, because SetActive ignores a cell that is open and would leave it showing.
    m_isOpen = false;
    if (!m_NotEffect) SetActive(false);
}

void CUIResultRewardScrollCell::SetActive(bool on) {
    // TweenItem hides the active cells at every step. This guard keeps those already revealed on
    // screen; cells with m_NotEffect are not covered by it.
    if (m_isOpen && !m_NotEffect) return;
    CExtension::SetActive(m_Root, on);
    CExtension::SetActive(m_EffectObj, on);
}

// Reveals the cell. SetActive has to run before m_isOpen is raised, or its own guard would refuse
// the call.
void CUIResultRewardScrollCell::GetReward() {
    SetActive(true);
    if (!(m_NotEffect && m_RewardInfo && m_RewardInfo->m_IsChanged)) SetRewardEffectActive(true);
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Get");
    m_isOpen = true;
    // Marked on the line as well, since the cell may later show another one.
    if (m_RewardInfo) m_RewardInfo->m_IsRewardOpen = true;
}

// Equipment grades count from 1 and the list from 0, so grade 2 takes entry 1. Grade 0, a grade
// past the list's end or an empty entry falls back to the general effects, and an index outside
// those gives null.
Handle<Node> CUIResultRewardScrollCell::GetRewardEffectObject() const {
    const int grade = int(m_eRewardEquipGrade);
    if (grade != 0 && grade - 1 < int(m_SubOptionTopLevelEffectObjects.size()) &&
        m_SubOptionTopLevelEffectObjects[grade - 1])
        return m_SubOptionTopLevelEffectObjects[grade - 1];
    if (RewardEffectType >= 0 && RewardEffectType < int(m_EffectObjects.size()))
        return m_EffectObjects[RewardEffectType];
    return nullptr;
}

void CUIResultRewardScrollCell::SetRewardEffectActive(bool on) { CExtension::SetActive(GetRewardEffectObject(), on); }

// Swaps the slot to its changed look and replays the effect. If the slot reports no change, the
// line stays unmarked and nothing is replayed.
void CUIResultRewardScrollCell::ChangeReward() {
    if (!m_ItemThumbnailSlot->ChangeRewardItemSlot()) return;
    if (m_RewardInfo) m_RewardInfo->m_IsChanged = true;
    // Off and then on, because switching on an object that is already active would change nothing.
    CExtension::SetActive(m_EffectObj, false);
    CExtension::SetActive(m_EffectObj, true);
    SetRewardEffectActive(true);
}

// Makes the same change and mark as ChangeReward but leaves the effects as they are;
// ChangeItemImmediately uses it once the conversion effect has had its time.
void CUIResultRewardScrollCell::ChangeRewardStayEffectActive() {
    if (m_ItemThumbnailSlot->ChangeRewardItemSlot() && m_RewardInfo) m_RewardInfo->m_IsChanged = true;
}

void CUIResultRewardScrollCell::ShowRewardEffect() {
    const Handle<Node> effect = GetRewardEffectObject();
    // An effect that is already showing is left alone, so repeated calls do not restart it.
    if (!effect || effect->IsActive()) return;
    CExtension::SetActiveAll(m_EffectObjects, false);
    CExtension::SetActiveAll(m_SubOptionTopLevelEffectObjects, false);
    effect->SetActive(true);
}

// At most one of the two shows; a type that is neither sale nor dissolving switches both off.
void CUIResultRewardScrollCell::ShowConvertEffect(ITEM_CONVERT_TYPE type) {
    CExtension::SetActive(m_EffectObjectSell, type == ITEM_CONVERT_TYPE::SELL);
    CExtension::SetActive(m_EffectObjectDissolve, type == ITEM_CONVERT_TYPE::DISSOLVE);
}

// --- The list

Handle<CUIResultRewardScrollCell> CUIResultRewardScrollView::CellOf(int index) const {
    // Gives an empty handle when the index has no cell at the moment, as for a line scrolled out
    // of view, so callers test the result.
    return FindCell(index).As<CUIResultRewardScrollCell>();
}

// Reveals the lines in order, scrolling to each. The pause is 0.1 seconds a line, so 20 lines take
// about two seconds plus the physics steps.
Routine CUIResultRewardScrollView::TweenItem() {
    for (const auto& cell : GetActiveScrollCells<CUIResultRewardScrollCell>()) cell->SetActive(false);
    for (int index = 0; index < int(m_CellData->size()); ++index) {
        GotoCell(index, JumpOffset::Last, false);
        // Gives the list a step to settle after the jump before its cells are looked up.
        co_await NextPhysicsStep();
        // The jump may have brought in cells that were not there for the first pass, so hiding is
        // repeated. Opened cells stay, thanks to the guard in SetActive.
        for (const auto& cell : GetActiveScrollCells<CUIResultRewardScrollCell>()) cell->SetActive(false);
        if (const Handle<CUIResultRewardScrollCell> cell = CellOf(index)) {
            cell->GetReward();
            co_await WaitSeconds(0.1f);
        }
    }
}

Routine CUIResultRewardScrollView::ChangeItem() {
    for (int index = 0; index < int(m_CellData->size()); ++index) {
        const Shared<CUIRewardInfo> line = m_CellData->at(index);
        // Lines not marked for change are passed over without a scroll or a wait.
        if (!line || !line->m_bChangeReward) continue;
        GotoCell(index, JumpOffset::Last, false);
        co_await NextPhysicsStep();
        if (const Handle<CUIResultRewardScrollCell> cell = CellOf(index)) {
            cell->ChangeReward();
            co_await WaitSeconds(0.05f);
        }
    }
}

// Works on the cells at hand without scrolling, so lines that have none show no conversion effect.
void CUIResultRewardScrollView::ChangeItemShowEffect(ITEM_CONVERT_TYPE type) {
    for (int index = 0; index < int(m_CellData->size()); ++index) {
        const Shared<CUIRewardInfo> line = m_CellData->at(index);
        if (!line || !line->m_bChangeReward) continue;
        if (const Handle<CUIResultRewardScrollCell> cell = CellOf(index)) cell->ShowConvertEffect(type);
    }
}

void CUIResultRewardScrollView::ChangeItemImmediately() {
    for (int index = 0; index < int(m_CellData->size()); ++index) {
        const Shared<CUIRewardInfo> line = m_CellData->at(index);
        if (!line || !line->m_bChangeReward) continue;
        if (const Handle<CUIResultRewardScrollCell> cell = CellOf(index)) {
            cell->ChangeRewardStayEffectActive();
            continue;
        }
        // Off screen: equipment is drawn changed when it scrolls in.
        const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(line->m_nItemID);
        // With no cell to ask, the decision is made from the item table. DrawSlot reads the mark
        // later; lines with a unique id or of another item type are left unmarked.
        if (line->m_nItemUId == 0 && templet && templet->ItemType == ITEM_TYPE::IT_EQUIP) line->m_IsChanged = true;
    }
}

// A negative start is raised to 0, and a start past the last line does nothing.
void CUIResultRewardScrollView::ShowEffect(int startIndex) {
    for (int index = std::max(startIndex, 0); index < int(m_CellData->size()); ++index)
        if (const Handle<CUIResultRewardScrollCell> cell = CellOf(index)) cell->ShowRewardEffect();
}

// --- The level gauge

void CUICharacterLevelCtr::SetData(const Shared<CCharacterData>& character, int addLevel, int addExp) {
    // The character already holds its values after the battle. addLevel and addExp tell how much
    // of them is new, and SetResult subtracts them to find where the gauge begins.
    if (!character) return;
    const bool synchro = character->IsInSynchroRoom();
    m_nResultExp = synchro ? 0 : character->Exp();
    m_nResultLevel = character->Level();
    m_ThumbnailSlot->SetData(character);
    GetNode()->SetActive(true);

    const CDungeonScene* scene = CDungeonScene::Instance();
    const Row<CDungeonTemplet> dungeon = scene ? scene->DungeonTemplet : Row<CDungeonTemplet>();
    // The event bonus text is set only in event dungeons, and not when the side story team was
    // used.
    if (dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_EVENT &&
        CPlayer::Deck().m_eDungeonTeamType != DUNGEON_TEAM_TYPE::SideStory) {
        if (const auto chapter =
                EventDungeonTables::Instance().GetEventDungeonChapterTempletFromAreaID(dungeon->AreaID))
            m_ThumbnailSlot->SetEventBonusText(chapter->GetBonusValue(character->ID()));
    }
    // Open starts this gauge with no gain and FillLevelGauges starts it again with the real one.
    // Without the stop, two routines would move the same slider.
    m_CoResult.Stop();
    m_CoResult = Run(SetResult(addLevel, addExp, character->IsMaxLevel()));
}

// Animates from the values before the battle up to the present ones, raising the level-up sign on
// the way. Both signs are cleared first because the gauge is used again for later results.
Routine CUICharacterLevelCtr::SetResult(int addLevel, int addExp, bool isMax) {
    m_LevelUpObj->SetActive(false);
    m_MaxLevelObj->SetActive(false);
    // Say level 5 starts at 1000 total experience, level 6 at 1500 and level 7 at 2100. A
    // character now at level 6 with 1600, having gained 400 and one level, starts at 1200 on level
    // 5: current is 200, target 500 and the gauge 0.4. After passing 500 it goes on against 600
    // and ends at 100 / 600, about 0.17.
    float start = float(m_nResultExp - addExp);
    int level = m_nResultLevel - addLevel;
    Row<CExpCharacterTemplet> row = GrowthTables::Instance().GetExpCharacterTemplet(level);
    Row<CExpCharacterTemplet> next = GrowthTables::Instance().GetExpCharacterTemplet(level + 1);
    if (!row) CDebug::LogError("StartLevel Error : " + std::to_string(level));
    // The gauge needs the start of the next level to know its length. The last level in the table
    // has none, so a character at its maximum gets the full gauge directly.
    if (!row || !next) {
        if (isMax) SetResultlevelTotalMax();
        co_return;
    }
    float current = start - float(row->TotalExp);
    float target = float(next->TotalExp - row->TotalExp);
    m_ExpGageSlider->SetValue(current / target);

    // Half the gain per second, so the run takes about two seconds, with a floor of 100 per
    // second: a gain of 1000 moves at 500 for two seconds, a gain of 50 at 100 for half a second.
    // A gain of 0 skips the loop.
    const float speed = std::max((float(m_nResultExp) - start) * 0.5f, 100.0f);
    while (start < float(m_nResultExp)) {
        co_await NextFrame();
        const float step = speed * Time::Delta();
        start += step;
        current += step;
        if (current > target) {
            ++level;
            // The surplus carries over: 520 against a target of 500 leaves 20 in the new level.
            current -= target;
            m_LevelUpObj->SetActive(true);
            row = GrowthTables::Instance().GetExpCharacterTemplet(level);
            next = GrowthTables::Instance().GetExpCharacterTemplet(level + 1);
            if (!row || !next) break;
            target = float(next->TotalExp - row->TotalExp);
        }
        m_ExpGageSlider->SetValue(current / target);
    }
    const Row<CExpCharacterTemplet> reached = GrowthTables::Instance().GetExpCharacterTemplet(m_nResultLevel);
    // The last frame's step can overshoot, so the gauge is set once more from the stored totals.
    if (reached) m_ExpGageSlider->SetValue(float(m_nResultExp - reached->TotalExp) / target);
    if (isMax) SetResultlevelTotalMax();
}

// Called last in SetResult, so at the top level the maximum sign replaces a level-up sign raised
// during the animation.
void CUICharacterLevelCtr::SetResultlevelTotalMax() {
    m_ExpGageSlider->SetValue(1);
    m_MaxLevelObj->SetActive(true);
    m_LevelUpObj->SetActive(false);
}

// --- The page

namespace {

// The same three kinds that SaveRepeatBattleReward leaves out of a run's tally.
bool IsHiddenFromList(const CUIRewardInfo& line) { return IsAnyOf(line.m_eType, UIT_CHAR_EXP, UIT_ACC_EXP, UIT_ETC); }

// A missing option counts as no conversion, which makes SetRewardItem skip the converting steps.
ITEM_CONVERT_TYPE ConvertType() {
    const auto& option = CPlayer::ItemInventory().ItemConvertOption;
    return option ? ITEM_CONVERT_TYPE(option->ConvertType) : ITEM_CONVERT_TYPE::NONE;
}

bool IsGoldType(UI_REWARD_ITEM_TYPE type) {
    return IsAnyOf(type, UIT_CREDIT, UIT_EARLY_CLAER_CREDIT, UIT_KILL_GOLD_MASK);
}

bool IsItemType(UI_REWARD_ITEM_TYPE type) { return IsAnyOf(type, UIT_ITEM, UIT_KILL_EXP, UIT_KILL_BOSSEXP); }

// Builds a new line so that the sum does not alter the line it was modelled on, which the scroll
// list may still be showing.
Shared<CUIRewardInfo> MergedLine(const CUIRewardInfo& model, int64_t value) {
    const auto line = MakeShared<CUIRewardInfo>();
    line->m_eType = model.m_eType;
    line->m_eRewardType = model.m_eRewardType;
    line->m_nItemID = model.m_nItemID;
    line->m_nItemUId = model.m_nItemUId;
    line->m_bBonus = model.m_bBonus;
    line->m_nValue = value;
    return line;
}

/// A summed gold line keeps only its kind and reward type; the first line's other marks are not the sum's.
Shared<CUIRewardInfo> GoldLine(const CUIRewardInfo& model, int64_t value) {
    const auto line = MakeShared<CUIRewardInfo>();
    line->m_eType = model.m_eType;
    line->m_eRewardType = model.m_eRewardType;
    line->m_nValue = value;
    return line;
}

/// One line of normal gold, one of bonus gold and one of each item.
RewardInfoList MergeGold(const RewardInfoList& lines) {
    // Works in two passes: the first adds up, the second puts each sum where the first line of its
    // kind stood. Gold 100, item 7 x2, gold 50, item 7 x3 becomes gold 150, item 7 x5. The entries
    // are read without a null test, so the list must hold none.
    int64_t normalGold = 0, bonusGold = 0;
    OrderedMap<std::string, int64_t> itemSums;
    const auto keyOf = [](const CUIRewardInfo& line) {
        // The kind is part of the key, so an item and a kill reward with the same id remain two
        // lines.
        return std::to_string(int(line.m_eType)) + ":" + std::to_string(line.m_nItemID);
    };
    for (const auto& line : lines) {
        // These branches must match those of the second pass, or a sum would be lost or a line
        // shown beside it. A gold mask of normal reward type fits none of them and passes through
        // unmerged.
        if (line->m_eType == UIT_CREDIT && line->m_eRewardType == RT_NORMAL)
            normalGold += line->m_nValue;
        else if (IsGoldType(line->m_eType) && line->m_eRewardType != RT_NORMAL)
            bonusGold += line->m_nValue;
        else if (IsItemType(line->m_eType) && line->m_nItemID > 0)
            itemSums[keyOf(*line)] += line->m_nValue;
    }
    RewardInfoList merged;
    bool normalDone = false, bonusDone = false;
    std::vector<std::string> itemsDone;
    for (const auto& line : lines) {
        if (line->m_eType == UIT_CREDIT && line->m_eRewardType == RT_NORMAL) {
            // A sum below 1 produces no line, yet the kind is still marked as done.
            if (!normalDone && normalGold >= 1) merged.push_back(GoldLine(*line, normalGold));
            normalDone = true;
        } else if (IsGoldType(line->m_eType) && line->m_eRewardType != RT_NORMAL) {
            if (!bonusDone && bonusGold >= 1) merged.push_back(GoldLine(*line, bonusGold));
            bonusDone = true;
        } else if (IsItemType(line->m_eType) && line->m_nItemID > 0) {
            const std::string key = keyOf(*line);
            if (std::ranges::find(itemsDone, key) != itemsDone.end()) continue;
            itemsDone.push_back(key);
            merged.push_back(MergedLine(*line, itemSums.ValueOr(key)));
        } else {
            merged.push_back(line);
        }
    }
    return merged;
}

/// One plain line for each item.
RewardInfoList MergeItems(const RewardInfoList& lines) {
    RewardInfoList merged;
    // The map and the result share each new line, so amounts added later show up in the result: 3
    // and then 4 of one item give a single line of 7. Kinds other than UIT_ITEM pass through
    // untouched.
    OrderedMap<int, Shared<CUIRewardInfo>> byItem;
    for (const auto& line : lines) {
        if (line->m_eType != UIT_ITEM) {
            merged.push_back(line);
            continue;
        }
        if (Shared<CUIRewardInfo>* found = byItem.Find(line->m_nItemID)) {
            (*found)->m_nValue += line->m_nValue;
            continue;
        }
        // Summing into a line of its own keeps the amounts in the scroll list unchanged.
        const auto fresh = CUIRewardInfo::OfType(UIT_ITEM, line->m_nItemID, line->m_nValue, false);
        byItem[line->m_nItemID] = fresh;
        merged.push_back(fresh);
    }
    return merged;
}

}  // namespace

// Copies the lines so that marks set on them in the popup do not reach the page's own. The copy
// goes field by field, so a field added to the line has to be added here too if the popup needs
// it.
RewardInfoList CUIResultReward::CreatePopupRewardInfos(const RewardInfoList& lines) {
    RewardInfoList copies;
    for (const auto& line : lines) {
        if (!line) continue;
        const auto copy = MakeShared<CUIRewardInfo>();
        // Both kill experience kinds are shown as plain items in the popup.
        copy->m_eType = IsAnyOf(line->m_eType, UIT_KILL_EXP, UIT_KILL_BOSSEXP) ? UIT_ITEM : line->m_eType;
        copy->m_eRewardType = line->m_eRewardType;
        copy->m_bFirstReward = line->m_bFirstReward;
        copy->m_nItemUId = line->m_nItemUId;
        copy->m_nItemID = line->m_nItemID;
        copy->m_nCharacterUID = line->m_nCharacterUID;
        copy->m_nValue = line->m_nValue;
        copy->m_bChangeReward = line->m_bChangeReward;
        copy->m_bBonus = line->m_bBonus;
        copy->m_IsRewardOpen = line->m_IsRewardOpen;
        copy->m_IsChanged = line->m_IsChanged;
        copy->m_RewardPopupTitleStr = line->m_RewardPopupTitleStr;
        copies.push_back(copy);
    }
    return copies;
}

Routine CUIResultReward::CoResultReward(Shared<CWebRES_DungeonComplete> answer) {
    Open();
    const Row<CDungeonTemplet> current = StageTables::Instance().GetDungeonTemplet(CPlayer::CurrentDungeonID);
    const bool tower = current && CExtension::IsTowerModes(current->DungeonMode);
    // The check for the top level applies to repeat runs outside the tower when the preference is
    // on. It may raise the end flag, which CheckRepeatBattle and the countdowns read.
    if (CRepeatBattleManager::IsRepeatBattle && !tower &&
        CRepeatBattleManager::GetDevicePref(CRepeatBattleManager::KEY_MAX_LEVEL_END) == 1)
        co_await SetRepeatLvCheckCharacterResult(answer);
    else
        co_await SetCharacterResult(answer);
    co_await SetRewardItem(answer);
}

// Shows the deck with no gains yet, so the present levels are on screen before FillLevelGauges
// brings the real amounts.
void CUIResultReward::Open() {
    GetNode()->SetActive(true);
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    CExtension::SetActiveAll(m_LevelThumbnails, false);
    if (!deck) return;
    const std::vector<int64_t> members = deck->AvailableMemberList();
    // Stops at the shorter of the two lists: 5 thumbnails and 3 members fill three, and the others
    // stay hidden. A member whose data is missing leaves its place hidden too.
    for (size_t i = 0; i < m_LevelThumbnails.size() && i < members.size(); ++i)
        if (const Shared<CCharacterData> character = deck->GetCharacterDataByUID(members[i], false))
            m_LevelThumbnails[i]->SetData(character, 0, 0);
}

void CUIResultReward::Close() {
    GetNode()->SetActive(false);
    m_ScrollView->ReturnCells();
    m_ScrollView->Clear();
}

Routine CUIResultReward::SetCharacterResult(Shared<CWebRES_DungeonComplete> answer) {
    return FillLevelGauges(std::move(answer), false);
}

Routine CUIResultReward::SetRepeatLvCheckCharacterResult(Shared<CWebRES_DungeonComplete> answer) {
    return FillLevelGauges(std::move(answer), true);
}

Routine CUIResultReward::FillLevelGauges(Shared<CWebRES_DungeonComplete> answer, bool checkMaxLevel) {
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Character");
    if (!answer || !answer->CUIDungenResultData) co_return;
    // A reference into the answer. The routine holds the shared pointer by value, which keeps the
    // data alive across its waits.
    const CUIDungenResultData& result = *answer->CUIDungenResultData;
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    CExtension::SetActiveAll(m_LevelThumbnails, false);
    if (!deck) co_return;
    const std::vector<int64_t> members = deck->AvailableMemberList();
    for (size_t i = 0; i < m_LevelThumbnails.size() && i < members.size(); ++i) {
        const Shared<CCharacterData> character = deck->GetCharacterDataByUID(members[i], false);
        if (!character) continue;
        // A character in the synchro room is drawn without any gain, whatever the answer lists for
        // it.
        const bool synchro = character->IsInSynchroRoom();
        const int addExp = synchro ? 0 : result.m_CharacterAddExps.ValueOr(character->UID);
        const int addLevel = synchro ? 0 : result.m_CharacterAddLevel.ValueOr(character->UID);
        // Requires a level gained in this battle. Going from 59 to a maximum of 60 ends the run,
        // while a member who was at 60 before gains none and does not.
        if (checkMaxLevel && addLevel > 0 && character->IsMaxLevel())
            CRepeatBattleManager::IsRepeatBattleEndCall = true;
        m_LevelThumbnails[i]->SetData(character, addLevel, addExp);
    }
    // A fixed pause rather than a wait for the gauges, which may still be moving when the reward
    // lines begin.
    co_await WaitSeconds(0.5f);
}

Routine CUIResultReward::SetRewardItem(Shared<CWebRES_DungeonComplete> answer) {
    if (!answer || answer->RewardInfos.empty()) co_return;
    RewardInfoList display;
    for (const auto& line : answer->RewardInfos)
        if (line && !IsHiddenFromList(*line)) display.push_back(line);
    // Reorders the display list alone; the answer keeps its own order.
    std::ranges::stable_partition(display, [](const auto& line) { return line->m_bFirstReward; });

    const ITEM_CONVERT_TYPE convert = ConvertType();
    if (convert != ITEM_CONVERT_TYPE::NONE) {
        // Items without a unique id are the ones counted as converted, and the same test marks
        // them further down. The task is reported here, before the returns below, so a repeat run
        // counts too.
        const int converted = int(std::ranges::count_if(
            display, [](const auto& line) { return line->m_eType == UIT_ITEM && line->m_nItemUId == 0; }));
        CContentTaskManager::Instance().CheckContentTask(convert == ITEM_CONVERT_TYPE::DISSOLVE
                                                             ? CONTENT_TASK_TYPE::CTT_ITEM_DISSOLVE
                                                             : CONTENT_TASK_TYPE::CTT_ITEM_SELL,
                                                         converted);
    }

    m_ScrollView->SetData(display, false, true);
    co_await m_ScrollView->TweenItem();
    co_await WaitSeconds(0.2f);
    // Plays the change for lines that arrived already marked; those to be converted get their mark
    // later.
    co_await m_ScrollView->ChangeItem();
    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(answer->DungeonID);
    const DUNGEON_MODE mode = dungeon ? dungeon->DungeonMode : DUNGEON_MODE::DM_NORMAL;
    if (dungeon && mode == DUNGEON_MODE::DM_GOLD) co_await m_ScrollView->ChangeItem();

    RewardInfoList daily;
    using enum DUNGEON_MODE;
    if (dungeon && IsAnyOf(mode, DM_GOLD, DM_EXP, DM_DAYOFWEEK, DM_RAID_1, DM_RAID_2, DM_FARMING)) {
        RewardInfoList summary;
        // Daily lines are taken out before merging and added back after it, so a bonus is not
        // summed into the normal rewards.
        for (const auto& line : display)
            if (line->m_eRewardType != RT_DAILY_BONUS) summary.push_back(line);
        if (mode == DM_GOLD) summary = MergeGold(summary);
        if (mode == DM_EXP) summary = MergeItems(summary);
        // Read from the answer and not from the display list, so a daily line of a hidden kind is
        // included.
        for (const auto& line : answer->RewardInfos)
            if (line && line->m_eRewardType == RT_DAILY_BONUS) daily.push_back(line);
        summary.insert(summary.end(), daily.begin(), daily.end());

        if (mode == DM_GOLD || mode == DM_EXP) {
            // Gold and experience dungeons finish inside this block in either case. During a
            // repeat run the totals popup is left out, so it does not hold up the next battle.
            if (CRepeatBattleManager::IsRepeatBattle) co_return;
            std::string title = GetML("SYS_DUNGEON_CLEAR_TOTAL_REWARD");
            if (!daily.empty()) title += " + " + GetML("SYS_DIALY_BONUS_CREDIT");
            CUIManager::Instance().OpenReward(CreatePopupRewardInfos(summary), true)->SetTitle(title);
            co_return;
        }
        // Without a conversion the daily popup can open now; with one, it waits until the items on
        // the page have changed.
        if (!daily.empty() && convert == ITEM_CONVERT_TYPE::NONE) {
            CUIManager::Instance().OpenReward(daily, true)->SetTitle(GetML("SYS_DIALY_BONUS_CREDIT"));
            co_return;
        }
    }
    if (convert == ITEM_CONVERT_TYPE::NONE) co_return;

    // The marks must be set before the two calls below, which pass over unmarked lines.
    for (const auto& line : display)
        if (line->m_eType == UIT_ITEM && line->m_nItemUId == 0) line->m_bChangeReward = true;
    m_ScrollView->ChangeItemShowEffect(convert);
    // Leaves the sale or dissolve effect time to show before the items take their changed look.
    co_await WaitSeconds(0.4f);
    m_ScrollView->ChangeItemImmediately();
    // The daily list is filled only in the modes named above, so for other dungeons the page ends
    // here.
    if (!daily.empty()) {
        co_await WaitSeconds(1);
        CUIManager::Instance().OpenRewardDelayedChangeReward(daily, true)->SetTitle(GetML("SYS_DIALY_BONUS_CREDIT"));
    }
}
