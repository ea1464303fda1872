// The icon set tells things apart: a glyph means one thing wherever it stands, and a sprite has one look.

#include "assets/content_test.h"
#include "base/strings.h"
#include "base/xml.h"
#include "data/items/item_tables.h"
#include "support/paths.h"

#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

std::string ReadSource(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Sprites that show one thing in several grades, colours, states or places, and so may share a glyph. A name that
/// ends in '*' stands for every sprite that begins so.
const std::vector<std::vector<std::string_view>> OneThing = {
    {"icon_earth", "raid_earth"},
    {"icon_water", "raid_water"},
    {"icon_fire", "raid_fire"},
    {"icon_light", "raid_light"},
    {"icon_dark", "raid_dark"},
    {"icon_stamina", "TI_Item_Stamina", "icon_buff_stamina"},
    // Paid and free crystals are one currency to the player.
    {"TI_Item_Cristal", "TI_Item_Cristal_Cash"},
    {"icon_star", "CM_icon_star_*", "Team_BasicStar_*"},
    {"icon_effection", "CM_TopMenu_CustomCraft"},
    // The monad gate's enchantments raise the stat that they show.
    {"icon_attack", "icon_mg_enchant_atk"},
    {"icon_health", "icon_mg_enchant_hp"},
    {"icon_defence", "icon_mg_enchant_def"},
    {"icon_speed", "icon_mg_enchant_speed"},
    {"icon_critical", "icon_mg_enchant_crit"},
    // An arena leader's mark is the class that leads.
    {"TI_Class_Defender", "IC_PVP_LEADER_DEFENDER"},
    {"TI_Class_Attacker", "IC_PVP_LEADER_ATTACKER"},
    {"TI_Class_Ranger", "IC_PVP_LEADER_RANGER"},
    {"TI_Class_Mage", "IC_PVP_LEADER_MAGE"},
    {"TI_Class_Priest", "IC_PVP_LEADER_PRIEST"},
    // A sub class on a hero's card and in the filters.
    {"TI_SubClass_ATTACKER", "T_Sub_Class_ATTACKER"},
    {"TI_SubClass_BRUISER", "T_Sub_Class_BRUISER"},
    {"TI_SubClass_WIZARD", "T_Sub_Class_WIZARD"},
    {"TI_SubClass_ENCHANTER", "T_Sub_Class_ENCHANTER"},
    {"TI_SubClass_VANGUARD", "T_Sub_Class_VANGUARD"},
    {"TI_SubClass_TACTICIAN", "T_Sub_Class_TACTICIAN"},
    {"TI_SubClass_SWEEPER", "T_Sub_Class_SWEEPER"},
    {"TI_SubClass_PHALANX", "T_Sub_Class_PHALANX"},
    {"TI_SubClass_RELIEVER", "T_Sub_Class_RELIEVER"},
    {"TI_SubClass_SAGE", "T_Sub_Class_SAGE"},
    // An event coin in rewards, in the Japanese region and on the top bar.
    {"TI_Item_Event_Coin_01*", "CM_TopMenu_Event_Coin_01"},
    {"TI_Item_Event_Coin_02*", "CM_TopMenu_Event_Coin_02"},
    {"TI_Item_Event_Coin_03*", "CM_TopMenu_Event_Coin_03"},
    {"TI_Item_Event_Coin_04*", "CM_TopMenu_Event_Coin_04"},
    {"TI_Item_Event_Coin_05*", "CM_TopMenu_Event_Coin_05"},
    {"TI_Item_Event_Coin_06*", "CM_TopMenu_Event_Coin_06"},
    {"CM_TopMenu_WholeArea", "TI_Item_WholeArea_Coin"},
    {"TI_Item_Monad_Cube", "icon_mg_node_cube"},
    {"icon_mg_node_artifact", "TI_Item_Monad_Cube_Artifact"},
    {"icon_mg_node_battle", "TI_Item_Monad_Cube_Battle"},
    // A skill and the effect that it leaves.
    {"SI_Chain", "Skill_ChainPassive_*"},
    {"SI_Shield", "IC_Buff_Shield"},
    {"SI_Heal", "IC_Buff_Heal"},
    {"SI_Bleed", "IC_Debuff_Bleed"},
    {"SI_Curse", "IC_Debuff_Curse"},
    {"SI_Stun", "IC_Debuff_Stun"},
    {"SI_Revive", "IC_Buff_Revive"},
    {"SI_Counter", "IC_Buff_Counter"},
    {"IC_Buff_Rage", "IC_Geis_Boss_Rage"},
    {"TI_Item_Adventure_License", "TI_Licence"},
    // Grades, kinds and states of one thing, told apart by their colour.
    {"TI_Item_AlwaysEvent_Coin_*"},
    {"TI_Item_MissionPoint*"},
    {"TI_Item_Mileage*"},
    {"TI_Item_Irregular_0*"},
    {"TI_Item_Recruit_Special_001*"},
    {"TI_Item_Gem_*"},
    {"TI_Item_Raid_Core_Armour_*"},
    {"TI_Item_Raid_Core_Weapon_*"},
    {"CM_Evolution_01", "CM_Evolution_02", "CM_Evolution_03", "CM_Evolution_04"},
    {"FI_Synchro_Level_*", "FI_Synchro_Evolution_*"},
    {"icon_licence_*"},
    {"icon_infiltrate_ward_*"},
    {"icon_infiltrate_sanctum_*"},
    {"icon_pvp_tier_*"},
    {"icon_sg_rank_*"},
    {"SC_Own_*"},
    {"SC_Whole_*"},
    {"IG_Island_Spot_*"},
    {"IG_Island_Glow_*"},
    {"IG_Island_Line_*"},
    {"Default", "Defalut"},
};

bool NameMatches(std::string_view name, std::string_view pattern) {
    return pattern.ends_with('*') ? name.starts_with(pattern.substr(0, pattern.size() - 1)) : name == pattern;
}

/// The index of the group of `OneThing` that holds the sprite, or -1 for a sprite that stands alone.
int ThingOf(std::string_view sprite) {
    for (size_t group = 0; group < OneThing.size(); ++group) {
        if (std::ranges::any_of(OneThing[group], [&](std::string_view name) { return NameMatches(sprite, name); }))
            return int(group);
    }
    return -1;
}

struct ListedIcon {
    std::string Sprite;
    std::string Glyph;
    std::string List;
};

std::vector<ListedIcon> AllListedIcons() {
    std::vector<ListedIcon> icons;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath("content/ui"))) {
        if (entry.path().extension() != ".icons") continue;
        for (const std::string& line : SplitLines(ReadSource(entry.path()))) {
            const std::vector<std::string> words = SplitAny(line, AsciiBlanks, EmptyParts::Skip);
            if (words.size() < 2 || words[0].starts_with('#')) continue;
            icons.push_back({words[0], words[1], entry.path().filename().string()});
        }
    }
    return icons;
}

TEST(IconSet, TwoDifferentThingsNeverShareAGlyph) {
    std::map<std::string, std::vector<std::string>> spritesOfGlyph;
    for (const ListedIcon& icon : AllListedIcons()) spritesOfGlyph[icon.Glyph].push_back(icon.Sprite);
    ASSERT_GT(spritesOfGlyph.size(), 300u);

    for (const auto& [glyph, sprites] : spritesOfGlyph) {
        if (sprites.size() < 2) continue;
        std::set<int> things;
        for (const std::string& sprite : sprites) things.insert(ThingOf(sprite));
        EXPECT_TRUE(things.size() == 1 && !things.contains(-1))
            << "'" << glyph << "' stands for " << fmt::format("{}", fmt::join(sprites, ", "));
    }
}

// The sprites are looked up across all the lists, so a name listed twice shows whichever list comes first.
TEST(IconSet, EverySpriteIsListedOnce) {
    std::map<std::string, std::string> listOfSprite;
    for (const ListedIcon& icon : AllListedIcons()) {
        const auto [first, isNew] = listOfSprite.emplace(ToLowerAscii(icon.Sprite), icon.List);
        EXPECT_TRUE(isNew) << icon.Sprite << " is in " << first->second << " and " << icon.List;
    }
}

void CollectDestinations(const XmlElement& element, std::map<std::string, std::set<std::string>>& statesOfGlyph,
                         std::map<std::string, std::set<std::string>>& glyphsOfState) {
    const std::string* state = element.FindAttribute("state");
    const std::string* glyph = element.FindAttribute("glyph");
    if (state && glyph) {
        statesOfGlyph[*glyph].insert(*state);
        glyphsOfState[*state].insert(*glyph);
    }
    for (const XmlElement& child : element.Children) CollectDestinations(child, statesOfGlyph, glyphsOfState);
}

// The lobby's buttons and the menu show each place the same way, and no two places alike.
TEST(IconSet, EachMenuDestinationHasAGlyphOfItsOwn) {
    std::map<std::string, std::set<std::string>> statesOfGlyph, glyphsOfState;
    for (const char* file : {"content/ui/lobby/CUIMenu.xml", "content/ui/lobby/CUILobby.xml"})
        CollectDestinations(ParseXml(ReadSource(SourcePath(file)), file), statesOfGlyph, glyphsOfState);
    ASSERT_GT(glyphsOfState.size(), 20u);

    for (const auto& [glyph, states] : statesOfGlyph)
        EXPECT_EQ(states.size(), 1u) << "'" << glyph << "' opens " << fmt::format("{}", fmt::join(states, ", "));
    for (const auto& [state, glyphs] : glyphsOfState)
        EXPECT_EQ(glyphs.size(), 1u) << state << " shows " << fmt::format("{}", fmt::join(glyphs, ", "));
}

class ItemPictures : public ContentTest {};

// A present is a thing of its own to the hero who is given it, whatever its kind and grade: the gift screen lists them
// side by side, and two that share a picture can only be told apart by reading their names.
TEST_F(ItemPictures, EveryPresentHasAPictureOfItsOwn) {
    std::map<std::string, std::vector<int>> presentsOfSprite;
    for (const Row<CItemTemplet>& item : ItemTables::Instance().GetItemTempletEditor()) {
        if (item->ItemType != ITEM_TYPE::IT_PRESENT) continue;
        EXPECT_TRUE(Resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, item->IconName)) << item->ID;
        presentsOfSprite[item->IconName].push_back(item->ID);
    }
    ASSERT_GT(presentsOfSprite.size(), 5u);
    for (const auto& [sprite, presents] : presentsOfSprite)
        EXPECT_EQ(presents.size(), 1u) << sprite << " stands for " << fmt::format("{}", fmt::join(presents, ", "));
}

/// The words of an item's English name that tell what it is, without the little ones and the possessive.
std::set<std::string> NameWords(std::string_view name) {
    std::set<std::string> words;
    for (std::string word : SplitAny(name, AsciiBlanks, EmptyParts::Skip)) {
        word = ToLowerAscii(word);
        if (word.ends_with("'s")) word.resize(word.size() - 2);
        if (word != "of" && word != "the" && word != "a") words.insert(word);
    }
    return words;
}

/// Two rows are one kind of item at different grades or sizes when they are of one type and sub type and either share
/// their description or a word of their names (Ember Dust and Ember Core, Small and Large Firework). A piece of
/// equipment shows its slot, so all of one slot are one kind.
bool OneKind(const CItemTemplet& one, const CItemTemplet& other, const TableLoader& tables) {
    if (one.ItemType != other.ItemType || one.ItemSubType != other.ItemSubType) return false;
    if (one.ItemType == ITEM_TYPE::IT_EQUIP || one.DescIDSymbol == other.DescIDSymbol) return true;
    const auto nameOf = [&](const CItemTemplet& item) {
        return NameWords(tables.GetText(std::string_view(item.NameIDSymbol.ToString())));
    };
    const std::set<std::string> words = nameOf(one);
    return std::ranges::any_of(nameOf(other), [&](const std::string& word) { return words.contains(word); });
}

// The bag, the shops and the reward popups show an item by its picture first: two different things that share one can
// only be told apart by reading their names.
TEST_F(ItemPictures, NoPictureStandsForTwoKindsOfItem) {
    std::map<std::string, std::vector<Row<CItemTemplet>>> itemsOfSprite;
    for (const Row<CItemTemplet>& item : ItemTables::Instance().GetItemTempletEditor()) {
        if (!item->IconName.empty()) itemsOfSprite[item->IconName].push_back(item);
    }
    ASSERT_GT(itemsOfSprite.size(), 40u);
    for (const auto& [sprite, items] : itemsOfSprite) {
        EXPECT_TRUE(Resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, sprite)) << sprite;
        for (size_t one = 0; one < items.size(); ++one) {
            for (size_t other = one + 1; other < items.size(); ++other) {
                EXPECT_TRUE(OneKind(*items[one], *items[other], Tables))
                    << sprite << " stands for " << items[one]->ID << " and " << items[other]->ID;
            }
        }
    }
}

class EquipmentSlotPictures : public ContentTest {};

// The weapon is drawn, as the icon font has no blade, and found where item thumbnails are looked up like the others.
TEST_F(EquipmentSlotPictures, EverySlotHasItsPicture) {
    for (const char* slot : {"TI_Item_Weapon", "TI_Item_Accessory", "TI_Item_Helmet", "TI_Item_Armor", "TI_Item_Gloves",
                             "TI_Item_Shoes"}) {
        EXPECT_TRUE(Resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, slot)) << slot;
    }
}

}  // namespace
