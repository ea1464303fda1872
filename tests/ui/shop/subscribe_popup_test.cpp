#include "engine/audio/audio_source.h"
#include "engine/io/preferences.h"
#include "engine/world/camera.h"
#include "ui/shop/subscribe.h"
#include "ui/ui_test.h"

namespace {

struct SubscribePopupTest : UITest {};

}  // namespace

TEST_F(SubscribePopupTest, ThePopupOpensToTheClosingChime) {
    // The interface sounds play at the main camera.
    const Handle<Node> node = Node::Create("Listener");
    const Handle<Camera> camera = node->AddComponent<Camera>();
    camera->IsMain = true;
    const auto popup = Ui().GetUI<CUISubscribePopup>();
    ASSERT_TRUE(popup);
    popup->Open();
    ASSERT_EQ(Camera::Main(), camera);
    const Handle<AudioSource> source = camera->GetNode()->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    const auto chime = source->LastOneShot();
    ASSERT_TRUE(chime);
    EXPECT_EQ(chime->Clip.Name(), "UI_PopUp_Close_01");
    popup->Close();
    Step(30);
    node->DestroyNow();
}

// A purchase started from a cell takes back the notices of that pack's family, and only those; the set is written back
// whatever the pack.
TEST_F(SubscribePopupTest, StartingAPurchaseTakesBackTheNoticesOfItsFamily) {
    using enum PlayerPrefsSubscribeNotiState;
    const auto popup = Ui().GetUI<CUISubscribePopup>();
    ASSERT_TRUE(popup);
    Preferences().SetString("SubScribeNotiState", "");
    popup->Open();
    EXPECT_TRUE(popup->Notices().empty()) << "an empty preference is no notice given";
    popup->Close();
    Step(30);

    Preferences().SetString("SubScribeNotiState", "1,2,3,4,5,6");
    popup->Open();
    EXPECT_EQ(popup->Notices().size(), 6u);
    const struct {
        int subscriptionID;
        const char* left;
    } cases[] = {
        {900010, "1,2,3,4,5,6"},  // no pack of ours
        {900003, "3,4,5,6"},      // the premium family
        {900007, "5,6"},          // the adventure family
        {900004, ""},             // the ruin island's
    };
    for (const auto& c : cases) {
        popup->HandleEvent(IEventType::UI_SUBSCRIBE_POPUP_BUY, {c.subscriptionID});
        EXPECT_EQ(Preferences().GetString("SubScribeNotiState"), c.left) << c.subscriptionID;
    }
    EXPECT_FALSE(popup->Notices().contains(PrimiumPackExpiry));
    popup->Close();
    Step(30);
    Preferences().DeleteKey("SubScribeNotiState");
}
