#pragma once

#include "base/pointers.h"
#include "net/wire/recruit_records.h"

#include <vector>

/// The three pieces, with their options, that the player has chosen for the equipment recruit.
class CRecruitEquipmentPickup {
public:
    static constexpr int MAX_SLOT_COUNT = 3;
    static constexpr int SUB_OPTION_COUNT = 4;
    static constexpr int OBTAINED_STATE = 1;

    /// A choice that is incomplete is dropped whole, and so is one of an earlier month unless it was just saved.
    void SetData(const std::vector<WSRecruitEquipmentPickupData>& choices, bool isUpdate);
    /// An index outside the slots is ignored.
    void SetPickupData(int index, Shared<WSRecruitEquipmentPickupData> choice);
    void MarkServerSaved();
    void Release() { *this = {}; }

    bool IsAllSelected() const;
    bool IsAllObtained() const;

    static bool HasSelectableMainOption(int itemID);
    static bool IsValidSubOptionIDList(const WSRecruitEquipmentPickupData& choice);
    static bool IsSameOptionType(int firstID, int secondID);
    static bool IsSameFixedMainOptionType(int itemID, int optionID);

    std::vector<Shared<WSRecruitEquipmentPickupData>> EquipmentPickupList;  ///< By slot; null where none is set.
    bool IsServerSaved = false;
    bool IsSelected = false;
};
