/*
 * Checks how an enchant material slot shows its item, from being set, through a change of its
 * text, to its release. Slot and thumbnail share one node, so the thumbnail's active state tells
 * whether the slot is filled.
 */
#include "ui/equipment/enchant_material.h"

#include "engine/ui/text.h"
#include "ui/display/display_item.h"
#include "ui/framework/ui_root.h"
#include "ui/thumbnails/item_thumbnail.h"
#include "ui/ui_test.h"

#include <algorithm>

namespace {

class EnchantMaterialTest : public UITest {
protected:
    EnchantMaterialTest() {
        const Handle<Node> node = Node::Create("Material", CUIRoot::Instance()->RootRectTransform->GetNode());
        m_Thumbnail = Ui().GetItemThumbnail(node);
        m_Slot = node->AddComponent<CUIEnchantMaterial>();
        m_Slot->Reset();
    }

    // Compares whole texts, colour tags included. A plain "1,200" therefore does not match the
    // longer text with the amount to spend, which lets the test prove that this part has gone.
    bool ShowsCount(std::string_view count) const {
        const auto texts = m_Thumbnail->GetNode()->GetComponentsInChildren<Text>(true);
        return std::ranges::any_of(texts, [&](const Handle<Text>& text) { return text->GetText() == count; });
    }

    Handle<CUIItemThumbnail> m_Thumbnail;
    Handle<CUIEnchantMaterial> m_Slot;
};

TEST_F(EnchantMaterialTest, ItShowsTheCountAndWhatWillBeSpentOfIt) {
    const auto material = CUIDisplayItem::OfUse(21001, 1200, 3, false);
    material->m_bVisibleUseCount = true;
    m_Slot->Set(material);
    EXPECT_TRUE(m_Slot->IsSet());
    EXPECT_TRUE(m_Thumbnail->GetNode()->IsActive());
    EXPECT_TRUE(ShowsCount("<color=#42F43E>3</color>/1,200"));

    material->m_bVisibleUseCount = false;
    // UpdateText redraws the count from the changed flag without setting the slot anew.
    m_Slot->UpdateText(material);
    EXPECT_TRUE(ShowsCount("1,200"));

    m_Slot->Release();
    EXPECT_FALSE(m_Slot->IsSet());
    EXPECT_FALSE(m_Thumbnail->GetNode()->IsActive());
}

}  // namespace
