/*
 * Picks level materials for a needed amount of experience and returns a count for each UID. A
 * first pass walks the ordinary materials by grade and takes them until the need is met. A second
 * pass walks the whole list in the opposite order and closes what rounding down left open. Both
 * share the running need and the chosen map.
 */
#include "ui/character/level_up_rules.h"

#include <algorithm>

std::map<int64_t, int> LevelUpRules::AutoChoice(const std::vector<LevelMaterial>& materials, int needExp,
                                                bool ascending, int levelMaxStep) {
    std::map<int64_t, int> chosen;
    const auto special = std::ranges::find_if(materials, &LevelMaterial::Special);
    const bool othersHeld =
        std::ranges::any_of(materials, [](const LevelMaterial& m) { return !m.Special && m.Owned >= 1; });
    if (special != materials.end() && special->Owned >= 1 && levelMaxStep == 0 && !othersHeld) {
        chosen[special->UID] = 1;
        return chosen;
    }

    // Sorts pointers into the caller's list, so the materials stay where they are; equal grades
    // keep the caller's order in both directions.
    const auto byGrade = [](std::vector<const LevelMaterial*> list, bool up) {
        std::ranges::stable_sort(list, [up](const LevelMaterial* a, const LevelMaterial* b) {
            return up ? a->Grade < b->Grade : a->Grade > b->Grade;
        });
        return list;
    };
    std::vector<const LevelMaterial*> ordinary;
    std::vector<const LevelMaterial*> all;
    for (const LevelMaterial& material : materials) {
        all.push_back(&material);
        if (!material.Special) ordinary.push_back(&material);
    }

    int64_t need = needExp;
    bool covered = false;
    for (const LevelMaterial* material : byGrade(ordinary, ascending)) {
        if (need <= 0) break;
        const int value = material->Value;
        if (material->Owned < 1 || value < 1) continue;
        const int64_t whole = need / value;
        const bool exact = need % value == 0;
        const int64_t needed = exact ? whole : whole + 1;
        if (material->Owned < needed) {
            chosen[material->UID] = material->Owned;
            need -= int64_t(value) * material->Owned;
            continue;
        }
        covered = true;
        // Going down the grades, a better material rounded down leaves the rest to the plainer ones below it.
        const int64_t count =
            ascending ? needed : (exact || material->Grade > ITEM_GRADE::IG_NORMAL ? whole : whole + 1);
        // A value above the need rounds down to 0, and no empty entry is made; covered is already
        // set, so the second pass can come back to this material.
        if (count > 0) chosen[material->UID] = int(count);
        need -= value * count;
    }
    // Without a covering material the usable ordinary ones are already taken whole, and the second
    // pass would drop them again.
    if (!covered) return chosen;

    // With 250 needed, five held of a high grade worth 100 and one normal worth 30, the first pass
    // going down takes two and one and leaves 20. Here the normal one is dropped, the need is 50
    // again, and a third high one covers it.
    for (const LevelMaterial* material : byGrade(all, !ascending)) {
        if (need <= 0) break;
        const int value = material->Value;
        if (material->Owned < 1 || value < 1) continue;
        const auto found = chosen.find(material->UID);
        const int taken = found == chosen.end() ? 0 : found->second;
        const auto drop = [&] {
            if (found == chosen.end()) return;
            need += int64_t(value) * taken;
            chosen.erase(found);
        };
        if (taken == material->Owned) {
            drop();
            continue;
        }
        const int64_t more = (need + value - 1) / value;
        if (material->Owned - taken < more) {
            drop();
            continue;
        }
        chosen[material->UID] = taken + int(more);
        need -= value * more;
    }
    return chosen;
}
