#pragma once

#include "net/wire/remains_records.h"
#include "ui/dialogs/scheduler_data.h"

/// One floor of the information answer, as the data scheduler keeps it.
class CUIRemainsData : public ISimpleSchedulerData {
public:
    explicit CUIRemainsData(const WSRemainsData& floor)
        : FloorID(floor.FloorID), RemainsData(MakeShared<WSRemainsData>(floor)) {}

    int FloorID;
    Shared<WSRemainsData> RemainsData;
};
