/*
 * Holds the state of the singularity season: today's and tomorrow's boss, scores, rankings,
 * rewards and saved teams. Init spreads one server answer over the parts, season first, because
 * the player's grade is looked up with the season's row. The counts and reward checks are then
 * worked out from that state on each call. After a battle, SaveDeck stores the present team under
 * the boss's group, where GetSaveDeckData finds it again.
 */
#include "player/contents/singularity.h"

#include "data/characters/growth_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/stage_tables.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/singularity_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/server_dates.h"

#include <algorithm>

namespace {

// True for an item that could be enchanted right now: six-star unique equipment, not special,
// still at step 0, with enchanting and smelting at their maximum. The player must also hold all
// materials and the gold.
bool IsReadyForSingularity(const CItem& item) {
    if (!item.Templet || item.ItemType() != ITEM_TYPE::IT_EQUIP || item.GetIsSpecialItem()) return false;
    if (item.BasicStar() != 6 || item.ItemGrade() != ITEM_GRADE::IG_UNIQUE || item.SingularityStep != 0) return false;
    if (item.EnchantLevel != CItem::MAX_ITEM_ENCHANT_LEVEL || item.SmeltingCount != CItem::MAX_ITEM_SMELTING_COUNT)
        return false;

    const auto cost = ChallengeTables::Instance().GetSingularityEquipEnchantTemplet(
        item.ItemSubType(), SINGULARITY_ENCHANT_TYPE::SET_ENCHANT);
    if (!cost) return false;

    // Ids and counts are paired by index; the shorter array sets the end, so neither is read past
    // its last entry.
    for (size_t i = 0; i < std::min(cost->MaterialIDArr.size(), cost->MaterialCountArr.size()); ++i) {
        if (!CPlayer::IsEnoughItemCount(cost->MaterialIDArr[i], cost->MaterialCountArr[i])) return false;
    }
    return CPlayer::IsEnoughGold(cost->UpgradePrice);
}

std::vector<int64_t> CurrentTeamUIDs() {
    // Without a current deck the team is empty.
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    return deck ? deck->MemberList : std::vector<int64_t>();
}

}  // namespace

// The level is worked out from the experience sent, and the name arrives in Base64.
CSingularityRankingData::CSingularityRankingData(const WSSingularityRankingUserData& user)
    : m_nRanking(user.Ranking),
      m_nFavoriteCharacterID(user.FavoriteCharID),
      m_nFrameID(user.FrameID),
      m_nFusionCharID(user.FusionCharID),
      m_nUserLevel(GrowthTables::Instance().GetAccountLevel(user.Exp, 1)),
      m_strUserName(CExtension::DecodeBase64(user.HeroName)),
      m_nScore(user.Score),
      m_nCostumeID(user.CostumeID),
      m_UserUID(user.UserUID) {}

CSingularitySaveDeckData::CSingularitySaveDeckData(const WSSingularitySaveDeckData& data)
    : BossGroupID(data.BossGroupID) {
    Damage = data.Damage;
    ChainList = data.ChainList;
    // Rebuilds the characters with their items; an empty slot becomes null.
    LoadCharacters(data.CharAndItemList);
}

void CSingularity::Init(const CWebRES_SingularityInfo& info) {
    // Looked up separately from the season's row, by the boss id of the answer.
    // GetSaveDeckBossGroupID reads it outside mock battles.
    m_CurrentSingularityDungeonGroupTemplet =
        ChallengeTables::Instance().GetSingularityDungeonGroupTemplet(info.SingularityBossID);
    InitSeasonData(info.SingularitySeasonInfo);
    // Must follow the season data: the grade is found with the season's row, and without one the
    // rank would come out as 0.
    InitUserData(info.SingularityUserInfo);
    InitDeckData(info.SingularitySaveDeckInfo);
    InitRankingRewardData(info.SingularityRankingRewardInfo);
    InitRanking(info.MyRanking, info.RankingUserCount);

    m_RecordList = info.SingularityRecordInfo;
    m_nDailyRewardCount = info.DailyRewardCount;
    // The server's day of the month at which this state was loaded.
    m_nCheckDay = CPlayer::ServerTime_RealTime().Day();
    m_AlreadyGetServerRankingReward = false;
    m_bInit = true;
}

void CSingularity::InitSeasonData(const std::optional<WSSingularitySeasonData>& season) {
    if (!season) {
        CDebug::LogError("차원 특이점 시즌 정보가 비었음 WSSingularitySeasonData = null");
        return;
    }
    // Id 0 means that no season is running. The row is cleared before the times are refreshed, so
    // they are not worked out from the previous season.
    if (season->SingularityID == 0) {
        m_CurrentSingularityTemplet = nullptr;
        RefreshSeasonTime();
        return;
    }

    m_nSingularityID = season->SingularityID;
    m_ResetComplete = season->ResetComplete;
    m_CurrentSingularityTemplet = ChallengeTables::Instance().GetSingularityTemplet(m_nSingularityID);
    if (!m_CurrentSingularityTemplet)
        CDebug::LogErrorFormat("차원 특이점 SingularityID : {0} 정보가 템플릿에 없음!!!", m_nSingularityID);

    // Tomorrow's boss depends on the day of the season, so the times come first.
    RefreshSeasonTime();
    const auto today = StageTables::Instance().GetDungeonTemplet(DungeonID());
    // The boss's name is kept while the dungeon stays the same and dropped when it changes.
    if (today != m_DungeonTemplet) m_NowBossName.clear();
    m_DungeonTemplet = today;
    m_NextDungeonTemplet = StageTables::Instance().GetDungeonTemplet(NextDungeonID());
}

void CSingularity::InitUserData(const std::optional<WSSingularityUserData>& user) {
    if (!user) {
        CDebug::LogError("차원 특이점 유저 정보가 비었음 WSSingularityUserData = null");
        return;
    }

    m_nHighScore = user->BestScore;
    m_nTotalScore = user->TotalScore;
    m_nDailyPlayCount = user->DailyPlayCount;
    m_LastPlayTime = ParseServerDate(user->UpdateTime);
    // Needs the best score set above, since the grade is chosen by it.
    m_Rank = CheckGradeRewardTemplet(false);
}

void CSingularity::InitDeckData(const std::vector<WSSingularitySaveDeckData>& decks) {
    m_SingularitySaveDeckList.clear();
    for (const auto& deck : decks) m_SingularitySaveDeckList.push_back(MakeShared<CSingularitySaveDeckData>(deck));
    // Starts from the team in the player's current deck, not from a saved one.
    m_CharacterUIDList = CurrentTeamUIDs();
}

void CSingularity::InitRankingRewardData(const std::optional<WSSingularityRankingRewardData>& reward) {
    if (!reward) {
        CDebug::LogError("차원 특이점 랭킹 보상 정보가 비었음 WSSingularityRankingRewardData = null");
        return;
    }
    SetRankingRewardTime(reward->ReceivedTime);
}

void CSingularity::InitRanking(int rank, int count) {
    m_nServerRanking = rank;
    m_nServerTotalCount = count;
    // The ranking counts as fresh for five minutes of server time.
    m_RefreshTime = CPlayer::ServerTime_RealTime().AddMinutes(5);
}

// Resets the season, ranking and battle state. The saved teams and the records stay until the next
// Init replaces them.
void CSingularity::Clear() {
    m_bInit = false;
    m_nServerRanking = m_nServerTotalCount = m_nHighScore = 0;
    m_ServerRankingList.clear();
    m_RankRewardList.clear();
    m_GradeRewardedTemplet = nullptr;
    m_AlreadyGetServerRankingReward = m_bIsNewRecord = m_bExerciseDungeon = m_bMockBattle = false;
    m_nMockBattleEXBuffGroupID = 0;
    m_eMockBattleReturnMenu = MENU_STATE::MONADGATE_SINGULARITY;
    m_nCheckDay = m_nBossTempTotalDamage = m_nClearTurn = 0;
    ForgetSeasonTime();
    m_NowBossName.clear();
    m_DungeonTemplet = m_NextDungeonTemplet = nullptr;
    m_CurrentSingularityTemplet = nullptr;
    m_CurrentSingularityDungeonGroupTemplet = nullptr;
}

int CSingularity::MaxPlayCount() const {
    return m_CurrentSingularityTemplet ? m_CurrentSingularityTemplet->SingularityDailyEntryCount : 0;
}

// Stops at 0 if more plays are recorded than the season allows, or if there is no season.
int CSingularity::RemainPlayCount() const { return std::max(MaxPlayCount() - m_nDailyPlayCount, 0); }

int CSingularity::MaxDailyRewardCount() const {
    return m_CurrentSingularityTemplet ? int(m_CurrentSingularityTemplet->SingularityDailyRewardIDList.size()) : 0;
}

int CSingularity::RemainDailyRewardCount() const { return std::max(MaxDailyRewardCount() - m_nDailyRewardCount, 0); }

int CSingularity::DailyRewardID() const {
    const int count = MaxDailyRewardCount();
    if (count == 0) return 0;
    // The count of rewards taken is also the index of the next. With three rewards and one taken,
    // index 1 is next; once all are taken it stays on the last, index 2.
    return m_CurrentSingularityTemplet->SingularityDailyRewardIDList.at(std::min(m_nDailyRewardCount, count - 1));
}

bool CSingularity::IsEnableGetDailyReward() const {
    // Each play earns one reward. With three on offer, two plays and one taken, another is
    // waiting; after the second is taken it needs a third play.
    return RemainDailyRewardCount() > 0 && m_nDailyRewardCount < m_nDailyPlayCount;
}

bool CSingularity::IsEnableRankingReward() const {
    // The last play must be later than the last reward received and on an earlier day than today.
    // A player who received one on Monday and played on Tuesday can claim from Wednesday on, but
    // playing again on Wednesday puts it off until Thursday.
    return !m_AlreadyGetServerRankingReward && m_RankingRewardTime < m_LastPlayTime &&
           m_LastPlayTime.Date() < CPlayer::ServerTime_RealTime().Date();
}

void CSingularity::SetRankingRewardTime(std::string_view text) { m_RankingRewardTime = ParseServerDate(text); }

bool CSingularity::IsEnableEnchantSingularity() const {
    // Stops at the first item that qualifies; which one it is does not matter.
    return bool(CPlayer::ItemInventory().First(IsReadyForSingularity));
}

std::string CSingularity::GetMyServerRankingText(int rank, float rate) const {
    // Rank 0 means unranked and shows a dash, as do a missing season and a rank that no band
    // covers.
    if (rank == 0 || !m_CurrentSingularityTemplet) return "-";

    const auto band =
        ChallengeTables::Instance().GetSingularityRankingTemplet(m_CurrentSingularityTemplet->ID, rank, rate);
    if (!band) return "-";
    // A band of type RANK shows the exact place; the others show the band's own text.
    return band->RankType == SINGULARITY_RANKKING_RANK_TYPE::RANK ? GetML("SYS_PVP_RANK", rank)
                                                                  : GetML(band->MyRankText);
}

// The grade follows from the best score, not from the total.
Row<CSingularityGradeTemplet> CSingularity::GetNowGradeTemplet() const {
    if (!m_CurrentSingularityTemplet) return nullptr;
    return ChallengeTables::Instance().GetSingularityGradeTempletByDamage(m_CurrentSingularityTemplet->ID,
                                                                          m_nHighScore);
}

// Stores the grade as well as returning its rank. With prevGrade it takes the row whose id is one
// lower, so grade row 12 gives row 11. Where no row is found, the stored grade is null and the
// rank 0.
int CSingularity::CheckGradeRewardTemplet(bool prevGrade) {
    const auto grade = GetNowGradeTemplet();
    m_GradeRewardedTemplet =
        grade && prevGrade ? ChallengeTables::Instance().GetSingularityGradeTemplet(grade->ID - 1) : grade;
    return m_GradeRewardedTemplet ? m_GradeRewardedTemplet->Rank : 0;
}

DeckChains CSingularity::GetChainList() const {
    DeckChains chains;
    // Without a current deck the chains stay empty.
    if (const auto deck = CPlayer::Deck().CurrentCharacterDeck()) deck->GetChain(chains);
    return chains;
}

int CSingularity::GetSaveDeckBossGroupID() const {
    const auto boss =
        m_bMockBattle
            ? ChallengeTables::Instance().GetSingularityDungeonGroupTempletByDungeonID(CPlayer::CurrentDungeonID)
            : m_CurrentSingularityDungeonGroupTemplet;
    return boss ? boss->SingularBossGroupID : 0;
}

Shared<CSingularitySaveDeckData> CSingularity::GetSaveDeckData() const {
    const int bossGroupID = GetSaveDeckBossGroupID();
    // Group 0 stands for no known boss and is never searched for.
    return bossGroupID > 0 ? GetSaveDeckData(bossGroupID) : nullptr;
}

Shared<CSingularitySaveDeckData> CSingularity::GetSaveDeckData(int bossGroupID) const {
    for (const auto& saved : m_SingularitySaveDeckList) {
        if (saved->BossGroupID != bossGroupID) continue;
        // Done at each lookup, because the player may have parted with items since the team was
        // saved. The list holds shared pointers, so the stored team itself is changed, even from
        // this const method.
        saved->DropMissingItems();
        return saved;
    }
    return nullptr;
}

// Keeps one team for each boss group, and a later save overwrites the earlier one whatever its
// damage. The battle's damage must be in m_nBossTempTotalDamage by then, and the deck that fought
// must still be the current one.
void CSingularity::SaveDeck() {
    const int bossGroupID = GetSaveDeckBossGroupID();
    if (bossGroupID < 1) return;

    auto saved = GetSaveDeckData(bossGroupID);
    // The new entry is already in the list; the pointer is shared, so the lines below fill the
    // stored team.
    if (!saved) saved = m_SingularitySaveDeckList.emplace_back(MakeShared<CSingularitySaveDeckData>());
    saved->BossGroupID = bossGroupID;
    saved->Damage = m_nBossTempTotalDamage;
    saved->ChainList = GetChainList();
    // Clones are stored, so later changes to the player's characters leave the saved team as it
    // fought.
    saved->CopyCharacters(CurrentTeamUIDs());
}
