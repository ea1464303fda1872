/*
 * Turns guild records into what the screens show, such as sprites, level labels and descriptions,
 * and reads two text columns, a rank name and a point count, into typed values.
 */
#include "data/guild/guild_records.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "foundation/text.h"
#include "ui/display/rank_grade.h"

#include <stdexcept>

namespace {

Shared<Sprite> GuildSprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_GUILD, name);
}

}  // namespace

Shared<Sprite> CGuildMarkTemplet::IconSprite() const { return GuildSprite(IconImage); }

Shared<Sprite> CGuildMonolithTemplet::IconSprite() const { return GuildSprite(Image); }

std::string CGuildMonolithTemplet::LevelString() const { return Format("Lv.{0}", MonolithLevel); }

std::string CGuildMonolithTemplet::LevelNameString() const {
    return Format("Lv.{0} {1}", MonolithLevel, GetML(NameID));
}

// The first effect type alone picks the unit for all values. A value of 35 is filled in as 35 for
// MAX_GUILD_MEMBER but as 3.5 for GUILD_GOLD_BUFF. An empty type list counts as NONE and gives the
// default text.
std::string CGuildMonolithTemplet::DescString() const {
    using enum GUILD_MONOLITH_EFFECT_TYPE;
    const GUILD_MONOLITH_EFFECT_TYPE effect = EffectTypeList.empty() ? NONE : EffectTypeList.front();
    if (effect == NONE) return GetML("SYS_GUILD_SKILL_DEFAULT");

    // Whatever is not a count is per mille, and shown as a percentage.
    const bool isCount = effect == MAX_GUILD_MEMBER || effect == SUB_MASTER || effect == GUILD_SHOP_LEVEL;
    std::vector<FormatArg> values;
    for (const int value : EffectValueList) values.push_back(isCount ? FormatArg(value) : FormatArg(float(value) / 10));
    return FillText(GetML(DescriptionID), values);
}

RANK_GRADE CGuildDungeonLevelTemplet::RankGrade() const {
    // Parsed once per row; a later change of RankName would not be seen.
    if (!m_RankGrade) m_RankGrade = CUtilUI::ParseRankGrade(RankName);
    return *m_RankGrade;
}

void CGuildRaidPointRewardTemplet::SetNeedPoint(std::string_view text) {
    // Read as 0 like other bad numbers, it would hand the reward out for nothing.
    const std::optional<int64_t> points = ParseInt64(text);
    // The throw comes before the assignment, so a failed read leaves NeedPointValue as it was.
    if (!points) throw std::invalid_argument(Format("\"{0}\" is no number of points", text));
    NeedPointValue = *points;
}
