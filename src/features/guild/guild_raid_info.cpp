/*
 * Holds the player's view of a guild raid season: its bosses, history, rankings and the geis
 * chosen for each deck. The constructor looks up the season's row first and makes no bosses
 * without it. A boss takes its grade from a table row, and its name and level from a character
 * built out of the spawn slots of its dungeon. Bans, buffs, the changed spawn and the point rate
 * are worked out from the selected geis on each call, and the selection belongs to the deck that
 * is current at that moment, so switching decks changes their results.
 */
#include "features/guild/guild_raid_info.h"

#include "base/format.h"
#include "base/strings.h"
#include "battle/rules/spawn_pack.h"
#include "data/battle/battle_tables.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_tables.h"
#include "data/loader/table_loader.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_messages.h"
#include "features/progression/decks/dungeon_team_ban_info.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

using enum GuildRaidBossType;

// The season's phases are all judged by the server's clock, not by that of the device.
DateTime RaidNow() { return CPlayer::ServerTime_RealTime(); }

Row<CGuildRaidGradeTemplet> GradeRow(int id) { return GuildTables::Instance().GetGuildRaidGradeTemplet(id); }

// Empty pieces are dropped, so "A,,B" gives A and B. The places are lost with them; a list read by
// place must use Split directly.
std::vector<std::string> Tokens(const std::string& value) {
    std::vector<std::string> tokens;
    for (const auto& token : Split(value, ',')) {
        if (!token.empty()) tokens.emplace_back(token);
    }
    return tokens;
}

/// Seals every named value, unless all but one of the real values are named: then that one is required four times.
template <class E>
void SealValues(OrderedMap<E, int>& rules, const std::vector<std::string>& sealed,
                std::vector<std::string_view> skipped, size_t namesBesidesReal) {
    const std::vector<E> all = EnumValues<E>();
    // The count is compared, not the names. With ten names in the enum and 3 passed in, two of
    // them skipped, eight values are real, and seven sealed names (10 - 3) leave exactly one open.
    if (sealed.size() == all.size() - namesBesidesReal) {
        for (const E value : all) {
            const std::string name = EnumName(value);
            if (std::ranges::count(skipped, name) > 0 || std::ranges::count(sealed, name) > 0) continue;
            rules[value] = 4;
            return;
        }
        return;
    }
    for (const auto& name : sealed) {
        // In the rules -1 bans a value and a positive number demands it. A name that the enum does
        // not know is passed over.
        if (const auto value = ParseEnum<E>(name)) rules[*value] = -1;
    }
}

}  // namespace

// Rankings

CGuildRaidGuildRankingData::CGuildRaidGuildRankingData(const WSGuildRaidGuildRankingData& row)
    : Ranking(row.Ranking),
      GuildMarkID(row.MarkUID),
      Level(row.GuildLevel),
      GuildName(CExtension::DecodeBase64(row.GuildName)),
      Point(row.Point),
      GuildUID(row.GuildUID) {}

// The level is not sent; it is looked up from the experience.
CGuildRaidMemberRankingData::CGuildRaidMemberRankingData(const WSGuildRaidMemberRankingData& row)
    : Ranking(row.Ranking),
      Level(GrowthTables::Instance().GetAccountLevel(row.Exp, 1)),
      Damage(row.Damage),
      Point(row.Point),
      Name(CExtension::DecodeBase64(row.HeroName)),
      FavoriteCharacterID(row.FavoriteCharID),
      FrameID(row.FrameID),
      CostumeID(row.CostumeID),
      FusionCharID(row.FusionCharID),
      UserUID(row.UserUID) {}

// Bosses

CGuildRaidBossInfo::CGuildRaidBossInfo(const WSGuildRaidMainBossData& boss) : m_nRemainHP(boss.HP) {
    // The server's grade can go past the last row. With a last grade of 5, a boss at grade 7 uses
    // row 5 and an OverGrade of 2, while one at grade 3 uses row 3 and gets -2.
    const int max = GuildTables::Instance().GetGuildRaidMaxGrade(boss.RaidID, MainBoss);
    m_GradeTemplet =
        GuildTables::Instance().GetGuildRaidGradeTemplet(boss.RaidID, MainBoss, std::min<int>(boss.Grade, max));
    // A boss without a row keeps the remaining health it was sent, but has no name, level or
    // maximum.
    if (!m_GradeTemplet) {
        CDebug::LogErrorFormat("invalid Templet. RaidID : {0}, Grade : {1}", boss.RaidID, int(boss.Grade));
        return;
    }
    Grade = boss.Grade;
    OverGrade = boss.Grade - max;
    // BaseHP stays at the row's value; MaxHP starts there and is replaced below if the character
    // could be built.
    BaseHP = MaxHP = m_GradeTemplet->BossMonsterHP;
    const auto character = CGuildRaidInfo::GetCharacterDataByDungeonID(m_GradeTemplet, OverGrade);
    TakeCharacter(character);
    // The main boss's spawn raises its health for the grades past the last row.
    if (character) MaxHP = character->MaxHP();
}

// Made from a grade row, for the sub bosses. The season passes 0 when it found no grade for one,
// which ends in the warning below.
CGuildRaidBossInfo::CGuildRaidBossInfo(int gradeID, int remainHP)
    : m_GradeTemplet(GradeRow(gradeID)), m_nRemainHP(remainHP) {
    if (!m_GradeTemplet) {
        CDebug::LogWarning("invalid _nTempletID : " + std::to_string(gradeID));
        return;
    }
    Grade = m_GradeTemplet->Grade;
    // Here the maximum stays the row's value; the character gives only its name, id and level.
    BaseHP = MaxHP = m_GradeTemplet->BossMonsterHP;
    TakeCharacter(CGuildRaidInfo::GetCharacterDataByDungeonID(m_GradeTemplet->BossDungeonID));
}

void CGuildRaidBossInfo::TakeCharacter(const Shared<CCharacterData>& character) {
    if (!character) return;
    m_strCharacterName = character->Name();
    m_nCharacterID = character->ID();
    m_nCharacterLevel = character->Level();
}

// History

void CGuildRaidHistoryData::SetHistoryData(const WSGuildRaidHistoryData& row) {
    // Touches only the values of the row. The deck comes in a separate answer, so one that is
    // already held survives a refresh of the row.
    GuildRaidHistoryUID = row.GuildRaidHistoryUID;
    UserUID = row.UserUID;
    FavoriteCharacterID = row.FavoriteCharID;
    FrameID = row.FrameID;
    CostumeID = row.CostumeID;
    FusionCharID = row.FusionCharID;
    Damage = row.Damage;
    Point = row.Point;
    PlayTurn = row.PlayTurn;
    ID = row.ID;
    Grade = row.Grade;
    AttackTime = row.AttackTime;
    RemainHP = row.RemainHP;
    DungeonIndex = row.SlotIndex;
    UserLevel = GrowthTables::Instance().GetAccountLevel(row.Exp, 1);
    UserName = CExtension::DecodeBase64(row.HeroName);
}

void CGuildRaidHistoryData::SetHistoryDeckData(const WSGuildRaidHistoryDeckData& deck) {
    BattlePower = deck.BattlePower;
    GeisList = deck.GeisList;
    // Cleared first, so that a deck received twice does not double its characters.
    CharacterDataList.clear();
    for (const auto& slot : deck.CharAndItemList) {
        // An empty slot becomes a null entry, so that the others keep their places: A, empty, B is
        // stored as A, null, B. Readers have to test each entry.
        const bool filled = slot.CharData && slot.CharData->CharID != 0;
        CharacterDataList.push_back(filled ? CCharacterInventory::CreateCharacterData(*slot.CharData, slot.ItemList)
                                           : nullptr);
    }
}

// The season

CGuildRaidInfo::CGuildRaidInfo(const CWebRES_GuildRaidInfo& info)
    : m_nSeasonID(info.SeasonID),
      m_nMyPoint(info.MyPoint),
      m_nGuildPoint(info.GuildPoint),
      m_AlreayGetPointRewardIDList(info.PointRewardList),
      m_nDailyAttackCount(info.PlayCount),
      m_nAlreadyDailyRewardList(info.DailyRewardList),
      m_nMyGuildRanking(info.GuildRanking),
      m_AlreadyBattleCharacterUIDList(info.PlayedCharList),
      m_SubBossKillRewardList(info.KillRewardList),
      m_IsMainBossKillReward(info.IsMainBossKillReward),
      m_CurrentGuildRaidTemplet(GuildTables::Instance().GetGuildRaidTemplet(info.SeasonID)) {
    // Without the season's row the three bosses stay null and the dictionary stays empty, so users
    // of them must allow for that.
    if (!m_CurrentGuildRaidTemplet) return;
    SetFreePlay(info.GuildRaidFreePlayInfo);

    // The highest grade that the server reports of each sub boss; the first of equal grades.
    std::optional<WSGuildRaidInfo> held[2];
    for (const auto& entry : info.RaidInfo) {
        const auto grade = GradeRow(entry.ID);
        // The list may name other kinds of boss or unknown rows; only the two sub bosses are
        // wanted, at 0 and 1 in held.
        if (!grade || (grade->GroupID != SubBoss1 && grade->GroupID != SubBoss2)) continue;
        auto& slot = held[grade->GroupID == SubBoss1 ? 0 : 1];
        if (!slot || slot->Grade < grade->Grade) slot = entry;
    }
    // One that the server does not report starts at the last grade of its kind that the season lists.
    for (const auto kind : {SubBoss1, SubBoss2}) {
        auto& slot = held[kind == SubBoss1 ? 0 : 1];
        if (slot) continue;
        // There is no break: each match overwrites the one before it. The boss gets the full
        // health of its row, so IsMainBossPhase sees it as still standing.
        for (const int id : m_CurrentGuildRaidTemplet->BossIDList) {
            const auto grade = GradeRow(id);
            if (grade && grade->GroupID == kind)
                slot = WSGuildRaidInfo{grade->GuildRaidID, grade->ID, grade->Grade, grade->BossDungeonID,
                                       grade->BossMonsterHP};
        }
    }

    m_MainBoss = MakeShared<CGuildRaidBossInfo>(info.GuildRaidMainBossInfo);
    // A kind that was neither reported nor listed still gets an object, with no row and 0 health,
    // which IsMainBossPhase counts as beaten.
    m_SubBoss1 = MakeShared<CGuildRaidBossInfo>(held[0] ? held[0]->ID : 0, held[0] ? held[0]->HP : 0);
    m_SubBoss2 = MakeShared<CGuildRaidBossInfo>(held[1] ? held[1]->ID : 0, held[1] ? held[1]->HP : 0);
    // The dictionary shares its objects with the three members, so a change made through one is
    // seen through the other.
    for (const auto& boss : {m_MainBoss, m_SubBoss1, m_SubBoss2}) m_RaidBossDic.insert_or_assign(boss->ID(), boss);
}

// Without a record the values stay as they are.
void CGuildRaidInfo::SetFreePlay(const std::optional<WSGuildRaidFreePlayData>& play) {
    if (!play) return;
    IsFreePlay = play->IsPlay || play->Playing;
    FreePlayTurnCount = play->PlayTurn;
}

void CGuildRaidInfo::SetBossPlayUserCount(int gradeID, int count) {
    if (const auto boss = GetBossInfo(gradeID)) boss->m_nAlreadyBattleCount = count;
}

std::vector<Shared<CGuildRaidBossInfo>> CGuildRaidInfo::GetSubBossList() const {
    std::vector<Shared<CGuildRaidBossInfo>> bosses;
    for (const auto& [id, boss] : m_RaidBossDic) {
        // A boss whose row is missing has no GroupID to compare, so it is listed as well.
        if (!boss->m_GradeTemplet || boss->m_GradeTemplet->GroupID != MainBoss) bosses.push_back(boss);
    }
    return bosses;
}

void CGuildRaidInfo::SetGeisList(const std::optional<std::vector<int>>& guildGeis,
                                 const std::optional<std::vector<WSGeisData>>& mine) {
    // Both parts must be there, or neither is taken.
    if (!guildGeis || !mine) return;
    m_GeisList = *guildGeis;
    // Decks that the answer does not mention lose their selection.
    m_SelectGeisDic.clear();
    for (const auto& deck : *mine) m_SelectGeisDic.insert_or_assign(deck.DeckNum, deck.GeisList);
}

std::vector<int>& CGuildRaidInfo::m_SelectGeisIDs() {
    // Asking for a deck without a selection creates an empty one, so this cannot be const, nor can
    // the geis methods that call it. The reference belongs to the deck current at the call and
    // does not follow a later switch.
    return m_SelectGeisDic[CPlayer::Deck().CurrentCharacterDeckIndex];
}

void CGuildRaidInfo::SetSelectGeisIDs(std::vector<int> geis) {
    m_SelectGeisDic.insert_or_assign(CPlayer::Deck().CurrentCharacterDeckIndex, std::move(geis));
}

// True from the reward time itself onwards. It has no upper limit, so it does not turn false again
// when the season ends.
bool CGuildRaidInfo::IsCalcSeason() const {
    return m_CurrentGuildRaidTemplet && RaidNow() >= m_CurrentGuildRaidTemplet->RewardDateTime;
}

bool CGuildRaidInfo::IsCalcEnd() const {
    return m_CurrentGuildRaidTemplet && RaidNow() >= m_CurrentGuildRaidTemplet->EndDateTime;
}

// Either way is enough: both sub bosses beaten, or the phase's time past. A sub boss that is null
// does not count as beaten, so without bosses only the time decides.
bool CGuildRaidInfo::IsMainBossPhase() const {
    const bool subBossesDown = m_SubBoss1 && m_SubBoss2 && m_SubBoss1->m_nRemainHP <= 0 && m_SubBoss2->m_nRemainHP <= 0;
    return subBossesDown || (m_CurrentGuildRaidTemplet && RaidNow() > m_CurrentGuildRaidTemplet->PhaseEndDateTime);
}

// Only the calculation period blocks a battle; without raid info the answer is true. Callers that
// just need the answer pass false, so that no message appears.
bool CGuildRaidInfo::GetIsEnableRaidBattle(bool bShowReason) {
    const auto& raid = CPlayer::Guild().m_RaidInfo;
    if (!raid || !raid->IsCalcSeason()) return true;
    if (bShowReason) CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_RAID_CALCULATE"), 2);
    return false;
}

// The index counts from 0 while the columns count from 1. An index outside 0 to 2, or a missing
// season, gives 0 for no reward.
int CGuildRaidInfo::GetDailyRewardID(int index) const {
    if (!m_CurrentGuildRaidTemplet) return 0;
    const CGuildRaidTemplet& season = *m_CurrentGuildRaidTemplet;
    switch (index) {
        case 0: return season.DailyEnterReward_1;
        case 1: return season.DailyEnterReward_2;
        case 2: return season.DailyEnterReward_3;
        default: return 0;
    }
}

// The index is a place among this boss's saved decks in order of their UID, not a place in the
// list received. With UIDs 30, 0 and 10 for one boss, the 0 is left out, index 0 gives 10, index 1
// gives 30 and index 2 gives nothing.
std::optional<WSGuildRaidSaveDeckData> CGuildRaidInfo::GetBattleRecord(GuildRaidBossType boss, int nIndex) const {
    if (!m_RaidSaveDeckDataList) return std::nullopt;
    // Pointers into the stored list save copying every deck for the sort; only the chosen one is
    // copied, on return.
    std::vector<const WSGuildRaidSaveDeckData*> decks;
    for (const auto& deck : *m_RaidSaveDeckDataList) {
        const auto grade = GradeRow(deck.GuildRaidGradeID);
        if (deck.GuildRaidSaveDeckUID != 0 && grade && grade->GroupID == boss) decks.push_back(&deck);
    }
    std::ranges::stable_sort(decks, {}, &WSGuildRaidSaveDeckData::GuildRaidSaveDeckUID);
    if (nIndex < 0 || size_t(nIndex) >= decks.size()) return std::nullopt;
    return *decks[nIndex];
}

void CGuildRaidInfo::SetGuildRaidHistory(const std::optional<std::vector<WSGuildRaidHistoryData>>& rows) {
    if (!rows) return;
    for (const auto& row : *rows) {
        // Known entries are updated in place and keep their deck, and entries missing from the new
        // rows stay. A new key starts as a null pointer, so it needs its object before the row can
        // be set.
        auto [entry, made] = BattleHistoryDic.try_emplace(row.GuildRaidHistoryUID);
        if (made) entry->second = MakeShared<CGuildRaidHistoryData>();
        entry->second->SetHistoryData(row);
    }
}

void CGuildRaidInfo::SetGuildRaidHistoryDeck(const std::optional<WSGuildRaidHistoryDeckData>& deck) {
    if (!deck) return;
    // A deck whose history row has not been read yet is dropped, so the rows must come first.
    if (const auto entry = GetGuildRaidHistory(deck->HistoryUID)) entry->SetHistoryDeckData(*deck);
}

void CGuildRaidInfo::SetGuildRanking(const CWebRES_GuildRaidRanking& ranking) {
    // Made even when no rows follow, so that an empty ranking can be told from one never received.
    m_RankingList.emplace();
    for (const auto& row : ranking.GuildRanking) m_RankingList->emplace_back(row);
    // A ranking of 0 means that the guild has no place, and is not stored.
    if (ranking.MyGuildRanking && ranking.MyGuildRanking->Ranking != 0)
        m_MyGuildRankingData.emplace(*ranking.MyGuildRanking);
    m_MemberRankingList.clear();
    for (const auto& row : ranking.MemberRanking) m_MemberRankingList.emplace_back(row);
    m_HonorRankingDic.clear();
    for (const auto& honor : ranking.GuildRaidHonorList) {
        // The first honor of a season creates its entry and later ones join it, in the order
        // received.
        auto& season = m_HonorRankingDic[honor.SeasonID];
        season.SeasonID = honor.SeasonID;
        season.HonorGuildList.push_back(honor);
    }
}

// The boss characters are made from the spawn slots of their dungeons.

namespace {

// Sub bosses add their slot index to this, so slot 2 gets 100000000002; the main boss has a single
// number.
constexpr int64_t SubBossFirstUID = 100'000'000'000;
constexpr int64_t MainBossUID = 99'999'997;

// Reads parallel lists at one index: a group must hold as many offsets, scales and levels as IDs,
// because the callers loop over the IDs alone.
void FillSlot(CSpawnData& slot, const CDungeonSpawnTemplet& group, size_t index) {
    slot.m_ID = group.IDs[index];
    slot.m_Offset = group.Offsets[index];
    slot.m_Scale = group.Scales[index];
    slot.m_Level = group.Levels[index];
    slot.m_OriginIndex = int(index);
}

}  // namespace

Shared<CCharacterData> CGuildRaidInfo::GetCharacterDataByDungeonID(int dungeonID) {
    const auto dungeon = dungeonID == 0 ? nullptr : TableLoader::GetTemplet<CDungeonTemplet>(dungeonID);
    // A dungeon without spawns gives null with no log; the warning at the end is for spawns among
    // which no boss was found.
    if (!dungeon || dungeon->SpawnIDList.empty() || dungeon->SpawnIDList.front().empty()) return nullptr;
    // The sub-boss is the first boss of the first group of the first wave.
    if (const auto group =
            CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroup(dungeon->SpawnIDList.front().front())) {
        for (size_t i = 0; i < group->IDs.size(); ++i) {
            if (group->IDs[i] == 0) continue;
            CSpawnData slot;
            FillSlot(slot, *group, i);
            // The character has to be built before it can be judged, because IsBoss is read from
            // its own record. Empty slots count in i, so the UID follows the slot's place and not
            // the number of monsters.
            const auto character = slot.GetCharacterData(SubBossFirstUID + int64_t(i), dungeon);
            if (character && character->Templet->IsBoss()) return character;
        }
    }
    CDebug::LogWarning("bossMonsterData is null dungeonID : " + std::to_string(dungeonID));
    return nullptr;
}

// For the main boss, who may stand in any wave or group. The character's record is looked up
// first, so only the slot of the boss is built. From the dungeon check on, grade cannot be null,
// since a null grade gives no dungeon.
Shared<CCharacterData> CGuildRaidInfo::GetCharacterDataByDungeonID(Row<CGuildRaidGradeTemplet> grade, int overGrade) {
    const auto dungeon = grade ? TableLoader::GetTemplet<CDungeonTemplet>(grade->BossDungeonID) : nullptr;
    if (!dungeon || dungeon->SpawnIDList.empty()) return nullptr;
    for (const std::vector<int>& wave : dungeon->SpawnIDList) {
        for (const int groupID : wave) {
            const auto group = CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroup(groupID);
            if (!group) continue;
            for (size_t i = 0; i < group->IDs.size(); ++i) {
                const auto record = CharacterTables::Instance().GetCharacterTemplet(group->IDs[i]);
                if (!record || !record->IsBoss()) continue;
                CGuildRaidSpawnData slot;
                FillSlot(slot, *group, i);
                // Both values must be in the slot before GetCharacterData, which builds the
                // character from it; the boss info then takes its maximum health from that
                // character.
                slot.m_nBossMaxHP = grade->BossMonsterHP;
                slot.m_nOverGrade = overGrade;
                return slot.GetCharacterData(MainBossUID, dungeon);
            }
        }
    }
    CDebug::LogWarning(Format("bossMonsterData is null dungeonID : {0}", grade->BossDungeonID));
    return nullptr;
}

// Geis

std::vector<Row<CGuildRaidGeisTemplet>> CGuildRaidInfo::SelectedGeis() {
    std::vector<Row<CGuildRaidGeisTemplet>> geis;
    for (const int id : m_SelectGeisIDs()) {
        if (const auto row = GuildTables::Instance().GetGuildRaidGeisTemplet(id)) geis.push_back(row);
    }
    return geis;
}

CDungeonTeamBanInfo CGuildRaidInfo::GetGeisBanInfo() {
    CDungeonTeamBanInfo rules;
    // All the geis write into the same rules: for a value named by two of them, the later one
    // wins.
    for (const auto& geis : SelectedGeis()) {
        const auto tokens = Tokens(geis->Value);
        if (tokens.empty()) continue;
        // The last argument is the number of skipped names plus the one value left open: 1 + 1 for
        // classes, 2 + 1 for elements.
        if (geis->GeisType == GUILD_RAID_GEIS_TYPE::SEALED_CLASS)
            SealValues(rules.m_ClassBanDic, tokens, {"CCT_NONE"}, 2);
        if (geis->GeisType == GUILD_RAID_GEIS_TYPE::SEALED_ELEMENT)
            SealValues(rules.m_ElemetBanDic, tokens, {"CET_NONE", "CET_MAX"}, 3);
    }
    return rules;
}

std::vector<Row<CBuffTemplet>> CGuildRaidInfo::GeisBuffs(GUILD_RAID_GEIS_TYPE kind) {
    std::vector<Row<CBuffTemplet>> buffs;
    for (const auto& geis : SelectedGeis()) {
        if (geis->GeisType != kind) continue;
        for (const auto& id : Tokens(geis->Value)) {
            // Unknown buff ids are left out; a buff named by two geis is listed twice.
            if (const auto buff = BattleTables::Instance().BuffIndex().GetBuffTemplet(id, 1)) buffs.push_back(buff);
        }
    }
    return buffs;
}

std::vector<Row<CBuffTemplet>> CGuildRaidInfo::GetGeisCharacterBuffTempletList() {
    return GeisBuffs(GUILD_RAID_GEIS_TYPE::BUFF_CHARACTER);
}

std::vector<Row<CBuffTemplet>> CGuildRaidInfo::GetGeisBossBuffTempletList() {
    return GeisBuffs(GUILD_RAID_GEIS_TYPE::BUFF_BOSS);
}

int CGuildRaidInfo::GetBossChangeSpwanIDFromGies() {
    // The selection in the guild's current raid info goes first; this object's own serves only
    // when the guild has none.
    const auto& selected = CPlayer::Guild().m_RaidInfo ? CPlayer::Guild().m_RaidInfo->m_SelectMainBossGradeTemplet
                                                       : m_SelectMainBossGradeTemplet;
    // Grades count from 1 and places from 0: grade 3 reads the third spawn. Without a selected
    // grade the index is -1 and no spawn is taken.
    const int index = (selected ? selected->Grade : 0) - 1;
    for (const auto& geis : SelectedGeis()) {
        if (geis->GeisType != GUILD_RAID_GEIS_TYPE::BOSS_CHANGE || geis->Value.empty()) continue;
        // One spawn per grade, by place: an empty place still counts as a grade.
        const auto tokens = Split(geis->Value, ',');
        // A list too short for the grade is passed over and the next geis is tried. The result 0
        // means that the boss is not changed.
        if (index >= 0 && tokens.size() > size_t(index)) return CExtension::ParseInt(tokens[index]);
    }
    return 0;
}

float CGuildRaidInfo::GeisPointRate(bool onlyWithValue) {
    int sum = 0;
    for (const auto& geis : SelectedGeis()) {
        if (!onlyWithValue || !geis->Value.empty()) sum += geis->GuildRaidPointIncrease;
    }
    // The increases are in thousandths and the result is in percent: 100 and 50 add up to 150,
    // which gives 15. The sum is made a float first, because 150 / 1000 in integers would be 0.
    return float(sum) / 1000 * 100;
}

// Keeps the result for SetGeisPointRateText as well. It also counts geis with an empty value,
// which GetGeisPointRate leaves out: with 100 on a geis that has a value and 50 on one without,
// this gives 15 and the other 10.
float CGuildRaidInfo::CalcGeisPoint() { return m_TotalGeisPointRate = GeisPointRate(false); }

float CGuildRaidInfo::GetGeisPointRate() { return GeisPointRate(true); }

std::string CGuildRaidInfo::GeisPointRateText() {
    const float rate = CalcGeisPoint();
    // Only the plus has to be added, as a negative number brings its own sign; 0 is shown as +0%.
    return GetML("SYS_GUILD_RAID_FINISH_POINT", Format(rate >= 0 ? "+{0}%" : "{0}%", rate));
}

void CGuildRaidInfo::SetGeisPointRateText(Handle<Text> text) {
    // Must come before the colours: building the text refreshes m_TotalGeisPointRate, which they
    // are chosen by. At 0 the colour is not touched.
    text->SetText(GeisPointRateText());
    if (m_TotalGeisPointRate > 0) text->SetColor(CUtilUI::HexToColor(0x3494CAFFu));
    if (m_TotalGeisPointRate < 0) text->SetColor(CUtilUI::HexToColor(0xEC4C4EFFu));
    text->GetNode()->SetActive(true);
}
