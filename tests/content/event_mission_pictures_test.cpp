#include "assets/content_test.h"
#include "assets/resource_type.h"
#include "ui/events/event_mission_pages.h"

#include <gtest/gtest.h>

namespace {

class EventMissionPictures : public ContentTest {};

/// The beast hunt's completion missions show the hero that each gives, drawn from that hero's figure.
TEST_F(EventMissionPictures, EveryHeroThatAHuntMissionGivesHasItsPicture) {
    for (const int reward : {9000071, 9000072, 9000073}) {
        const int hero = RaidMissionRules::RewardCharacterOf(reward).ID;
        SCOPED_TRACE(reward);
        ASSERT_NE(hero, 0);
        EXPECT_TRUE(Resources->GetSprite(RESOURCE_TYPE::RT_CHALLENGE, Format("CLG_Event_Character_{0}", hero)));
    }
}

}  // namespace
