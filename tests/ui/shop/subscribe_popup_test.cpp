#include "engine/audio/audio_source.h"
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
