#include "player/messages/gift_messages.h"
#include "player/messages/synchro_messages.h"
#include "server/handler.h"

namespace {

struct AwakeningRecord {
    std::vector<WSGiftData> Nodes;
    REFLECT(AwakeningRecord, Nodes)
};

struct SynchroRecord {
    std::vector<WSSynchroData> Slots;
    REFLECT(SynchroRecord, Slots)
};

}  // namespace

HANDLE(CWebREQ_GiftInfo) { answer.GiftList = account.Get<AwakeningRecord>().Nodes; }

HANDLE(CWebREQ_SynchroInfo) { answer.SynchroList = account.Get<SynchroRecord>().Slots; }
