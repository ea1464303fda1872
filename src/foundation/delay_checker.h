#pragma once

#include "foundation/singleton.h"

#include <map>
#include <string>

/// A developer's stopwatch: the real time and the frames between two points of the code, logged as warnings in every
/// build. Starting a key that is running keeps its first start.
class CDelayChecker : public Singleton<CDelayChecker> {
public:
    void StartDelayCheckKey(const std::string& key);

    /// Starts under the number of this frame, and gives that key.
    std::string StartDelayCheck(std::string_view text);
    void LogDelayCheck(const std::string& key, std::string_view text, bool remove);

    void StartFrameCheck(const std::string& key, std::string_view text, bool log);

    /// Logs only when more than `allowedFrames` have passed.
    void LogFrameCheck(const std::string& key, std::string_view text, int allowedFrames, bool remove);

private:
    struct DelayClass {
        int32_t m_nFrameCount;
        float m_fRealTime;
    };

    std::map<std::string, float> m_DelayDic;
    std::map<std::string, DelayClass> m_DelayClassDic;
};
