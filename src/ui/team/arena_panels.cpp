/*
 * Draws the opponent's side of an arena match: title, battle power, thumbnails, two skill icons,
 * and a start button that gives way to a ticket offer when tickets run short. SetTeamInfo comes
 * first, because it keeps the match UID and the revenge flag from which later slot clicks look the
 * opponent up again. A revenge target comes from the battle log, a computer opponent from the deck
 * holder, and other opponents from the match data. The team panel also hands its tooltip to the
 * skill items, which fill it when clicked. The start button works apart from these and runs the
 * callbacks given to its SetData.
 */
#include "ui/team/arena_panels.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/arena_records.h"
#include "data/pvp/pvp_tables.h"
#include "data/shop/product_records.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/arena/match_data.h"
#include "features/arena/pvp_manager.h"
#include "features/shop/model/product_data.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/skill_tooltip.h"
#include "ui/team/team_panels.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>
#include <utility>

namespace {

// Both forms count as "no character in this slot", so callers test for them before they trust a
// lookup by UID.
bool IsEmptyUID(const std::string& uid) { return uid.empty() || uid == "0"; }

/// The details of the character with that UID; the list need not follow the slots, and the last entry wins.
const WSMatchCharacterSimpleData* DetailOf(const CMatchData::CharacterDetails& details, const std::string& uid) {
    const WSMatchCharacterSimpleData* found = nullptr;
    for (const auto& detail : details)
        if (detail && detail->CharUID == uid) found = &*detail;
    // Points into the caller's list, so it must not outlive the match data; null when no entry has
    // that UID.
    return found;
}

// Match details carry experience, not a level, so the level shown on a thumbnail is derived here.
int LevelOfExp(int exp) { return GrowthTables::Instance().GetCharacterLevel(exp); }

/// The arena's own tier hides the opponents' names.
bool HidesNames() {
    // A tier without a table row hides nothing.
    const auto rank = PvpTables::Instance().GetPvpTemplet(CPVPManager::Instance().Tier());
    return rank && rank->NickNameBlind == 1;
}

/// A revenge target's tier that hides teams hides the slots that its team marks.
bool HidesRevengeSlot(const WSMatchData& target, int slot) {
    // The tier read here is the target's, not the player's. With DeckBlind 1 and BlindDeck {0, 1},
    // slot 1 is hidden, while slot 2 lies past the marks and counts as visible.
    const auto rank = PvpTables::Instance().GetPvpTemplet(target.Tier);
    return rank && rank->DeckBlind == 1 && slot < std::ssize(target.BlindDeck) && target.BlindDeck[size_t(slot)] == 1;
}

}  // namespace

// --- CUIPvpEnumyTeam

Handle<CUICharacterThumbnail> CUIPvpEnumyTeam::SlotThumbnail(int slot) {
    // Null for a slot that has no parent in the window, so callers must check the result.
    if (slot < 0 || slot >= std::ssize(m_ThumbnailParents)) return nullptr;
    // Grown to match the parents, so that one index serves both lists; handles already made are
    // kept.
    if (std::ssize(m_ThumbnailList) < std::ssize(m_ThumbnailParents)) m_ThumbnailList.resize(m_ThumbnailParents.size());
    auto& thumbnail = m_ThumbnailList[size_t(slot)];
    // Made on first use and stored through the reference, so later fills of the slot reuse the
    // same thumbnail.
    if (!thumbnail) thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParents[size_t(slot)]);
    return thumbnail;
}

bool CUIPvpEnumyTeam::IsNpcDeck() const {
    // On tab 0 the answer is yes without looking the match up; SetTeamInfo chooses the computer
    // opponent's deck by the same two conditions.
    if (CPVPManager::SelectMatchTab == 0) return true;
    const auto match = CPVPManager::Instance().GetMatchData(m_UID, false);
    return match && match->type == PVP_MATCH_TYPE::PMT_NPC;
}

void CUIPvpEnumyTeam::SetTeamInfo(const std::string& matchUID, bool revenge) {
    // An earlier opponent with a hidden slot may have left the power switched off, so it is turned
    // on before each fill.
    m_BattlePowerText->GetNode()->SetActive(true);
    m_UID = matchUID;
    m_bRevenge = revenge;
    CPVPManager& arena = CPVPManager::Instance();
    const auto title = [](const std::string& name) { return HidesNames() ? GetML("SYS_ARENA_BLIND_NICK_NAME") : name; };
    // The manager receives the number even when a hidden slot later takes the text off the screen.
    const auto showPower = [&](int power) {
        m_BattlePowerText->SetText(CExtension::ToCurrency(power));
        arena.SetDefenderBattlePower(power);
    };
    const auto showCharacter = [this](int slot, const WSMatchCharacterSimpleData& c) {
        SetCharacterSlot(slot, c.CharID, c.CostumeID, c.FusionCharID, LevelOfExp(c.Exp), c.TransStar, 0);
    };

    if (revenge) {
        const auto* log = arena.GetPvpLogData(matchUID);
        if (log && log->MatchTarget) {
            const WSMatchData& target = *log->MatchTarget;
            // The name in a log target is Base64 and is decoded here; the match branch below uses
            // its name as it comes.
            m_TitleText->SetText(title(CExtension::DecodeBase64(target.HeroName)));
            showPower(target.DefenderBattlePower);
            for (int slot = 0; slot < std::ssize(target.DefenderCharList); ++slot) {
                const std::string& uid = target.DefenderCharList[size_t(slot)];
                const auto found =
                    std::ranges::find(target.ExDefenderCharInfo, uid, &WSMatchCharacterSimpleData::CharUID);
                // The empty test comes before the hidden one, so a vacant slot is never drawn as a
                // hidden character, and `found` is dereferenced only once it is known to be valid.
                if (IsEmptyUID(uid) || found == target.ExDefenderCharInfo.end()) {
                    SetCharacterSlot(slot, -1, 0, 0, 0, 0, 0);
                } else if (HidesRevengeSlot(target, slot)) {
                    SetHiddenSlot(slot);
                } else {
                    showCharacter(slot, *found);
                }
            }
        }
    } else if (const auto match = arena.GetMatchData(matchUID, false)) {
        // A match without a name falls back to its UID: UserUID "42" gives "SS_42". The blind rule
        // is applied afterwards and replaces either form.
        m_TitleText->SetText(title(match->HeroName.empty() ? "SS_" + match->UserUID : match->HeroName));
        showPower(match->DefenderBattlePower);
        if (CPVPManager::SelectMatchTab == 0 || match->type == PVP_MATCH_TYPE::PMT_NPC) {
            // A computer opponent's team is kept by the deck holder; an unknown member, or a slot past a team
            // smaller than the window's, stays empty.
            if (const auto npc = CPlayer::Deck().GetPVPNPCEnemyDeck(match->UserUID)) {
                // Runs over the fixed slot count, not the member list, so a smaller team also
                // clears the slots that a larger one filled before.
                for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) {
                    const auto member = slot < std::ssize(npc->MemberList) && npc->MemberList[size_t(slot)] != 0
                                            ? npc->GetCharacterDataByIndex(slot)
                                            : nullptr;
                    if (!member || !member->Templet) {
                        SetCharacterSlot(slot, -1, 0, 0, 0, 0, 0);
                        continue;
                    }
                    SetCharacterSlot(slot, member->ID(), member->CostumeID, member->FusionCharID, member->Level(),
                                     member->Star(), 0);
                }
            }
        } else {
            for (int slot = 0; slot < std::ssize(match->CharList); ++slot) {
                const std::string& uid = match->CharList[size_t(slot)];
                const auto* detail = IsEmptyUID(uid) ? nullptr : DetailOf(match->ExCharInfo, uid);
                if (!detail) {
                    SetCharacterSlot(slot, -1, 0, 0, 0, 0, 0);
                } else if (arena.IsBlind(*match, slot)) {
                    SetHiddenSlot(slot);
                    // One hidden slot is enough to take the whole power figure away. The revenge
                    // branch leaves it visible.
                    m_BattlePowerText->GetNode()->SetActive(false);
                } else {
                    showCharacter(slot, *detail);
                }
            }
        }
    }
    if (m_PenaltySkillItme)
        m_PenaltySkillItme->SetData(DungeonTeamPVPSkillType::Penalty, m_PVPSkillToolTip, m_SkillToolTipRoot);
    if (m_LeagaueSkillItme)
        m_LeagaueSkillItme->SetData(DungeonTeamPVPSkillType::League, m_PVPSkillToolTip, m_SkillToolTipRoot);
}

void CUIPvpEnumyTeam::SetCharacterSlot(int slot, int characterID, int costumeID, int fusionCharID, int level, int star,
                                       int) {
    // An ID of -1 means an empty slot. Handled before SlotThumbnail, so that emptying a slot never
    // creates a thumbnail for it.
    if (characterID == -1) return ReleaseCharacterSlot(slot, false);
    const auto templet = CharacterTables::Instance().GetCharacterTemplet(characterID);
    const auto thumbnail = SlotThumbnail(slot);
    if (!thumbnail) return;
    thumbnail->GetNode()->SetActive(true);
    // Takes off the cover that SetHiddenSlot may have left on this reused thumbnail.
    thumbnail->SetHiddenImage(false);
    if (templet) thumbnail->SetData(templet, costumeID, fusionCharID, level, star, 0);
}

void CUIPvpEnumyTeam::SetHiddenSlot(int slot) {
    const auto thumbnail = SlotThumbnail(slot);
    if (!thumbnail) return;
    // The empty look, so that no face of an earlier fill shows through.
    thumbnail->ShowNoneUI();
    thumbnail->SetHiddenImage(true);
}

void CUIPvpEnumyTeam::ReleaseCharacterSlot(int slot, bool returnToPool) {
    // Checked against the thumbnails made so far, not the parents, so a release before the first
    // fill does nothing.
    if (slot < 0 || slot >= std::ssize(m_ThumbnailList) || !m_ThumbnailList[size_t(slot)]) return;
    auto& thumbnail = m_ThumbnailList[size_t(slot)];
    thumbnail->Release();
    // Without a return to the pool the thumbnail stays in the list, switched off, and the next
    // SetCharacterSlot switches it on again.
    if (!returnToPool) return thumbnail->GetNode()->SetActive(false);
    CExtension::ReturnObject(thumbnail);
    // Clears the list's own entry through the reference; otherwise SlotThumbnail would go on
    // handing out an object already given back.
    thumbnail = nullptr;
}

void CUIPvpEnumyTeam::Release() {
    // Gives the thumbnails back to the pool; a second call finds only empty handles and does
    // nothing.
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) ReleaseCharacterSlot(slot, true);
}

void CUIPvpEnumyTeam::OnClickCharacterSlot(int slot) {
    CPVPManager& arena = CPVPManager::Instance();
    if (m_bRevenge) {
        // The slots show the target's defence team, so that is the team whose member the player asks about: only a
        // member that the slot shows, never an empty or a hidden one.
        const auto* log = arena.GetPvpLogData(m_UID);
        if (!log || !log->MatchTarget || slot < 0 || slot >= std::ssize(log->MatchTarget->DefenderCharList)) return;
        const WSMatchData& target = *log->MatchTarget;
        const std::string& uid = target.DefenderCharList[size_t(slot)];
        const bool listed = std::ranges::find(target.ExDefenderCharInfo, uid, &WSMatchCharacterSimpleData::CharUID) !=
                            target.ExDefenderCharInfo.end();
        // Repeats the tests of the fill in SetTeamInfo, so a change to what is shown there must be
        // made here too. The popup gets the target's own UserUID, since m_UID serves here as the
        // key of the log entry.
        if (!IsEmptyUID(uid) && listed && !HidesRevengeSlot(target, slot)) OpenCharacterInfoPopup(target.UserUID, uid);
        return;
    }
    if (IsNpcDeck()) {
        const auto match = arena.GetMatchData(m_UID, false);
        // The deck holder has the member's full data, so the popup opens on that object and not by
        // user and character UID.
        const auto npc = match ? CPlayer::Deck().GetPVPNPCEnemyDeck(match->UserUID) : nullptr;
        if (const auto member = npc ? npc->GetCharacterDataByIndex(slot) : nullptr)
            CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(member);
        return;
    }
    const auto match = arena.GetMatchData(m_UID, false);
    if (!match || slot < 0 || slot >= std::ssize(match->CharList) || IsEmptyUID(match->CharList[size_t(slot)])) return;
    if (const auto* detail = DetailOf(match->ExCharInfo, match->CharList[size_t(slot)]))
        OpenCharacterInfoPopup(m_UID, detail->CharUID);
}

void CUIPvpEnumyTeam::OpenCharacterInfoPopup(const std::string& userUID, const std::string& charUID) {
    OpenOtherUsersCharacterInfo(userUID, charUID);
}

// --- CUIDungeonTeamPVPSkillItem

std::pair<std::string, std::string> CUIDungeonTeamPVPSkillItem::PenaltyRates() {
    // The config value is divided by ten and rounded to a whole number: 250 gives 25, 254 gives 25
    // and 257 gives 26. The pair holds attack first, then heal, the order in which the tooltip
    // text takes them.
    const auto rate = [&](GAME_CONFIG id) {
        return CExtension::ToCurrency(int64_t(std::lround(GameConfigTables::Instance().GetGameConfigValue(id) * 0.1)));
    };
    return {rate(GAME_CONFIG::PVP_ATK_PENALTY_DMG_RATE), rate(GAME_CONFIG::PVP_HEAL_PENALTY_REDUCE_RATE)};
}

void CUIDungeonTeamPVPSkillItem::SetData(CUIPvpEnumyTeam::DungeonTeamPVPSkillType type, Handle<CUISkillToolTip> toolTip,
                                         Handle<Node> toolTipRoot) {
    m_eSkillType = type;
    m_SkillToolTip = std::move(toolTip);
    m_SkillToolTipRootObject = std::move(toolTipRoot);
    GetNode()->SetActive(true);
    auto& resources = *CResourceManager::Instance();
    if (type == CUIPvpEnumyTeam::DungeonTeamPVPSkillType::Penalty) {
        m_IconImage->SetSprite(resources.GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, PVP_PENALTY_SKILL_ICON));
        return;
    }
    // Hidden first, so that each early return below leaves the league icon off; it comes back only
    // when a schedule is found and its buff is enabled.
    GetNode()->SetActive(false);
    CPVPManager& arena = CPVPManager::Instance();
    const auto league =
        arena.IsEnableLeagueBattle() ? PvpTables::Instance().GetPVPLeagueScheduleTemplet(arena.LeagueID) : nullptr;
    if (!league) return;
    // The buff is rebuilt from the league just found before it is asked about, and the tooltip
    // later reads the buff from the same manager.
    arena.ResetBuff();
    arena.CreateLeagueBuff(*league);
    if (!arena.IsEnableLeagueBuff()) return;
    GetNode()->SetActive(true);
    m_IconImage->SetSprite(resources.GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, league->BuffIcon));
}

void CUIDungeonTeamPVPSkillItem::OnClickItem() {
    if (m_SkillToolTipRootObject) m_SkillToolTipRootObject->SetActive(true);
    if (!m_SkillToolTip) return;
    m_SkillToolTip->GetNode()->SetActive(true);
    if (m_eSkillType == CUIPvpEnumyTeam::DungeonTeamPVPSkillType::League) {
        // Read at click time, so the tooltip shows the buff the manager holds now, not one copied
        // when the icon was set.
        const PvpBuffInfo buff = CPVPManager::Instance().GetPvpLeagueBuffInfo();
        return m_SkillToolTip->SetDataCustomBuff(buff.Icon, buff.Name, buff.Desc, 1, 0, true);
    }
    const auto [attack, heal] = PenaltyRates();
    // The penalty passes its first turn where the league buff passes 0.
    const int startTurn = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_ATK_PENALTY_START_TURN);
    m_SkillToolTip->SetDataCustomBuff(PVP_PENALTY_SKILL_ICON, GetML("SKILL_PVP_PENALTY_ATK_NAME"),
                                      GetML("SKILL_PVP_PENALTY_ATK_DES", attack, heal), 1, startTurn, true);
}

// --- CUIDungeonTeamPVPStartButton

void CUIDungeonTeamPVPStartButton::ShowCost(int cost) {
    // A button once shown closed for want of tickets says so no longer when they are there.
    m_PvpStartText->SetText(m_StartText);
    // The cost is shown as a deduction: 1 appears as "-1".
    m_PvpTicketText->SetText(Format("{0}", -cost));
    m_PvpTicketText->GetNode()->SetActive(true);
    m_PvpTicketObj->SetActive(true);
    m_PvpStartText->GetNode()->SetActive(true);
    // The restore text and the ticket cost exclude each other; the offer branch in SetData makes
    // the opposite switch.
    m_PvpRestoreText->SetActive(false);
}

void CUIDungeonTeamPVPStartButton::SetData(int cost, std::function<void(bool)> onStart,
                                           std::function<void()> onChangeTicket) {
    m_OnClickStart = std::move(onStart);
    m_OnChangeTicket = std::move(onChangeTicket);
    // The caption is kept on the first call only. Later calls may find the "not open" text in the
    // label, and would otherwise keep that as the caption.
    if (!std::exchange(m_bStartTextKept, true)) m_StartText = m_PvpStartText->GetText();
    // With enough tickets the shop is not asked at all: 3 held against a cost of 1 ends here.
    if (CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_PVP) >= cost) return ShowCost(cost);

    m_PvpTicketProductList.clear();
    CPlayer::UIDataScheduler().GetData(
        UI_DATA_SCHEDULE::GENERAL_SHOP, false, Guard([this, cost](const SchedulerList& shop) {
            // Emptied again inside the callback, so that a repeated answer does not list the same
            // offers twice.
            m_PvpTicketProductList.clear();
            for (const auto& entry : shop) {
                const auto product = Shared<ISimpleSchedulerData>(entry).As<CShopProductData>();
                // Entries without a Templet are dropped here, which lets the filter and the sort
                // below dereference it unchecked.
                if (!product || !product->Templet) {
                    Log::Error("An arena ticket offer that is not a shop product");
                    continue;
                }
                const auto& templet = *product->Templet;
                if (templet.ChargePopupShop > 0 && templet.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_TICKET &&
                    templet.ProductGoodsID == int(TICKET_TYPE::TICKET_PVP))
                    m_PvpTicketProductList.push_back(product);
            }
            // Lowest group level first, and offers of equal level keep the shop's order.
            std::ranges::stable_sort(m_PvpTicketProductList, {},
                                     [](const auto& product) { return product->Templet->ProductGroupLevel; });
            if (!m_PvpTicketProductList.empty()) {
                m_PvpTicketText->GetNode()->SetActive(false);
                m_PvpTicketObj->SetActive(false);
                m_PvpStartText->GetNode()->SetActive(false);
                m_PvpRestoreText->SetActive(true);
                return;
            }
            // ShowCost must run first, because it writes the normal caption and cost that the next
            // two lines replace.
            ShowCost(cost);
            m_PvpStartText->SetText(GetML("SYS_NOT_OPEN_DUNGEON"));
            m_PvpTicketText->SetText(Format("<color=#94414A>-{0}</color>", cost));
        }));
}

void CUIDungeonTeamPVPStartButton::OnClickStart() {
    // Tickets are checked again at the click, so a change since SetData counts; without one the
    // click leads to the purchase popup.
    if (!CPlayer::CheckPvpTicket(1)) return OnClickRestorePVPTicket();
    // Called through a local copy, so the handler may call SetData and replace the stored function
    // while it is still running.
    if (const auto start = m_OnClickStart) start(m_bIsAuto);
}

void CUIDungeonTeamPVPStartButton::OnClickRestorePVPTicket() {
    // The popup reports back through m_OnChangeTicket, read when the report comes, so a handler
    // set after opening is the one that runs.
    CUIManager::Instance().GetUI<CUIBuyTicketPopup>()->Open(TICKET_TYPE::TICKET_PVP, Guard([this] {
                                                                if (const auto changed = m_OnChangeTicket) changed();
                                                            }));
}
