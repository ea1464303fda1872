#pragma once

#include "net/message.h"
#include "net/wire/dungeon_records.h"

struct CWebRES_TowerSpawnInfo : CWebResponseBase {
    OrderedMap<int, WSTowerSpawnData> List;  ///< By dungeon.
    REFLECT(CWebRES_TowerSpawnInfo, List)

    void OnApply(const CWebRequestBase& request) override;
};

/// Asks for this month's enemies of the towers.
struct CWebREQ_TowerSpawnInfo : CWebCommand<"dungeon/towerSpawnInfo", CWebRES_TowerSpawnInfo> {
    REFLECT(CWebREQ_TowerSpawnInfo)
};
