/*
 * Gathers build-time constants, getters for the values kept in the config table, shared waits for
 * routines and small integer helpers. The table values live in inline variables that their getters
 * fill on demand and a reset hook clears, so other code should go through the getters and not read
 * the variables. Several rates come in two forms, a float and an integer in thousandths;
 * `MulPermille` and `ApplyRate` work with the integers.
 */
#pragma once

#include "base/color.h"
#include "data/enums/dungeon_enums.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// How a character's model appears or goes.
REFLECT_ENUM(DISSOLVE_TYPE, int, DEATH, SPAWN, WEAPON, BRIGHTNESS)

/// The game's fixed numbers, names and colours.
namespace CCommonDefine {

inline constexpr int MAX_FRIEND_POINT = 10000;
inline constexpr int MAX_GUILD_POINT = 10000;
inline constexpr int MAX_PROPERY_POINT = 99999999;
inline constexpr int TEMP_DUNGEON_ID = 100000000;
inline constexpr int TUTORIAL_DUNGEON_ID = 1;
inline constexpr int DOWNLOAD_STAGE2_OPEN_DUNGEON_ID = 100204;
inline constexpr float MARKING_DMG_RATE = 1.15f;
// `MARKING_DMG_RATE` in thousandths, 1.15 * 1000, so the two have to change together. It is
// already the whole factor and suits `MulPermille`: 200 becomes 230. `ApplyRate` would add another
// 1000 and make it 2.15.
inline constexpr int MARKING_DMG_RATE_PERMILLE = 1150;
inline constexpr int BASE_MAX_LEVEL = 100;
inline constexpr int MAX_SKILL_LEVEL = 5;
inline constexpr int MAX_DECK_COUNT = 3;
inline constexpr int MAX_DECK_ADD_COUNT = 7;
inline constexpr int MAX_USER_TEAM_MEMBER = 4;
inline constexpr int MAX_STRIKER = 3;
inline constexpr int MAX_CP = 1000;
inline constexpr int COST_CP = 100;
inline constexpr uint8_t MAX_CHARACTER_STAR = 9;
inline constexpr int CHARACTER_TEMP_UID = 99999996;
inline constexpr int MAX_CHARACTER_EVOLUTION = 9;
inline constexpr int ADDITIONAL_WG_REDUCE = 1;
// A separate limit from `MAX_CHARACTER_EVOLUTION`, which is 9; the two cannot stand in for each
// other.
inline constexpr int MAX_EVOLUTION = 6;
inline constexpr int MAX_FUSION_LEVEL = 5;
inline constexpr int MAX_FUSION_FASSIVE_SKILL_LEVEL = 2;
inline constexpr int MAX_SETOPTION_COUNT = 4;
inline constexpr int USE_CHAR_EVO_SPECIAL_LEVEL = 100;
inline constexpr float TIME_SCALE_BASIC = 1.0f;
// As a time scale, 1.3 lets 3 seconds of game time pass in about 2.3 real ones, and the 1.5 below
// in 2. The numbers in the names are not the factors.
inline constexpr float TIME_SCALE_2X = 1.3f;
inline constexpr float TIME_SCALE_4X = 1.5f;
inline constexpr float TIME_FADE = 0.2f;
// The whole in parts per million: a chance of 2.5% is 25000 in this unit.
inline constexpr int MAX_PROBABILITY_PPM = 1000000;
inline constexpr float BASIC_SCREEN_X = 1280.0f;
inline constexpr float BASIC_SCREEN_Y = 720.0f;
inline constexpr float BASIC_SCREEN_X_HIGH = 1920.0f;
inline constexpr float BASIC_SCREEN_Y_HIGH = 1080.0f;
// About 1.7778. The float numerator keeps this from being an integer division, which would give 1.
// The two base sizes above and the window limits below all have this shape, so changing one side
// alone would break the match.
inline constexpr float BASIC_SCREEN_RATIO = 16.0f / 9;
inline constexpr int WINDOWS_MIN_SCREEN_X = 1280;
inline constexpr int WINDOWS_MIN_SCREEN_Y = 720;
inline constexpr int WINDOWS_MAX_SCREEN_X = 2400;
inline constexpr int WINDOWS_MAX_SCREEN_Y = 1350;
inline constexpr float BLOOM_THRESHOLD = 0.9f;
inline constexpr float BLOOM_INTENSITY = 0.9f;
// A threshold of 0 lets even dark pixels feed the bloom, where 0.9 keeps it to the bright ones.
inline constexpr float BLOOM_EYE_ATTACK_THRESHOLD = 0.0f;
inline constexpr float BLOOM_EYE_ATTACK_INTENSITY = 10.0f;

// Music
inline constexpr const char* BGM_LOBBY = "Lobby_01";
inline constexpr const char* BGM_GACHA_READY = "Gacha_BGM";
inline constexpr const char* BGM_DUNGEON_INTRO = "Battle_01_Intro";
inline constexpr const char* BGM_DUNGEON = "Battle_01";
// The ending is spelt `_Intro` in some names and `_intro` in others, so an intro's name cannot be
// built from that of its loop.
inline constexpr const char* BGM_PVP_INTRO = "Battle_PvP_intro";
inline constexpr const char* BGM_PVP = "Battle_PvP";
inline constexpr const char* BGM_NORMAL_BOSS_INTRO = "Boss_Normal_01_intro";
inline constexpr const char* BGM_NORMAL_BOSS = "Boss_Normal_01";
inline constexpr const char* BGM_AREA_BOSS_INTRO = "Boss_Area_01_intro";
inline constexpr const char* BGM_AREA_BOSS = "Boss_Area_01";
inline constexpr const char* BGM_SEASON_BOSS_INTRO = "Boss_Season_01_intro";
inline constexpr const char* BGM_RAID_BOSS_INTRO = "Boss_Raid_01_intro";
inline constexpr const char* BGM_RAID_BOSS = "Boss_Raid_01";
inline constexpr const char* BGM_RESULT_INTRO = "Result_01_intro";
inline constexpr const char* BGM_RESULT = "Result_01";
inline constexpr const char* BGM_REMAINS_INTRO = "Remains_01_Intro";
inline constexpr const char* BGM_REMAINS = "Remains_01";
inline constexpr const char* BGM_AGIT_INTRO = "Agitpunkt_Intro";
inline constexpr const char* BGM_AGIT = "Agitpunkt";
inline constexpr const char* BGM_GUILD_AGIT_INTRO = "Guild_Agit_intro";
inline constexpr const char* BGM_GUILD_AGIT = "Guild_Agit";
inline constexpr const char* BGM_TOWER_INTRO = "Battle_Tower_intro";
inline constexpr const char* BGM_TOWER = "Battle_Tower";
inline constexpr const char* BGM_PVP_REALTIME_BANPICK_INTRO = "RTPVP_BanPick_Intro";
inline constexpr const char* BGM_PVP_REALTIME_BANPICK = "RTPVP_BanPick";
inline constexpr const char* BGM_PVP_REALTIME_INTRO = "RTPVP_Battle_Intro";
inline constexpr const char* BGM_PVP_REALTIME = "RTPVP_Battle";
inline constexpr const char* BGM_GACHA_EQUIP = "Gacha_BGM_02";

// Sound effects
inline constexpr const char* SE_SKILL_CHAIN_CUTIN = "UI_SkillChain_CutIn";
inline constexpr const char* SE_TURN_EXTRA = "SE_Extraturn";
inline constexpr const char* SE_RECRUIT_LETTERING = "UI_Recruit_3Star_Lettering";

// Pooled objects and effects
inline constexpr const char* PREFAB_TEXT_DAMAGE = "CHudTextDamage";
inline constexpr const char* PREFAB_TEXT_DAMAGE_HEAL = "CHudTextDamageHeal";
inline constexpr const char* PREFAB_TEXT_DAMAGE_CRITICAL = "CHudTextDamageCritical";
inline constexpr const char* PREFAB_TEXT_BUFF = "CHudTextBuff";
inline constexpr const char* PREFAB_TEXT_DEBUFF = "CHudTextDebuff";
inline constexpr const char* PREFAB_TEXT_EQUIP_BUFF = "CHudTextEquipBuff";
inline constexpr const char* PREFAB_TEXT_EQUIP_DEBUFF = "CHudTextEquipDebuff";
inline constexpr const char* PREFAB_TEXT_CP = "CHudTextCP";
inline constexpr const char* PREFAB_HEAD_UI = "CHeadUI";
inline constexpr const char* PREFAB_ICON_TURN_SEQUENCE_ICON = "CHudTurnSequenceIcon";
inline constexpr const char* PREFAB_ICON_CUTIN = "CHudCutIn";
inline constexpr const char* PREFAB_DROP_ITEM = "CHudDropItem";
inline constexpr const char* PREFAB_GOLD_HIT_EFFECT = "FX_DT_Gold";
inline constexpr const char* PREFAB_DEATH_EFFECT = "FX_Death";
inline constexpr const char* PREFAB_TURN_EFFECT_BLUE = "FX_Turn_Blue";
inline constexpr const char* PREFAB_TURN_EFFECT_RED = "FX_Turn_Red";
inline constexpr const char* PREFAB_TURN_EXTRA = "FX_Buff_Turn_Extra";

// Colours for rich text
inline constexpr const char* COLOR_CONDITION_NOT_COMPLETE = "#E65666";
inline constexpr const char* COLOR_BUFF = "#5ADEFF";
inline constexpr const char* COLOR_DEBUFF = "#FD3875";
// Eight digits carry the opacity last: F7 is 247 of 255, about 97%. The six-digit colours leave it
// out.
inline constexpr const char* COLOR_BUFF_TOOL_TIP = "#2878BDF7";
inline constexpr const char* COLOR_DEBUFF_TOOL_TIP = "#B73A3AF7";
inline constexpr const char* COLOR_IGNORE_TOOL_TIP = "#000000F7";
inline constexpr const char* COLOR_TARGET_HEAL = "#2974BF";
inline constexpr const char* COLOR_TARGET_WEEK = "#008226";
inline constexpr const char* COLOR_TARGET_EQUAL = "#EEAF08";
inline constexpr const char* COLOR_TARGET_RESIST = "#CB2B00";
inline constexpr const char* COLOR_SP_ENABLE = "#FFF08F";
inline constexpr const char* COLOR_SP_DISABLE = "#A0A0A0";
inline constexpr const char* COLOR_TEAM_USER = "#39B7D9";
inline constexpr const char* COLOR_TEAM_ENEMY = "#EE4247";

inline constexpr std::array<Color, 5> INFILTRATE_ANTI_BODY_COLORS{Color::FromRgb(0xff4b38), Color::FromRgb(0xfe9158),
                                                                  Color::FromRgb(0xf7cc27), Color::FromRgb(0x28d7ec),
                                                                  Color::FromRgb(0x43f63b)};

const std::string& CHAT_BOT_URL();

// Shared waits for routines: `co_await CCommonDefine::WaitFor1SecondsCache;`.
inline constexpr detail::TimedWait WaitForEndOfFrameCache{detail::WaitKind::EndOfFrame};
/// In real time, whatever the game's speed.
inline constexpr detail::TimedWait WaitForEndOfOneSecond{detail::WaitKind::RealSeconds, 1};
inline constexpr detail::TimedWait WaitFor01SecondsCache{detail::WaitKind::Seconds, 0.1f};
// As long as `WaitForEndOfOneSecond` but of another kind, `Seconds` and not `RealSeconds`, so the
// two are not interchangeable.
inline constexpr detail::TimedWait WaitFor1SecondsCache{detail::WaitKind::Seconds, 1};
inline constexpr detail::TimedWait WaitFor2SecondsCache{detail::WaitKind::Seconds, 2};

// From the table of game constants, read on first use and kept. A value of 0 counts as not read yet, and so is asked
// for again. A missing one is logged and reads as 0; the level cap is 0 without a word, since it is asked for before
// the tables are there.

inline int mMaxUserLevel = 0;
// Being `inline`, each of these is one object for the whole program, so clearing it in the reset
// hook reaches every file that includes this header. With `static`, each file would hold a copy of
// its own that the hook could miss.
inline int m_nMaxActionPoint = 0;
inline float m_fMissedDamageRate = 0;
inline int m_nMissedDamageRatePermille = 0;
inline float m_fResurrectionActionPointRatePve = 0;
inline float m_fResurrectionActionPointRatePvp = 0;
inline int m_nResurrectionActionPointRatePvePermille = 0;
inline int m_nResurrectionActionPointRatePvpPermille = 0;
// Having no value marks it as unread, so a list that was read and found empty is not asked for
// again.
inline std::optional<std::vector<int>> m_ChargeCPList;
inline int m_MaxAP = 0;
inline int m_ShopBasicMaxBuyCount = 0;

int MAX_USER_LEVEL();
int MAX_ACTION_POINT();
int MAX_AP();
int BASIC_MAX_BUY_COUNT();
// The reference points into `m_ChargeCPList`, and the reset hook destroys that list. Copy it if it
// has to outlast a restart.
const std::vector<int>& CHARGE_CP();
float MISSED_DAMAGE_RATE();
int MISSED_DAMAGE_RATE_PERMILLE();
float RESURRECTION_ACTION_POINT_RATE_PVE();
float RESURRECTION_ACTION_POINT_RATE_PVP();
int RESURRECTION_ACTION_POINT_RATE_PVE_PERMILLE();
int RESURRECTION_ACTION_POINT_RATE_PVP_PERMILLE();

/// The bonus runs that a mode has each day, those of a hot-time event included.
int GetMaxDailyBonus(DUNGEON_MODE mode);
int GetMaxSmeltingCount(int singularityStep);
Color GetDissolveHDRColor(DISSOLVE_TYPE type);

/// Vertical, in degrees. On a screen narrower than 16:9 they widen, to show as much from side to side.
float FOV_NORMAL();
float FOV_ANIMATION();

/// These two round towards zero. A rate of 150 adds 15%.
constexpr int MulPermille(int value, int permille) { return int(int64_t(permille) * value / 1000); }
// `rate` is the change and not the factor: -200 gives 800, so 999 becomes 799, cut from 799.2. The
// product is formed in 64 bits, since 3000000 at 1150 passes through 3450000000, too large for an
// int, before it ends as 3450000. The final result still has to fit an int.
constexpr int ApplyRate(int value, int rate) { return MulPermille(value, WrappingAdd(rate, 1000)); }

}  // namespace CCommonDefine

namespace Mathl {

// The leading `::` picks the global `Clamp`. Without it the name would find this function, which
// would call itself without end.
constexpr int64_t Clamp(int64_t value, int64_t min, int64_t max) { return ::Clamp(value, min, max); }
constexpr int64_t Min(int64_t a, int64_t b) { return a < b ? a : b; }
constexpr int64_t Max(int64_t a, int64_t b) { return a > b ? a : b; }
// The lowest int64_t has no positive counterpart. The wrapping subtraction gives that same
// negative value back, where a plain minus would be undefined, so a caller cannot count on a
// result of 0 or more for that one input.
constexpr int64_t Abs(int64_t value) { return value < 0 ? WrappingSub<int64_t>(0, value) : value; }

}  // namespace Mathl

/// Where an actor stood, to put it back after a scene.
struct CTransform {
    Vec3 Position{0, 0, 0};     ///< Local.
    Quat Rotation{1, 0, 0, 0};  ///< In the world.

    // The handle has to refer to a living node, as it is used without a check. Because the
    // position is relative to the parent and the rotation is not, putting them back takes the
    // matching local and world setters, and the node must still have the same parent.
    void Set(Handle<Node> node) { *this = {node->LocalPosition(), node->Rotation()}; }
};
