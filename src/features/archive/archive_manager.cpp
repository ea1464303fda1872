/*
 * Keeps the player's collection archive and answers which rewards are received, claimable or worth
 * a notice. SetArchiveInfo fills it once from the server's reply; later changes come through the
 * single setters. The received flags of characters feed a bonus that RefreshCharacterStat hands to
 * every character, so a change to them has to be followed by it. Claimable rewards are kept in a
 * separate list, which CheckArchiveRewardID renews one character at a time.
 */
#include "features/archive/archive_manager.h"

#include "data/archive/archive_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/item_tables.h"
#include "features/arena/pvp_manager.h"
#include "foundation/debug.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/messages/archive_messages.h"
#include "player/player.h"

#include <algorithm>

void CArchiveManager::SetArchiveInfo(const CWebRES_ArchiveInfo& res) {
    // The lists below are appended to, so a second reply would double them.
    if (!IsRefreshData) return;

    m_ArchiveItemList.insert(m_ArchiveItemList.end(), res.ArchiveItemInfo.begin(), res.ArchiveItemInfo.end());
    for (const auto& reward : res.ArchiveItemRewardInfo) SetArchiveItemReward(reward.ItemSubType, reward.RewardLevel);

    const CCharacterInventory& characters = CPlayer::CharacterInventory();
    for (const auto& reward : res.ArchiveCharacterRewardInfo) {
        // Rewards of a character that the player doesn't own are logged and left out, so they
        // don't count towards the bonus.
        if (!characters.GetCharacterByID(reward.CharacterID)) {
            CDebug::LogErrorFormat("Not Found Character ID : {0}", reward.CharacterID);
            continue;
        }
        std::vector<bool>& received = m_CharacterRewardDic[reward.CharacterID];
        received.insert(received.end(), reward.RewardList.begin(), reward.RewardList.end());
    }
    for (const auto& [uid, character] : characters.Datas) CheckArchiveRewardID(*character);

    m_ArchiveRelationRewardList.insert(m_ArchiveRelationRewardList.end(), res.ArchiveRelationRewardInfo.begin(),
                                       res.ArchiveRelationRewardInfo.end());
    // The bonus is counted from the received flags, so this must come after they are filled in.
    RefreshCharacterStat();
    for (const auto& open : res.ArchiveEventDungeonInfo) AddArchiveEventDungeon(open.AreaID, open.DungeonID);
    // Cleared last: from here on the notices may show and AddArchiveItem takes effect.
    IsRefreshData = false;
}

// The type is used as the place in the character's list of flags, which is why its range is
// checked first.
void CArchiveManager::SetArchiveCharacterReward(int nCharID, int nType) {
    if (nType < 0 || nType > int(ARCHIVE_CHARACTER_TYPE::ACT_EVOLUTION_9)) {
        return CDebug::LogErrorFormat("There is no archive reward of type {0}", nType);
    }

    const size_t goalCount = ArchiveTables::Instance().GetArchiveCharacterTemplets(nCharID).size();
    // An existing list is left as it is; a new one starts with a false flag for each of the
    // character's goals.
    std::vector<bool>& received = m_CharacterRewardDic.try_emplace(nCharID, goalCount, false).first->second;
    // Type 5 on a list of 3 flags makes it 6 long, with the places between set to false.
    if (nType >= std::ssize(received)) received.resize(nType + 1);
    received[nType] = true;
    RefreshCharacterStat();
}

void CArchiveManager::AddArchiveItem(int nItemID) {
    if (!IsRefreshData && !IsArchiveItem(nItemID)) m_ArchiveItemList.push_back(nItemID);
}

void CArchiveManager::CheckArchiveRewardID(const CCharacterData& obj) {
    // Erasing first removes a character who has nothing left to claim. As empty lists are never
    // stored, CanGetCharacterReward and IsNoticeCharacter need only look for an entry.
    m_CharacterArchiveRewardIDDic.erase(obj.ID());
    if (auto ids = obj.GetArchiveEnableReward(); !ids.empty()) m_CharacterArchiveRewardIDDic[obj.ID()] = std::move(ids);
}

void CArchiveManager::RefreshCharacterStat() const {
    // The count is the total over all characters, and everybody gets the same one, not just the
    // character whose reward was received.
    const int count = CharRewardCount();
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
        if (uid != 0) character->SetArchiveStatID(count);
    }

    // The defence deck has its own list of characters, apart from the inventory, so they need the
    // bonus too. Without the manager or any defenders there is nothing more to do.
    if (CPVPManager::IsNull()) return;
    const auto& defenders = CPVPManager::Instance().m_PVPDefenceDeckCharacterList;
    if (defenders.empty()) return;
    int battlePower = 0;
    for (const auto& defender : defenders) {
        if (!defender) continue;
        defender->SetArchiveStatID(count);
        // The power is read after the bonus is set, so the deck's total takes in any change that
        // it makes.
        battlePower += defender->BattlePower();
    }
    if (const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::PVPDefence)) deck->BattlePower = battlePower;
}

int CArchiveManager::CharRewardCount() const {
    int count = 0;
    for (const auto& [id, received] : m_CharacterRewardDic) count += GetCount(id);
    return count;
}

// Flags of {true, false, true} give 2, and a character without an entry gives 0.
int CArchiveManager::GetCount(int nCharID) const {
    const auto* received = m_CharacterRewardDic.Find(nCharID);
    return received ? int(std::ranges::count(*received, true)) : 0;
}

bool CArchiveManager::IsCompleteCharacterReward(int nID) const {
    const auto goal = ArchiveTables::Instance().GetArchiveCharacterTemplet(nID);
    const auto* received = goal ? m_CharacterRewardDic.Find(goal->CharacterID) : nullptr;
    if (!received) return false;

    const auto place = size_t(goal->ArchiveCharacterType);
    // The list can be shorter than the goal's type requires: with 3 flags, places 0 to 2 can be
    // read, while type 3 is logged and counts as not received.
    if (place < received->size()) return (*received)[place];
    CDebug::LogErrorFormat("rewardInfo Count Error. Count : {0}, Type : {1}", received->size(),
                           goal->ArchiveCharacterType);
    return false;
}

std::vector<int> CArchiveManager::GetArchiveRewadTotalIDList() const {
    std::vector<int> all;
    for (const auto& [characterID, ids] : m_CharacterArchiveRewardIDDic) all.insert(all.end(), ids.begin(), ids.end());
    return all;
}

OrderedMap<int, std::vector<ARCHIVE_CHARACTER_TYPE>> CArchiveManager::GetCharacterArchiveTypeDic() const {
    OrderedMap<int, std::vector<ARCHIVE_CHARACTER_TYPE>> types;
    for (const auto& [characterID, ids] : m_CharacterArchiveRewardIDDic) {
        for (const int id : ids) {
            // Ids without a template are skipped, so a character may have fewer types than ids, or
            // no entry at all.
            if (const auto goal = ArchiveTables::Instance().GetArchiveCharacterTemplet(id)) {
                types[characterID].push_back(goal->ArchiveCharacterType);
            }
        }
    }
    return types;
}

bool CArchiveManager::IsOpenEventDungeon(int dungeonID) const {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon || !IsOpenEventArea(dungeon->AreaID)) return false;

    // The area was found just above, so at() can't throw here.
    const auto last = StageTables::Instance().GetDungeonTemplet(m_ArchiveEventDungeonDic.at(dungeon->AreaID));
    // Dungeons open in the order of their ids within an area: if the last open one is 105, then
    // 103 is open and 106 is not.
    return last && last->AreaID == dungeon->AreaID && last->ID >= dungeonID;
}

bool CArchiveManager::IsNoticeItem(ITEM_SUB_TYPE eType) const {
    if (IsRefreshData) return false;

    // Counts the distinct items of this type that are in the archive, which is what the rewards'
    // thresholds are held against.
    const auto collected = std::ranges::count_if(ItemTables::Instance().GetItemTempletEnumerator(eType),
                                                 [&](auto item) { return IsArchiveItem(item->ID); });
    return std::ranges::any_of(ArchiveTables::Instance().GetArchiveItemTemplets(eType), [&](auto reward) {
        // A reward is due when its level is above the one received and enough is collected. With
        // level 2 received and 30 items, a level 3 reward for 30 shows a notice, but a level 4
        // reward for 40 does not.
        return reward->RewardLevel > ArchiveItemRewardLevel(eType) && reward->RewardCount <= collected;
    });
}

bool CArchiveManager::IsNoticeItem() const {
    // The begin and end values are both left out of the loop.
    for (int type = int(ITEM_SUB_TYPE::ITS_EQUIP_BEGIN) + 1; type < int(ITEM_SUB_TYPE::ITS_EQUIP_END); ++type) {
        if (IsNoticeItem(ITEM_SUB_TYPE(type))) return true;
    }
    return false;
}

bool CArchiveManager::IsNoticeRelation() const {
    if (IsRefreshData) return false;

    const auto isOwned = [](int id) { return bool(CPlayer::CharacterInventory().GetCharacterByID(id)); };
    return std::ranges::any_of(ArchiveTables::Instance().GetArchiveRelationTemplets().All(), [&](auto relation) {
        // A relation is due once all of its characters are owned and its reward has not been
        // received; one missing character is enough to hold it back.
        return !IsExistRelationReward(relation->ID) && std::ranges::all_of(relation->CharacterIDList, isOwned);
    });
}
