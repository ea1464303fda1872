#pragma once

#include "data/shop/product_records.h"
#include "data/table.h"
#include "net/wire/account_records.h"

struct CProductTemplet;

/// A capacity that the shop extends.
class CSlotData {
public:
    explicit CSlotData(SLOT_TYPE type);

    void Initialize(const std::optional<WSSlotData>& slot);
    static int DefaultSlotCount(SLOT_TYPE type);

    /// The extensions that were on sale when this was made.
    const RowList<CProductTemplet>& SlotTemplets() const { return slotTemplets; }

    SLOT_TYPE SlotType;
    int SlotLevel = 0;
    int CurrentSlotCount = 0;
    int AddSlotCount = 0;  ///< What all the extensions add together.
    int MaxSlotCount = 0;
    int MaxSlotLevel = 0;

private:
    RowList<CProductTemplet> slotTemplets;
};
