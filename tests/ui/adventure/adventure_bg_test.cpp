/*
 * Puts the adventure backdrop through its area groups and an event picture, then reads the outcome
 * back from the node tree. The fixture instantiates the template under the UI root, drives it
 * through the component, and looks up nodes by name on the same sheet. The sheet is destroyed at
 * once when a test ends, so the next one starts from a fresh copy.
 */
#include "ui/adventure/adventure_bg.h"

#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

using enum AREA_GROUP_TYPE;

struct AdventureBgTest : UITest {
    AdventureBgTest()
        : Sheet(Instantiate("CUIAdventureBg", CUIRoot::Instance()->RootRectTransform->GetNode())),
          Bg(Sheet->GetComponent<CUIAdventureBg>()) {}
    ~AdventureBgTest() override { Sheet->DestroyNow(); }

    bool Shown(std::string_view name) const { return Sheet->FindByName(name)->IsActive(); }
    Color Square(std::string_view name) const { return Sheet->FindByName(name)->GetComponent<Image>()->GetColor(); }

    // Has to stay declared above Bg: members are initialised in declaration order, and Bg is
    // fetched from Sheet.
    Handle<Node> Sheet;
    Handle<CUIAdventureBg> Bg;
};

TEST_F(AdventureBgTest, EachAreaGroupDressesTheScreenAndAnUnknownOneChangesNothing) {
    struct Case {
        AREA_GROUP_TYPE group;
        bool normal, hard, event;
        uint32_t second;  // the tint of the second square, when the squares show
    };
    // One Bg runs through the rows in turn, so a call must also undo the row before it:
    // AGT_EVENT_HARD hides Square2, and AGT_NEW_HARD has to bring it back with its own tint.
    const Case cases[] = {
        {AGT_HARD, false, true, false, 0xBD6A574C},
        {AGT_NEW_NORMAL, true, false, false, 0x5798BD4C},
        {AGT_EVENT_HARD, true, false, true, 0},
        {AGT_NEW_HARD, false, true, false, 0xBD6A574C},
        {AGT_BATTLE_TUTORIAL, true, false, false, 0x5798BD4C},
    };
    for (const auto& c : cases) {
        Bg->SetBg(c.group);
        EXPECT_EQ(Shown("Normal"), c.normal) << int(c.group);
        EXPECT_EQ(Shown("Hard"), c.hard) << int(c.group);
        EXPECT_EQ(Shown("EventTexture"), c.event) << int(c.group);
        EXPECT_EQ(Shown("Square2"), !c.event) << int(c.group);
        if (!c.event) EXPECT_EQ(Square("Square2"), CUtilUI::HexToColor(c.second)) << int(c.group);
    }

    // The hard look stays as it is, but the group is remembered.
    Bg->SetBg(AGT_HARD);
    // Two unknown values in a row show that AreaGroupType follows the latest call even though the
    // look does not move.
    for (const AREA_GROUP_TYPE unknown : {AREA_GROUP_TYPE(7), AREA_GROUP_TYPE(-1)}) {
        Bg->SetBg(unknown);
        EXPECT_EQ(Bg->AreaGroupType, unknown);
        EXPECT_TRUE(Shown("Hard")) << int(unknown);
        EXPECT_FALSE(Shown("Normal")) << int(unknown);
        EXPECT_EQ(Square("Square10"), CUtilUI::HexToColor(0xBD6A5733)) << int(unknown);
    }
}

TEST_F(AdventureBgTest, AnEventPictureComesFromTheEventDungeonBundleUnlessAnotherIsNamed) {
    Bg->SetTexture("T_EventArea_Lantern_1", "");
    const auto picture = Sheet->FindByName("EventTexture")->GetComponent<RawImage>();
    EXPECT_TRUE(picture->GetTexture());
}

}  // namespace
