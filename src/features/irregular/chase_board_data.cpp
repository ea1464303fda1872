/*
 * Turns the server's record of one chase boss into values for display, looking up its table row
 * once at construction so that the health methods can measure against that row's maximum.
 */
#include "features/irregular/chase_board_data.h"

#include "base/format.h"
#include "base/numeric.h"
#include "data/modes/irregular_tables.h"
#include "engine/io/crypto.h"
#include "engine/text/rich_text.h"
#include "foundation/debug.h"
#include "foundation/time_helpers.h"
#include "player/player.h"

// BossHPMax reads m_Templet, so the header must keep declaring m_Templet first: members are
// initialised in the order of declaration. An unknown boss gets a maximum of 0, for which the
// health methods return 0 instead of dividing.
CUIChaseBoardData::CUIChaseBoardData(const WSChaseBossData& boss)
    : BossUID(ParseInt64(boss.BossUID).value_or(0)),
      ChaseID(boss.ChaseID),
      GroupID(boss.GroupID),
      UserUID(ParseInt64(boss.UserUID).value_or(0)),
      Visible(boss.Visible),
      AttackerCount(boss.AttackerCount),
      BossHP(boss.BossHP),
      ExpiryDate(boss.ExpiryDate),
      IsClear(boss.IsClear),
      UserProfile(boss.UserProfile),
      m_Templet(IrregularTables::Instance().GetIrregularChaseTemplet(boss.ChaseID)),
      BossHPMax(m_Templet ? m_Templet->BossHP : 0) {}

TimeSpan CUIChaseBoardData::RemainTime() const { return CExtension::RemainTime(ExpiryDate); }

bool CUIChaseBoardData::IsMine() const { return UserUID == CPlayer::UserUID(); }

std::string CUIChaseBoardData::FormatBossHPString(int hp) const { return Format("{0:N0}/{1:N0}", hp, BossHPMax); }

std::string CUIChaseBoardData::OwnerName() const {
    if (IsMine()) return EscapeRichText(CPlayer::HeroName());
    return UserProfile ? PlayerName(UserProfile->HeroName) : std::string();
}

std::string CUIChaseBoardData::PlayerName(std::string_view base64) {
    const std::optional<std::string> name = Crypto::FromBase64(base64);
    if (!name) {
        CDebug::LogWarningFormat("a chase player's name is not Base64: {0}", base64);
        return {};
    }
    // Escaping has to follow decoding, since any markup is still hidden inside the Base64 text.
    return EscapeRichText(*name);
}
