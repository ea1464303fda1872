/*
 * Shows two widgets used in settings under the live UI root and checks what a player would see of
 * them: a dim that must fill its canvas, and a button that pictures the item convert option. Both
 * tests let one step pass after building their nodes and only then look components up and read
 * them. The dim is driven by played taps. The button is driven by writing the option into the
 * player's inventory and asking for a redraw, so that shared inventory has to be put back at the
 * end.
 */
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/auto_sell_setting_button.h"
#include "ui/controls/button.h"
#include "ui/controls/full_screen_dim.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

constexpr std::string_view DimWindow = R"(
<Box class="Canvas" name="DimWindow" size="1920 1080">
  <Box name="Panel" size="400 300">
    <CUIAutoFullScreenDim name="Dim" m_RootWindowCanvas="DimWindow"/>
  </Box>
  <CUIAutoFullScreenDim name="LooseDim" size="200 100"/>
</Box>)";

class SettingControls : public UITest {
protected:
    Handle<Node> Show(std::string_view name, std::string_view xml) {
        const Handle<Node> node = Template(std::string(name), xml).Instantiate(UiRoot());
        Step();
        return node;
    }
    static Handle<Node> UiRoot() { return CUIRoot::Instance()->RootRectTransform->GetNode(); }
};

TEST_F(SettingControls, ADimCoversItsWholeCanvasAndHidesAtATap) {
    const Handle<Node> window = Show("DimWindow.xml", DimWindow);
    const Handle<CUIAutoFullScreenDim> dim = window->FindByName("Dim")->GetComponent<CUIAutoFullScreenDim>();
    int taps = 0;
    dim->InitClickAction([&] { ++taps; });
    // The dim is 10 larger than its canvas each way, 1920 + 10 by 1080 + 10, although its parent
    // panel is only 400 by 300.
    EXPECT_EQ(dim->GetRect()->Size(), Vec2(1930, 1090));

    Play({"tap Dim", "gone Dim"});
    EXPECT_EQ(taps, 1);
    // The tap hid the dim. Shown again, it must come out at the same size and not grow by another
    // 10.
    dim->GetNode()->SetActive(true);
    Step();
    EXPECT_EQ(dim->GetRect()->Size(), Vec2(1930, 1090));

    // Without its canvas a dim keeps its own size and ignores taps.
    const Handle<Node> loose = window->FindByName("LooseDim");
    EXPECT_EQ(loose->GetRect()->Size(), Vec2(200, 100));
    Play({"tap LooseDim", "seconds 0.2", "wait LooseDim"});
}

TEST_F(SettingControls, TheAutoSellButtonShowsTheConversionThatIsSet) {
    const Handle<Node> node = Instantiate("CUIAutoSellDecompositionSettingButton", UiRoot());
    Step();
    const auto setting = node->GetComponent<CUIAutoSellDecompositionSettingButton>();
    const Handle<Image> sell = node->FindByName("Sell")->GetComponent<Image>();
    const Handle<Image> dissolve = node->FindByName("Dissolve")->GetComponent<Image>();
    const Handle<Graphic> face = node->GetComponent<CUIButton>()->TargetGraphic;
    ASSERT_TRUE(face);
    const Color off = sell->GetColor(), offFace = face->GetColor();
    EXPECT_FALSE(dissolve->GetNode()->IsActive());

    const auto convertTo = [&](int type) {
        // The cast is needed: an int variable inside braces would be a narrowing conversion to
        // uint8_t, which doesn't compile.
        CPlayer::ItemInventory().SetItemConvertOption(WSItemConvertOptionData{.ConvertType = uint8_t(type)});
        setting->RefreshButtonState();
    };
    convertTo(2);
    EXPECT_TRUE(sell->GetNode()->IsActive());
    EXPECT_NE(sell->GetColor(), off);
    EXPECT_NE(face->GetColor(), offFace);
    // The colours under type 2 are the reference for the other types that count as on.
    const Color on = sell->GetColor(), onFace = face->GetColor();

    convertTo(1);
    EXPECT_FALSE(sell->GetNode()->IsActive());
    EXPECT_TRUE(dissolve->GetNode()->IsActive());
    EXPECT_EQ(dissolve->GetColor(), on);
    EXPECT_EQ(face->GetColor(), onFace);

    // 7 is drawn like 1, so the Dissolve picture isn't tied to that single value.
    convertTo(7);
    EXPECT_TRUE(dissolve->GetNode()->IsActive());
    EXPECT_EQ(face->GetColor(), onFace);

    // Sell is the picture for both 0 and 2, and only the colours tell them apart.
    convertTo(0);
    EXPECT_TRUE(sell->GetNode()->IsActive());
    EXPECT_FALSE(dissolve->GetNode()->IsActive());
    EXPECT_EQ(sell->GetColor(), off);
    EXPECT_EQ(face->GetColor(), offFace);
    CPlayer::ItemInventory().SetItemConvertOption(std::nullopt);
}

}  // namespace
