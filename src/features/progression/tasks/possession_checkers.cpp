// The checkers of characters, items, and what was spent.

#include "data/items/craft_tables.h"
#include "data/missions/mission_records.h"
#include "features/progression/tasks/content_checker.h"
#include "features/trust/trust.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"

#include <algorithm>

int CContentChecker::TrustLevelOf(const CCharacterData& character) {
    const auto trust = character.GetTrust();
    // A character without trust data counts as level 0, so callers need no test of their own.
    return trust ? trust->Level() : 0;
}

namespace CContentChecker::detail {
namespace {

using Task = const CBaseTaskTemplet&;
using Characters = std::vector<Shared<CCharacterData>>;

// Takes the condition as a character's id and returns the first match. Empty pointers in the list
// are skipped.
Shared<CCharacterData> ConditionCharacter(Task task, const Characters& characters) {
    for (const auto& character : characters) {
        if (character && character->ID() == task.ConditionValue()) return character;
    }
    return nullptr;
}

/// Counts the changed characters that pass the test, if any does.
template <class Test>
bool CountChangedCharacters(CTaskContents& contents, Test passes) {
    const auto count = std::ranges::count_if(contents.CharacterList,
                                             [&](const auto& character) { return character && passes(*character); });
    // No matching character means that the record does not count, rather than that it counts with
    // 0.
    return count > 0 && Count(contents, count);
}

bool CheckCharacterStar(Task task, CTaskContents& contents) {
    const int star = task.ConditionValue();
    // Counts everything the player owns and ignores the record, so the result is a total and not a
    // gain. With a condition of 5, owned characters of 3, 5 and 6 stars give 2.
    return Count(contents, std::ranges::count_if(CPlayer::CharacterInventory().Datas,
                                                 [&](const auto& owned) { return owned.second->Star() >= star; }));
}

bool CheckCharacterLevel(Task task, CTaskContents& contents) {
    const int level = task.ConditionValue();
    return CountChangedCharacters(contents, [&](const CCharacterData& character) {
        const int* before = contents.CharacterPrevLevlDic.Find(character.UID);
        // Counts only characters that crossed the threshold with this action. For a condition of
        // 30, going from 28 to 31 counts and going from 31 to 35 does not. A character without a
        // captured level never counts, so the levels have to be captured before the model changes.
        return before && *before < level && character.m_byRealLevel >= level;
    });
}

/// The entry is the trust level before the action.
bool CheckCharacterTrustCount(Task task, CTaskContents& contents) {
    const int level = task.ConditionValue();
    const int before = Entry(contents, task).value_or(0);
    // A missing entry reads as 0 and is refused, as is a level that had already been reached. With
    // a condition of 5, an entry of 4 counts once the character is at 5. The one entry applies to
    // all characters in the list, so it has to fit each of them.
    if (before == 0 || before >= level) return false;
    return CountChangedCharacters(contents, [&](const auto& character) { return TrustLevelOf(character) >= level; });
}

bool CheckCharacterLevelSpecific(Task task, CTaskContents& contents) {
    const auto character = ConditionCharacter(task, contents.CharacterList);
    // The result is the level reached, not the number of levels gained. The same holds for the
    // stars and the trust level in the two checkers below.
    return character && Count(contents, character->m_byRealLevel);
}

bool CheckCharacterStarSpecific(Task task, CTaskContents& contents) {
    const auto character = ConditionCharacter(task, contents.CharacterList);
    return character && Count(contents, character->Star());
}

bool CheckCharacterTrustLevel(Task task, CTaskContents& contents) {
    const auto character = ConditionCharacter(task, contents.CharacterList);
    return character && Count(contents, TrustLevelOf(*character));
}

bool CheckCharacterObtain(Task task, CTaskContents& contents) {
    // The character has to be in the record and already in the inventory, so the model must be
    // updated before the feed runs. The result is 1 even if the record lists it several times.
    return ConditionCharacter(task, contents.GetCharacterList) &&
           CPlayer::CharacterInventory().GetCharacterByID(task.ConditionValue()) && Count(contents, 1);
}

bool CheckCostumeObtain(Task task, CTaskContents& contents) {
    // A costume that is listed twice still gives 1.
    return std::ranges::count(contents.CostumeList, task.ConditionValue()) > 0 && Count(contents, 1);
}

/// The entry is the character's id. Only those born with three stars count.
bool CheckCharacterStarBasic(Task task, CTaskContents& contents) {
    const auto id = Entry(contents, task);
    const auto character = id ? CPlayer::CharacterInventory().GetCharacterByID(*id) : nullptr;
    // The present stars have to equal the condition: for 5, a character that now has 5 counts and
    // one with 6 does not.
    return character && character->BasicStar() == 3 && character->Star() == task.ConditionValue() && Count(contents, 1);
}

// Serves assets and tickets alike, whose types are different enums, by comparing plain numbers. It
// stops at the first entry of the wanted type; a type that was not spent means no.
template <class Spent>
bool CountSpent(CTaskContents& contents, const Spent& spent, int wanted) {
    for (const auto& [type, amount] : spent) {
        if (int(type) == wanted) return Count(contents, amount);
    }
    return false;
}

bool CheckAsset(Task task, CTaskContents& contents) {
    return CountSpent(contents, contents.AssetList, task.ConditionValue());
}

bool CheckTicket(Task task, CTaskContents& contents) {
    // Only this type reads its condition as a ticket type. The stamina types ignore theirs, so
    // their rows cannot select another ticket by it.
    const bool named = task.ContentTaskType() == CONTENT_TASK_TYPE::CTT_TICKET_USE;
    return CountSpent(contents, contents.TicketList, named ? task.ConditionValue() : int(TICKET_TYPE::TICKET_STAMINA));
}

bool ActedOnItem(const CTaskContents& contents, int star, ITEM_GRADE grade) {
    const auto item = CPlayer::ItemInventory().GetItem(contents.ItemUID);
    // Both stars and grade have to match exactly, so a better item does not pass. The item must
    // still be in the inventory when the record is checked.
    return item && item->BasicStar() == star && item->ItemGrade() == grade;
}

/// A condition of 1 asks for the best equipment there is.
bool CheckItemSmelting(Task task, CTaskContents& contents) {
    if (task.ConditionValue() == 1 && !ActedOnItem(contents, 6, ITEM_GRADE::IG_UNIQUE)) return false;
    const auto count = Entry(contents, task);
    // An empty optional compares as less than 0, so this one test refuses a missing entry as well
    // as a count of 0 or less.
    return count > 0 && Count(contents, count);
}

bool CheckItemCondition(Task task, CTaskContents& contents) {
    // A missing entry goes on as an empty optional, which Count refuses. No separate test is
    // needed.
    return ActedOnItem(contents, task.ConditionValue(), ITEM_GRADE(task.ConditionValue2())) &&
           Count(contents, Entry(contents, task));
}

bool CheckItemCraft(Task task, CTaskContents& contents) {
    const auto* crafted = contents.CustomTaskEx.Find(CONTENT_TASK_TYPE::CTT_ITEM_CRAFT);
    // The entry is a pair: the recipe's id, then the number crafted. CheckContentTask feeds a
    // single value and cannot supply it.
    if (!crafted || crafted->size() != 2) return false;

    const auto recipe = CraftTables::Instance().GetItemCraftTemplet(crafted->front());
    if (!recipe) return false;

    CDebug::LogFormat("***** craft {0} <= {1}", task.ConditionValue(), int(recipe->BasicStar));
    // The condition is the lowest star that counts. For a condition of 4, crafting 3 pieces from a
    // recipe of 5 stars gives 3, and from one of 3 stars nothing.
    return recipe->BasicStar >= task.ConditionValue() && crafted->back() > 0 && Count(contents, crafted->back());
}

// Both names share one function. The types still stay apart, because the entry is looked up under
// the task's own type.
constexpr auto CheckItemSmeltingCondition = CheckItemCondition;
constexpr auto CheckItemBreakLimitCondition = CheckItemCondition;

}  // namespace

CheckerTable PossessionCheckers() {
    using enum CONTENT_TASK_TYPE;
    // Types that share a checker, such as the four that use CheckTicket, differ only by what the
    // checker reads from the task. As in the dungeon table, each type may appear only once.
    return {
        {CTT_CHARACTER_STAR, CheckCharacterStar},
        {CTT_CHARACTER_LEVEL, CheckCharacterLevel},
        {CTT_TRUST_LEVEL, CheckCharacterTrustCount},
        {CTT_CHARACTER_LEVEL_SPECIFIC, CheckCharacterLevelSpecific},
        {CTT_CHARACTER_STAR_SPECIFIC, CheckCharacterStarSpecific},
        {CTT_CHARACTER_TRUST_LEVEL, CheckCharacterTrustLevel},
        {CTT_CHARACTER_OBTAIN, CheckCharacterObtain},
        {CTT_COSTME_OBTAIN, CheckCostumeObtain},
        {CTT_CHARACTER_BASIC_STAR, CheckCharacterStarBasic},
        {CTT_ASSET_USE, CheckAsset},
        {CTT_STAMINA_USE, CheckTicket},
        {CTT_STAMINA_USE_IRREGULAR_CHASE, CheckTicket},
        {CTT_STAMINA_USE_LUCKY_BOX, CheckTicket},
        {CTT_TICKET_USE, CheckTicket},
        {CTT_ITEM_SMELTING, CheckItemSmelting},
        {CTT_ITEM_SMELTING_CONDITION, CheckItemSmeltingCondition},
        {CTT_ITEM_BREAKLIMIT_CONDITION, CheckItemBreakLimitCondition},
        {CTT_ITEM_CRAFT, CheckItemCraft},
    };
}

}  // namespace CContentChecker::detail
