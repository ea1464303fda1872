#include "data/enums/exploration_enums.h"
#include "player/messages/exploration_messages.h"
#include "server/handler.h"

HANDLE(CWebREQ_ExplorationInfo) {
    const std::string now = ServerClock::NowText();
    answer.ExplorationInfo = {.MaxGrade = 1,
                              .Weather = uint8_t(CEnums::EXPLORATION_WEATHER_TYPE::WT_SUNNY),
                              .StartTime = now,
                              .EndTime = now};
    answer.ExplorationProgressInfo = {.Grade = 1};
}
