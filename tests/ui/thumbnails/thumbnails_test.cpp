/*
 * Fills item slots, item and character thumbnails, profile frames and the shared sprite holder,
 * then checks what a player would see: active nodes, texts, colours, scales and sprite names. A
 * slot draws an entry by taking pooled views, such as a thumbnail or a face icon, which stay with
 * it across fills until a release hands them back. Many tests therefore fill one object several
 * times, to show that nothing of the last use is left and that a view still valid is kept.
 * Expected results are literals, so a changed format, colour or sprite name shows up here. Global
 * settings such as the item convert option and the language reach beyond a single test.
 */
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/enums/event_enums.h"
#include "data/table_test.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/language.h"
#include "foundation/text.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_item.h"
#include "ui/display/item_names.h"
#include "ui/framework/ui_root.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"
#include "ui/ui_test.h"

#include <functional>

namespace {

using enum UI_REWARD_ITEM_TYPE;

constexpr int Material = 21001;       // a plain stackable material
constexpr int OtherMaterial = 21002;  // another, with its own icon
// Has three basic stars. The ID after it is used as a second character with another face.
constexpr int Hero = 2000001;
// This frame has a record, and its picture differs from the default one that stands in when a
// record is missing.
constexpr int PlainFrame = 8300001;

class Thumbnails : public UITest {
protected:
    // The sheet is made by hand and not from a template, so its rect is added and attached here
    // before slots are anchored under it.
    Thumbnails() {
        m_Sheet = Node::Create("Sheet", CUIRoot::Instance()->RootRectTransform->GetNode());
        m_Sheet->AttachRect(m_Sheet->AddComponent<RectTransform>());
    }

    Handle<CUIItemThumbnailSlot> NewSlot(Vec2 place = {0, 0}) {
        const Handle<Node> slot = Instantiate("CUIItemThumbnailSlot", m_Sheet);
        slot->GetRect()->SetAnchoredPosition(place);
        return slot->GetComponent<CUIItemThumbnailSlot>();
    }

    // The search includes inactive nodes, so a thumbnail that is merely hidden is still found. An
    // empty handle therefore means that the slot holds none, as after a release.
    static Handle<CUIItemThumbnail> ThumbnailOf(Handle<CUIItemThumbnailSlot> slot) {
        return slot->GetNode()->GetComponentInChildren<CUIItemThumbnail>(true);
    }

    // The count as the player sees it: empty while it is hidden.
    static std::string CountOf(Handle<CUIItemThumbnailSlot> slot) {
        // The node can be absent altogether when the slot holds no item thumbnail, hence the check
        // before it is used. A piece's count is a different text, reached through PieceCountText.
        const Handle<Node> count = slot->GetNode()->FindByName("m_QuantityText");
        return count && count->IsActiveInTree() ? count->GetComponent<Text>()->GetText() : "";
    }

    Handle<Node> m_Sheet;
};

TEST_F(Thumbnails, ASlotShowsTheCountThatItsKindCallsFor) {
    // One entry to draw and the count text expected for it, where an empty string stands for a
    // hidden count.
    struct Case {
        UI_REWARD_ITEM_TYPE Type;
        int TempletID;
        int64_t Count;
        bool ChangeReward;
        std::string Shown;
    };
    // A credit shows even a count of 1 and a guild medal even 0, while an item shows its count
    // only from 2 up. An early-clear credit ends in a tilde, and loses its count once the reward
    // is marked as changed. The last count does not fit in 32 bits, whose signed limit is
    // 2,147,483,647.
    const Case cases[] = {
        {UIT_CREDIT, 0, 1, false, "1"},
        {UIT_ITEM, Material, 1, false, ""},
        {UIT_ITEM, Material, 2, false, "2"},
        {UIT_EARLY_CLAER_CREDIT, 0, 1500, false, "1,500~"},
        {UIT_EARLY_CLAER_CREDIT, 0, 1500, true, ""},
        {UIT_GUILD_MEDAL, 0, 0, false, "0"},
        {UIT_CREDIT, 0, 5'000'000'000, false, "5,000,000,000"},
    };
    // The same slot is used for all entries, so a count that outlived its entry would be caught:
    // the single material, for one, follows a credit that showed "1".
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    for (const Case& entry : cases) {
        slot->SetData({.Type = entry.Type,
                       .TempletID = entry.TempletID,
                       .Count = entry.Count,
                       .ChangeReward = entry.ChangeReward});
        Step();
        EXPECT_EQ(CountOf(slot), entry.Shown) << EnumName(entry.Type) << " " << entry.Count;
    }
}

TEST_F(Thumbnails, AReusedSlotDrawsWhatItIsGivenAndNotWhatItHeldBefore) {
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    // This fill hands over an item object, which the slot can redraw later; the next one gives
    // only a type, an ID and a count. If the slot held on to the object, RefreshSlot would bring
    // back the first material.
    slot->SetData(MakeShared<CItem>(Material, 5));
    EXPECT_EQ(ThumbnailOf(slot)->ItemID, Material);

    slot->SetData(UIT_ITEM, OtherMaterial, 3);
    EXPECT_EQ(ThumbnailOf(slot)->ItemID, OtherMaterial);
    EXPECT_EQ(CountOf(slot), "3");

    // Redrawing the held item after that has nothing left to redraw.
    slot->RefreshSlot();
    EXPECT_EQ(ThumbnailOf(slot)->ItemID, OtherMaterial);
}

TEST_F(Thumbnails, ARowOfRewardSlotsShowsItsItemsAndHidesTheRest) {
    // Four slots for two items: the first two are filled in order and the two left over must hide.
    const std::vector<Handle<CUIItemThumbnailSlot>> slots = {NewSlot(), NewSlot(), NewSlot(), NewSlot()};
    const DisplayItemList items = {CUIDisplayItem::OfType(UIT_ITEM, Material, 1),
                                   CUIDisplayItem::OfType(UIT_ITEM, OtherMaterial, 4)};
    CExtension::SetSlots(slots, items);
    Step();
    std::vector<bool> shown;
    for (const auto& slot : slots) shown.push_back(slot->GetNode()->IsActive());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(ThumbnailOf(slots[1])->ItemID, OtherMaterial);
    EXPECT_EQ(CountOf(slots[0]), "") << "a single one shows no count";
    EXPECT_EQ(CountOf(slots[1]), "4");

    // Given 0 in place of a list, the whole row hides, including the slots that were just filled.
    CExtension::SetSlots(slots, 0);
    for (const auto& slot : slots) EXPECT_FALSE(slot->GetNode()->IsActive());
}

TEST_F(Thumbnails, ADisplayRecordKeepsItsSixtyFourBitCount) {
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    // Cut to 32 signed bits, 3,000,000,000 would turn into -1,294,967,296. Both the stored count
    // and the text are checked, so a narrowing on the way in or while formatting is noticed.
    slot->SetData(CUIDisplayItem::OfType(UIT_CREDIT, 0, 3'000'000'000));
    EXPECT_EQ(slot->ItemCount, 3'000'000'000);
    EXPECT_EQ(CountOf(slot), "3,000,000,000");
}

TEST_F(Thumbnails, MaterialsShowWhatIsHeldAgainstWhatIsNeeded) {
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    slot->SetData(UIT_ITEM, Material, 3);
    // Looked up after the fill, since the cover belongs to the thumbnail that the slot takes for
    // an item.
    const Handle<Node> dim = slot->GetNode()->FindByName("m_DimObject");

    // The need comes first and the held amount second, but the text puts the held amount in front:
    // 3 of 5 reads 3/5 with the 3 in red.
    slot->SetHaveCount(5, 3);
    EXPECT_EQ(CountOf(slot), "<color=#fc3a3a>3</color>/5");
    EXPECT_FALSE(dim->IsActive()) << "short of the need, the material stays bright";

    slot->SetHaveCount(5, 1200);
    EXPECT_EQ(CountOf(slot), "<color=#53dc48>1,200</color>/5");
    EXPECT_TRUE(dim->IsActive()) << "with enough held, the cover goes over it";

    // A range whose ends are equal writes nothing, so the text of the last SetHaveCount stays.
    // Ends that differ replace it with both numbers and a tilde between them.
    slot->SetMinMaxCount(5, 5);
    EXPECT_EQ(CountOf(slot), "<color=#53dc48>1,200</color>/5");
    slot->SetMinMaxCount(1000, 2000);
    EXPECT_EQ(CountOf(slot), "1,000~2,000");
}

// A piece writes what is held against what is needed on its own face, and its cover goes over it once enough is held.
TEST_F(Thumbnails, APieceShowsWhatIsHeldAgainstWhatIsNeededOnItsFace) {
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    slot->SetData(UIT_CHARACTER_PIECE, Hero, 3);
    // A piece has its own count text and its own cover, apart from those of the item thumbnail.
    // Its green also differs from the material's, and its colour codes are in capitals, which
    // matters because whole strings are compared.
    const Handle<Text> count = slot->PieceCountText();
    const Handle<Node> cover = slot->GetNode()->FindByName("m_PieceDimObj");
    slot->SetHaveCount(10, 3);
    EXPECT_EQ(count->GetText(), "<color=#FC3A3A>3</color>/10");
    EXPECT_FALSE(cover->IsActive());

    // Twelve held against ten needed turns the number green and lays the cover over the piece.
    slot->SetHaveCount(10, 12);
    EXPECT_EQ(count->GetText(), "<color=#42F43E>12</color>/10");
    EXPECT_TRUE(cover->IsActive());
}

TEST_F(Thumbnails, ASkippedCountShowsOnlyAboveTheSkipCount) {
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    slot->SetData(UIT_ITEM, Material, 3);
    const Handle<CUIItemThumbnail> thumbnail = ThumbnailOf(slot);
    // Left out, the skip count is 1, so a count of 1 is hidden and 2 is the first to show.
    const std::pair<int64_t, std::string> cases[] = {{1, ""}, {2, "2"}, {1234567, "1,234,567"}};
    for (const auto& [count, shown] : cases) {
        thumbnail->SetSkipCountText(count);
        EXPECT_EQ(CountOf(slot), shown) << count;
    }
    // The count has to be above the skip count and not just reach it, so 5 against 5 hides. The
    // text was visible after the last case, so the call must actively hide it.
    thumbnail->SetSkipCountText(5, 5);
    EXPECT_EQ(CountOf(slot), "");
}

TEST_F(Thumbnails, EquipmentShowsTheFrameOfItsGradeAndStarsThatLieOnEachOther) {
    const Handle<CUIItemThumbnail> thumbnail =
        Instantiate("CUIItemThumbnail", m_Sheet)->GetComponent<CUIItemThumbnail>();
    // Collects the numbers of all visible frames, so two frames shown at once would read as "45"
    // and fail.
    const auto shownFrames = [&] {
        std::string shown;
        for (int i = 1; i <= 5; ++i)
            if (thumbnail->GetNode()->FindByName("Frame" + std::to_string(i))->IsActive()) shown += std::to_string(i);
        return shown;
    };
    // The frame follows the grade, 2 for magic and 4 for unique, and a second argument of 2 lifts
    // the unique one to frame 5. The last call goes back down, so the higher frame must also be
    // switched off.
    thumbnail->SetFrameImage(ITEM_GRADE::IG_UNIQUE, 0);
    EXPECT_EQ(shownFrames(), "4");
    thumbnail->SetFrameImage(ITEM_GRADE::IG_UNIQUE, 2);
    EXPECT_EQ(shownFrames(), "5");
    thumbnail->SetFrameImage(ITEM_GRADE::IG_MAGIC, 0);
    EXPECT_EQ(shownFrames(), "2");

    // The first argument shows three of the six stars in a row. The second lights stars in row 2:
    // 5 lights all three, while 1 below lights one and leaves two dark. The third decides on row
    // 3, which 1 shows and 0 hides.
    thumbnail->SetStarGrade(3, 5, 1);
    const auto row = [&](int n) { return thumbnail->GetNode()->FindByName("StarRow" + std::to_string(n)); };
    // Writes a row as text: a dot for a hidden star, an asterisk for a lit one, and an "o" for a
    // star whose node is shown but whose image is switched off.
    const auto lit = [&](int n) {
        std::string stars;
        for (const Handle<Node>& star : row(n)->Children())
            stars += !star->IsActive() ? '.' : star->GetComponent<Image>()->IsEnabled() ? '*' : 'o';
        return stars;
    };
    EXPECT_EQ(lit(1), "***...");
    EXPECT_EQ(lit(2), "***...");
    EXPECT_EQ(lit(3), "***...");
    thumbnail->SetStarGrade(3, 1, 0);
    EXPECT_EQ(lit(2), "*oo...");
    EXPECT_FALSE(row(3)->IsActive());
}

TEST_F(Thumbnails, EquipmentShowsOneBreakLimitMarkItsSetIconTwiceAndNoEnchantOfNone) {
    const Handle<CUIItemThumbnail> thumbnail =
        Instantiate("CUIItemThumbnail", m_Sheet)->GetComponent<CUIItemThumbnail>();
    const auto node = [&](const std::string& name) { return thumbnail->GetNode()->FindByName(name); };
    const auto equipment = MakeShared<CUIDisplayItem>();
    equipment->m_eItemType = ITEM_TYPE::IT_EQUIP;
    equipment->m_nStar = 3;
    // A break limit of 3 shows the third mark alone, not the first three, which gives "..*."
    // below.
    equipment->m_nBreakLimit = 3;
    equipment->m_strSetIcon = "TI_Item_Credit";
    thumbnail->SetDataV2(equipment);

    std::string marks;
    for (int n = 1; n <= 4; ++n) marks += node("BreakLimit" + std::to_string(n))->IsActive() ? '*' : '.';
    EXPECT_EQ(marks, "..*.");
    const Handle<Image> set = node("m_SetOptionImage")->GetComponent<Image>();
    const Handle<Image> unique = node("m_UniqueOptionImage")->GetComponent<Image>();
    EXPECT_TRUE(set->GetNode()->IsActive() && unique->GetNode()->IsActive());
    // Two images without a sprite would also compare equal, so the next check needs at least one
    // real sprite.
    EXPECT_NE(set->GetSprite(), nullptr);
    EXPECT_EQ(set->GetSprite(), unique->GetSprite());
    // With no enchant the whole object is hidden, yet its text is still written as "+0".
    EXPECT_FALSE(node("m_EnchantObject")->IsActive());
    EXPECT_EQ(node("m_EnchantLevelText")->GetComponent<Text>()->GetText(), "+0");

    // A count colour left at magenta keeps the template's; magenta at half alpha is a colour of its own.
    const Handle<Text> count = node("m_QuantityText")->GetComponent<Text>();
    // The template's colour, read before any display item with a colour of its own is drawn. The
    // later checks compare with it.
    const Color own = count->GetColor();
    const auto material = MakeShared<CUIDisplayItem>();
    material->m_nCount = 4;
    thumbnail->SetDataV2(material);
    EXPECT_EQ(count->GetColor(), own);
    material->m_CountTextColor = Color{1, 0, 1, 0.5f};
    thumbnail->SetDataV2(material);
    EXPECT_EQ(count->GetColor(), material->m_CountTextColor);

    // A pooled thumbnail's next user gets the template's colour back, from a fill as from the release.
    thumbnail->SetData(Material, {.Quantity = 2});
    EXPECT_EQ(count->GetColor(), own);
    thumbnail->SetDataV2(material);
    // Release puts the colour back at once, without waiting for the next fill. The thumbnail still
    // exists afterwards, so its text can be read.
    thumbnail->Release();
    EXPECT_EQ(count->GetColor(), own);
}

// The cover goes over a thumbnail that holds too few, that is chosen, greyed or given back as a refund; only the refund
// writes its caption on the cover, and only the grey look takes the background away.
TEST_F(Thumbnails, TheCoverGoesOverWhatIsShortChosenGreyedOrRefunded) {
    const Handle<CUIItemThumbnail> thumbnail =
        Instantiate("CUIItemThumbnail", m_Sheet)->GetComponent<CUIItemThumbnail>();
    const auto shown = [&](const char* name) { return thumbnail->GetNode()->FindByName(name)->IsActive(); };
    // Writes four nodes in a fixed order, with a dash for a hidden one, so that one string covers
    // both what must show and what must not.
    const auto marks = [&] {
        return std::string(shown("m_DimObject") ? "dim" : "-") + (shown("m_SelectObject") ? " select" : " -") +
               (shown("m_DescText") ? " caption" : " -") + (shown("m_ItemBgImage") ? " bg" : " -");
    };
    // The thumbnail's own SetCountText covers what is short, 3 of 5, and uncovers it at 5 of 5.
    // That is the reverse of the slot's SetHaveCount, which covers a material once enough is held,
    // so the two cannot stand in for each other.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { thumbnail->SetCountText(5, 3); }, "dim - - bg"},
        {[&] {
             thumbnail->SetCountText(5, 3);
             thumbnail->SetCountText(5, 5);
         },
         "- - - bg"},
        {[&] { thumbnail->SetSelect(true); }, "dim select - bg"},
        {[&] { thumbnail->SetSimpleDim(true); }, "dim - - bg"},
        {[&] { thumbnail->SetMaterialRefund(false); }, "dim - - bg"},
        {[&] { thumbnail->SetMaterialRefund(true); }, "dim - caption bg"},
        {[&] { thumbnail->SetGray(true); }, "dim - - -"},
    };
    for (const auto& [act, expected] : cases) {
        // The fill clears the marks of the case before, which makes the cases independent of their
        // order. Without it the dimming of one case would pass for the result of the next.
        thumbnail->SetData(Material, {.Quantity = 3});
        act();
        EXPECT_EQ(marks(), expected);
    }
    // The last case shows no caption, but the hidden node still carries its wording, so the text
    // can be checked after the loop.
    EXPECT_EQ(thumbnail->GetNode()->FindByName("m_DescText")->GetComponent<Text>()->GetText(),
              GetML("SYS_ITEM_THUMBNAIL_MATERIAL_REDUCTION"));
    thumbnail->SetCountText(5, 3);
    EXPECT_EQ(thumbnail->GetNode()->FindByName("m_QuantityText")->GetComponent<Text>()->GetText(),
              "<color=#fc3a3a>3</color>/5");
}

TEST_F(Thumbnails, AnEntrysOwnCountTextStandsInForItsCount) {
    const Handle<CUIItemThumbnail> thumbnail =
        Instantiate("CUIItemThumbnail", m_Sheet)->GetComponent<CUIItemThumbnail>();
    const Handle<Text> count = thumbnail->GetNode()->FindByName("m_QuantityText")->GetComponent<Text>();
    // A fresh record has neither a count nor a text of its own, which hides the count node in the
    // first draw.
    const auto material = MakeShared<CUIDisplayItem>();
    thumbnail->SetDataV2(material);
    EXPECT_FALSE(count->GetNode()->IsActive()) << "nothing to count";
    material->m_CountText = "x2";
    thumbnail->SetDataV2(material);
    EXPECT_TRUE(count->GetNode()->IsActive());
    EXPECT_EQ(count->GetText(), "x2");
    material->m_nCount = 7;
    thumbnail->SetDataV2(material);
    EXPECT_EQ(count->GetText(), "x2") << "the entry's own text wins over its count";
}

TEST_F(Thumbnails, APieceKeepsItsFaceUntilTheCharacterChanges) {
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    // Returns the face icon itself, so equal handles mean that the same object was kept, not
    // merely that the same picture is shown.
    const auto face = [&] { return slot->GetNode()->GetComponentInChildren<CUIFaceIcon>(true); };
    slot->SetData(UIT_CHARACTER_PIECE, Hero, 12);
    const Handle<CUIFaceIcon> first = face();
    ASSERT_TRUE(first);
    // Only the count changes, so the face stays and the text alone moves from 12 to 13.
    slot->SetData(UIT_CHARACTER_PIECE, Hero, 13);
    EXPECT_EQ(face(), first);
    EXPECT_EQ(slot->GetNode()->FindByName("m_PieceCountText")->GetComponent<Text>()->GetText(), "13");

    slot->SetData(UIT_CHARACTER_PIECE, Hero + 1, 1);
    EXPECT_NE(face(), first);
}

TEST_F(Thumbnails, APieceShowsTheBackgroundOfItsBasicStars) {
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    // Writes the five backgrounds as a row of marks and adds "rare" when that object shows.
    // Exactly one background may be on, so a leftover of the three-star piece would appear in the
    // one-star result.
    const auto looks = [&] {
        std::string shown;
        for (int i = 1; i <= 5; ++i)
            shown += slot->GetNode()->FindByName("PieceBG" + std::to_string(i))->IsActive() ? '*' : '.';
        return shown + (slot->GetNode()->FindByName("m_PieceRareObj")->IsActive() ? " rare" : "");
    };
    slot->SetData(UIT_CHARACTER_PIECE, Hero, 3);  // three basic stars
    EXPECT_EQ(looks(), "..*.. rare");
    slot->SetData(UIT_CHARACTER_PIECE, 2000006, 3);  // one
    EXPECT_EQ(looks(), "*....");
}

// Drawn from a record, a slot in the second picture scales its character and a newly taken piece face to its width;
// the main draw leaves them as they are.
TEST_F(Thumbnails, ARecordDrawScalesToTheSlotInTheSecondPicture) {
    // The slot's size of 189 against a base height of 126 gives the factor 1.5 that the record
    // draw is expected to apply.
    const Handle<Node> root = Template("WideSlot.xml", R"(
<Box size="200">
  <CUIItemThumbnailSlot name="Wide" useItemThumbNailV2="true" baseHeight="126" size="189"/>
</Box>)")
                                  .Instantiate(m_Sheet);
    const Handle<CUIItemThumbnailSlot> slot = root->FindByName("Wide")->GetComponent<CUIItemThumbnailSlot>();
    // The second parameter only carries the type of view to look for. It is null at both calls and
    // never followed.
    const auto scaleOf = [](const Handle<Node>& under, auto* view) {
        return under->GetComponentInChildren<std::remove_pointer_t<decltype(view)>>(true)->GetNode()->LocalScale().x;
    };
    const auto character = [&] { return scaleOf(slot->GetNode(), (CUICharacterThumbnail*)nullptr); };
    const auto face = [&] { return scaleOf(slot->GetNode()->FindByName("m_PieceFaceTm"), (CUIFaceIcon*)nullptr); };

    slot->SetDataV2(CUIDisplayItem::OfType(UIT_CHARACTER, Hero, 1));
    EXPECT_FLOAT_EQ(character(), 1.5f);
    // The other draw returns the character to scale 1, so the factor of the record draw does not
    // stay behind on the view.
    slot->SetData(UIT_CHARACTER, Hero, 1);
    EXPECT_FLOAT_EQ(character(), 1);

    slot->SetDataV2(CUIDisplayItem::OfType(UIT_CHARACTER_PIECE, Hero, 2));
    // A piece face has 0.79 of its own on top of the slot's factor: 0.79 times 1.5 is 1.185.
    EXPECT_NEAR(face(), 0.79f * 1.5f, 1e-5);
    // The release is needed because a face stays while the character is the same. Without it the
    // next draw would keep the face at 1.185 and not take a new one at scale 1.
    slot->Release();
    slot->SetData(UIT_CHARACTER_PIECE, Hero, 2);
    EXPECT_FLOAT_EQ(face(), 1);
}

// A display-only piece takes its face afresh, scaled to the slot, and a later piece of another face does not keep it.
TEST_F(Thumbnails, ADisplayOnlyPieceTakesItsOwnFaceAndLeavesNoneBehind) {
    const Handle<Node> root = Template("WidePieceSlot.xml", R"(
<Box size="200">
  <CUIItemThumbnailSlot name="Wide" useItemThumbNailV2="true" baseHeight="126" size="189"/>
</Box>)")
                                  .Instantiate(m_Sheet);
    const Handle<CUIItemThumbnailSlot> slot = root->FindByName("Wide")->GetComponent<CUIItemThumbnailSlot>();
    const auto face = [&] {
        return slot->GetNode()->FindByName("m_PieceFaceTm")->GetComponentInChildren<CUIFaceIcon>(true);
    };
    // A display-only piece brings its face name and star count in the record itself, so both are
    // set here by hand.
    const auto displayOnly = [](int hero) {
        const Shared<CUIDisplayItem> piece = CUIDisplayItem::OfType(UIT_DISPLAY_ONLY_CHARACTER_PICE, hero, 4);
        piece->m_FaceIconName = CUtilUI::GetFaceIconName(CharacterTables::Instance().GetCharacterTemplet(hero));
        piece->m_nBaseStar = 3;
        return piece;
    };

    // The main draw first leaves a face of the same hero at scale 1. If the record draw kept it,
    // the scale would still be 1 and not 1.185.
    slot->SetData(UIT_CHARACTER_PIECE, Hero, 2);
    ASSERT_FLOAT_EQ(face()->GetNode()->LocalScale().x, 1);
    slot->SetDataV2(displayOnly(Hero));
    EXPECT_NEAR(face()->GetNode()->LocalScale().x, 0.79f * 1.5f, 1e-5) << "the main draw's face is not kept";
    EXPECT_EQ(slot->PieceCountText()->GetText(), "4");

    // Now the display-only piece is of another character, and the draw after it must not go on
    // using that face.
    slot->SetDataV2(displayOnly(Hero + 1));
    const Handle<CUIFaceIcon> other = face();
    slot->SetData(UIT_CHARACTER_PIECE, Hero, 2);
    EXPECT_NE(face(), other) << "the display-only face is not kept for another";
}

// A draw that stops for a missing record leaves the marks as they were, with nothing under them.
TEST_F(Thumbnails, ADrawWithoutARecordStopsBeforeTheMarks) {
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    // Both marks have to be visible before the draw that fails, or their later state would say
    // nothing.
    slot->SetData({.Type = UIT_ITEM, .TempletID = Material, .Count = 2, .FirstReward = true, .BuffEvent = true});
    const auto shown = [&](const char* name) { return slot->GetNode()->FindByName(name)->IsActive(); };
    ASSERT_TRUE(shown("m_FirstRewardObj") && shown("m_BuffEventIconObj"));

    // Set between the two draws, so the last check shows that a draw which stops early leaves this
    // flag alone.
    slot->SetCheckItemConsumableInventory(true);
    slot->SetData(UIT_ITEM, 99999999, 2);
    // The missing record is reported in the log. The wait collects messages while stepping and
    // ends with the first one, and the test then insists that there was exactly one, carrying the
    // ID.
    std::vector<std::string> logged;
    StepUntil([&] { return !logged.empty(); }, &logged);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Item Templet not Found!! [99999999]"), std::string::npos) << logged[0];
    EXPECT_FALSE(ThumbnailOf(slot)->GetNode()->IsActive());
    EXPECT_TRUE(shown("m_FirstRewardObj"));
    // Unlike the first-reward mark, the buff icon does not outlast the stopped draw.
    EXPECT_FALSE(shown("m_BuffEventIconObj"));
    EXPECT_TRUE(slot->IsCheckInventory);
}

// Without its record an entry of these kinds has its marks over nothing: the picture of the slot's last use stays
// hidden.
TEST_F(Thumbnails, AnEntryWithoutItsRecordShowsOnlyItsMarks) {
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    for (const UI_REWARD_ITEM_TYPE type : {UIT_FRAME, UIT_COSTUME, UIT_BUFF, UIT_USER_TITLE, UIT_AT_IRREGULAR_ITEM}) {
        // The slot is first given a frame that has a record, so there is an old picture that could
        // wrongly remain. The assertion makes sure that it was visible.
        slot->SetData({.Type = UIT_FRAME, .TempletID = PlainFrame, .Count = 1});
        ASSERT_TRUE(ThumbnailOf(slot)->GetNode()->IsActive());
        slot->SetData({.Type = type, .TempletID = 99999999, .Count = 1, .FirstReward = true});
        EXPECT_FALSE(ThumbnailOf(slot)->GetNode()->IsActive()) << EnumName(type);
        EXPECT_TRUE(slot->GetNode()->FindByName("m_FirstRewardObj")->IsActive()) << EnumName(type);
    }
}

// An event game's points show the coin of its kind; an answer's reward line names the kind itself.
TEST_F(Thumbnails, EventGamePointsShowTheCoinOfTheirGame) {
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    // Draws the entry and names its sprite, with "none" for an image that has no sprite, so a
    // missing picture can be compared like any other result.
    const auto icon = [&](int id) {
        slot->SetData({.Type = UIT_EVENT_GAME_POINT, .TempletID = id, .Count = 3});
        const Shared<Sprite> sprite =
            ThumbnailOf(slot)->GetNode()->FindByName("m_ItemImage")->GetComponent<Image>()->GetSprite();
        return sprite ? sprite->Name() : std::string("none");
    };
    EXPECT_EQ(icon(9080001), "TI_Item_Dice_Point");
    EXPECT_EQ(icon(9060001), "TI_Item_WholeArea_Coin");
    // The ID field holds either the record of a game, as in the two calls above, or the bare
    // number of its kind, as here. Both ways lead to the same coin for the dice and bingo entries.
    EXPECT_EQ(icon(int(EVENT_GAME_TYPE::EGT_BINGO)), "TI_Item_Dice_Point");
    EXPECT_EQ(CountOf(slot), "3");

    // A rhythm game has no coin of its own.
    EXPECT_EQ(icon(9070001), "none");
    // The missing coin also leaves a message in the log, and the wait must see one arrive.
    std::vector<std::string> logged;
    EXPECT_TRUE(StepUntil([&] { return !logged.empty(); }, &logged));
}

TEST_F(Thumbnails, ReleaseHandsEveryPooledViewBack) {
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    // The slot takes a character thumbnail first and an item thumbnail second, and holds both
    // afterwards, though only the item is its current entry. A release that returned just the
    // current view would leave the other behind.
    slot->SetData(UIT_CHARACTER, Hero, 1);
    slot->SetData(UIT_ITEM, Material, 4);
    ASSERT_TRUE(slot->GetNode()->GetComponentInChildren<CUICharacterThumbnail>(true));
    ASSERT_TRUE(ThumbnailOf(slot));

    slot->Release();
    // The search covers hidden nodes as well, so empty handles show that the views are gone and
    // not only out of sight.
    EXPECT_FALSE(slot->GetNode()->GetComponentInChildren<CUICharacterThumbnail>(true));
    EXPECT_FALSE(ThumbnailOf(slot));
    // Only the views go back; the slot still remembers the ID that it drew last.
    EXPECT_EQ(slot->ItemTempleteID, Material);
}

// A kill's gold turns into credit as it was; equipment dropped under the sell option shows what it sold for; a piece
// the player owns already is no reward waiting to change.
TEST_F(Thumbnails, ARewardThatChangedShowsWhatItBecame) {
    LoadRows(TEMPLET_TYPE::ItemTemplet,
             R"(<Row ID="990010" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON" IconName="TI_Item_Weapon"
                                              CanSell="true" SellPrice="1200"/>)");
    // The convert option is shared by the whole item inventory. Here type 2 makes dropped
    // equipment turn into its selling price.
    CPlayer::ItemInventory().ItemConvertOption = WSItemConvertOptionData{.ConvertType = 2};
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();

    // The count stays at 300 and only the type changes to credit. The return value tells whether
    // the slot was turned into something else.
    slot->SetData({.Type = UIT_KILL_GOLD_MASK, .Count = 300, .ChangeReward = true});
    EXPECT_TRUE(slot->ChangeRewardItemSlot());
    EXPECT_EQ(slot->ItemType, UIT_CREDIT);
    EXPECT_EQ(CountOf(slot), "300");

    // One item with a selling price of 1200 becomes a credit of 1,200, so the count now shows
    // money and not the number of items.
    slot->SetData({.Type = UIT_ITEM, .TempletID = 990010, .Count = 1, .ChangeReward = true});
    EXPECT_TRUE(slot->ChangeRewardItemSlot());
    EXPECT_EQ(slot->ItemType, UIT_CREDIT);
    EXPECT_EQ(CountOf(slot), "1,200");

    // This entry has a UID and is not marked as changed, so the slot reports no change and stays
    // an item even while the sell option is on.
    slot->SetData({.Type = UIT_ITEM, .TempletID = 990010, .UID = 5, .Count = 1});
    EXPECT_FALSE(slot->ChangeRewardItemSlot());
    EXPECT_EQ(slot->ItemType, UIT_ITEM);
    // Cleared again so that the option does not convert the rewards of later tests.
    CPlayer::ItemInventory().ItemConvertOption.reset();
}

TEST_F(Thumbnails, AMaterialRewardKeepsItsPictureWhenDroppedEquipmentIsDissolved) {
    // Type 1 dissolves dropped equipment. A material is not equipment, so the option must leave
    // the slot's picture and count untouched.
    CPlayer::ItemInventory().ItemConvertOption = WSItemConvertOptionData{.ConvertType = 1};
    const Handle<CUIItemThumbnailSlot> slot = NewSlot();
    slot->SetData(UIT_ITEM, Material, 4);
    EXPECT_FALSE(slot->ChangeRewardItemSlot());
    EXPECT_EQ(slot->ItemTempleteID, Material);
    EXPECT_EQ(CountOf(slot), "4");
    CPlayer::ItemInventory().ItemConvertOption.reset();
}

TEST_F(Thumbnails, ACharacterThumbnailShowsItsEntriesAndWhoIsHidden) {
    const Handle<CUICharacterThumbnail> thumbnail = Ui().GetCharacterThumbnail(m_Sheet);
    ASSERT_TRUE(thumbnail);
    // The second argument is the level, and 0 hides the level display altogether, where 7 shows
    // it.
    thumbnail->SetData(Hero, 0, 1, 0);
    const auto shown = [&](std::string_view name) { return thumbnail->GetNode()->FindByName(name)->IsActive(); };
    EXPECT_FALSE(shown("Level"));
    thumbnail->SetData(Hero, 7, 1, 0);
    EXPECT_TRUE(shown("Level"));

    // No entries left dims the portrait and bars it, while -1 hides the entry box, as for a hero
    // without such a count.
    thumbnail->SetEnterCountText(0);
    EXPECT_TRUE(shown("m_NoEnterObject"));
    EXPECT_TRUE(shown("m_DimImage"));
    thumbnail->SetEnterCountText(-1);
    EXPECT_FALSE(shown("m_EnterCountObj"));

    // The first flag is for the hidden boss and outranks the second: with both set only the hidden
    // mark shows, so the two marks do not overlap.
    thumbnail->SetHiddenlabel(true, true);
    EXPECT_TRUE(shown("m_HiddenBossImage"));
    EXPECT_FALSE(shown("m_BossImage"));
    thumbnail->SetHiddenlabel(false, true);
    EXPECT_TRUE(shown("m_BossImage"));
    EXPECT_FALSE(shown("m_HiddenBossImage"));
    CExtension::ReturnObject(thumbnail);
}

// The entry count is green while any is left and red at none, which also bars the hero; the antibody count bars a hero
// that has fewer than the board asks for; a bonus of nothing keeps its text but hides its box.
TEST_F(Thumbnails, ACharacterThumbnailsCountBoxesBarTheHeroOnlyWhenTooFewAreLeft) {
    const Handle<CUICharacterThumbnail> thumbnail = Ui().GetCharacterThumbnail(m_Sheet);
    ASSERT_TRUE(thumbnail);
    const auto shown = [&](std::string_view name) { return thumbnail->GetNode()->FindByName(name)->IsActive(); };
    const auto text = [&](std::string_view name) {
        return thumbnail->GetNode()->FindByName(name)->GetComponent<Text>();
    };

    // The colour is given as 0 for the case without a box, since the loop moves on before it would
    // be compared.
    struct EnterCase {
        int count;
        bool box, barred;
        uint32_t colour;
    };
    for (const auto& [count, box, barred, colour] :
         {EnterCase{-1, false, false, 0}, EnterCase{0, true, true, 0xF6644C}, EnterCase{3, true, false, 0x42F43E}}) {
        // The fill before each case takes away the dimming of the case before; otherwise the hero
        // with three entries would still look barred by the one with none.
        thumbnail->SetData(Hero, 1, 1, 0);
        thumbnail->SetEnterCountText(count);
        EXPECT_EQ(shown("m_EnterCountObj"), box) << count;
        EXPECT_EQ(shown("m_DimImage"), barred) << count;
        EXPECT_EQ(shown("m_NoEnterObject"), barred) << count;
        if (!box) continue;
        EXPECT_EQ(text("m_EnterCountText")->GetText(), std::to_string(count));
        EXPECT_EQ(text("m_EnterCountText")->GetColor(), Color::FromRgb(colour)) << count;
    }

    struct AntiBodyCase {
        int remaining, needed;
        bool box, barred;
    };
    // A remaining count of -1 hides the box and bars nobody, whatever the board asks for. Two of
    // five bars the hero, and exactly five of five lets it through.
    for (const auto& [remaining, needed, box, barred] :
         {AntiBodyCase{-1, 5, false, false}, AntiBodyCase{2, 5, true, true}, AntiBodyCase{5, 5, true, false}}) {
        thumbnail->SetData(Hero, 1, 1, 0);
        thumbnail->SetAntiBodyText(remaining, needed);
        EXPECT_EQ(shown("m_AntiBodyObj"), box) << remaining;
        EXPECT_EQ(shown("m_DimImage"), barred) << remaining;
        EXPECT_EQ(shown("m_NoEnterObject"), barred) << remaining;
    }

    thumbnail->SetEventBonusText(15);
    EXPECT_TRUE(shown("m_EventBonusObj"));
    EXPECT_EQ(text("m_EventBonusText")->GetText(), "15%");
    thumbnail->SetEventBonusText(0);
    EXPECT_FALSE(shown("m_EventBonusObj"));
    EXPECT_EQ(text("m_EventBonusText")->GetText(), "0%");
    CExtension::ReturnObject(thumbnail);
}

// A pooled portrait comes back with the marks of its last use: the next fill clears them, all but the fusion mark,
// which the caller sets; the selection goes with the release. The synchro mark of the roster goes too.
TEST_F(Thumbnails, ACharacterThumbnailsFillClearsTheMarksOfItsLastUse) {
    const Handle<CUICharacterThumbnail> thumbnail = Ui().GetCharacterThumbnail(m_Sheet);
    ASSERT_TRUE(thumbnail);
    const auto shown = [&](std::string_view name) { return thumbnail->GetNode()->FindByName(name)->IsActive(); };
    thumbnail->SetData(Hero, 5, 1, 0);
    // These setters share one signature, a single bool, so they can stand in a list of member
    // pointers. A new mark of that kind needs its setter here and its node name in the list below.
    for (const auto mark :
         {&CUICharacterThumbnail::SetSynchro, &CUICharacterThumbnail::SetDim, &CUICharacterThumbnail::SetCheck,
          &CUICharacterThumbnail::SetBan, &CUICharacterThumbnail::SetAce, &CUICharacterThumbnail::SetBookMark,
          &CUICharacterThumbnail::SetNew, &CUICharacterThumbnail::SetSupporter, &CUICharacterThumbnail::SetBossFrame,
          &CUICharacterThumbnail::SetUnusable, &CUICharacterThumbnail::SetGrayBG,
          &CUICharacterThumbnail::SetSelectModeImage, &CUICharacterThumbnail::SetFusionIcon,
          &CUICharacterThumbnail::SetBlind})
        ((*thumbnail).*mark)(true);
    // The number takes a value besides its flag, so it cannot join the list above and is set on
    // its own.
    thumbnail->SetNumber(true, 3);
    thumbnail->Release();
    // The selection is already gone here, before any new fill. The other marks are checked only
    // after the next SetData.
    EXPECT_FALSE(shown("m_SelectLineImage"));

    thumbnail->SetData(Hero, 5, 1, 0);
    for (const char* mark :
         {"Synchro", "m_DimImage", "m_CheckObj", "m_Ban", "m_Ace", "m_BookMark", "m_NewImage", "m_SupporterImage",
          "m_FrameBossImage", "m_UnusablekImage", "m_GrayBG", "m_HiddenImage", "m_HiddenEyeObj", "m_NumberObj"})
        EXPECT_FALSE(shown(mark)) << mark;
    EXPECT_TRUE(shown("m_FusionIconObj"));
    // Neither the release nor the fill took the fusion mark off, so it is cleared by hand before
    // the thumbnail goes back to the pool, where the next user would inherit it.
    thumbnail->SetFusionIcon(false);
    CExtension::ReturnObject(thumbnail);
}

TEST_F(Thumbnails, ACharacterThumbnailShowsThePlateOfItsStarsOrOfAMonstersStrength) {
    const Handle<CUICharacterThumbnail> thumbnail = Ui().GetCharacterThumbnail(m_Sheet);
    ASSERT_TRUE(thumbnail);
    // Returns the visible plates counted from zero, although the nodes are numbered from one:
    // "Plate3" is reported as 2. The result is a list, so a second plate left on would fail the
    // comparison.
    const auto plates = [&] {
        std::vector<int> shown;
        for (int n = 1; n <= 5; ++n)
            if (thumbnail->GetNode()->FindByName(Format("Plate{0}", n))->IsActive()) shown.push_back(n - 1);
        return shown;
    };
    // The hero has three stars by birth.
    thumbnail->SetData(Hero, 1, 1, 0);
    EXPECT_EQ(plates(), std::vector{2});

    struct Case {
        CHARACTER_TYPE type;
        std::vector<int> plates;
    };
    // Monsters and NPCs get the lowest plate, a named monster the second, and a season boss or a
    // figure the third. The first case follows the hero's third plate, which therefore has to be
    // switched off.
    for (const auto& [type, expected] :
         {Case{CHARACTER_TYPE::CT_MONSTER, {0}}, Case{CHARACTER_TYPE::CT_NPC, {0}},
          Case{CHARACTER_TYPE::CT_NAMED_MONSTER, {1}}, Case{CHARACTER_TYPE::CT_SEASON_BOSS_MONSTER, {2}},
          Case{CHARACTER_TYPE::CT_FIGURE, {2}}}) {
        thumbnail->SetMonsterBG(type);
        EXPECT_EQ(plates(), expected) << EnumName(type);
    }
    CExtension::ReturnObject(thumbnail);
}

TEST_F(Thumbnails, ACharacterThumbnailKeepsItsFaceAcrossFaceTypesUntilReleased) {
    const Handle<CUICharacterThumbnail> thumbnail = Ui().GetCharacterThumbnail(m_Sheet);
    ASSERT_TRUE(thumbnail);
    // Handles are compared below, so the test notices when the face is replaced by another object
    // with the same picture.
    const auto face = [&] { return thumbnail->GetNode()->GetComponentInChildren<CUIFaceIcon>(true); };
    thumbnail->SetData(Hero, 1, 1, 0);
    const Handle<CUIFaceIcon> first = face();
    ASSERT_TRUE(first);

    // A UID that is neither the player's nor a supporter's leaves the record's face, made for the short portrait.
    thumbnail->SetLongData(424242, CharacterTables::Instance().GetCharacterTemplet(Hero), 1, 1, 0);
    EXPECT_EQ(face(), first);
    // Release empties the thumbnail but leaves it in the test's hands; it goes back to the pool
    // with ReturnObject.
    thumbnail->Release();
    EXPECT_FALSE(face());
    CExtension::ReturnObject(thumbnail);
}

TEST_F(Thumbnails, TheCommonSpritesAreOneHolderThatKeepsTheFirst) {
    const Handle<CUICommonSprites> first = CUICommonSprites::Instance();
    ASSERT_TRUE(first);
    EXPECT_TRUE(CUICommonSprites::GetIcon(CHARACTER_ELEMENT_TYPE::CET_FIRE));
    // An element of none has no icon, and a grade without a colour falls back to white, so callers
    // have to expect an empty sprite but always get a colour here.
    EXPECT_FALSE(CUICommonSprites::GetIcon(CHARACTER_ELEMENT_TYPE::CET_NONE));
    EXPECT_EQ(CUICommonSprites::GetColor(ITEM_GRADE::IG_COUNT), Color::White);
    // Only the synchro level and evolution upgrades read their level; every other one has one picture for all.
    const Shared<Sprite> slotUpgrade = CUICommonSprites::GetIcon(FACILITY_ENCHANT_TYPE::FET_SYNCHRO_SLOT, 3);
    ASSERT_TRUE(slotUpgrade);
    EXPECT_EQ(slotUpgrade->Name(), "FI_Synchro_Slot");
    const auto upgrade = [](FACILITY_ENCHANT_TYPE type, int level) {
        const Shared<Sprite> icon = CUICommonSprites::GetIcon(type, level);
        return icon ? icon->Name() : std::string("none");
    };
    using enum FACILITY_ENCHANT_TYPE;
    // Levels of 0 and below use the plain name, and 2 and 3 add the level as a suffix. Level 4 has
    // no picture and gives an empty sprite, not the nearest one.
    EXPECT_EQ(upgrade(FET_SYNCHRO_LEVEL, 0), "FI_Synchro_Level");
    EXPECT_EQ(upgrade(FET_SYNCHRO_LEVEL, -1), "FI_Synchro_Level");
    EXPECT_EQ(upgrade(FET_SYNCHRO_LEVEL, 3), "FI_Synchro_Level_3");
    EXPECT_EQ(upgrade(FET_SYNCHRO_EVOLUTION, 2), "FI_Synchro_Evolution_2");
    EXPECT_EQ(upgrade(FET_SYNCHRO_LEVEL, 4), "none") << "past the levels drawn";

    // Every stat that an equipment line can show has its own picture, not a blank plate.
    using enum STAT_TYPE;
    for (const STAT_TYPE stat :
         {ST_HP, ST_ATK, ST_DEF, ST_SPEED, ST_CRITICAL_RATE, ST_CRITICAL_DMG_RATE, ST_PIERCE_POWER,
          ST_PIERCE_POWER_RATE, ST_VAMPIRIC, ST_ACCURACY, ST_AVOID, ST_DMG_REDUCE_RATE})
        EXPECT_TRUE(CUICommonSprites::GetIcon(stat)) << EnumName(stat);

    // A second holder is created on purpose. After a step the first must still be the instance,
    // and the search, which includes inactive nodes, must find one holder, so the newcomer has not
    // just been hidden.
    Instantiate("CUICommonSprites");
    Step();
    EXPECT_EQ(CUICommonSprites::Instance(), first);
    EXPECT_EQ(Node::FindComponentsAnywhere<CUICommonSprites>(true).size(), 1u);
}

// A profile picture keeps its face while the model stays, falls back to the plain frame without a frame record, stays
// as it was for a character without a record, and takes a face again after it was released.
TEST_F(Thumbnails, AUserFrameKeepsItsFaceUntilReleasedAndShowsThePlainFrameWithoutARecord) {
    const auto user = Instantiate("CUIUserFrameItem", m_Sheet)->GetComponent<CUIUserFrameItem>();
    const auto frame = user->GetNode()->FindByName("m_FrameImage")->GetComponent<Image>();
    const auto face = [&] { return user->GetNode()->GetComponentInChildren<CUIFaceIcon>(); };
    // Both records exist here, so this first fill provides the face that the next two fills must
    // keep.
    user->SetData(Hero, PlainFrame);
    const Handle<CUIFaceIcon> first = face();
    ASSERT_TRUE(first);
    EXPECT_EQ(frame->GetSprite()->Name(), "CT_Account_Frame_Plain");

    // Frame 99 has no record: the picture changes to the default frame while the face stays.
    user->SetData(Hero, 99);
    EXPECT_EQ(face(), first);
    EXPECT_EQ(frame->GetSprite()->Name(), "CT_Account_Frame_Default");
    // Character 999 has no record, and the valid frame given along with it is not applied either.
    // The default frame of the call before is still there, so the fill leaves the whole picture
    // alone.
    user->SetData(999, PlainFrame);
    EXPECT_EQ(face(), first);
    EXPECT_EQ(frame->GetSprite()->Name(), "CT_Account_Frame_Default");

    user->Release();
    EXPECT_FALSE(face());
    // Release switches the frame image off, and the next fill has to switch it on again, or a
    // reused profile would show a face without a frame.
    EXPECT_FALSE(frame->IsEnabled());
    user->SetData(Hero, PlainFrame);
    EXPECT_TRUE(face());
    EXPECT_TRUE(frame->IsEnabled());
}

// The list of bonuses in effect draws each bonus with the picture of its kind: none is a blank plate.
TEST_F(Thumbnails, EveryKindOfBonusHasAPicture) {
    // Goes through the whole enumeration and not a list kept here, so a bonus kind added later
    // without a picture fails at once.
    for (const EVENT_BUFF_TYPE buff : EnumValues<EVENT_BUFF_TYPE>())
        EXPECT_TRUE(CUICommonSprites::GetIcon(buff)) << EnumName(buff);
}

// A currency looks the same wherever it stands: as what the player holds, as a price, and as a reward. Paid and free
// crystals are one currency to the player.
TEST_F(Thumbnails, ACurrencyHasOnePictureAsAHoldingAPriceAndAReward) {
    // Ties together the three enumerations that name one currency, depending on whether it is
    // held, asked as a price or given as a reward.
    struct Currency {
        ASSET_TYPE Held;
        PRODUCT_BUY_TYPE Price;
        UI_REWARD_ITEM_TYPE Reward;
    };
    using enum ASSET_TYPE;
    using enum PRODUCT_BUY_TYPE;
    // Paid and free crystals are two holdings with one price type, so comparing both with that
    // price also proves that they share a picture.
    for (const Currency currency :
         {Currency{AT_GOLD, PBT_GOLD, UIT_CREDIT}, Currency{AT_CRYSTAL, PBT_CRYSTAL, UIT_CRISTAL},
          Currency{AT_CRYSTAL_FREE, PBT_CRYSTAL, UIT_CRISTAL_FREE},
          Currency{AT_FRIENDSHIP, PBT_FRIENDSHIP, UIT_FRIENDSHIP}, Currency{AT_PVP, PBT_PVP, UIT_PVP}}) {
        const Shared<Sprite> held = CUICommonSprites::GetIcon(currency.Held);
        ASSERT_TRUE(held) << EnumName(currency.Held);
        ASSERT_TRUE(CUICommonSprites::GetIcon(currency.Price)) << EnumName(currency.Price);
        // Names are compared and not sprite objects, since the reward side supplies only a name.
        EXPECT_EQ(CUICommonSprites::GetIcon(currency.Price)->Name(), held->Name()) << EnumName(currency.Price);
        // The paid crystals' reward sprite keeps its own name, and the icon list draws it as the crystals' picture.
        const std::string reward = CUtilUI::GetFixedRewardIconName(currency.Reward);
        EXPECT_EQ(reward == "TI_Item_Cristal_Cash" ? "TI_Item_Cristal" : reward, held->Name())
            << EnumName(currency.Reward);
    }
    // Each currency's picture is its own.
    const auto name = [](ASSET_TYPE asset) { return CUICommonSprites::GetIcon(asset)->Name(); };
    // Without these checks, the loop above would also pass if all currencies shared a single
    // picture.
    EXPECT_NE(name(AT_GOLD), name(AT_CRYSTAL));
    EXPECT_NE(name(AT_GOLD), name(AT_FRIENDSHIP));
    EXPECT_NE(name(AT_CRYSTAL), name(AT_FRIENDSHIP));
}

// With TELVARAN_SHOTS set, leaves a sheet of filled slots in each of three languages to look at.
TEST_F(Thumbnails, ASheetOfSlotsInThreeLanguages) {
    // The entries mix kinds and marks so that one sheet shows many looks side by side: first
    // reward, daily bonus, random, received and maximum piece, as well as items without any mark.
    const std::vector<ItemSlotEntry> entries = {
        {.Type = UIT_CREDIT, .Count = 1500, .FirstReward = true},
        {.Type = UIT_ITEM, .TempletID = Material, .Count = 120, .DailyBonus = true},
        {.Type = UIT_ITEM, .TempletID = 10203},
        {.Type = UIT_CHARACTER, .TempletID = Hero},
        {.Type = UIT_CHARACTER_PIECE, .TempletID = Hero, .Count = 25, .Random = true},
        {.Type = UIT_ITEM, .TempletID = OtherMaterial, .Count = 4, .GetReward = true},
        {.Type = UIT_EARLY_CLAER_CREDIT, .Count = 2400, .MaxPiece = true},
    };
    std::vector<Handle<CUIItemThumbnailSlot>> slots;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Seven slots stand 130 apart from -390 to 390, which centres the row on the sheet.
        slots.push_back(NewSlot({-390 + float(i) * 130, 0}));
        slots.back()->SetData(entries[i]);
    }
    // The second slot is the material with a count of 120. Setting 120 held against 200 needed
    // adds the look of a material that falls short.
    slots.at(1)->SetHaveCount(200, 120);

    for (const auto [language, shot] : {std::pair{COption::LANGUAGE_TYPE::ENGLISH, "shot thumbnails_en.png"},
                                        {COption::LANGUAGE_TYPE::KOREAN, "shot thumbnails_ko.png"},
                                        {COption::LANGUAGE_TYPE::FRENCH, "shot thumbnails_fr.png"}}) {
        COption::SetLanguageType(language);
        // The slots are filled only once, before the loop, so this call has to bring the language
        // change to the texts already on screen. The two steps pass before the picture is taken.
        Ui().ChangeLanguageText();
        Step(2);
        Play({shot});
    }
    // The list is released in one call, after which no slot may still hold an item thumbnail, not
    // even a hidden one.
    CExtension::Release(slots);
    for (const auto& slot : slots) EXPECT_FALSE(ThumbnailOf(slot));
}

}  // namespace
