/*
 * Holds the friend lists and the supporters that other players lend. Server records become shared
 * CFriendData entries, kept in one list per FRIEND_TYPE; friends are also indexed by id in
 * m_MyFriendDataDic, and the two must change together. Supporters are stored by character element,
 * and storing one also puts its character into the player's inventory. Init has to make the lists
 * first, since writes to a missing list are dropped. IsRefreshData limits how often the data is
 * asked for.
 */
#include "features/friends/friends.h"

#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/conversions.h"
#include "foundation/time_helpers.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"

namespace {

// A user can stand in several lists; the first match in this order wins.
constexpr FRIEND_TYPE LookupOrder[] = {FRIEND_TYPE::FRIEND, FRIEND_TYPE::RECOMMEND, FRIEND_TYPE::REQUEST,
                                       FRIEND_TYPE::RESPONSE, FRIEND_TYPE::NONE};

// A missing entry counts as 0. As a limit that blocks everything: no friend fits, and no point can
// be gained.
int ConfigValue(GAME_CONFIG id) {
    const auto config = GameConfigTables::Instance().GetGameConfig(id);
    return config ? config->Value : 0;
}

/// The player's own characters are never borrowed.
void LendToInventory(const CSupporterData& supporter) {
    CharacterSetup setup;
    setup.UID = supporter.CharUID;
    setup.ID = supporter.CharID;
    setup.Level = supporter.Level();
    setup.Exp = supporter.Exp;
    setup.Star = supporter.TransStar;
    // The skill levels are fixed here; the other values come from the supporter.
    setup.SkillLevels = {1, 1, 1};
    setup.CostumeID = supporter.CostumeID;
    setup.FusionCharID = supporter.FusionCharID;
    setup.LevelMaxStep = supporter.LevelMaxStep;
    CPlayer::CharacterInventory().CreateCharacterSupporter(setup);
}

}  // namespace

// One user

void CFriendData::SetFriend(const WSFriendData& data) {
    FriendUID = data.UserUID;
    FriendName = CExtension::DecodeBase64(data.HeroName);
    GuildName = CExtension::DecodeBase64(data.GuildName);
    FriendIntroduce = CExtension::DecodeBase64(data.Introduce);
    FriendLevel = GrowthTables::Instance().GetAccountLevel(data.Exp, 1);
    LastConnectTime = CExtension::ParseDateTime(data.LoginTime, true);
    SupporterUseEnableTime = CExtension::ParseDateTime(data.SupporterUse, true);
    PVPTierID = data.Tier;
    PVPBestTierID = data.MaxTier;
    // An id below 1 means that none was chosen.
    FavoriteCharacterID = data.FavoriteCharID < 1 ? DefaultFavoriteCharacterID : data.FavoriteCharID;
    CostumeID = data.CostumeID;
    FusionCharID = data.FusionCharID;
    FrameID = data.FrameID;
    BattlePower = data.BattlePower;
    // A mark set by SendPointFriends survives a record that still says 0. Only a new entry starts
    // again from the record, as when CreateFriend rebuilds the list.
    if (PointSend == 0) PointSend = data.PointSend;
    PointRecv = data.PointRecv;
    AdventureID = data.AdventureID;
    SkywardTowerID = data.SkywardTowerID;
    LicenceTitleID = data.TitleID;
    // A login time that never comes leaves the span at nothing rather than overflowing.
    const DateTime now = CPlayer::ServerTime_RealTime();
    LastConnectTimeSpan = LastConnectTime <= now ? now - LastConnectTime : TimeSpan::Zero();

    // Slots are made once. On a later refresh the supporters already stored stay as they are.
    if (!SupporterDic->empty()) return;
    IsSupporterInit = false;
    // Counts through the values from CET_EARTH to CET_DARK, so these elements must stay
    // consecutive in the enum.
    for (int element = int(CHARACTER_ELEMENT_TYPE::CET_EARTH); element <= int(CHARACTER_ELEMENT_TYPE::CET_DARK);
         ++element) {
        auto slot = MakeShared<CSupporterData>();
        slot->Type = CHARACTER_ELEMENT_TYPE(element);
        slot->UserUID = FriendUID;
        (*SupporterDic)[slot->Type] = slot;
    }
}

Shared<CSupporterData> CFriendData::SetSupporterData(const std::optional<WSSupporterData>& data) {
    if (!data) return nullptr;
    const auto character = CharacterTables::Instance().GetCharacterTemplet(data->CharID);
    // A character missing from the tables goes into the CET_NONE slot, which the loop in SetFriend
    // does not make.
    const CHARACTER_ELEMENT_TYPE element = character ? character->Element : CHARACTER_ELEMENT_TYPE::CET_NONE;
    auto& slot = (*SupporterDic)[element];
    if (!slot) slot = MakeShared<CSupporterData>();
    // The slot's object is refilled, not replaced, so whoever holds a pointer to it sees the new
    // character.
    slot->Set(*data);
    IsSupporterInit = true;
    // Has to follow Set, since it copies the supporter's new values.
    LendToInventory(*slot);
    return slot;
}

void CFriendData::SetSupporterData(const std::vector<WSSupporterData>& data) {
    // With two characters of the same element, the later one stays in the slot.
    for (const WSSupporterData& supporter : data) SetSupporterData(std::optional(supporter));
}

void CFriendData::SetWorldBossRank(const std::optional<WSWorldBossPreviousMyRankingData>& data) {
    // Returns without clearing, so an earlier rank remains.
    if (!data || data->LeagueID == 0) return;
    WorldBossPreviousMyRankingData = {data->LeagueID, data->Ranking, data->GlobalRanking};
}

// One list

void CFriendDataList::AddFriend(Shared<CFriendData> data) {
    // Compares pointers, not ids. A second object for the same user would be added, so
    // CFriends::AddFriends searches by id first.
    if (!data || std::ranges::find(m_FriendDataList, data) != m_FriendDataList.end()) return;
    m_FriendDataList.push_back(std::move(data));
}

void CFriendDataList::RemoveFriend(int64_t uid) {
    // Takes out the first entry with this id; an unknown id changes nothing.
    const auto found = std::ranges::find(m_FriendDataList, uid, &CFriendData::FriendUID);
    if (found != m_FriendDataList.end()) m_FriendDataList.erase(found);
}

Shared<CFriendData> CFriendDataList::FindFriend(int64_t uid) const {
    const auto found = std::ranges::find(m_FriendDataList, uid, &CFriendData::FriendUID);
    return found == m_FriendDataList.end() ? nullptr : *found;
}

// IsInit falls as well, so an emptied list can be told from one that the server answered with no
// users.
void CFriendDataList::Release() {
    m_FriendDataList.clear();
    IsInit = false;
}

// The lists

void CFriends::Init() {
    // Existing lists are kept with their users, so calling this again loses nothing.
    for (const FRIEND_TYPE type : EnumValues<FRIEND_TYPE>())
        if (!m_FriendDatTypeDic.contains(type)) m_FriendDatTypeDic[type] = MakeShared<CFriendDataList>();
    RefreshRecommendSupporter = true;
}

void CFriends::Release() {
    // Makes the next IsRefreshData ignore the waiting time, as m_ResetTime is not reset here.
    m_IsRefresh = true;
    m_MyFriendDataDic.clear();
    m_RecommendSupporterDic.clear();
    m_RecommendSupporterList.clear();
    ClearFriendList();
}

void CFriends::ClearFriendList() {
    // Empties the list objects but keeps them, so pointers from GetFriendDataList stay good.
    for (const auto& [type, list] : m_FriendDatTypeDic) list->Release();
}

// The borrowed characters leave the inventory together with the records that brought them.
void CFriends::ClearSupporter() {
    m_RecommendSupporterDic.clear();
    m_RecommendSupporterList.clear();
    CPlayer::CharacterInventory().RemoveSupporters();
}

Shared<CFriendData> CFriends::GetFriendData(int64_t uid, FRIEND_TYPE type) const {
    const auto list = GetFriendDataList(type);
    return list ? list->FindFriend(uid) : nullptr;
}

Shared<CFriendData> CFriends::GetFriendDataAnywhere(int64_t uid) const {
    // The NONE list comes last, so it matters only for a user found nowhere else.
    for (const FRIEND_TYPE type : LookupOrder)
        if (auto found = GetFriendData(uid, type)) return found;
    return nullptr;
}

bool CFriends::IsResponseNotice() const {
    const auto received = GetFriendDataList(FRIEND_TYPE::RESPONSE);
    return received && received->Count() > 0;
}

// Searches by the character's own id, not by its owner's.
Shared<CSupporterData> CFriends::GetSupporterData(int64_t charUID) const {
    const auto found = std::ranges::find(m_RecommendSupporterList, charUID, &CSupporterData::CharUID);
    return found == m_RecommendSupporterList.end() ? nullptr : *found;
}

std::vector<int64_t> CFriends::GetRecommendSupporterUIDList() const {
    // The player's own supporters never get here, so every owner is another player.
    std::vector<int64_t> owners;
    for (const auto& [owner, supporters] : m_RecommendSupporterDic) owners.push_back(owner);
    return owners;
}

void CFriends::SetFriendData(const std::vector<WSFriendData>& list) {
    // Without a valid time of an earlier check, the next IsRefreshData is forced.
    if (!CExtension::IsValidDateTime(m_ResetTime)) m_IsRefresh = true;
    CreateFriend(list, FRIEND_TYPE::FRIEND);
}

void CFriends::CreateFriend(const std::vector<WSFriendData>& list, FRIEND_TYPE type) {
    const auto target = GetFriendDataList(type);
    if (!target) return;
    // The old entries leave the list, so the records below make new ones, with nothing carried
    // over from before.
    target->Release();
    // The index is filled again by AddFriend; without this, former friends would still be found by
    // id.
    if (type == FRIEND_TYPE::FRIEND) m_MyFriendDataDic.clear();
    AddFriends(list, type);
    // Set last, and also for an empty answer, which still counts as filled.
    target->Init();
}

void CFriends::AddFriends(const std::vector<WSFriendData>& list, FRIEND_TYPE type) {
    const auto target = GetFriendDataList(type);
    if (!target) return;
    for (const WSFriendData& record : list) {
        // A known user is updated in place, so pointers to the entry stay good and a user named
        // twice in one answer is listed once.
        if (const auto known = target->FindFriend(record.UserUID)) {
            known->SetFriend(record);
        } else {
            AddFriend(MakeShared<CFriendData>(record), type);
        }
    }
}

void CFriends::AddFriend(Shared<CFriendData> data, FRIEND_TYPE type) {
    const auto target = GetFriendDataList(type);
    if (!data || !target) return;
    // Keeps the index in step with the FRIEND list; RemoveFriend does the same for removal.
    if (type == FRIEND_TYPE::FRIEND) m_MyFriendDataDic.insert_or_assign(data->FriendUID, data);
    // The type is stored in the shared entry itself. An entry that moves must leave its old list
    // first, or both lists would show the new type.
    data->FriendType = type;
    target->AddFriend(data);
}

void CFriends::RemoveFriend(int64_t uid, FRIEND_TYPE type) {
    if (type == FRIEND_TYPE::FRIEND) m_MyFriendDataDic.erase(uid);
    if (const auto target = GetFriendDataList(type)) target->RemoveFriend(uid);
}

// Ids that are not friends are skipped, so a friend removed in the meantime does no harm.
void CFriends::SendPointFriends(const std::vector<int64_t>& uids) {
    for (const int64_t uid : uids)
        if (const auto friendData = GetMyFriendData(uid)) friendData->PointSend = 1;
}

void CFriends::GetPointFriends(const std::vector<int64_t>& uids) {
    for (const int64_t uid : uids)
        if (const auto friendData = GetMyFriendData(uid)) friendData->PointRecv = 2;
}

// Friends and other players take different paths: a friend's supporter goes into the entry's own
// slots, while another player's gets a record of its own, marked as recommended.
void CFriends::SetSupporterList(const std::optional<std::vector<WSSupporterData>>& list) {
    if (!list) return;
    for (const WSSupporterData& record : *list) {
        if (record.UserUID == CPlayer::UserUID()) continue;

        Shared<CSupporterData> supporter;
        if (const auto owner = GetMyFriendData(record.UserUID)) {
            // Also puts the character into the inventory, which the other branch has to do by
            // itself.
            supporter = owner->SetSupporterData(std::optional(record));
            // The friend's own map is shared, not copied, so a later SetSupporterData on the
            // friend shows up here too.
            if (!m_RecommendSupporterDic.contains(record.UserUID))
                m_RecommendSupporterDic[record.UserUID] = owner->SupporterDic;
        } else {
            supporter = MakeShared<CSupporterData>(record);
            supporter->SetRecommend(true);
            // A map with just this one supporter, so callers can read every owner's supporters in
            // the same way.
            auto only = MakeShared<Supporters>();
            (*only)[supporter->Type] = supporter;
            m_RecommendSupporterDic.insert_or_assign(record.UserUID, only);
            LendToInventory(*supporter);
        }
        if (supporter) m_RecommendSupporterList.push_back(supporter);
    }
}

// Limits and points

int CFriends::MaxFriendCount() { return ConfigValue(GAME_CONFIG::FRIEND_MAX_LIMIT_COUNT); }
int CFriends::MaxFriendRequestCount() { return ConfigValue(GAME_CONFIG::FRIEND_REQUEST_MAX_LIMIT_COUNT); }
int CFriends::FriendPointDailyLimit() { return ConfigValue(GAME_CONFIG::FRIEND_POINT_DAILY_LIMIT); }
int CFriends::FriendPointMaxLimit() { return ConfigValue(GAME_CONFIG::FRIEND_POINT_MAX_LIMIT); }

// Counts the supporters of players who were not friends when the list was stored, as only those
// get the mark there.
int CFriends::RecommendSupporterCount() const {
    return int(
        std::ranges::count_if(m_RecommendSupporterList, [](const auto& supporter) { return supporter->IsRecommend; }));
}

// A yes is used up by asking: it restarts the waiting time, so a second call right after it says
// no.
bool CFriends::IsRefreshData() {
    // Returns before the flag is touched, so a forced refresh is still waiting once the friends
    // are unlocked.
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_FRIEND)) return false;
    const DateTime now = CPlayer::ServerTime_RealTime();
    // Exactly ten minutes is still too early: after a check at 12:00:00, 12:10:00 says no and
    // 12:10:01 says yes.
    if (!m_IsRefresh && m_ResetTime.AddMinutes(m_CheckMinutes) >= now) return false;
    m_IsRefresh = false;
    m_ResetTime = now;
    return true;
}
