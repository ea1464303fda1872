/*
 * Holds the player's chase state as the server answers deliver it, and derives the boss boards,
 * the rewards due, the grades and the hub notice from it. A chase record in m_dicChaseInfo decides
 * where a boss of m_dicChaseBoss belongs: with one it is in progress, without one it is open to
 * join. Bosses given up, defeated or marked as ended are kept off both boards through
 * ExcludedBosses. Boss UIDs are text in the records but numbers as map keys, so lookups convert
 * between the two. Season times are derived from the monthly reset time and compared with the
 * server clock.
 */
#include "features/irregular/irregular_data.h"

#include "base/format.h"
#include "base/numeric.h"
#include "data/modes/irregular_tables.h"
#include "engine/io/preferences.h"
#include "features/shop/model/product_data.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/record_search.h"
#include "foundation/time_helpers.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"

namespace {

// The key holds the user's UID, so accounts on one device keep separate visit times. Initialize
// and SetShowDatemTime must build the same key.
std::string HubVisitKey() { return Format("IrregularCheckDateTime_{0}", CPlayer::UserUID()); }

// The season lasts one month from the monthly reset. A start within a month of the largest
// DateTime yields that maximum, since adding a month would overflow.
DateTime ChaseSeasonEnd() {
    const DateTime start = CPlayer::m_ResetTimeMonthly;
    return start < DateTime::Max().AddMonths(-1) ? start.AddMonths(1) : DateTime::Max();
}

// For a season from 1 May to 1 June, this is 30 May.
DateTime ChaseLastDaysStart() { return ChaseSeasonEnd().AddDays(-2); }

bool IsOwnBoss(const WSChaseBossData& boss) { return boss.UserUID == std::to_string(CPlayer::UserUID()); }

bool IsAtLarge(const WSChaseBossData& boss, int groupID) {
    return boss.GroupID == groupID && CExtension::IsRemainTime(boss.ExpiryDate) && boss.IsClear == 0;
}

// On equal grades the earlier entry wins. The pointer leads into the given list, so it must not be
// used after that list grows.
const WSChaseGradeData* TopGrade(const std::vector<WSChaseGradeData>& grades, int groupID) {
    const WSChaseGradeData* top = nullptr;
    for (const WSChaseGradeData& grade : grades) {
        if (grade.GroupID == groupID && (!top || grade.Grade > top->Grade)) top = &grade;
    }
    return top;
}

}  // namespace

void CIrregularData::Initialize() {
    WatchedChaseIntro = CompleteMessage = false;
    const std::string visit = Preferences().GetString(HubVisitKey());
    // Without a stored visit the date is set far in the past, so that HasViewReddot treats the hub
    // as not yet seen this season.
    m_CheckDateTime = visit.empty() ? DateTime(1900, 1, 1) : CExtension::ParseDateTime(visit);
}

void CIrregularData::Release() {
    m_dicChaseInfo.clear();
    m_ChaseProgressBossList.clear();
}

// Replaces all three sets at once, so a chase absent from the answer is forgotten. SetChaseData on
// its own only adds or overwrites one record.
bool CIrregularData::SetChaseDatas(const std::vector<WSChaseData>& chases, std::vector<WSChaseGradeData> grades,
                                   std::vector<WSChaseBossData> progressBosses) {
    m_dicChaseInfo.clear();
    for (const WSChaseData& chase : chases) SetChaseData(chase);
    SetChaseGrades(std::move(grades));
    m_ChaseProgressBossList = std::move(progressBosses);
    return true;
}

void CIrregularData::SetChaseGrades(std::vector<WSChaseGradeData> grades) {
    m_GradeList = std::move(grades);

    // The highest difficulty among the open chases of each group, which limits how far the grades
    // may be extended below.
    OrderedMap<int, int> hardest;
    for (const auto chase : IrregularTables::Instance().GetOpenIrregularChaseDungeonTemplets()) {
        hardest[chase->GroupID] = std::max(hardest[chase->GroupID], chase->DungeonDifficult);
    }
    for (const auto& [groupID, difficulty] : hardest) {
        const WSChaseGradeData* top = TopGrade(m_GradeList, groupID);
        // A cleared top grade opens the next one: with grade 3 cleared and a hardest dungeon of 5,
        // an entry for grade 4 is appended, while a cleared grade 5 adds nothing. The top is
        // looked up anew for each group because the append can move the list and leave the old
        // pointer dangling.
        if (top && top->Clear != 0 && top->Grade < difficulty) {
            m_GradeList.push_back({.GroupID = top->GroupID, .Grade = uint8_t(top->Grade + 1)});
        }
    }
}

bool CIrregularData::SetChaseBossDatas(const std::vector<WSChaseBossData>& bosses) {
    m_dicChaseBoss.clear();
    for (const WSChaseBossData& boss : bosses) SetChaseBossData(boss);
    return true;
}

bool CIrregularData::SetChaseBossData(const WSChaseBossData& boss) {
    // A boss whose UID is not a number is skipped, yet the result is still true.
    if (const auto uid = ParseInt64(boss.BossUID)) m_dicChaseBoss[*uid] = boss;
    return true;
}

bool CIrregularData::SetChaseData(const WSChaseData& chase) {
    if (const auto uid = ParseInt64(chase.BossUID)) m_dicChaseInfo[*uid] = chase;
    return true;
}

bool CIrregularData::SetRewaredExchangedList(const std::optional<std::vector<int>>& ids) {
    // No list at all leaves the held IDs as they are and returns false; an empty list clears them
    // and returns true.
    if (ids) m_ExchangedList = *ids;
    return ids.has_value();
}

void CIrregularData::AddRewardedPointExchangeIDs(const std::vector<int>& ids) { AppendAll(m_ExchangedList, ids); }

void CIrregularData::AddEndedBoss(const std::vector<std::string>& uids) {
    for (const std::string& text : uids) {
        if (const auto uid = ParseInt64(text)) m_HashSetEndedBoss.insert(*uid);
    }
}

void CIrregularData::AddEndedBossCurrent() {
    // A boss that has a chase record is not marked here: GetAllRewardableChase passes over ended
    // bosses, so the mark would keep its reward from being listed.
    if (!m_dicChaseInfo.contains(m_CurrentBossUID)) m_HashSetEndedBoss.insert(m_CurrentBossUID);
}

// Merges three signs that a boss is finished: the player gave up, its hit points in the progress
// list are 0, or it was marked as ended. The result is text so that it can be compared with
// BossUID directly.
OrderedSet<std::string> CIrregularData::ExcludedBosses() const {
    OrderedSet<std::string> excluded;
    for (const auto& [uid, chase] : m_dicChaseInfo) {
        if (chase.IsGiveUp != 0) excluded.insert(chase.BossUID);
    }
    for (const WSChaseBossData& boss : m_ChaseProgressBossList) {
        if (boss.BossHP == 0) excluded.insert(boss.BossUID);
    }
    for (const int64_t uid : m_HashSetEndedBoss) excluded.insert(std::to_string(uid));
    return excluded;
}

// The player's own bosses come first, then those of others, each in the order found. If the
// progress list holds 7 (another's) and 8 (own), and the board adds 9 (own), the result is 8, 9,
// 7.
CIrregularData::BoardList CIrregularData::GetChaseInProgress(int groupID) const {
    const OrderedSet<std::string> excluded = ExcludedBosses();
    OrderedSet<std::string> taken;
    BoardList own, others;
    const auto take = [&](const WSChaseBossData& boss) {
        if (!IsAtLarge(boss, groupID)) return;
        (IsOwnBoss(boss) ? own : others).push_back(MakeShared<CUIChaseBoardData>(boss));
        // Noted only after the boss passes IsAtLarge, so an expired entry in the progress list
        // does not block a board entry with the same UID that is still running.
        taken.insert(boss.BossUID);
    };

    // The progress list is shown as the last answer gave it; the board adds only the fought bosses it lacks.
    for (const WSChaseBossData& boss : m_ChaseProgressBossList) {
        if (!excluded.contains(boss.BossUID)) take(boss);
    }
    for (const auto& [uid, boss] : m_dicChaseBoss) {
        if (!excluded.contains(boss.BossUID) && !taken.contains(boss.BossUID) && m_dicChaseInfo.contains(uid))
            take(boss);
    }
    AppendAll(own, others);
    return own;
}

CIrregularData::BoardList CIrregularData::GetChaseInOpen(int groupID) const {
    const OrderedSet<std::string> excluded = ExcludedBosses();
    BoardList open;
    for (const auto& [uid, boss] : m_dicChaseBoss) {
        if (excluded.contains(boss.BossUID) || m_dicChaseInfo.contains(uid) || !IsAtLarge(boss, groupID)) continue;

        const auto chase = IrregularTables::Instance().GetIrregularChaseTemplet(boss.ChaseID);
        if (!chase) {
            CDebug::LogWarningFormat("CIrregularChaseTemplet not found {0}", boss.ChaseID);
        } else if (boss.AttackerCount < chase->MaxJoinUser) {
            // The limit itself counts as full: with MaxJoinUser at 10, a boss with 9 attackers is
            // listed and one with 10 is not.
            open.push_back(MakeShared<CUIChaseBoardData>(boss));
        }
    }
    return open;
}

// The tutorial boss exists only on the client and is answered first. After that the progress list
// takes precedence over the board when both know the boss. The result is a copy, so changing it
// does not alter the stored data.
std::optional<WSChaseBossData> CIrregularData::GetChaseBossData(int64_t uid) const {
    if (uid == m_BossTutorialUID) return GetTutorialBossData();

    const WSChaseBossData* boss = FirstWith(m_ChaseProgressBossList, &WSChaseBossData::BossUID, std::to_string(uid));
    if (!boss) boss = m_dicChaseBoss.Find(uid);
    return boss ? std::optional(*boss) : std::nullopt;
}

// Built afresh on each call, with the deadline counted from the current server time, so the
// tutorial boss does not run out. The hero name is encoded in Base64 here.
std::optional<WSChaseBossData> CIrregularData::GetTutorialBossData() const {
    const auto chase = IrregularTables::Instance().GetIrregularChaseTemplet(m_BossTutorialChaseID);
    if (!chase) return std::nullopt;

    const std::string owner = std::to_string(CPlayer::UserUID());
    return WSChaseBossData{
        .BossUID = std::to_string(m_BossTutorialUID),
        .ChaseID = chase->ID,
        .GroupID = uint8_t(chase->GroupID),
        .UserUID = owner,
        .BossHP = chase->BossHP,
        .ExpiryDate = CPlayer::ServerTime_RealTime() + TimeSpan(11, 59, 59),
        .UserProfile = WSUserProfileData{.UserUID = owner,
                                         .HeroName = CExtension::EncodeBase64(CPlayer::HeroName()),
                                         .FavoriteCharID = CPlayer::CharacterInventory().FavoriteCharacterID,
                                         .CostumeID = CPlayer::CharacterInventory().GetFavoriteCharacterCostumeID(),
                                         .FrameID = CPlayer::SelectedFrameID}};
}

Row<CIrregularChaseTemplet> CIrregularData::ChaseOf(int64_t bossUID) const {
    const auto boss = GetChaseBossData(bossUID);
    return boss ? IrregularTables::Instance().GetIrregularChaseTemplet(boss->ChaseID) : nullptr;
}

const WSIrregularChaseSaveDeckData* CIrregularData::GetCurrentChaseDeck() const {
    const auto boss = GetChaseBossData(m_CurrentBossUID);
    // Decks are stored by chase ID, not by boss, so two bosses of the same chase share one deck.
    // The pointer leads into m_dicChaseDecks, not into the local boss copy.
    return boss ? m_dicChaseDecks.Find(boss->ChaseID) : nullptr;
}

std::vector<std::string> CIrregularData::GetMyBossUIDs() const {
    std::vector<std::string> uids;
    for (const WSChaseBossData& boss : m_ChaseProgressBossList) {
        if (IsOwnBoss(boss)) uids.push_back(boss.BossUID);
    }
    return uids;
}

int CIrregularData::GetChasePlayCount(std::string_view uid) const {
    const auto number = ParseInt64(uid);
    return number ? GetPlayCount(*number) : 0;
}

// Returns the new count, or 0 without a chase record; no record is created for an unknown boss.
int CIrregularData::AddChasePlayCount(int64_t uid) {
    WSChaseData* chase = m_dicChaseInfo.Find(uid);
    return chase ? chase->PlayCount = WrappingAdd(chase->PlayCount, 1) : 0;
}

// Returns the first entry at or above the difficulty, not the closest: with grades 5 and 3 in that
// order, asking for 3 gives 5. Null means that the group has not reached the difficulty.
const WSChaseGradeData* CIrregularData::GetChaseGradeData(int groupID, int difficulty) const {
    for (const WSChaseGradeData& grade : m_GradeList) {
        if (grade.GroupID == groupID && grade.Grade >= difficulty) return &grade;
    }
    return nullptr;
}

// Includes the entry that SetChaseGrades appends, so a cleared grade 3 can give 4 here. A group
// without entries starts at 1.
int CIrregularData::GetMaxGrade(int groupID) const {
    const WSChaseGradeData* top = TopGrade(m_GradeList, groupID);
    return top ? top->Grade : 1;
}

int CIrregularData::GetChaseLogByGroupID(int groupID) const {
    return int(std::ranges::count_if(m_ChaseLogList, [&](const WSIrregularChaseLogData& log) {
        const auto chase = IrregularTables::Instance().GetIrregularChaseTemplet(log.ChaseID);
        return chase && chase->GroupID == groupID;
    }));
}

// A chase is due once it is over and neither logged nor marked as ended. Besides the list, this
// stores a trace of the decision in m_endBossDebugStr: with 5 logged, 8 ended and 9 due without
// being given up, it reads "CLu5EBu8TLe9".
std::vector<std::string> CIrregularData::GetAllRewardableChase() {
    std::string trace = "CL";
    OrderedSet<std::string> settled;
    const auto settle = [&](const std::string& uid) {
        settled.insert(uid);
        trace += "u" + uid;
    };
    for (const WSIrregularChaseLogData& log : m_ChaseLogList) settle(log.BossUID);
    trace += "EB";
    for (const int64_t uid : m_HashSetEndedBoss) settle(std::to_string(uid));
    trace += "TL";

    std::vector<std::string> due;
    for (const auto& [uid, chase] : m_dicChaseInfo) {
        if (settled.contains(chase.BossUID)) continue;

        const bool gaveUp = chase.IsGiveUp != 0;
        const auto boss = GetChaseBossData(uid);
        if (!boss) {
            // A chase that was given up may lack its boss without a warning; either way it is left
            // out of the list.
            if (!gaveUp) CDebug::LogWarningFormat("chase bossuid {0} not found", uid);
            continue;
        }
        // Once the time is up, the chase is due in any case. Before that, only a boss at 0 hit
        // points that the player did not give up is due; a chase given up waits for the deadline.
        if (CExtension::IsRemainTime(boss->ExpiryDate) && (gaveUp || boss->BossHP != 0)) continue;

        due.push_back(chase.BossUID);
        trace += (gaveUp ? "g" : "e") + chase.BossUID;
    }
    m_endBossDebugStr = trace;
    return due;
}

// Claimed exchanges are ruled out first, before the record lookup. Exactly NeedPoint is enough:
// with 300 needed, 299 fails and 300 passes. Special rewards also need the pass.
bool CIrregularData::IsRewardablePointExchange(int exchangeID) const {
    if (IsRewardedPointExchange(exchangeID)) return false;

    const auto exchange = IrregularTables::Instance().GetIrregularChaseExchangeTemplet(exchangeID);
    if (!exchange) {
        CDebug::LogErrorFormat("CIrregularChaseExchangeTemplet not found {0}", exchangeID);
        return false;
    }
    if (CPlayer::GetAssetQuantity(exchange->AssetType) < exchange->NeedPoint) return false;
    return exchange->RewardType != BATTLE_PASS_REWARD_TYPE::Special || IsPurchasedIrregularPass();
}

std::vector<int> CIrregularData::GetAllRewardablePointExchange() const {
    std::vector<int> ids = IrregularTables::Instance().GetIrregularChaseExchangeTempletsKey();
    // The keys were copied into ids, so erasing here leaves the table untouched.
    std::erase_if(ids, [this](int id) { return !IsRewardablePointExchange(id); });
    return ids;
}

bool CIrregularData::IsRewardedPointExchange(int exchangeID) const { return ListHas(m_ExchangedList, exchangeID); }

// The first pass product in the shop list decides, and it counts as purchased only when it has
// been bought and can no longer be bought. An empty shop list gives false.
bool CIrregularData::IsPurchasedIrregularPass() {
    for (const auto& product :
         CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP)) {
        if (product && product->Templet && product->Templet->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_IRREGULAR_PASS)
            return !product->IsBuyable() && product->BuyCount > 0;
    }
    return false;
}

DateTime CIrregularData::ResetDateTime() const {
    // A default DateTime stands for no reset time set, in which case the end of the season is
    // used.
    return m_ResetDateTime > DateTime() ? m_ResetDateTime : ChaseSeasonEnd();
}

// Must run before ValidateChaseBattleTime is asked, since it sets the deadline that the check
// reads.
void CIrregularData::StartChaseBattle() {
    m_dtChaseBattleExpireTime = CPlayer::ServerTime_RealTime() + m_ChaseBattleTimeLimit;
}

bool CIrregularData::ValidateChaseBattleTime() const { return CExtension::IsRemainTime(m_dtChaseBattleExpireTime); }

bool CIrregularData::IsNotice() const {
    return IsRewardablePointExchangeAll() || ExistsAllRewardableChaseRecord() || HasViewReddot();
}

// True from the start of the last two days up to, but not including, the end of the season.
bool CIrregularData::InTimeLimit() {
    const DateTime now = CPlayer::ServerTime_RealTime();
    return ChaseLastDaysStart() <= now && now < ChaseSeasonEnd();
}

bool CIrregularData::HasViewReddot() const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    if (now < CPlayer::m_ResetTimeMonthly || now >= ChaseSeasonEnd()) return false;
    // The mark lights up twice a season. With a season from 1 May to 1 June, a visit on 10 May
    // puts it out until 30 May; from then on it shows again until the next visit.
    return m_CheckDateTime < (InTimeLimit() ? ChaseLastDaysStart() : CPlayer::m_ResetTimeMonthly);
}

// Updates both the value in memory, which HasViewReddot reads at once, and the stored preference,
// which Initialize parses at the next start.
void CIrregularData::SetShowDatemTime(DateTime time) {
    m_CheckDateTime = time;
    Preferences().SetString(HubVisitKey(), time.ToString("yyyy-MM-dd'T'HH:mm:ss.fff'Z'"));
}
