#include "ui/adventure/scenario_clear_popup.h"

#include "base/format.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "ui/ui_test.h"

#include <optional>

namespace scenario_clear {

class ScenarioClearButtonsTest : public UITest {
protected:
    ScenarioClearButtonsTest() {
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
            <Row ID="8201" DungeonMode="DM_SIDESTORY" DungeonPlayMode="DPM_SCENARIO" NextOpenDungeonID="8202"/>
            <Row ID="8202" DungeonMode="DM_SIDESTORY" LimitType="1" LimitCount="1" RequireTicket="TICKET_STAMINA"
                 RequireValue="5"/>
            <Row ID="8203" DungeonMode="DM_SIDESTORY" DungeonPlayMode="DPM_SCENARIO" NextOpenDungeonID="8204"/>
            <Row ID="8204" DungeonMode="DM_SIDESTORY" RequireTicket="TICKET_STAMINA" RequireValue="4"/>
            <Row ID="8205" DungeonMode="DM_LOBBY" DungeonPlayMode="DPM_SCENARIO" MoveToField="True"/>
            <Row ID="8206" DungeonMode="DM_EVENT" DungeonPlayMode="DPM_SCENARIO" MoveToField="True"/>
            <Row ID="8207" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_SCENARIO" MoveToField="True"/>
            <Row ID="8208" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_SCENARIO" NextOpenDungeonID="8204"/>)");
    }

    static bool Own(std::string_view name) {
        const Handle<Node> node = Node::FindAnywhere("CUIScenarioDungeonClearPopup/" + std::string(name), true);
        return node && node->IsActive();
    }
};

// The ways on after a story chapter follow the chapter's mode: a side story offers its next chapter only while that
// one has entries left today, a lobby or an ordinary chapter that leads back to the map offers the next area (an
// event's does not), and the cost badges stand on the story and side-story buttons.
TEST_F(ScenarioClearButtonsTest, TheWaysOnFollowTheChaptersModeAndTheNextChaptersDailyEntries) {
    struct Case {
        int dungeon;
        std::optional<int> nextClearsToday;  // the next chapter's entries today; without them no chapter has a
                                             // record, since any record opens the chapter after it
        bool next, nextArea, retryBadge, nextBadge;
    };
    for (const Case& c : {
             Case{8201, std::nullopt, false, false, true, true},  // limited, and no record of today's entries yet
             Case{8201, 0, true, false, true, true},
             Case{8201, 1, false, false, true, true},
             Case{8203, std::nullopt, true, false, true, true},  // no daily limit
             Case{8205, std::nullopt, false, true, false, false},
             Case{8206, std::nullopt, false, false, false, false},
             Case{8207, std::nullopt, false, true, true, false},
             Case{8208, std::nullopt, true, false, true, true},
         }) {
        SCOPED_TRACE(testing::Message() << c.dungeon << " with " << c.nextClearsToday.value_or(-1) << " today");
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(c.dungeon);
        std::vector<WSDungeonData> records;
        if (c.nextClearsToday) {
            records.push_back({.DungeonID = c.dungeon, .MissionClear = {0, 0, 0}, .ClearCount = 1});
            records.push_back({.DungeonID = dungeon->NextOpenDungeonID, .ClearCountDaily = *c.nextClearsToday});
        }
        CDungeonDataManager::Instance().Initialize(records);

        const auto popup = Ui().GetUI<CUIScenarioDungeonClearPopup>();
        popup->Open({}, dungeon, false, {});
        Play({"wait CUIScenarioDungeonClearPopup/Exit", "seconds 0.2"});
        EXPECT_EQ(Own("Next"), c.next);
        EXPECT_EQ(Own("NextArea"), c.nextArea);
        EXPECT_EQ(Own("RetryTicket"), c.retryBadge);
        EXPECT_EQ(Own("NextTicket"), c.nextBadge);
        if (c.nextBadge) {
            const auto next = StageTables::Instance().GetDungeonTemplet(dungeon->NextOpenDungeonID);
            const auto cost = Node::FindAnywhere("CUIScenarioDungeonClearPopup/Cost", true)->GetComponent<Text>();
            EXPECT_EQ(cost->GetText(), Format("-{0}", next->GetRequireValue()));
        }
        popup->Close();
        Play({"gone CUIScenarioDungeonClearPopup"});
    }
    CDungeonDataManager::Instance().Initialize({});
}

}  // namespace scenario_clear
