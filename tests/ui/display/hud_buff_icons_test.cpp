/*
 * Tests how buffs are laid out over a HUD row of three slots, each with an image, a counter and a
 * tooltip number. Buff makes a buff together with its own table row, the tests hand buffs to
 * SetHUDBuffIcons, directly or through Draw, and Shown and Count read the slots back. The slot
 * lists live as long as the fixture, so a second draw in a test starts from what the first one
 * left behind.
 */
#include "ui/display/hud_buff_icons.h"
#include "battle/buffs/buff.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "foundation/conversions.h"
#include "player/characters/character_data.h"
#include "ui/controls/text.h"
#include "ui/ui_test.h"

#include <deque>

namespace {

class HudBuffIconsTest : public UITest {
protected:
    // Images and Texts are filled in step, so one index means the same slot in both. The counter's
    // node is a child of the slot's node.
    HudBuffIconsTest() {
        for (int i = 0; i < 3; ++i) {
            const Handle<Node> slot = Node::Create("Slot" + std::to_string(i));
            Images.push_back(slot->AddComponent<Image>());
            Texts.push_back(Node::Create("Count", slot)->AddComponent<CUIText>());
        }
    }

    // Adds a new row at the end of Rows, so right after this call Rows.back() belongs to the buff
    // just made.
    Shared<CBuff> Buff(std::string icon, BUFF_DEBUFF_TYPE kind, int turns, int tooltip) {
        CBuffTemplet& row = Rows.emplace_back();
        row.IconName = std::move(icon);
        row.BuffDebuffType = kind;
        row.ToolTipID = tooltip;
        const auto buff = MakeShared<CBuff>();
        buff->Templet = &row;
        buff->RemainTurnCont = turns;
        return buff;
    }

    // Passes no unit, so the slots are filled from the buffs alone.
    void Draw(const std::vector<Shared<CBuff>>& buffs) {
        CUtilUI::SetHUDBuffIcons(nullptr, buffs, Tooltips, Images, Texts);
    }

    bool Shown(size_t slot) const { return Images[slot]->GetNode()->IsActive(); }
    // Answers "hidden" when the counter's node is off, so old text left in a hidden counter is not
    // mistaken for a number on display.
    std::string Count(size_t slot) const {
        return Texts[slot]->GetNode()->IsActive() ? std::string(Texts[slot]->GetText()) : "hidden";
    }

    // Buffs point into this container. A deque keeps its elements in place when more are added at
    // the end; a vector could move them and leave the earlier Templet pointers dangling.
    std::deque<CBuffTemplet> Rows;
    std::vector<Handle<Image>> Images;
    std::vector<Handle<CUIText>> Texts;
    // Comes back from a draw with one number for each slot, 0 where the slot is empty.
    std::vector<int> Tooltips;
};

TEST_F(HudBuffIconsTest, EachIconBuffTakesTheNextSlotWithItsColourAndCounter) {
    const auto shield = Buff("IC_Buff_Shield", BUFF_DEBUFF_TYPE::BUFF, 2, 11);
    const auto curse = Buff("IC_Debuff_Curse", BUFF_DEBUFF_TYPE::DEBUFF, 0, 12);
    const auto hidden = Buff("", BUFF_DEBUFF_TYPE::BUFF, 3, 13);
    // A stack that wears off by hits counts the hits left, in gold.
    const auto guard = Buff("IC_Buff_Heal", BUFF_DEBUFF_TYPE::BUFF, 4, 14);
    // Has to stand before the next call of Buff, after which Rows.back() would be the row of
    // surplus.
    Rows.back().Type = BUFF_TYPE::BT_STACK;
    Rows.back().BuffRemoveType = BUFF_REMOVE_TYPE::ON_HIT_OVER;
    // Turns 4, stacks 5 and hits 2 all differ, so a counter of "2" on this buff can have come from
    // the hits alone.
    guard->StackCount = 5;
    guard->RemainHitOverCount = 2;
    const auto surplus = Buff("IC_Buff_Revive", BUFF_DEBUFF_TYPE::BUFF, 1, 15);

    // Five buffs meet three slots. The one without an icon takes none, so curse moves up to the
    // second slot and guard to the third, and surplus finds no room.
    Draw({shield, hidden, curse, guard, surplus});
    EXPECT_EQ(Tooltips, (std::vector{11, 12, 14}));
    EXPECT_EQ(Images[0]->GetColor(), CExtension::HexToColor("#5ADEFF"));
    EXPECT_EQ(Images[1]->GetColor(), CExtension::HexToColor("#FD3875"));
    EXPECT_EQ(Images[2]->GetSprite()->Name(), "IC_Buff_Heal");
    EXPECT_EQ(Count(0), "2");
    EXPECT_EQ(Count(1), "hidden") << "a buff without turns left shows no counter";
    EXPECT_EQ(Count(2), "2");
    EXPECT_EQ(Texts[2]->GetColor(), CExtension::HexToColor("#F4CB25"));

    // The same icon again is left as it was, even when its kind has changed; the slots left over are emptied.
    Rows.front().BuffDebuffType = BUFF_DEBUFF_TYPE::DEBUFF;
    Rows.front().ToolTipID = 21;
    shield->RemainTurnCont = 1;
    Draw({shield});
    // The row now says tooltip 21 and DEBUFF, yet the slot keeps 11 and its blue, because an
    // unchanged icon skips that part. The counter is still refreshed, from 2 to 1.
    EXPECT_EQ(Tooltips, (std::vector{11, 0, 0}));
    EXPECT_EQ(Images[0]->GetColor(), CExtension::HexToColor("#5ADEFF"));
    EXPECT_EQ(Count(0), "1");
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2));
}

// A unit whose ultimate gathers a resource shows the ultimate's icon and count first, and its buffs after it.
TEST_F(HudBuffIconsTest, AnUltimatesGatheredResourceTakesTheFirstSlot) {
    const auto hero = MakeShared<CCharacterData>(CharacterSetup{.UID = 5, .ID = 2000001, .Level = 10});
    CSkillManager& skills = hero->SkillManager();
    const Shared<CSkill> ultimate = skills.GetSkill(SKILL_TYPE::SKT_ULTIMATE);
    ASSERT_TRUE(ultimate) << "the sample hero has an ultimate";
    const Handle<Node> node = Node::Create("Unit");
    const Handle<CCharacterBattle> unit = node->AddComponent<CCharacterBattle>();
    // Links the unit to the hero whose skill manager is changed below, so the gathered resource
    // can be found from the unit.
    unit->CharacterData = hero;
    const auto shield = Buff("IC_Buff_Shield", BUFF_DEBUFF_TYPE::BUFF, 2, 11);

    // Without a resource to gather, the buffs start at the first slot.
    CUtilUI::SetHUDBuffIcons(unit.Get(), {shield}, Tooltips, Images, Texts);
    EXPECT_EQ(Tooltips, (std::vector{11, 0, 0}));

    // With a maximum set, the ultimate counts as one that gathers. The counter shows the 2
    // gathered, not the maximum of 3.
    skills.SetMaxUniqueResource(SKILL_TYPE::SKT_ULTIMATE, 3);
    skills.AddUniqueResource(2);
    CUtilUI::SetHUDBuffIcons(unit.Get(), {shield}, Tooltips, Images, Texts);
    EXPECT_EQ(Images[0]->GetSprite()->Name(), ultimate->IconName());
    EXPECT_EQ(Count(0), "2");
    // The shield has moved from the first slot to the second and brings its tooltip and its own
    // count of turns along.
    EXPECT_EQ(Tooltips[1], 11);
    EXPECT_EQ(Count(1), "2");
    EXPECT_FALSE(Shown(2));
    node->DestroyNow();
}

}  // namespace
