#pragma once

#include "data/enums/item_enums.h"
#include "net/wire/item_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The rules of the growth screens that have real branches, apart from the windows that show them. The server has
// the last word on all of them.

/// One stack or piece that an enchant may spend.
struct EnchantMaterial {
    int64_t UID = 0;
    int Quantity = 0;
    int UnitExp = 0;
    ITEM_GRADE Grade{};
    bool IsEnchantMaterial = false;  ///< A whetstone and the like, rather than spare equipment.
    bool IsLocked = false;
    bool IsSpecial = false;  ///< Signature gear or a talisman, which never feeds another.
};

/// The materials chosen for one enchant, in the order they were chosen: at most eight stacks, and no more
/// experience than the item can still take.
class EnchantSelection {
public:
    static constexpr int MAX_SLOT_COUNT = 8;

    struct Entry {
        int64_t UID = 0;
        int Count = 0;
        int Quantity = 0;
        int UnitExp = 0;
        ITEM_GRADE Grade{};
        bool IsEnchantMaterial = false;
    };

    EnchantSelection() = default;
    EnchantSelection(int itemExp, int totalNeedExp) : m_ItemExp(itemExp), m_TotalNeedExp(totalNeedExp) {}

    /// Empty when allowed; otherwise the key of the message that says why not.
    std::optional<std::string> AddRefusal(int64_t uid) const;
    /// A tap on a candidate: one more unit, or, on a chosen stack of one, taking it out again. False when refused.
    bool AddMaterial(const EnchantMaterial& material);
    /// One unit fewer; the stack leaves at none.
    void RemoveMaterial(int64_t uid);
    /// Adds to the choice by itself, in the order of grade or experience, each unit as a tap would, so that a chosen
    /// stack of one is taken out when its turn comes. Gives the key of a message to show, if any.
    std::optional<std::string> AutoSelect(const std::vector<EnchantMaterial>& candidates, bool ascending);

    bool IsFull() const { return m_ItemExp + AddedExp() >= m_TotalNeedExp; }
    int AddedExp() const;
    int CountOf(int64_t uid) const;
    const std::vector<Entry>& Entries() const { return m_Entries; }
    void Clear() { m_Entries.clear(); }

private:
    Entry* Find(int64_t uid);
    const Entry* Find(int64_t uid) const;
    /// One more unit, never fewer.
    bool AddUnit(const EnchantMaterial& material);

    std::vector<Entry> m_Entries;
    /// While auto select runs: the experience its steps have counted, which its limits go by.
    std::optional<int> m_Counted;
    int m_ItemExp = 0;
    int m_TotalNeedExp = 0;
};

/// A stack or spare piece chosen for a breakthrough.
struct BreakLimitMaterial {
    int Chosen = 0;         ///< Units of the stack, or 1 for a piece.
    int OwnBreakLimit = 0;  ///< What a spare piece had broken itself, which comes along.
    int EnchantLevel = 0;
    int SmeltingCount = 0;
};

namespace BreakLimitRules {
inline constexpr int MAX_COUNT = 4;

/// The levels that the materials bring.
int AddedCount(const std::vector<BreakLimitMaterial>& materials);
/// Whether the player is asked first: levels would be lost beyond the last, or a spare's own growth would go.
bool IsWasteful(int itemCount, const std::vector<BreakLimitMaterial>& materials);
/// Gold from the item's count up to `reached`; entry i pays for reaching level i + 1.
int64_t Price(const std::array<int, 4>& prices, int itemCount, int reached);
}  // namespace BreakLimitRules

/// What one request of reforges can buy.
struct SmeltingPurchase {
    int Count = 0;
    int64_t Gold = 0;
    int Material = 0;
};

namespace SmeltingRules {
/// Up to `wanted` reforges from `done`, each paid in full: `materialFor(n)` is the material of the reforge that
/// reaches count n + 1.
SmeltingPurchase Buyable(int wanted, int done, int most, int64_t price, int64_t gold, int material,
                         const std::function<int(int)>& materialFor);
/// The star slots that so many reforges fill: one each for the first six, two each after.
int StarSlots(int smeltingCount);
}  // namespace SmeltingRules

namespace SubOptionRules {
inline constexpr uint8_t CHANGE_ALL_ID = 99;

/// The rows a substat list shows: those held, and those that reforging may still add.
int VisibleRows(int subOptionCount, int basicStar, int smeltingCount, int singularityStep);
/// The substat that a reroll waiting for its decision was for. The server names it; from one that does not, the one
/// substat that differs, else all of them.
uint8_t PendingSlot(const WSSubOptionSaveData& saved, const std::vector<WSSubOption>& current);
/// The substats that a reset keeps: all, unless a reforge added one, which goes.
int KeptByReset(const std::vector<WSSubOption>& current, int maxSmeltingCount);
}  // namespace SubOptionRules
