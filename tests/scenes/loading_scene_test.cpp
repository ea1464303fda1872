#include "scenes/loading_scene.h"

#include "engine/ui/canvas_fixture.h"
#include "engine/ui/rect_transform.h"

namespace {

using LoadingPicture = CanvasFixture;

TEST_F(LoadingPicture, StaysAtLeastHalfAsHighAsItIsWideThroughEveryLayout) {
    const Handle<RawImage> picture = AddBox("Picture", {0, 0, 200, 50})->AddComponent<RawImage>();
    const Handle<RectTransform> rect = picture->GetRect();
    const Subscription kept = CLoadingScene::KeepPictureHighEnough(picture);
    EXPECT_EQ(rect->Size(), Vec2(200, 100));

    rect->SetSizeDelta({600, 100});
    Step();
    EXPECT_EQ(rect->Size(), Vec2(600, 300)) << "a wider screen widens it later";

    rect->SetSizeDelta({100, 300});
    Step();
    EXPECT_EQ(rect->Size(), Vec2(100, 300)) << "a picture high enough stays as it is";
}

}  // namespace
