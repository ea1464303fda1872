/*
 * Measures real time and frames between a start and a later log call, matched by a string key.
 * Starts go into one of two separate maps, one for plain delays and one for frame checks, so the
 * same key can run in both. An entry stays until a log call with `remove` set erases it.
 */
#include "foundation/delay_checker.h"

#include "base/format.h"
#include "engine/log.h"

void CDelayChecker::StartDelayCheckKey(const std::string& key) { m_DelayDic.try_emplace(key, float(Time::RealNow())); }

std::string CDelayChecker::StartDelayCheck(std::string_view text) {
    // Two starts within one frame share a key, and the second keeps the first one's time.
    const std::string key = std::to_string(Time::FrameCount());
    StartDelayCheckKey(key);
    Log::Warning("Start {} Key : {}", text, key);
    return key;
}

void CDelayChecker::LogDelayCheck(const std::string& key, std::string_view text, bool remove) {
    const auto start = m_DelayDic.find(key);
    // A key that was not started logs nothing.
    if (start == m_DelayDic.end()) return;

    const float delay = float(Time::RealNow()) - start->second;
    // Through Format, so that the seconds read as the game writes any float.
    Log::Write(LogLevel::Warning,
               Format("Log {0} Key : {1} Delay : {2} FrameCount : {3}", text, key, delay, Time::FrameCount()));
    if (remove) m_DelayDic.erase(start);
}

void CDelayChecker::StartFrameCheck(const std::string& key, std::string_view text, bool log) {
    const bool isNew =
        m_DelayClassDic.try_emplace(key, DelayClass{int32_t(Time::FrameCount()), float(Time::RealNow())}).second;
    if (isNew && log) Log::Warning("Start : {} Key : {}", text, key);
}

void CDelayChecker::LogFrameCheck(const std::string& key, std::string_view text, int allowedFrames, bool remove) {
    const auto start = m_DelayClassDic.find(key);
    if (start == m_DelayClassDic.end()) return;

    const int32_t frames = int32_t(Time::FrameCount()) - start->second.m_nFrameCount;
    const float delay = float(Time::RealNow()) - start->second.m_fRealTime;
    // Started at frame 100 with 2 allowed, frame 102 is silent and frame 103 logs a difference of
    // 3. The entry is removed in either case.
    if (frames > allowedFrames)
        Log::Write(LogLevel::Warning, Format("{0} Key : {1} FrameDiff : {2} TimeDiff : {3}", text, key, frames, delay));
    if (remove) m_DelayClassDic.erase(start);
}
