/*
 * Decides when the red notification dots of the interface light up. A small checker per kind reads
 * the player's characters, items, mail, shop list or chat flags, and the manager combines the
 * answers of the kinds in a badge's mask into one on or off. Badges register when enabled and
 * unregister when disabled, and a window can ask for a fresh answer by hand. The checkers share
 * their m_bEnable flags across badges, so the manager clears them before it evaluates the next
 * one. Shop answers can come late through a callback, which then redraws the badges concerned.
 */
#include "ui/framework/red_dot.h"

#include "data/shop/product_records.h"
#include "engine/ui/image.h"
#include "features/chat/chatting_manager.h"
#include "features/irregular/irregular_data.h"
#include "features/progression/unlock/content_manager.h"
#include "features/shop/model/product_data.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/mailbox.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"

#include <algorithm>
#include <functional>

namespace {

// The kinds that Initialize walks, in the order in which Evaluate asks them. A new kind needs an
// entry here and a case in CreateChecker. CHARACTER_EVOLUTION and RECRULT have no case there, so
// they get no checker and Evaluate passes over them.
constexpr std::array AllTypes = {RED_DOT_TYPE::CHARACTER_LEVEL,     RED_DOT_TYPE::CHARACTER_TRANSCENDENT,
                                 RED_DOT_TYPE::CHARACTER_EVOLUTION, RED_DOT_TYPE::CHARACTER_SKILLUP,
                                 RED_DOT_TYPE::ITEM_ENCHANT,        RED_DOT_TYPE::RECRULT,
                                 RED_DOT_TYPE::GENERAL_SHOP_NORAML, RED_DOT_TYPE::GENERAL_SHOP_PIECE,
                                 RED_DOT_TYPE::GENERAL_SHOP_GROW,   RED_DOT_TYPE::MAIL_NORMAL,
                                 RED_DOT_TYPE::MAIL_STORE,          RED_DOT_TYPE::CHARACTER_SPECIAL_EXCLUSIVE,
                                 RED_DOT_TYPE::CHARACTER_COSTUME,   RED_DOT_TYPE::CHATTING_NORMAL,
                                 RED_DOT_TYPE::CHATTING_GUILD};

// A UID of 0 means that no character was named and gives null without a lookup, so callers must
// test the result.
Shared<CCharacterData> Owned(int64_t uid) {
    return uid == 0 ? nullptr : CPlayer::CharacterInventory().GetCharacter(uid, false);
}

// Stops at the first character that passes. Empty entries are skipped, so the test can take a
// reference, and an empty inventory gives false.
bool AnyOwned(const std::function<bool(const CCharacterData&)>& test) {
    return std::ranges::any_of(CPlayer::CharacterInventory().Datas,
                               [&](const auto& entry) { return entry.second && test(*entry.second); });
}

// One piece of any level material is enough; how much the next level costs is not looked at.
// Stacks with a quantity of 0 do not count.
bool HoldsLevelMaterial() {
    const SharedItems materials = CPlayer::ItemInventory().FindItemsBySubType(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL);
    return std::ranges::any_of(materials, [](const Shared<CItem>& item) { return item && item->Quantity >= 1; });
}

// True as soon as one of these four skills can go up; other skill types are not asked about.
bool CanRaiseASkill(const CCharacterData& character) {
    return std::ranges::any_of(std::array{SKILL_TYPE::SKT_FIRST, SKILL_TYPE::SKT_SECOND, SKILL_TYPE::SKT_ULTIMATE,
                                          SKILL_TYPE::SKT_CHAIN_PASSIVE},
                               [&](SKILL_TYPE skill) { return character.IsEnableSkillUp(skill); });
}

// Needs both a character below its maximum level and some material. Each check puts one of the two
// first, so the other is skipped when the first already fails.
class CRedDotCharacterLevel : public CRedDotChecker {
    bool UpdateCheckALL() override {
        return HoldsLevelMaterial() && AnyOwned([](const CCharacterData& c) { return !c.IsMaxLevel(); });
    }
    bool UpdateCheckUID(int64_t uid) override {
        const auto character = Owned(uid);
        return character && !character->IsMaxLevel() && HoldsLevelMaterial();
    }
};

// While the content is locked, both checks answer false without touching the inventory.
class CRedDotCharacterTranscendent : public CRedDotChecker {
    static bool IsOpen() { return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::CHARACTER_TRANSCENDENT); }
    bool UpdateCheckALL() override {
        return IsOpen() && AnyOwned([](const CCharacterData& c) { return c.IsEnableTrnascendent(); });
    }
    bool UpdateCheckUID(int64_t uid) override {
        // A locked content is turned into a null character here, so the line below covers locked
        // and unknown alike.
        const auto character = IsOpen() ? Owned(uid) : nullptr;
        return character && character->IsEnableTrnascendent();
    }
};

// Follows the same pattern as the transcendence checker: the unlock comes first, then the shared
// skill test for one character or for all.
class CRedDotCharacterSkillUp : public CRedDotChecker {
    static bool IsOpen() { return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::CHARACTER_SKILL); }
    bool UpdateCheckALL() override { return IsOpen() && AnyOwned(CanRaiseASkill); }
    bool UpdateCheckUID(int64_t uid) override {
        const auto character = IsOpen() ? Owned(uid) : nullptr;
        return character && CanRaiseASkill(*character);
    }
};

// The UID here is that of an item, not of a character, so a badge of this kind must be given an
// item's UID.
class CRedDotItemEnchant : public CRedDotChecker {
    bool UpdateCheckALL() override {
        return bool(CPlayer::ItemInventory().First([](const CItem& item) { return item.IsEnchant(); }));
    }
    bool UpdateCheckUID(int64_t uid) override {
        const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
        return item && item->IsEnchant();
    }
};

/// The general shop's checkers answer from its cached list, which may first have to be fetched; the answer then
/// comes later and redraws the badges of the kind.
class CRedDotGeneralShop : public CRedDotChecker {
public:
    using Test = bool (*)(const CShopProductData&);

    // `all` judges the list for a badge that asks about everything, `ofTab` for one that named
    // `tab`. Both are plain function pointers, so the lambdas passed in cannot capture anything.
    CRedDotGeneralShop(Test all, int tab, Test ofTab) : m_All(all), m_Tab(tab), m_OfTab(ofTab) {}

    bool UpdateCheckALL() override { return Ask(m_All); }
    // Shop products are not asked about by UID, so a badge that names one gets false from this
    // kind.
    bool UpdateCheckUID(int64_t) override { return false; }
    // Another tab's index leaves the flag as it is. Evaluate has just cleared it, so such a badge
    // gets false.
    bool UpdateCheckType(int index) override { return index == m_Tab ? Ask(m_OfTab) : m_bEnable; }

private:
    // Returns the flag as it stands after the request. If the callback has run by then, that is
    // the new answer; otherwise it is the false left by Evaluate, and OnUpdateData corrects the
    // badge later.
    bool Ask(Test test) {
        // Copied to a local so that the callback captures the kind by value and not `this`, which
        // may be destroyed before the list arrives.
        const RED_DOT_TYPE type = Type;
        // The manager may have been rebuilt by the time a fetched list comes, so the answer goes to its checker.
        CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false,
                                           [type, test](const SchedulerList& list) { OnUpdateData(type, test, list); });
        return m_bEnable;
    }

    // Static because it may outlive the checker that asked. It stores the answer in the current
    // checker of the kind, then has the badges redrawn.
    static void OnUpdateData(RED_DOT_TYPE type, Test test, const SchedulerList& list) {
        CRedDotChecker* self = CRedDotManager::Instance().Checker(type);
        if (!self) return;
        // An empty list gives false. Entries of another type or without a template are skipped,
        // which is what allows the tests to read Templet.
        self->m_bEnable = std::ranges::any_of(list, [test](const Shared<ISimpleSchedulerData>& entry) {
            const auto product = entry.As<CShopProductData>();
            return product && product->Templet && test(*product);
        });
        // UpdateFromType only redraws. Evaluating the badges here would call Ask again and request
        // the list once more for each answer.
        CRedDotManager::Instance().UpdateFromType(type);
    }

    Test m_All;
    int m_Tab;
    Test m_OfTab;
};

// The product must have a template; OnUpdateData makes sure of that before it runs a test.
bool IsOfCategory(const CShopProductData& product, PRODUCT_CATEGORY category) {
    return product.Templet->ProductCategory == category;
}

// One class for both mailboxes: m_Store chooses which list is read, and a list that is not empty
// lights the dot.
class CRedDotMail : public CRedDotChecker {
public:
    explicit CRedDotMail(bool store) : m_Store(store) {}

    bool UpdateCheckALL() override {
        CMailbox& mailbox = CPlayer::Mailbox();
        return m_bEnable = !(m_Store ? mailbox.GetStoreMails() : mailbox.GetMailsNotStore()).empty();
    }
    bool UpdateCheckUID(int64_t) override { return false; }
    // Tab 1 is the normal mail and tab 2 the store mail. With m_Store set, index 2 reads the store
    // mails, while index 1 returns the flag unchanged.
    bool UpdateCheckType(int index) override { return index == (m_Store ? 2 : 1) ? UpdateCheckALL() : m_bEnable; }

private:
    bool m_Store;
};

// Both checks also write m_bEnable themselves; Evaluate then stores the same value again.
class CRedCharacterSpecialExclusive : public CRedDotChecker {
    bool UpdateCheckALL() override {
        return m_bEnable = CPlayer::CharacterInventory().GetIsAnyCharacterEnableEquipExclusiveItem();
    }
    bool UpdateCheckUID(int64_t uid) override {
        const auto character = Owned(uid);
        return m_bEnable = character && character->IsEnableEquipExclusiveItem();
    }
};

// Answers only for a named character; a badge that asks about everything gets false from this
// kind.
class CRedDotCharacterCostume : public CRedDotChecker {
    bool UpdateCheckALL() override { return false; }
    bool UpdateCheckUID(int64_t uid) override {
        const auto character = Owned(uid);
        // The costume lookup goes by the character's ID, not by the UID that the badge holds, so
        // the character has to be found first.
        return character && CPlayer::CharacterCostume().IsNewCostumeByCharacterID(character->ID());
    }
};

// The chat manager keeps one flag per channel, so a UID makes no difference and both checks give
// the same answer. Tabs fall to the base class, which says false.
class CRedDotChatting : public CRedDotChecker {
public:
    explicit CRedDotChatting(bool guild) : m_Guild(guild) {}

    bool UpdateCheckALL() override {
        const CChattingManager& chat = CChattingManager::Instance();
        return m_Guild ? chat.IsNotiGuildChatting : chat.IsNotiNormalChatting;
    }
    bool UpdateCheckUID(int64_t) override { return UpdateCheckALL(); }

private:
    bool m_Guild;
};

// One class a kind, so that a checker in the debugger or a log says what it is.

class CRedDotGeneralShopNormal : public CRedDotGeneralShop {
public:
    // Answers for tab 1. Besides being free, a product must pass IsValidProduct in both tests,
    // which the piece and grow kinds do not ask for.
    CRedDotGeneralShopNormal()
        : CRedDotGeneralShop([](const CShopProductData& p) { return p.IsValidProduct() && p.IsBuyFree(); }, 1,
                             [](const CShopProductData& p) {
                                 return IsOfCategory(p, PRODUCT_CATEGORY::PC_NORMAL) && p.IsValidProduct() &&
                                        p.IsBuyFree();
                             }) {}
};

class CRedDotGeneralShopPiece : public CRedDotGeneralShop {
public:
    // Answers for tab 3, where only free products of the piece category count.
    CRedDotGeneralShopPiece()
        : CRedDotGeneralShop(
              [](const CShopProductData& p) { return p.IsBuyFree(); }, 3,
              [](const CShopProductData& p) { return IsOfCategory(p, PRODUCT_CATEGORY::PC_PIECE) && p.IsBuyFree(); }) {}
};

class CRedDotGeneralShopGrow : public CRedDotGeneralShop {
public:
    // Answers for tab 2, where only free products of the grow package category count.
    CRedDotGeneralShopGrow()
        : CRedDotGeneralShop([](const CShopProductData& p) { return p.IsBuyFree(); }, 2,
                             [](const CShopProductData& p) {
                                 return IsOfCategory(p, PRODUCT_CATEGORY::PC_GROWPACKAGE) && p.IsBuyFree();
                             }) {}
};

class CRedDotMailNormal : public CRedDotMail {
public:
    CRedDotMailNormal() : CRedDotMail(false) {}
};

class CRedDotMailStore : public CRedDotMail {
public:
    CRedDotMailStore() : CRedDotMail(true) {}
};

class CRedDotChattingNormal : public CRedDotChatting {
public:
    CRedDotChattingNormal() : CRedDotChatting(false) {}
};

class CRedDotChattingGuild : public CRedDotChatting {
public:
    CRedDotChattingGuild() : CRedDotChatting(true) {}
};

}  // namespace

// Takes exactly one kind. A combined mask such as 64 | 128 = 192 matches no case and gives null.
std::unique_ptr<CRedDotChecker> CRedDotManager::CreateChecker(RED_DOT_TYPE type) {
    using enum RED_DOT_TYPE;
    std::unique_ptr<CRedDotChecker> checker;
    switch (type) {
        case CHARACTER_LEVEL: checker = std::make_unique<CRedDotCharacterLevel>(); break;
        case CHARACTER_TRANSCENDENT: checker = std::make_unique<CRedDotCharacterTranscendent>(); break;
        case CHARACTER_SKILLUP: checker = std::make_unique<CRedDotCharacterSkillUp>(); break;
        case ITEM_ENCHANT: checker = std::make_unique<CRedDotItemEnchant>(); break;
        case GENERAL_SHOP_NORAML: checker = std::make_unique<CRedDotGeneralShopNormal>(); break;
        case GENERAL_SHOP_PIECE: checker = std::make_unique<CRedDotGeneralShopPiece>(); break;
        case GENERAL_SHOP_GROW: checker = std::make_unique<CRedDotGeneralShopGrow>(); break;
        case MAIL_NORMAL: checker = std::make_unique<CRedDotMailNormal>(); break;
        case MAIL_STORE: checker = std::make_unique<CRedDotMailStore>(); break;
        case CHARACTER_SPECIAL_EXCLUSIVE: checker = std::make_unique<CRedCharacterSpecialExclusive>(); break;
        case CHARACTER_COSTUME: checker = std::make_unique<CRedDotCharacterCostume>(); break;
        case CHATTING_NORMAL: checker = std::make_unique<CRedDotChattingNormal>(); break;
        case CHATTING_GUILD: checker = std::make_unique<CRedDotChattingGuild>(); break;
        default: return nullptr;
    }
    // The constructors do not set the kind, so it is set here. The shop checkers need it, since
    // Ask uses it to find the checker again when the list arrives.
    checker->Type = type;
    return checker;
}

// Can run again: the old checkers are destroyed and new ones start with their flags off. Pointers
// obtained earlier from Checker are invalid afterwards.
void CRedDotManager::Initialize() {
    m_Types.clear();
    m_CheckerList.clear();
    for (const RED_DOT_TYPE type : AllTypes) {
        m_Types.push_back(type);
        if (auto checker = CreateChecker(type)) m_CheckerList[type] = std::move(checker);
    }
}

// Finds one exact kind, not a mask. The manager keeps ownership, and null means that the kind has
// no checker.
CRedDotChecker* CRedDotManager::Checker(RED_DOT_TYPE type) const {
    const auto found = m_CheckerList.find(type);
    return found == m_CheckerList.end() ? nullptr : found->second.get();
}

// Ignores a null badge and one that is already listed. A badge that asks about everything is drawn
// at once; any other keeps its look until its window calls UpdateManual.
void CRedDotManager::Register(Handle<CUIRedDot> badge) {
    if (!badge || std::ranges::count(m_RedDotList, badge) > 0) return;
    UpdateCheck(badge);
    m_RedDotList.push_back(badge);
}

void CRedDotManager::UnRegister(Handle<CUIRedDot> badge) { std::erase(m_RedDotList, badge); }

// Clears the answers of all kinds, not just those of one badge, so that CountEnabled sees nothing
// left from the badge before.
void CRedDotManager::InitCheckerList() {
    for (const auto& [type, checker] : m_CheckerList) checker->m_bEnable = false;
}

int CRedDotManager::CountEnabled() const {
    return int(std::ranges::count_if(m_CheckerList, [](const auto& entry) { return entry.second->m_bEnable; }));
}

void CRedDotManager::UpdateCheck(const Handle<CUIRedDot>& badge) {
    if (badge->m_bAllCheck) Evaluate(badge);
}

void CRedDotManager::ManualUpdate(const Handle<CUIRedDot>& badge) { Evaluate(badge); }

// For example, a mask of 512 | 1024 = 1536 that asks about everything puts the question to both
// mail checkers. With only store mail waiting, one flag is set, the count is 1 and the badge
// lights.
void CRedDotManager::Evaluate(const Handle<CUIRedDot>& badge) {
    InitCheckerList();
    for (const RED_DOT_TYPE type : m_Types) {
        // Kinds outside the mask are not asked and stay cleared, so they add nothing to the count.
        CRedDotChecker* checker = SharesBit(badge->m_eType, type) ? Checker(type) : nullptr;
        if (!checker) continue;
        // A UID that the window named wins over a tab.
        const bool answer = badge->m_bAllCheck            ? checker->UpdateCheckALL()
                            : badge->ManualCheckUID != 0  ? checker->UpdateCheckUID(badge->ManualCheckUID)
                            : badge->ManualCheckType != 0 ? checker->UpdateCheckType(badge->ManualCheckType)
                                                          : false;
        // Stored even when the checker has set the flag itself, because CountEnabled reads only
        // the flags.
        checker->m_bEnable = answer;
    }
    // One kind with something to do is enough. A badge that names neither a UID nor a tab and does
    // not ask about everything is switched off here.
    badge->UpdateEnable(CountEnabled() > 0);
}

void CRedDotManager::UpdateAll() {
    // Walks a copy, because badges that get enabled or disabled along the way change m_RedDotList,
    // which would break a loop over the list itself.
    for (const Handle<CUIRedDot>& badge : std::vector(m_RedDotList))
        if (badge) ManualUpdate(badge);
}

void CRedDotManager::UpdateFromType(RED_DOT_TYPE type) {
    const bool on = CountEnabled() > 0;
    for (const Handle<CUIRedDot>& badge : std::vector(m_RedDotList))
        if (badge && SharesBit(badge->m_eType, type)) badge->UpdateEnable(on);
}

// Compares the whole mask: for type 512 a badge with mask 512 is asked again, but one with 1536 is
// not, though UpdateFromType would reach it.
void CRedDotManager::UpdateTypeEnable(RED_DOT_TYPE type) {
    for (const Handle<CUIRedDot>& badge : std::vector(m_RedDotList))
        if (badge && badge->m_eType == type) badge->UpdateManual();
}

void CUIRedDot::OnCreated() {
    // An image assigned in the scene is kept; otherwise the one on the badge's own node is used,
    // if there is one.
    if (!m_RedDotImage) m_RedDotImage = GetComponent<Image>();
}

void CUIRedDot::OnEnable() { CRedDotManager::Instance().Register(this); }

// A hidden badge leaves the list and misses updates; OnEnable registers it again.
void CUIRedDot::OnDisable() { CRedDotManager::Instance().UnRegister(this); }

void CUIRedDot::UpdateManual() { CRedDotManager::Instance().ManualUpdate(this); }

void CUIRedDot::UpdateEnable(bool on) {
    // The effect goes off first, so a badge without an image never shows it, and one that stays
    // lit has its effect switched off and on again.
    if (m_RedEffectObject) m_RedEffectObject->SetActive(false);
    if (!m_RedDotImage) return;
    m_RedDotImage->SetEnabled(on);
    if (m_RedEffectObject) m_RedEffectObject->SetActive(on);
}

bool CUIAlertTime::UpdateManual() {
    // The time rule is asked only in its own mode; NONE always gives an unlit effect.
    const bool lit = m_Mode == ALERT_MODE::D2_BEFORE_MONTHLY_RESET_IRREGULAR && UpdateModeMonthD2Irregular();
    if (m_TimeRedEffectObject) m_TimeRedEffectObject->SetActive(lit);
    return lit;
}

bool CUIAlertTime::UpdateModeMonthD2Irregular() { return CIrregularData::InTimeLimit(); }
