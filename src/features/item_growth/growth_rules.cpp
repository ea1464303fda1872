#include "features/item_growth/growth_rules.h"

#include <algorithm>

// Enchant materials

EnchantSelection::Entry* EnchantSelection::Find(int64_t uid) {
    const auto found = std::ranges::find(m_Entries, uid, &Entry::UID);
    return found == m_Entries.end() ? nullptr : &*found;
}

const EnchantSelection::Entry* EnchantSelection::Find(int64_t uid) const {
    const auto found = std::ranges::find(m_Entries, uid, &Entry::UID);
    return found == m_Entries.end() ? nullptr : &*found;
}

int EnchantSelection::AddedExp() const {
    int exp = 0;
    for (const Entry& entry : m_Entries) exp += entry.UnitExp * entry.Count;
    return exp;
}

int EnchantSelection::CountOf(int64_t uid) const {
    const Entry* entry = Find(uid);
    return entry ? entry->Count : 0;
}

std::optional<std::string> EnchantSelection::AddRefusal(int64_t uid) const {
    const int added = m_Counted ? *m_Counted : AddedExp();
    if (m_ItemExp + added >= m_TotalNeedExp) return "SYS_REGISTERITEM_TOOLTIP02";
    if (std::ssize(m_Entries) < MAX_SLOT_COUNT) return std::nullopt;
    const Entry* entry = Find(uid);
    if (entry && entry->Quantity > 1) return std::nullopt;
    return "SYS_REGISTERITEM_TOOLTIP03";
}

bool EnchantSelection::AddUnit(const EnchantMaterial& material) {
    if (AddRefusal(material.UID)) return false;
    if (Entry* entry = Find(material.UID)) {
        if (entry->Count >= material.Quantity) return false;
        ++entry->Count;
        return true;
    }
    if (material.Quantity < 1) return false;
    m_Entries.push_back(
        {material.UID, 1, material.Quantity, material.UnitExp, material.Grade, material.IsEnchantMaterial});
    return true;
}

bool EnchantSelection::AddMaterial(const EnchantMaterial& material) {
    // A chosen stack of one toggles off, as a second tap on a chosen piece should.
    if (const Entry* entry = Find(material.UID); entry && entry->Quantity <= 1) {
        RemoveMaterial(material.UID);
        return true;
    }
    return AddUnit(material);
}

void EnchantSelection::RemoveMaterial(int64_t uid) {
    Entry* entry = Find(uid);
    if (!entry) return;
    if (--entry->Count < 1) std::erase_if(m_Entries, [uid](const Entry& e) { return e.UID == uid; });
}

std::optional<std::string> EnchantSelection::AutoSelect(const std::vector<EnchantMaterial>& candidates,
                                                        bool ascending) {
    if (candidates.empty()) return std::nullopt;

    std::vector<EnchantMaterial> materials;
    std::vector<EnchantMaterial> equipment;
    for (const EnchantMaterial& candidate : candidates)
        (candidate.IsEnchantMaterial ? materials : equipment).push_back(candidate);
    const auto byGrade = [ascending](const EnchantMaterial& a, const EnchantMaterial& b) {
        return ascending ? a.Grade < b.Grade : a.Grade > b.Grade;
    };
    std::ranges::stable_sort(materials, byGrade);

    // Every add goes through the tap's rule, so a chosen stack of one is taken out by it. The steps judge by what
    // they counted, starting from the choice as it stood; the panel counts the choice itself again when it redraws.
    m_Counted = AddedExp();
    bool nothingAdded = true;
    const auto count = [&](const EnchantMaterial& material) {
        *m_Counted += material.UnitExp;
        nothingAdded = false;
    };

    // First the materials, unit by unit, as long as each fits; a common unit is taken even beyond, so that the
    // cheapest material closes the last gap.
    bool tookBack = false;
    for (const EnchantMaterial& material : materials) {
        for (int unit = 0; unit < material.Quantity; ++unit) {
            if (!AddMaterial(material)) break;
            if (m_ItemExp + *m_Counted + material.UnitExp <= m_TotalNeedExp ||
                material.Grade == ITEM_GRADE::IG_NORMAL) {
                count(material);
                continue;
            }
            RemoveMaterial(material.UID);
            tookBack = true;
            break;
        }
    }

    // A unit that did not fit may have left a gap that the lower grades can close. A stack that was taken whole
    // without a refusal is not worth it, and goes out again.
    if (tookBack && m_ItemExp + *m_Counted < m_TotalNeedExp) {
        std::vector<EnchantMaterial> lowFirst = materials;
        std::ranges::stable_sort(lowFirst,
                                 [](const EnchantMaterial& a, const EnchantMaterial& b) { return a.Grade < b.Grade; });
        for (const EnchantMaterial& material : lowFirst) {
            bool refused = false;
            for (int unit = 0; unit < material.Quantity && !refused; ++unit) {
                refused = !AddMaterial(material);
                if (!refused) count(material);
            }
            if (refused) continue;
            if (const Entry* entry = Find(material.UID)) {
                *m_Counted -= entry->UnitExp * entry->Count;
                std::erase_if(m_Entries, [&](const Entry& e) { return e.UID == material.UID; });
            }
        }
    }

    // Then spare equipment, the most or least experience first. Its units are added up to what it holds: a second
    // add of a single piece would take it out again.
    std::ranges::stable_sort(equipment, [ascending](const EnchantMaterial& a, const EnchantMaterial& b) {
        return ascending ? a.UnitExp < b.UnitExp : a.UnitExp > b.UnitExp;
    });
    std::optional<std::string> message;
    for (const EnchantMaterial& piece : equipment) {
        if (Find(piece.UID) || piece.IsSpecial || piece.IsLocked) continue;
        for (int unit = 0; unit < piece.Quantity && AddMaterial(piece); ++unit) count(piece);
        // The player hears why only when auto select has added nothing at all.
        if (const auto refusal = AddRefusal(piece.UID)) {
            if (nothingAdded) message = refusal;
            break;
        }
    }
    m_Counted.reset();
    return message;
}

// Breakthrough

int BreakLimitRules::AddedCount(const std::vector<BreakLimitMaterial>& materials) {
    int added = 0;
    for (const BreakLimitMaterial& material : materials) added += material.Chosen + material.OwnBreakLimit;
    return added;
}

bool BreakLimitRules::IsWasteful(int itemCount, const std::vector<BreakLimitMaterial>& materials) {
    // Every unit of a stack is a level of its own.
    if (itemCount + AddedCount(materials) > MAX_COUNT) return true;
    return std::ranges::any_of(materials, [](const BreakLimitMaterial& material) {
        return material.EnchantLevel > 0 || material.SmeltingCount > 0;
    });
}

int64_t BreakLimitRules::Price(const std::array<int, 4>& prices, int itemCount, int reached) {
    int64_t price = 0;
    for (int level = std::max(itemCount, 0); level < std::min(reached, MAX_COUNT); ++level) price += prices[level];
    return price;
}

// Reforging

SmeltingPurchase SmeltingRules::Buyable(int wanted, int done, int most, int64_t price, int64_t gold, int material,
                                        const std::function<int(int)>& materialFor) {
    SmeltingPurchase bought;
    while (done + bought.Count < most) {
        const int step = materialFor(done + bought.Count);
        const int64_t nextGold = bought.Gold + price;
        if (gold < nextGold || bought.Count >= wanted || bought.Material + step > material) break;
        ++bought.Count;
        bought.Gold = nextGold;
        bought.Material += step;
    }
    return bought;
}

int SmeltingRules::StarSlots(int smeltingCount) { return smeltingCount <= 6 ? smeltingCount : 2 * smeltingCount - 6; }

// Substats

int SubOptionRules::VisibleRows(int subOptionCount, int basicStar, int smeltingCount, int singularityStep) {
    if (singularityStep > 0) return subOptionCount;
    return subOptionCount + basicStar - smeltingCount;
}

uint8_t SubOptionRules::PendingSlot(const WSSubOptionSaveData& saved, const std::vector<WSSubOption>& current) {
    if (saved.SelectSubOptionNum) return *saved.SelectSubOptionNum;

    int unchanged = 0;
    int changed = -1;
    for (size_t i = 0; i < saved.SubOptionList.size(); ++i) {
        const WSSubOption& option = saved.SubOptionList[i];
        const bool same = std::ranges::any_of(current, [&](const WSSubOption& held) {
            return held.OptionID == option.OptionID && held.Level == option.Level && held.BaseLevel == option.BaseLevel;
        });
        if (same) {
            ++unchanged;
        } else {
            changed = int(i);
        }
    }
    return unchanged == std::ssize(saved.SubOptionList) - 1 && changed >= 0 ? uint8_t(changed) : CHANGE_ALL_ID;
}

int SubOptionRules::KeptByReset(const std::vector<WSSubOption>& current, int maxSmeltingCount) {
    int gained = 0;
    for (const WSSubOption& option : current) gained += option.Level - option.BaseLevel;
    const int held = int(current.size());
    return gained == maxSmeltingCount ? held : std::max(held - 1, 0);
}
