/*
 * Works out a slot capacity from a configured default and the shop's slot products. The
 * constructor picks the products on sale at that moment, and `Initialize` adds up their values
 * against the account's slot level.
 */
#include "player/slot_data.h"

#include "data/config/game_config_tables.h"
#include "data/shop/product_tables.h"
#include "foundation/common_define.h"
#include "player/player.h"

CSlotData::CSlotData(SLOT_TYPE type) : SlotType(type) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    for (const auto product : ProductTables::Instance().GetProductTemplets(PRODUCT_GOODS_TYPE::PGT_SLOT)) {
        // `DateTime::Min()` leaves either end open. A product that starts exactly now is not yet
        // in, and one that ends exactly now is already out.
        const bool started = product->StartDateTime == DateTime::Min() || product->StartDateTime < now;
        const bool ended = product->EndDateTime != DateTime::Min() && product->EndDateTime <= now;
        if (product->ProductGoodsID == int(type) && started && !ended) slotTemplets.push_back(product);
    }
}

void CSlotData::Initialize(const std::optional<WSSlotData>& slot) {
    SlotLevel = slot ? slot->SlotLevel : 0;
    CurrentSlotCount = DefaultSlotCount(SlotType);
    AddSlotCount = 0;
    for (const auto product : slotTemplets) {
        // With a default of 100, products of +10 at levels 1 and 2, and `SlotLevel` 1, the current
        // count is 110 and the maximum 120.
        if (SlotLevel >= product->ProductGroupLevel) CurrentSlotCount += product->ProductGoodsValue;
        AddSlotCount += product->ProductGoodsValue;
        // The last row sets this, so it relies on rows in rising level order.
        MaxSlotLevel = product->ProductGroupLevel;
    }
    MaxSlotCount = DefaultSlotCount(SlotType) + AddSlotCount;
}

int CSlotData::DefaultSlotCount(SLOT_TYPE type) {
    switch (type) {
        case SLOT_TYPE::ST_INVENTORY_EQUIP:
            return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::INVENTORY_EQUIPMENT_DEFAULT_SLOT);
        case SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL:
            return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::INVENTORY_SPECIAL_DEFAULT_SLOT);
        case SLOT_TYPE::ST_DECK: return CCommonDefine::MAX_DECK_COUNT;
    }
    return 0;
}
