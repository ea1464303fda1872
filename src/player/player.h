#pragma once

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "base/pointers.h"
#include "data/archive/archive_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/character_enums.h"
#include "data/enums/stage_enums.h"
#include "net/wire/account_records.h"
#include "player/holder.h"
#include "player/player_enums.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class CAdventureLicense;
class CAnniversaryEvent;
class CAnniversaryFestival;
class CAttendance;
class CCharacterCostume;
class CCharacterData;
class CCharacterInventory;
class CDeck;
class CEventBoss;
class CFriends;
class CGuild;
class CInfiltrate;
class CItemInventory;
class CLobbyCustom;
class CMailbox;
class CPurchaseLimit;
class CRureziSettlement;
class CRureziSupporters;
class CSingularity;
class CSlotData;
class CSupporterData;
class CUIDataSchedulerManager;
class CWorldBoss;
class CZivodo;
struct CDungeonTemplet;
struct CUserFrameData;
struct CUserNickNameTemplet;
struct CUserTitleData;
struct WSAdMobData;
struct WSCharacterData;
struct WSCharacterPieceData;
struct WSChatSanctionData;
struct WSContentSwitchData;
struct WSItemData;
struct WSItemPresetData;
struct WSItemPresetOrderData;
struct WSMySupporterData;
struct WSRewardData;
struct WSSingularityOptionSaveData;
struct WSSubOptionSaveData;
struct WSUserFrameData;
struct WSUserTitleData;
enum class CHARACTER_ELEMENT_TYPE : int;

struct CNotifyInfo {
    DateTime m_CheckDateTime = DateTime::Max();  ///< The server time of the last refresh of the notices.

    void Release() { m_CheckDateTime = DateTime::Max(); }
};

/// The highest story dungeon and tower dungeon that the account has cleared.
struct CUserHistoryInfo {
    int AdventureID = 0;
    int SkywardTowerID = 0;

    void UpdateDungeonClearHistory(Row<CDungeonTemplet> dungeon);
};

/// What a reward changed. The assets and tickets hold differences, not totals.
struct RewardChanges {
    std::vector<WSAssetData> Assets;
    std::vector<Shared<CCharacterData>> NewCharacters;
    std::vector<std::optional<WSTicketData>> Tickets;  ///< None for a ticket record that changed nothing.
};

/// The account of the signed-in player. Main thread only. The questions that are answered from it (notices, limits,
/// whether something is affordable) are in player/player_queries.h.
///
/// A variable here is a plain value; one that has rules is behind `Foo()` and `SetFoo()`.
namespace CPlayer {

// Identity and profile

/// 0 while nobody is signed in.
int64_t UserUID();
void SetUserUID(int64_t uid);
void SetUserAuthLevelAndUID(AUTH_LEVEL level, int64_t uid);

const std::string& HeroName();
void SetHeroName(std::string name);

/// A name that the game gave, which is free to change.
bool IsDefaultHeroName();

inline AUTH_LEVEL AuthLevel = AUTH_LEVEL::AL_BLCOK;
inline DateTime Birthday;  ///< Only its month and day count.
inline std::string Introduction;
inline ACTIVITY_STATE_TYPE ActivityState = ACTIVITY_STATE_TYPE::AST_NORMAL;
inline SERVER_GROUP_UID ServerGroupUID = SERVER_GROUP_UID::REGION_MATCH;
inline REGION_TYPE ServerRegion = REGION_TYPE::COMMON;
inline DateTime LobbyShopNotiCheckTime;

inline std::optional<WSAccountTransferData> AccountTransferData;
inline WSTransferInfoData TransferInfoData;

/// Without data, a blank record is held.
void SetAccountTransferData(const std::optional<WSAccountTransferData>& data);

DateTime CreateTime();
/// `DateTime::Min()` stands for the present.
void SetCreateTime(DateTime time);

/// When the present period as a returning player began.
DateTime ReturnTime();
void SetReturnTime(DateTime time);

/// Both count the first day as 1.
int CreateDayCount();
int ReturnDayCount();

void SetUserInfo(const WSUserInfo& info);

inline constexpr int RANKING_REPORT_COOLDOWN_SECONDS = 3600;
inline DateTime LastRankingReportTime;  ///< `DateTime::Min()` for never.
int GetRankingReportRemainingSeconds(DateTime now);

// Level and experience

int UserLevel();
void SetUserLevel(int level);
int UserMaxLevel();
bool IsUserMaxLevel();

int UserExp();
/// Raises the level as far as the total reaches. Only a total of 0 lowers it, to 1.
void SetUserExp(int exp);

/// The total that the next level needs; 0 at the highest.
int NextLevelUserExp();

inline int PieceDungeonPlayCount = 0;
inline std::vector<WSUserAdditionalEntries> m_AdditionalEntriresList;
int GetAddEntrires(ADDITIONAL_ENTRIES_TYPE type);

// Time

/// The "now" of every feature. It runs on from the last `SetServerTime` in whole seconds of real time, whatever the
/// device's own date says.
DateTime ServerTime_RealTime();
void SetServerTime(DateTime time);

/// The most recent resets, as the server reported them. The next is a day, a week or a month later.
inline DateTime m_ResetTimeDaily;
inline DateTime m_ResetTimeWeekly;
inline DateTime m_ResetTimeMonthly;
void SetResetInfo(const WSResetInfo& info);

// Assets, tickets and slots. The setters take new totals and give back the differences.

extern OrderedMap<ASSET_TYPE, WSAssetData> Assets;

WSAssetData SetAsset(const WSAssetData& asset);
WSAssetData SetAsset(ASSET_TYPE type, int64_t quantity);
std::vector<WSAssetData> SetAssetList(const std::vector<WSAssetData>& assets);
int64_t GetAssetQuantity(ASSET_TYPE type);

/// Paid and free together.
int64_t GetCrystalAssetQuantity();

/// By `TICKET_TYPE`; empty until the server has named the type.
inline std::array<std::optional<WSTicketData>, size_t(TICKET_TYPE::TICKET_TYPE_MAX)> Tickets;

int GetTicketQuantity(TICKET_TYPE type);

/// A record of no known type, or without a reset time, is ignored.
std::optional<WSTicketData> SetTicket(const WSTicketData& ticket);

/// Also tells the ticket manager.
std::vector<std::optional<WSTicketData>> SetTicketList(const std::vector<WSTicketData>& tickets);

/// How many the record says were used, as a negative number; 0 for a gain.
int UseTicketCount(const WSTicketData& ticket);

inline OrderedMap<SLOT_TYPE, Shared<CSlotData>> SlotCountDic;
void SetSlotList(const std::vector<WSSlotData>& slots);
void SetSlotData(const WSSlotData& slot);
Shared<CSlotData> GetSlotData(SLOT_TYPE type);

// Applying the server's records

/// Applies all of a bundle but its experience, growth and lobby lists. player/rewards.h finds the bundle.
RewardChanges SetRewardList(const WSRewardData& reward);

/// These four replace all that is held.
void SetCharacterList(const std::vector<WSCharacterData>& characters);
void CharacterPieceList(const std::vector<WSCharacterPieceData>& pieces);
void CharacterBreakPieceList(const std::vector<WSCharacterPieceData>& pieces);
void SetItemList(const std::vector<WSItemData>& items, const std::vector<WSItemPresetData>& presets,
                 const std::vector<WSItemPresetOrderData>& presetOrders);

inline OrderedMap<CHARACTER_ELEMENT_TYPE, Shared<CSupporterData>> MySupporterDic;
void SetSupporterDataList(const std::vector<WSMySupporterData>& supporters);

// Account options

inline OrderedMap<USER_OPTION_TYPE, uint8_t> UserOptionDic;

/// The values are in the order of `USER_OPTION_TYPE`. An empty list gives the defaults.
void InitUserOptionList(const std::vector<uint8_t>& values);
void SetUserOptionList(const std::vector<WSOptionUpdate>& updates);

// Profile frames and titles (player/profile_data.h)

inline int SelectedFrameID = 1;
inline std::vector<Shared<CUserFrameData>> HaveFrameList;
void AddUserFrame(const std::vector<WSUserFrameData>& frames, bool clear);
void AddUserFrame(int id);
bool IsHaveUserFrame(int id);
Shared<CUserFrameData> GetUserFrameData(int id);

inline std::vector<Shared<CUserTitleData>> UserTitleDataList;
void AddUserTitle(const std::vector<WSUserTitleData>& titles, bool clear);
void AddUserTitle(int id);
bool IsHaveUserTitle(int id);
Shared<CUserTitleData> GetUserTitleData(int id);

inline Row<CUserNickNameTemplet> SelectTitleTemplet;
int SelectedUserTitleID();
/// Also switches the title's buff.
void SetSelectedUserTitleID(int id);

// What one window or scene leaves for the next

inline int64_t SelectedCharacterUID = 0;
inline int64_t SelectAffinityCharacterUID = 0;
inline bool IsGoodResultAffinity = false;
inline int64_t SelectItemUID = 0;
inline ITEM_SUB_TYPE SelectItemSubType = ITEM_SUB_TYPE::ITS_NONE;
inline bool ShowAreaOpenAnimation = false;
inline bool RecruitSelection = false;     ///< A selection recruit is open.
inline int CurrentDungeonID = 100000000;  ///< Starts as `CCommonDefine::TEMP_DUNGEON_ID`: none chosen.
inline int CurrentViewDungeonID = 0;      ///< What a map should focus, if `UseViewDungeonID`.
inline bool UseViewDungeonID = false;
inline bool UseRetainAreaID = false;  ///< The map goes to that dungeon's area without opening its entrance.
inline int CurrentSideStoryID = 0;
inline OrderedMap<uint8_t, std::vector<int>> CurrentDungeonSpawnList;  ///< The spawn groups, by wave.
inline int PveGroupId = 0;
inline int NormalDungeonID = 0;  ///< Of the origin story.
inline int NewMainStoryDungeonID = 0;
inline int BattleTutorialDungeonID = 0;
inline int SideStoryDungeonID = 0;
inline int CurrentEventID = 0;
inline int EventDungeonID = 0;
inline bool IsExerciseDungeon = false;
inline int GachaHighestStar = 0;
inline int GuilDungeonLevelGorupID = 0;
inline bool NewAreaAutoMove = false;
inline bool IsOpenFirstBuyPopup = true;
inline std::vector<int> BossEntryPlayOnceList;

inline GAME_TYPE GameType = GAME_TYPE::QTM_SIMULATOR;
inline bool IsQTMSimulator() { return GameType == GAME_TYPE::QTM_SIMULATOR; }
inline bool IsQTMDev() { return GameType == GAME_TYPE::QTM_DEV; }
inline bool IsQTM() { return GameType == GAME_TYPE::QTM; }

int GetStoryDungeonID(STORY_TYPE story);
void SetStoryDungeonID(STORY_TYPE story, int dungeonID);
/// For the story that the dungeon belongs to, if any.
void SetStoryDungeonID(int dungeonID);

// Lists and counters that come with the user information

inline CNotifyInfo NotityInfo;
inline CUserHistoryInfo UserHistoryInfo;
inline int ChatReportDailyCount = 0;
inline std::vector<WSAssetConvertData> AssetConvertData;
inline std::vector<int64_t> LinkRedDotRewardList;  ///< The link rewards already taken.
extern std::vector<WSAdMobData> UserAdMobDataList;
extern std::vector<WSChatSanctionData> ChatSanctionList;
extern std::vector<WSContentSwitchData> ContentSwitchList;

/// Re-rolls of an item's options that the player has not confirmed yet.
extern std::optional<WSSubOptionSaveData> SaveOptionChangeData;
extern std::optional<WSSingularityOptionSaveData> SaveSingularityOptionChangeData;

inline constexpr int RHYTHM_GAME_DAILY_REWARD_MAX_COUNT = 2;
int RhythmGameDailyRewardReceivedCount();
void SetRhythmGameDailyRewardReceivedCount(int count);
int RhythmGameDailyRewardRemainCount();
/// Counts one reward if any is left today. `receivedCount` becomes the new count, or 0.
bool TryReceiveRhythmGameDailyReward(int& receivedCount);
void CheckRhythmGameDailyRewardReset();

// The holders. Include a holder's own header to use it.

CCharacterInventory& CharacterInventory();
CItemInventory& ItemInventory();
CDeck& Deck();
CCharacterCostume& CharacterCostume();
CMailbox& Mailbox();
CAttendance& Attendance();
CLobbyCustom& LobbyCustom();

// Those of the features need nothing but their class: player/holder.h says how they are made and emptied. They are
// templates only so that each class has to be complete where it is used, and not here.

template <class T = CUIDataSchedulerManager>
T& UIDataScheduler() {
    return Holder<T>();
}
template <class T = CFriends>
T& Friends() {
    return Holder<T>();
}
template <class T = CGuild>
T& Guild() {
    return Holder<T>();
}
template <class T = CWorldBoss>
T& WorldBoss() {
    return Holder<T>();
}
template <class T = CEventBoss>
T& EventBoss() {
    return Holder<T>();
}
template <class T = CPurchaseLimit>
T& PurchaseLimit() {
    return Holder<T>();
}
template <class T = CAdventureLicense>
T& AdventureLicense() {
    return Holder<T>();
}
template <class T = CInfiltrate>
T& Infiltrate() {
    return Holder<T>();
}
template <class T = CZivodo>
T& Zivodo() {
    return Holder<T>();
}
template <class T = CRureziSupporters>
T& RureziSupportors() {
    return Holder<T>();
}
template <class T = CRureziSettlement>
T& RureziSettlement() {
    return Holder<T>();
}
template <class T = CSingularity>
T& Singularity() {
    return Holder<T>();
}
template <class T = CAnniversaryFestival>
T& AnniversaryFestival() {
    return Holder<T>();
}
template <class T = CAnniversaryEvent>
T& AnniversaryEvent() {
    return Holder<T>();
}

// The session

/// Handles the code of a blocked account, and no other.
bool OnError(int code);

/// For a restart: forgets the identity and empties the holders. The rest stays until the next sign-in overwrites it.
void RemoveAll();

/// Empties the characters, pieces, items and teams.
void ClearAllContainers();

}  // namespace CPlayer
