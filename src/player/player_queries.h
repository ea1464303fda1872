#pragma once

#include "data/enums/dungeon_enums.h"
#include "data/enums/menu_enums.h"
#include "player/player.h"

// Questions about the account. None sends a request.
namespace CPlayer {

// The marks on the lobby's menus

/// `value` is the guide quest for `GUIDE_QUEST`, and otherwise unused.
bool IsNotice(MENU_STATE menu, int value = 0);
bool IsMissionNotice();
bool IsNewUserNoti();
bool IsHotTime(MENU_STATE menu);
bool IsReturnUserLobbyActive();
bool IsReturnUserNoti();
bool IsOpenSupportSurveyShop();
inline bool IsRedDotSupportSurveyShop() { return false; }

// Characters, by record id. Pieces recruit or transcend one; break pieces raise its level cap.

bool IsMaxStar(int characterID);
bool IsMaxPiece(int characterID);
int GetLimitMaxPieceCount(int characterID);
int GetRemainMaxPieceCount(int characterID);
bool IsOverPieceAddCount(int characterID, int added);

/// Whether the reward group has no piece left that the player could use.
bool IsMaxPieceFromRewardID(int rewardGroupID);

bool IsMaxCharBreakPiece(int characterID);
int GetLimitMaxBreakPieceCount(int characterID);
int GetRemainMaxBreakPieceCount(int characterID);

/// Whether the pieces held suffice for a character that is not owned yet.
bool IsCharacterRecruit(int characterID);
bool IsAnyCharacterRecruit();

/// Whether a box that grants a fully grown character has anything to give for this one.
bool IsEnableMaxSelectCharacter(int characterID);

/// Of an owned character, a recommended supporter or a temporary character; 0 for none of them.
int GetModelID(int64_t characterUID);

// Whether the player can pay

bool IsEnoughAsset(ASSET_TYPE type, int64_t count);
bool IsEnoughGold(int64_t count);
bool IsEnoughCrystal(int count);
bool IsEnoughItemCount(int itemID, int count);
bool IsEnoughTicket(TICKET_TYPE type, int count);
bool CheckTicket(DUNGEON_MODE mode, int count);
bool CheckPvpTicket(int count);
bool CheckGuildDungeonTicket(int count);
bool CheckGuildRaidTicket(int count);
int GetRemainPieceDungeonPlayCount();

// The account's state

bool IsBirthDay();

/// `active` receives the ban that holds now, or nothing.
bool IsChatSanction(std::optional<WSChatSanctionData>& active);

bool IsHaveSaveOptionChangeData();
bool IsHaveSaveSingularityOptionChangeData();

/// A blank counter for an advert that has none.
WSAdMobData GetRemainAdMobCount(int adID);

/// The group of missions or guide quests that is active, or 0.
int GetContentSwitchGroupID(CONTENT_SWITCH_TYPE type, uint8_t contentType);

/// True in the account's first 30 days.
bool AvailRecommendShop();
bool IsEnableWorlBossBattle();
std::string GetSelectedLobbyMainBGMName();

// What the device shows once a day. Days are those of the year, by the server's time.

/// The characters whose skill animation has played today, as kept on the device.
inline std::vector<int> m_ShowedSkillSkip;

bool CheckSkipAnimation(int characterID, DUNGEON_MODE mode);
void AddShowSkillCharacterID(int characterID);
void CheckShowSkillListDay(int day);
void CheckStorySkipDay(int day);

// By the game's language

bool IsJapanUserWithNationKR();
bool IsJapanUserIgnoreNationKR();
bool IsKoreaUser();
inline int UserRegion() { return 0; }

}  // namespace CPlayer
