/*
 * Carries the server's answers about items into the local player state. An OnApply reads the
 * answer's fields and goes back to the request where the answer does not repeat what was asked, as
 * with locks, dissolving and presets. Inventory, gold and rewards are changed first and the
 * content tasks are told afterwards, so a task sees the state that the answer left. Box opening
 * also needs a snapshot from before the reward, because the growth it reports is a difference.
 */
#include "player/messages/item_messages.h"

#include "battle/rules/skill_manager.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/equip_preset_data.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"

#include <algorithm>

namespace {

/// How far a character has grown. The defaults stand for one that is not owned.
struct CharacterGrowth {
    // Starting from 0 makes the whole level of a newly granted character count: one that arrives
    // at level 60 gains 60 - 0 = 60. Skills start at 1, so four skills at level 10 gain 4 * (10 -
    // 1) = 36.
    int Level = 0;
    std::vector<uint8_t> SkillLevels = {1, 1, 1, 1};

    // Copies the numbers instead of holding the character, so a snapshot taken before a reward
    // does not move when the same object grows. A null character gives the defaults.
    static CharacterGrowth Of(const Shared<CCharacterData>& character) {
        if (!character) return {};
        return {character->Level(), character->SkillManager().GetSkillLevelList()};
    }
};

/// A box that grants a fully grown character counts as all the growth that it saved.
void CountGrantedGrowth(const Shared<CCharacterData>& character, const CharacterGrowth& before, CTaskContents& tasks) {
    const CharacterGrowth now = CharacterGrowth::Of(character);
    int skillGain = 0;
    // Stops at the shorter list, so a skill found in only one snapshot adds nothing. The bytes are
    // widened to int before subtracting, so a difference cannot wrap.
    for (size_t i = 0; i < std::min(now.SkillLevels.size(), before.SkillLevels.size()); ++i) {
        skillGain += now.SkillLevels[i] - before.SkillLevels[i];
    }

    tasks.CustomTask = {{CONTENT_TASK_TYPE::CTT_CHARACTER_ENCHANT, now.Level - before.Level},
                        {CONTENT_TASK_TYPE::CTT_CHARACTER_EVOLUTION_COUNT, 1},
                        {CONTENT_TASK_TYPE::CTT_SKILL_ENCHANT, skillGain}};
    // Needs a character that is not null; the caller checks this first.
    tasks.CharacterPrevLevlDic[character->UID] = before.Level;
}

}  // namespace

// The zero UIDs choose the case. With ToEquipUID 0 the item ToInvenUID comes off; with both set,
// the one replaces the other; with ToInvenUID 0 the new item is simply put on.
void CWebRES_ItemEquip::OnApply(const CWebRequestBase&) {
    CItemInventory& items = CPlayer::ItemInventory();
    const auto newItem = items.GetItem(ToEquipUID);

    // The earlier wearer gives the item up before the new one takes it, so that two characters do
    // not both hold it. A wearer of 0, or the same character, needs no such step.
    if (newItem && UnEquipCharUID != 0 && UnEquipCharUID != CharUID) {
        if (const auto previousWearer = AnswerSteps::OwnedCharacter(UnEquipCharUID)) previousWearer->UnEquip(newItem);
    }

    const auto character = AnswerSteps::OwnedCharacter(CharUID);
    if (!character) return;

    if (ToEquipUID == 0) {
        if (const auto oldItem = AnswerSteps::OwnedItem(ToInvenUID)) character->UnEquip(oldItem);
    } else if (ToInvenUID != 0) {
        items.SetEquipChange(ToInvenUID, ToEquipUID);
    } else {
        items.SetEquip(CharUID, ToEquipUID);
    }
    // The character's ID is passed only when an item with ToEquipUID was found; otherwise the task
    // gets 0.
    CContentTaskManager::Instance().CheckContentTask(CONTENT_TASK_TYPE::CTT_CHARACTER_EQUIP,
                                                     newItem ? character->ID() : 0);
}

// The three lists go to the inventory in one call, and no content task is checked here, unlike for
// a single change.
void CWebRES_ItemEquipAll::OnApply(const CWebRequestBase&) {
    CPlayer::ItemInventory().UpdateEquipItems(CharUID, ToEquipList, ToInvenList, UnEquipList);
}

void CWebRES_ItemLock::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_ItemLock>();
    if (const auto item = AnswerSteps::OwnedItem(AnswerSteps::ParseUID(asked.ItemUID))) item->IsLock = asked.IsLock;
}

// The two records are optional and handled apart: the used stack exists already and is updated,
// while the gained item is created. Gold is settled even when both are absent.
void CWebRES_ItemMerge::OnApply(const CWebRequestBase&) {
    if (useItem) CPlayer::ItemInventory().UpdateItem(*useItem);
    if (getItem) CPlayer::ItemInventory().CreateItem(*getItem);
    AnswerSteps::FeedTasks(AnswerSteps::SettleGold(Asset_0));
}

// The task counts the items given up, not the rewards: three UIDs in the request count 3. If the
// rewards are not received, nothing is counted.
void CWebRES_ItemDissolve::OnApply(const CWebRequestBase& request) {
    if (!ReceiveTotalReward(RewardList, ResultInfoList)) return;
    CContentTaskManager::Instance().CheckContentTask(CONTENT_TASK_TYPE::CTT_ITEM_DISSOLVE,
                                                     int(request.As<CWebREQ_ItemDissolve>().ItemList.size()));
}

void CWebRES_ItemSell::OnApply(const CWebRequestBase& request) {
    AnswerSteps::AddGainLine(ResultInfoList, CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, Asset_0));
    CContentTaskManager::Instance().CheckContentTask(CONTENT_TASK_TYPE::CTT_ITEM_SELL,
                                                     int(request.As<CWebREQ_ItemSell>().ItemList.size()));
}

// The response has room for one result line, so only the first asset change is turned into one.
// The task counts units, not stacks: selling 20 from one stack counts 20.
void CWebRES_ItemSellConsumable::OnApply(const CWebRequestBase& request) {
    const std::vector<WSAssetData> changes = CPlayer::SetAssetList(AssetData);
    RewardInfoList lines;
    if (!changes.empty()) AnswerSteps::AddGainLine(lines, changes.front());
    if (!lines.empty()) ResultInfo = lines.front();

    CPlayer::ItemInventory().UpdateItems(ItemList);
    CContentTaskManager::Instance().CheckContentTask(CONTENT_TASK_TYPE::CTT_ITEM_SELL,
                                                     request.As<CWebREQ_ItemSellConsumable>().Quantity);
}

void CWebRES_ItemUseBox::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_ItemUseBox>();
    const auto box = AnswerSteps::OwnedItem(AnswerSteps::ParseUID(asked.ItemUID));
    const bool grantsGrowth = box && box->Templet && box->ItemSubType() == ITEM_SUB_TYPE::ITS_BOX_TYPE_CHOICE_CHAR_MAX;
    // Must be read before the reward is received, or the two snapshots would be equal and the gain
    // 0.
    const auto before = CharacterGrowth::Of(CPlayer::CharacterInventory().GetCharacterByID(asked.SelectID));

    if (Item) CPlayer::ItemInventory().UpdateSimpleData(*Item);
    const WSRewardData* reward = FindReward(RewardList, REWARD_TYPE::RT_NORMAL);
    if (!reward) return;

    const RewardChanges changes = ReceiveReward(*reward, ResultInfoList);
    CTaskContents tasks;
    tasks.GetCharacterList = changes.NewCharacters;
    tasks.SetAsset(changes.Assets);
    if (grantsGrowth) {
        const auto character = CPlayer::CharacterInventory().GetCharacterByID(asked.SelectID);
        if (!character) {
            CDebug::LogWarningFormat("nowCharacter is null : {0}", asked.SelectID);
            return;
        }
        CountGrantedGrowth(character, before, tasks);
    }
    AnswerSteps::FeedTasks(tasks);
}

// Num is a single byte, so the preset's number has to fit in 0 to 255.
CWebREQ_ItemPresetUpdate::CWebREQ_ItemPresetUpdate(const CEquipPresetData& preset)
    : PresetType(int(preset.m_ePresetType)),
      Num(uint8_t(preset.m_nID)),
      Name(CExtension::EncodeBase64(preset.m_strName)),
      ItemList(preset.m_EquipUIDs.begin(), preset.m_EquipUIDs.end()),
      IsFavorites(preset.m_bBookMark),
      IsLock(preset.m_bSetLock) {}

void CWebRES_ItemPresetUpdate::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_ItemPresetUpdate>();
    // Saving a preset that is not locked leaves its items' locks alone; it does not unlock them.
    if (asked.IsLock != 1) return;

    for (const int64_t uid : asked.ItemList) {
        if (const auto item = CPlayer::ItemInventory().GetItem(uid)) item->IsLock = true;
    }
}

void CWebRES_ItemPresetDelete::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_ItemPresetDelete>();
    CPlayer::ItemInventory().DeleteEquipPresetData(asked.Num, PRESET_TYPE(asked.PresetType));
}
