#include "player/player.h"

#include "base/format.h"
#include "engine/scene/clock.h"
#include "foundation/debug.h"

namespace {

std::string m_HeroName;
DateTime m_SeverDate_RealTime;
int64_t m_nDeltaUnscaledTime = 0;

}  // namespace

const std::string& CPlayer::HeroName() { return m_HeroName; }

void CPlayer::SetHeroName(std::string name) { m_HeroName = std::move(name); }

DateTime CPlayer::ServerTime_RealTime() {
    return m_SeverDate_RealTime.AddSeconds(double(int64_t(Time::RealNow()) - m_nDeltaUnscaledTime));
}

void CPlayer::SetServerTime(DateTime time) {
    m_SeverDate_RealTime = time;
    m_nDeltaUnscaledTime = int64_t(Time::RealNow());
    CDebug::Log(Format("m_SeverDate_RealTime {0}", time));
}

static int64_t s_UserUID = 0;

int64_t CPlayer::UserUID() { return s_UserUID; }

void CPlayer::SetUserUID(int64_t uid) { s_UserUID = uid; }
