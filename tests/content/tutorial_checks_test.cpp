/*
 * Packs a scratch set of window templates and tutorial tables and compares the errors reported
 * with the focus paths that lead nowhere. A path is a root window plus names separated by commas,
 * and each bad row must be reported once, with its table, line and action.
 */
#include "assets/content_test.h"

#include <gmock/gmock.h>

namespace {

class TutorialFocusPaths : public TableTest {
protected:
    ScratchContent Content;
};

TEST_F(TutorialFocusPaths, EveryNameOfAPathMustBeInItsWindowOrTheTemplatesItIsBuiltOf) {
    Content.Put("ui/a/Slot.xml", R"(<Node><Node name="Icon"/></Node>)");
    Content.Put("ui/a/CUISheet.xml", R"(<Node><Node name="Deck"><Slot repeat="2" name="Slot{n}"/></Node></Node>)");
    Content.Put("tables/dungeons/TutorialActionTemplet.xml", R"(<Table>
        <Row ID="1" Group="1" FocusRootUI="CUISheet" FocusTargetUI="Deck,Slot2,Icon"/>
        <Row ID="2" Group="1" FocusRootUI="CUISheet" FocusTargetUI="Deck,100101"/>
        <Row ID="3" Group="1" FocusRootUI="CUISheet" FocusTargetUI="Deck,Missing"/>
        <Row ID="4" Group="1" FocusRootUI="CUINoWindow" FocusTargetUI="Icon"/>
        <Row ID="5" Group="1" FocusRootUI="0" FocusTargetUI="Anything"/>
    </Table>)");
    Content.Put("tables/dungeons/TutorialMoveGroupTemplet.xml", R"(<Table>
        <Row ID="1" Group="1" FocusRootUI="CUISheet" FocusTargetUI="Deck,Cell"/>
    </Table>)");

    const std::vector<std::string> errors = Content.Pack().Errors;
    using testing::HasSubstr;
    EXPECT_THAT(errors, testing::UnorderedElementsAre(
                            HasSubstr("TutorialActionTemplet.xml:4: the tutorial action 3 looks for Missing"),
                            HasSubstr("TutorialActionTemplet.xml:5: the tutorial action 4 focuses on the window "
                                      "CUINoWindow, which has no template"),
                            HasSubstr("TutorialMoveGroupTemplet.xml:2: the tutorial action 1 looks for Cell")));
}

}  // namespace
