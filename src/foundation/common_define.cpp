/*
 * Supplies game constants that come from the config table, and a few values worked out from the
 * screen, the hot-time buffs or a dissolve type. Most table getters go through `Cached`, which
 * fills the variables declared in the header on first use. A reset hook empties those variables,
 * so the next call reads the table again. Daily bonus counts and fields of view are not kept, and
 * follow the current buffs and screen on each call.
 */
#include "foundation/common_define.h"

#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "engine/render/display.h"
#include "features/event_buffs/buff_system_manager.h"
#include "foundation/build_settings.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/singleton.h"

namespace CCommonDefine {

static int ConfigValue(GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); }

// On a tablet the angle grows with height over width. With the factor 35.555557, a 4:3 screen
// gives 0.75 * 35.56, about 26.7 degrees, while 16:9 gives 20, the same as `wide`.
static float FieldOfView(float wide, float tabletFactor) {
    const Vec2 screen = Display::Size();
    return COption::IsTablet() ? screen.y / screen.x * tabletFactor : wide;
}

static int HotTimeBonusCount(DUNGEON_MODE mode) {
    return CBuffSystemManager::Instance().GetEnableHotTimeMaxBonusCount(mode);
}

const std::string& CHAT_BOT_URL() { return BuildSetting("CHAT_BOT_URL"); }

// The default scale of 0 keeps the table's integer as it is. A positive one multiplies before the
// conversion to T, so 150 with 0.001f is kept as 0.15.
template <class T>
static T Cached(T& field, GAME_CONFIG id, float scale = 0) {
    if (field == T()) field = scale > 0 ? T(ConfigValue(id) * scale) : T(ConfigValue(id));
    return field;
}

int MAX_USER_LEVEL() {
    if (mMaxUserLevel != 0) return mMaxUserLevel;
    const Row<CGameConfigTemplet> config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::MAX_USER_LEVEL);
    return mMaxUserLevel = config ? config->Value : 0;
}

int MAX_ACTION_POINT() { return Cached(m_nMaxActionPoint, GAME_CONFIG::MAX_ACTION_POINT); }

int MAX_AP() { return Cached(m_MaxAP, GAME_CONFIG::MAX_AP); }

int BASIC_MAX_BUY_COUNT() { return Cached(m_ShopBasicMaxBuyCount, GAME_CONFIG::BASIC_MAX_BUY_COUNT); }

const std::vector<int>& CHARGE_CP() {
    if (!m_ChargeCPList) m_ChargeCPList = GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::CHARGE_CP);
    return *m_ChargeCPList;
}

float MISSED_DAMAGE_RATE() { return Cached(m_fMissedDamageRate, GAME_CONFIG::MISSED_DAMAGE_RATE, 0.001f); }

int MISSED_DAMAGE_RATE_PERMILLE() { return Cached(m_nMissedDamageRatePermille, GAME_CONFIG::MISSED_DAMAGE_RATE); }

float RESURRECTION_ACTION_POINT_RATE_PVE() {
    return Cached(m_fResurrectionActionPointRatePve, GAME_CONFIG::RESURRECTION_ACTION_POINT_RATE_PVE, 0.001f);
}

float RESURRECTION_ACTION_POINT_RATE_PVP() {
    return Cached(m_fResurrectionActionPointRatePvp, GAME_CONFIG::RESURRECTION_ACTION_POINT_RATE_PVP, 0.001f);
}

int RESURRECTION_ACTION_POINT_RATE_PVE_PERMILLE() {
    return Cached(m_nResurrectionActionPointRatePvePermille, GAME_CONFIG::RESURRECTION_ACTION_POINT_RATE_PVE);
}

int RESURRECTION_ACTION_POINT_RATE_PVP_PERMILLE() {
    return Cached(m_nResurrectionActionPointRatePvpPermille, GAME_CONFIG::RESURRECTION_ACTION_POINT_RATE_PVP);
}

// A restart reads the tables again, perhaps newer ones, so what was kept from the old ones goes with them.
static const ResetHook s_ForgetGameConstants([] {
    // Each variable goes back to what its getter takes as unread: 0 for the numbers, no value for
    // the list. A newly cached constant has to be added here, or its old value would outlive the
    // restart.
    mMaxUserLevel = m_nMaxActionPoint = m_nMissedDamageRatePermille = m_MaxAP = m_ShopBasicMaxBuyCount = 0;
    m_nResurrectionActionPointRatePvePermille = m_nResurrectionActionPointRatePvpPermille = 0;
    m_fMissedDamageRate = m_fResurrectionActionPointRatePve = m_fResurrectionActionPointRatePvp = 0;
    m_ChargeCPList.reset();
});

int GetMaxDailyBonus(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    // Only the modes that call this get the hot-time extra: a table count of 3 with 2 more from
    // the buffs gives 5. The other listed modes use the table's count alone.
    const auto withHotTime = [mode](GAME_CONFIG id) { return ConfigValue(id) + HotTimeBonusCount(mode); };
    switch (mode) {
        case DM_GOLD: return withHotTime(GAME_CONFIG::MAX_DAILY_BONUS_COUNT_GOLD_DUNGEON);
        case DM_EXP: return withHotTime(GAME_CONFIG::MAX_DAILY_BONUS_COUNT_EXP_DUNGEON);
        case DM_DAYOFWEEK: return withHotTime(GAME_CONFIG::MAX_DAILY_BONUS_COUNT_DAYOFWEEK_DUNGEON);
        case DM_FARMING: return withHotTime(GAME_CONFIG::MAX_DAILY_BONUS_COUNT_FARMING_DUNGEON);
        case DM_RAID_1: return ConfigValue(GAME_CONFIG::MAX_DAILY_BONUS_COUNT_RAID_1);
        case DM_RAID_2: return ConfigValue(GAME_CONFIG::MAX_DAILY_BONUS_COUNT_RAID_2);
        case DM_ZIVODO_DUNGEON: return ConfigValue(GAME_CONFIG::MAX_DAILY_BONUS_COUNT_DM_ZIVODO_DUNGEON);
        default: return 0;
    }
}

int GetMaxSmeltingCount(int singularityStep) {
    constexpr int BaseCount = 6;
    if (singularityStep == 0) return BaseCount;

    // The step plays no part in the lookup, so every step but 0 gets the same addition. An
    // `AddSmeltingCount` of 2 gives 8; a missing record leaves the base of 6.
    const auto enchant = ChallengeTables::Instance().GetSingularityEquipEnchantTemplet(
        ITEM_SUB_TYPE::ITS_EQUIP_WEAPON, SINGULARITY_ENCHANT_TYPE::SET_ENCHANT);
    if (!enchant) CDebug::LogError("GetMaxSmeltingCount : the weapon has no singularity enchant record");
    return BaseCount + (enchant ? enchant->AddSmeltingCount : 0);
}

Color GetDissolveHDRColor(DISSOLVE_TYPE type) {
    // Components may run past 1, so the result must not be squeezed into a byte colour on its way
    // to the renderer. `WEAPON` and `BRIGHTNESS` end up as white.
    if (type == DISSOLVE_TYPE::DEATH) return {5, 1, 0, 1};
    return type == DISSOLVE_TYPE::SPAWN ? Color{5, 4, 2, 1} : Color::White;
}

float FOV_NORMAL() { return FieldOfView(20, 35.555557f); }

float FOV_ANIMATION() { return FieldOfView(30, 53.333332f); }

}  // namespace CCommonDefine
