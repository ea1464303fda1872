// The collection archive: what the account has collected and which of its rewards it has received.

#include "data/archive/archive_tables.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/item_tables.h"
#include "player/messages/archive_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <set>

namespace {

struct ArchiveRewardRecord {
    std::vector<int> Relations;                     ///< Received relation rewards, in the order they were claimed.
    std::vector<WSCharacterRewardData> Characters;  ///< Received growth rewards, flagged by archive character type.
    std::vector<WSItemRewardData> Items;            ///< The highest collection level received, by equipment kind.
    std::vector<int> Collected;                     ///< Item templets the account has held, held or not now.
    std::vector<WSArchiveEventDungeonData> EventStories;  ///< The last dungeon whose stories are open, by event area.
    REFLECT(ArchiveRewardRecord, Relations, Characters, Items, Collected, EventStories)
};

bool OwnsEveryone(Account& account, const std::vector<int>& characterIDs) {
    return std::ranges::all_of(characterIDs, [&](int id) { return account.FindCharacterByID(id) != nullptr; });
}

/// Claims one relation's reward, refusing what the account cannot claim yet or has claimed already.
void ClaimRelation(Account& account, int relationID) {
    const auto relation =
        Require(ArchiveTables::Instance().GetArchiveRelationTemplet(relationID), "there is no such relation");
    std::vector<int>& received = account.Get<ArchiveRewardRecord>().Relations;
    Require(std::ranges::find(received, relationID) == received.end(), "that relation's reward has been received");
    Require(OwnsEveryone(account, relation->CharacterIDList), "not every character of that relation is owned");
    received.push_back(relationID);
    if (relation->RewardID > 0) account.GrantReward(relation->RewardID);
}

// Characters

/// How far a hero has come in the kind of growth that an archive step asks for: its stars, or its evolution.
int GrowthValue(const WSCharacterData& hero, ARCHIVE_CHARACTER_TYPE type) {
    if (type <= ARCHIVE_CHARACTER_TYPE::ACT_STAR_6) return std::max<int>(hero.TransStar, 1);
    if (type > ARCHIVE_CHARACTER_TYPE::ACT_EVOLUTION_6) return 0;
    if (hero.Evolution > 0) return hero.Evolution;
    const auto templet = CharacterTables::Instance().GetCharacterTemplet(hero.CharID);
    if (!templet) return 0;
    const auto& growth = GrowthTables::Instance();
    return growth.GetCharacterEvolutionLevelCurrentLevel(templet->Element, templet->BasicStar,
                                                         growth.GetCharacterLevel(hero.Exp));
}

FlagList& ReceivedFlags(Account& account, int characterID) {
    auto& characters = account.Get<ArchiveRewardRecord>().Characters;
    const auto found = std::ranges::find(characters, characterID, &WSCharacterRewardData::CharacterID);
    if (found != characters.end()) return found->RewardList;
    auto& added = characters.emplace_back();
    added.CharacterID = characterID;
    added.RewardList.assign(ArchiveTables::Instance().GetArchiveCharacterTemplets(characterID).size(), false);
    return added.RewardList;
}

/// Claims the growth steps of one hero that the request names, each reached and not received yet.
void ClaimCharacter(Account& account, const WSArchiveCharacterRewardData& claim) {
    const WSCharacterData* hero =
        Require(account.FindCharacterByID(claim.CharacterID), "the account does not own that character");
    Require(!claim.ArchiveCharacterTypeList.empty(), "no growth step was named");
    const std::set<int> distinct(claim.ArchiveCharacterTypeList.begin(), claim.ArchiveCharacterTypeList.end());
    Require(distinct.size() == claim.ArchiveCharacterTypeList.size(), "a growth step was named twice");
    const auto steps = ArchiveTables::Instance().GetArchiveCharacterTemplets(claim.CharacterID);
    for (const int type : claim.ArchiveCharacterTypeList) {
        const auto step =
            std::ranges::find_if(steps, [&](const auto& row) { return int(row->ArchiveCharacterType) == type; });
        Require(step != steps.end(), "the character has no such growth step");
        Require(GrowthValue(*hero, (*step)->ArchiveCharacterType) >= (*step)->Value,
                "the character has not grown that far");
        FlagList& flags = ReceivedFlags(account, claim.CharacterID);
        if (size_t(type) >= flags.size()) flags.resize(size_t(type) + 1, false);
        Require(!flags[size_t(type)], "that growth step's reward has been received");
        flags[size_t(type)] = true;
        if ((*step)->RewardID > 0) account.GrantReward((*step)->RewardID);
    }
}

// Items

/// The item templets the account has ever held: those it keeps a note of, and those it holds now.
std::set<int> CollectedItems(Account& account) {
    const auto& record = account.Get<ArchiveRewardRecord>();
    std::set<int> collected(record.Collected.begin(), record.Collected.end());
    for (const WSItemData& item : account.Get<InventoryRecord>().Items) collected.insert(item.ItemID);
    return collected;
}

bool IsArchivedKind(ITEM_SUB_TYPE type) {
    return type > ITEM_SUB_TYPE::ITS_EQUIP_BEGIN && type < ITEM_SUB_TYPE::ITS_EQUIP_END;
}

uint8_t& ReceivedLevel(Account& account, ITEM_SUB_TYPE type) {
    auto& items = account.Get<ArchiveRewardRecord>().Items;
    const auto found = std::ranges::find(items, type, &WSItemRewardData::ItemSubType);
    if (found != items.end()) return found->RewardLevel;
    return items.emplace_back(WSItemRewardData{type, 0}).RewardLevel;
}

// Event stories

bool IsStoryDungeon(int dungeonID) { return dungeonID != 100000000 && dungeonID != 1; }

/// The dungeons of an area whose stories the archive opens, in the order they open.
std::vector<int> StoryDungeons(int areaID) {
    std::vector<int> ids;
    for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(areaID))
        if (IsStoryDungeon(dungeon->ID)) ids.push_back(dungeon->ID);
    std::ranges::sort(ids);
    return ids;
}

WSArchiveEventDungeonData* OpenedStories(Account& account, int areaID) {
    auto& stories = account.Get<ArchiveRewardRecord>().EventStories;
    const auto found = std::ranges::find(stories, areaID, &WSArchiveEventDungeonData::AreaID);
    return found == stories.end() ? nullptr : &*found;
}

/// How many of an area's story dungeons are open: those up to the one the account has reached or bought.
int OpenCount(Account& account, int areaID, const std::vector<int>& dungeons) {
    const WSArchiveEventDungeonData* opened = OpenedStories(account, areaID);
    if (!opened) return 0;
    const auto at = std::ranges::find(dungeons, opened->DungeonID);
    return at == dungeons.end() ? 0 : int(at - dungeons.begin()) + 1;
}

/// Opens an area's stories up to `dungeonID`; an area already open further stays as it is.
void OpenStories(Account& account, int areaID, int dungeonID) {
    const auto dungeons = StoryDungeons(areaID);
    const auto at = std::ranges::find(dungeons, dungeonID);
    if (at == dungeons.end() || int(at - dungeons.begin()) + 1 <= OpenCount(account, areaID, dungeons)) return;
    if (WSArchiveEventDungeonData* opened = OpenedStories(account, areaID))
        opened->DungeonID = dungeonID;
    else
        account.Get<ArchiveRewardRecord>().EventStories.push_back({areaID, dungeonID});
}

/// The archived event that holds an area, refused while the event still runs: its stories are played there.
const CEventDungeonTemplet& EndedEventOf(int areaID) {
    const auto& events = EventDungeonTables::Instance();
    const auto chapter = Require(events.GetEventDungeonChapterTempletFromAreaID(areaID), "the area is in no event");
    const auto event = Require(events.GetEventDungeonTemplets().First([&](const CEventDungeonTemplet& row) {
        return row.GroupID == chapter->GroupID && row.CodexUse;
    }),
                               "the event is not kept in the archive");
    Require(event->EndDateTime.Year() >= 2000 && event->EndDateTime < ServerClock::Now(), "the event has not ended");
    return *event;
}

int64_t Config(GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); }

// The sample account shows a relation already received next to the one still to claim.
const AccountState s_RelationReceived("archive-relation-received", "road", [](Account& account) {
    account.Get<ArchiveRewardRecord>().Relations.push_back(9300002);
});

// The sample account has opened the first story of the harvest fair, which has ended, and has the rest to buy.
const AccountState s_FairFirstStory("archive-fair-first-story", "road", [](Account& account) {
    account.Get<ArchiveRewardRecord>().EventStories.push_back({7850011, 78500111});
});

}  // namespace

HANDLE(CWebREQ_ArchiveInfo) {
    auto& record = account.Get<ArchiveRewardRecord>();
    const std::set<int> collected = CollectedItems(account);
    record.Collected.assign(collected.begin(), collected.end());
    answer.ArchiveItemInfo = record.Collected;
    for (const auto& received : record.Characters)
        if (account.FindCharacterByID(received.CharacterID)) answer.ArchiveCharacterRewardInfo.push_back(received);
    answer.ArchiveItemRewardInfo = record.Items;
    answer.ArchiveRelationRewardInfo = record.Relations;
    answer.ArchiveEventDungeonInfo = record.EventStories;
}

HANDLE(CWebREQ_ArchiveRelationReward) {
    Require(!request.RelationIDList.empty(), "no relation was named");
    const std::set<int> distinct(request.RelationIDList.begin(), request.RelationIDList.end());
    Require(distinct.size() == request.RelationIDList.size(), "a relation was named twice");
    for (const int id : request.RelationIDList) ClaimRelation(account, id);
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_ArchiveCharacterReward) {
    Require(!request.RewardCharacterList.empty(), "no character was named");
    std::set<int> characters;
    for (const auto& claim : request.RewardCharacterList)
        Require(characters.insert(claim.CharacterID).second, "a character was named twice");
    for (const auto& claim : request.RewardCharacterList) ClaimCharacter(account, claim);
    answer.RewardList = account.RewardList();
}

// A claim takes every level of the kind's track up to the one named, each of which the collection must reach.
HANDLE(CWebREQ_ArchiveItemReward) {
    const auto type = ITEM_SUB_TYPE(request.ItemSubType);
    Require(IsArchivedKind(type), "that kind of item has no collection track");
    uint8_t& received = ReceivedLevel(account, type);
    Require(request.RewardLevel > received, "that level's reward has been received");
    const std::set<int> collected = CollectedItems(account);
    const auto held = std::ranges::count_if(ItemTables::Instance().GetItemTempletEnumerator(type),
                                            [&](const auto& item) { return collected.contains(item->ID); });
    bool named = false;
    for (const auto level : ArchiveTables::Instance().GetArchiveItemTemplets(type)) {
        if (level->RewardLevel <= received || level->RewardLevel > request.RewardLevel) continue;
        Require(level->RewardCount <= held, "not enough items of that kind have been collected");
        if (level->RewardID > 0) account.GrantReward(level->RewardID);
        named |= level->RewardLevel == request.RewardLevel;
    }
    Require(named, "the track has no such level");
    received = uint8_t(request.RewardLevel);
    answer.RewardList = account.RewardList();
}

// A whole area at the area's price, or its stories up to one dungeon at a price for each one still closed.
HANDLE(CWebREQ_ArchiveOpenEventStoryByGold) {
    EndedEventOf(request.AreaID);
    const auto dungeons = StoryDungeons(request.AreaID);
    Require(!dungeons.empty(), "the area has no stories");
    const int open = OpenCount(account, request.AreaID, dungeons);
    int64_t price = 0;
    int last = dungeons.back();
    if (request.DungeonID == 0) {
        Require(open < std::ssize(dungeons), "the area's stories are open");
        price = Config(GAME_CONFIG::EVENT_STORY_OPEN_VALUE);
    } else {
        const auto at = std::ranges::find(dungeons, request.DungeonID);
        Require(at != dungeons.end(), "the dungeon is not one of the area's stories");
        const int upTo = int(at - dungeons.begin()) + 1;
        Require(upTo > open, "that story is open");
        price = Config(GAME_CONFIG::EVENT_CHAPTER_OPEN_VALUE) * (upTo - open);
        last = request.DungeonID;
    }
    const auto gold = account.Pay(ASSET_TYPE::AT_GOLD, price);
    OpenStories(account, request.AreaID, last);
    answer.ArchiveEventDungeonInfo = {*OpenedStories(account, request.AreaID)};
    answer.Asset_0 = gold.front().Quantity;
}

// A cleared event stage opens its stories in the archive, as far as the account has played.
AFTER(CWebREQ_DungeonComplete) {
    if (request.IsClear != 1) return;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(answer.DungeonID);
    if (dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_EVENT) OpenStories(account, dungeon->AreaID, dungeon->ID);
}
