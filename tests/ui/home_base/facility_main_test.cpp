/*
 * Loads a small upgrade tree into the template tables, sets which upgrades are built through
 * CFacilityManager, and asks CUIFacilityLevelCtr::IsLocked about single upgrades without opening a
 * window. Both the upgrade's own prerequisite and its step's condition must be met. The built set
 * belongs to a shared manager, so it has to be set before the question is asked and emptied
 * afterwards.
 */
#include "data/modes/home_base_tables.h"
#include "data/table_test.h"
#include "features/home_base/facility_manager.h"
#include "ui/home_base/facility_nodes.h"

#include <gtest/gtest.h>

namespace {

// A facility of three steps: the second step's two upgrades both need the opening, the third step's first needs the
// second step's first and opens only once both of the second step are built.
class FacilityTree : public TableTest {
protected:
    FacilityTree() {
        // Upgrade 5 names no PrevFacilityID, so only its step's condition can keep it locked.
        LoadRows(TEMPLET_TYPE::FacilityTemplet, R"(
            <Defaults Category="FCT_AETHER" FacilityEnchantType="FET_AETHER_TIME" FacilityEnchantValue="1"/>
            <Row ID="1" EnchantLevel="0" EnchantColumn="1" FacilityEnchantType="FET_AETHER_OPEN"/>
            <Row ID="2" EnchantLevel="1" EnchantColumn="1" PrevFacilityID="1"/>
            <Row ID="3" EnchantLevel="1" EnchantColumn="2" PrevFacilityID="1"/>
            <Row ID="4" EnchantLevel="2" EnchantColumn="1" PrevFacilityID="2"/>
            <Row ID="5" EnchantLevel="2" EnchantColumn="2"/>)");
        // ActiveCondition is the number of built upgrades needed from the step before; step 0 sets
        // none, so upgrade 1 is open from the start.
        LoadRows(TEMPLET_TYPE::FacilityCategoryTemplet, R"(
            <Row ID="1" Category="FCT_AETHER" EnchantStep="0"/>
            <Row ID="2" Category="FCT_AETHER" EnchantStep="1" ActiveCondition="1"/>
            <Row ID="4" Category="FCT_AETHER" EnchantStep="2" ActiveCondition="2"/>)");
    }
    ~FacilityTree() override { CFacilityManager::Instance().SetFacilityData({}); }

    // The id must be one of the loaded rows, as the template is used unchecked. A missing step is
    // reported as a failure, since the false returned after it would otherwise read as open.
    static bool Locked(int id) {
        const auto& tables = HomeBaseTables::Instance();
        const auto upgrade = tables.GetFacilityTemplet(id);
        for (const auto step : tables.GetFacilityCategoryTemplets(upgrade->Category))
            if (step->EnchantStep == upgrade->EnchantLevel) return CUIFacilityLevelCtr::IsLocked(*upgrade, *step);
        ADD_FAILURE() << id << " has no step";
        return false;
    }
};

TEST_F(FacilityTree, AnUpgradeOpensWithItsPrerequisiteAndOnceItsRowHasEnoughOfTheStepBefore) {
    struct Case {
        std::vector<int> built;
        std::vector<int> locked;
        std::vector<int> open;
    };
    // With {1, 2} built, upgrade 4 has its prerequisite but its step counts 1 of 2, so it stays
    // locked.
    const Case cases[] = {
        {{}, {2, 3, 4, 5}, {1}}, {{1}, {4, 5}, {1, 2, 3}},
        {{1, 2}, {4, 5}, {3}},  // one of the two that the third step asks for
        {{1, 3}, {4, 5}, {2}},   {{1, 2, 3}, {}, {4, 5}},
    };
    for (const Case& c : cases) {
        CFacilityManager::Instance().SetFacilityData(c.built);
        for (const int id : c.locked) EXPECT_TRUE(Locked(id)) << id << " with " << c.built.size() << " built";
        for (const int id : c.open) EXPECT_FALSE(Locked(id)) << id << " with " << c.built.size() << " built";
    }
}

}  // namespace
