/*
 * Shows an owned hero's present transcendence step beside the next one, tests whether the step can
 * be taken, sends the request and plays the outcome. Open stores the UID, then OnOpen settles the
 * hero and the lobby view and lets SetCharacterData fill the page, leaving the hero in
 * m_TempCharacterData for the tooltips. A confirmed press runs CoTranscend, which awaits the
 * server's answer, then TranscendentResult, then EndPresentation, which goes back through OnOpen
 * to refresh the page. The debug preview shares the last two stages on cloned heroes and sends
 * nothing. While m_bPresenting is set, the back step is held.
 */
#include "ui/growth/character_transcendent.h"
#include "ui/growth/transcendent_info.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "data/characters/voice_enums.h"
#include "engine/scene/routine.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/tutorial/tutorial_manager.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/lobby_scene.h"

#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "ui/character/character_info_page.h"
#include "ui/character/character_main_page.h"
#include "ui/controls/button.h"
#include "ui/controls/text_gradient.h"
#include "ui/display/display_lists.h"
#include "ui/display/icons.h"
#include "ui/framework/red_dot.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/stat_lines.h"

namespace {

// The index here pairs each stat with the text row of the same index, on the page and in the
// result alike. Rows past the third are left untouched.
constexpr STAT_TYPE ShownStats[] = {STAT_TYPE::ST_HP, STAT_TYPE::ST_ATK, STAT_TYPE::ST_DEF};

// The bool exists so that the registration runs during static initialisation. The window is looked
// up at each call, and when there is none the action does nothing.
const bool s_TranscendentAction = CharacterInfoActions::Register("Transcendent", [](int64_t uid) {
    if (const auto window = CUIManager::Instance().GetUI<CUICharacterTranscendent>()) window->Open(uid);
});

// A StarPlus of 2 gives "++". A null step, a zero or a negative count gives an empty string, so a
// row that was not found may be passed in.
std::string PlusSigns(const Row<CCharacterTranscendentTemplet>& step) {
    return step && step->StarPlus > 0 ? std::string(size_t(step->StarPlus), '+') : std::string();
}

// Null when there is no lobby scene, so the code that uses the view tests it first.
Handle<CLobbyCharacterController> LobbyDetailView() {
    const auto lobby = CLobbyScene::Instance();
    return lobby ? lobby->DetailViewCharacter() : nullptr;
}

using TranscendCameraMode = CLobbyCameraController::CAMERA_MODE;

// The camera keeps its present mode unless the camera, the view and the face target all exist.
void FocusCamera(TranscendCameraMode mode, const Handle<CLobbyCharacterController>& view) {
    const auto camera = CUIManager::Instance().GetLobbyCamera();
    if (camera && view && view->LookAtFace()) camera->SetCameraMode(mode, view->LookAtFace());
}

}  // namespace

TextHash CUICharacterTranscendent::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_TRANSCENDENT"); }

void CUICharacterTranscendent::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK,  TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU,
                            TT_TITLE, TT_MAIL,   TT_CHAT,        TT_HELP};
}

// One press closes one layer, a tooltip before the result. The result test has to stand ahead of
// m_bPresenting, which is still true while TranscendentResult waits for the result to be closed;
// the other way round, the back key could not end that wait.
bool CUICharacterTranscendent::OnTopSubMenuBackStep() {
    if (m_StarTooltipClose->IsActive()) {
        OnClickTooltipClose();
        return true;
    }
    if (m_Result->IsActive()) {
        OnClickResultClose();
        return true;
    }
    // While the stars light up the back key waits for them.
    return m_bPresenting;
}

// OnOpen reads the UID to choose the hero, so it is stored before the window opens. A UID of 0
// makes OnOpen pick a random hero.
void CUICharacterTranscendent::Open(int64_t characterUID) {
    m_nCurrCharacterUID = characterUID;
    OpenUI();
}

void CUICharacterTranscendent::OnAwake() {
    // A tap on the button while it is off still says what is missing.
    m_ConfirmButton->m_UseDisableClick = true;
}

// EndPresentation calls this too, on a window that is already open, so each step here has to bear
// being repeated and has to undo what a presentation changed.
void CUICharacterTranscendent::OnOpen() {
    CUIWindow::OnOpen();
    CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::CHARACTER_TRANSCENDENT);
    m_ConfirmButton->GetNode()->SetActive(true);
    m_ConfirmButton->SetEnabled(true);
    m_Result->SetActive(false);
    OnClickTooltipClose();
    m_TransInfoObj->SetActive(true);
    m_TestButton->SetActive(CDebug::IsDebug());
    m_CharacterTranscendentEffect->SetActive(false);
    // Fetched at each opening because OnClose drops it, and ahead of the lines below because
    // ChangeCharacterUID loads the model through it.
    m_LobbyCharacterObj = LobbyDetailView();
    if (m_nCurrCharacterUID == 0) {
        if (const auto any = CPlayer::CharacterInventory().GetRandomCharacter()) ChangeCharacterUID(any->UID);
    } else if (const auto& view = m_LobbyCharacterObj; view && !view->IsCharacter()) {
        ChangeCharacterUID(m_nCurrCharacterUID);
    }
    // Comes after the hero is settled, since it looks the hero up by m_nCurrCharacterUID.
    SetCharacterData();
    if (m_RedDot) {
        m_RedDot->SetManualCheck(CPlayer::SelectedCharacterUID);
        m_RedDot->UpdateManual();
    }
}

// The window's own UID changes even when the inventory has no such hero; the lobby model and the
// selected UID change only for one it does have.
void CUICharacterTranscendent::ChangeCharacterUID(int64_t characterUID) {
    m_nCurrCharacterUID = characterUID;
    if (!CPlayer::CharacterInventory().GetCharacter(characterUID)) return;
    // The comparison needs the old selected UID, so the assignment has to follow it. The model is
    // loaded only for a different hero or when the view shows none, which spares a reload of the
    // one already standing there.
    if (const auto& view = m_LobbyCharacterObj;
        view && (CPlayer::SelectedCharacterUID != characterUID || !view->IsCharacter()))
        view->LoadCharacterByUID(characterUID, ANIMATION_TYPE::LOBBY_ENTRY);
    CPlayer::SelectedCharacterUID = characterUID;
}

// A presentation cut short by closing would otherwise leave its flag set and the top menu hidden,
// so both are put back here as well as in EndPresentation.
void CUICharacterTranscendent::OnClose() {
    m_bPresenting = false;
    CUIManager::HideTopMenu(false);
    m_LobbyCharacterObj = nullptr;
    m_TempCharacterData = nullptr;
    m_NextTranscendentTemplet = nullptr;
    for (const auto& slot : m_MaterialItems) slot->Release();
    if (m_ResultCharacterCard) m_ResultCharacterCard->Release();
    CUIWindow::OnClose();
}

// Collects, in table order, the rows listed under character ID 0 that are drawn with this many
// stars; one star count can match several rows. The list comes back empty when none of them has an
// HP, attack or defence rate, and the caller then opens no tooltip.
RowList<CCharacterTranscendentTemplet> CUICharacterTranscendent::StarTooltipSteps(int basicStar, int shownStars) {
    RowList<CCharacterTranscendentTemplet> steps;
    bool raises = false;
    for (const auto& step : GrowthTables::Instance().GetCharacterTranscendentTempletList(basicStar, 0)) {
        if (step->ShowUIStar != shownStars) continue;
        steps.push_back(step);
        // One row with a rate is enough to keep them all, including those whose three rates are
        // zero.
        raises = raises || step->RewardHPRate != 0 || step->RewardAtkRate != 0 || step->RewardDefRate != 0;
    }
    if (!raises) steps.clear();
    return steps;
}

// Returns either nothing, for a hero without seasonal rows, or exactly three entries: index 0 for
// four shown stars, 1 for five and 2 for six. A star without a matching row gets a null entry, so
// the index still tells the star and callers must test each entry.
RowList<CCharacterTranscendentTemplet> CUICharacterTranscendent::ExtraRewardSteps(int basicStar, int characterID) {
    const auto& tables = GrowthTables::Instance();
    RowList<CCharacterTranscendentTemplet> gifts;
    if (!tables.HasSeasonalCharacterTranscendent(characterID)) return gifts;
    const auto steps = tables.GetCharacterTranscendentTempletList(basicStar, characterID);
    for (int shown = 4; shown <= 6; ++shown) {
        const auto found = std::ranges::find_if(
            steps, [shown](const auto& step) { return step->ShowUIStar == shown && step->StarPlus == 0; });
        gifts.push_back(found == steps.end() ? Row<CCharacterTranscendentTemplet>() : *found);
    }
    return gifts;
}

// The first colour is the top one, the second the bottom one. A value outside the four gives
// nullopt, and UpdateUI then keeps the colours already set.
std::optional<std::pair<Color, Color>> CUICharacterTranscendentStarEffect::StarGradient(CHARACTER_STAR_COLOR color) {
    const auto pair = [](const char* top, const char* bottom) {
        return std::pair(CExtension::TryParseHtmlString(top), CExtension::TryParseHtmlString(bottom));
    };
    switch (color) {
        case CHARACTER_STAR_COLOR::YELLOW: return pair("#fff550", "#ffb923");
        case CHARACTER_STAR_COLOR::ORANGE: return pair("#ffdca7", "#ff7024");
        case CHARACTER_STAR_COLOR::RED: return pair("#ffa290", "#ff2225");
        case CHARACTER_STAR_COLOR::VIOLET: return pair("#ffabfe", "#d722ff");
    }
    return std::nullopt;
}

// Sets the resting look: the gradient changes and all four glows end up off. ShowEffect is the one
// that lights a glow.
void CUICharacterTranscendentStarEffect::UpdateUI(CHARACTER_STAR_COLOR color) {
    for (const auto& glow : {m_Yellow, m_Orange, m_Red, m_Purple}) glow->SetActive(false);
    if (const auto gradient = StarGradient(color)) {
        m_StarColor->m_Color1 = gradient->first;
        m_StarColor->m_Color2 = gradient->second;
    }
    SetVerticesDirty();
}

// UpdateUI has to run first, because it switches every glow off and would put out the one lit
// below.
void CUICharacterTranscendentStarEffect::ShowEffect(CHARACTER_STAR_COLOR color) {
    UpdateUI(color);
    switch (color) {
        case CHARACTER_STAR_COLOR::YELLOW: return m_Yellow->SetActive(true);
        case CHARACTER_STAR_COLOR::ORANGE: return m_Orange->SetActive(true);
        case CHARACTER_STAR_COLOR::RED: return m_Red->SetActive(true);
        case CHARACTER_STAR_COLOR::VIOLET: return m_Purple->SetActive(true);
    }
}

void CUICharacterTranscendentStarEffect::SetVerticesDirty() { m_Image->SetVerticesDirty(); }

// Draws the stars at rest. With shownStars 3, the first three empty stars are hidden, the first
// three effects turn on, the third takes lastColor and the two before it stay yellow. Everything
// is reset first, so a hero with fewer stars does not inherit those of the one shown before.
void CUICharacterTranscendent::SetStarEffects(int shownStars, CHARACTER_STAR_COLOR lastColor) {
    for (const auto& effect : m_StarEffects) effect->GetNode()->SetActive(false);
    for (const auto& lit : m_StarActiveEffectObjs) lit->SetActive(false);
    for (const auto& empty : m_StarEmptyObjs) empty->SetActive(true);
    // The clamp keeps a negative count from turning into a huge size_t. The three lists may differ
    // in length, so each has its own bounds test.
    for (size_t k = 0; k < size_t(std::max(shownStars, 0)); ++k) {
        if (k < m_StarEmptyObjs.size()) m_StarEmptyObjs[k]->SetActive(false);
        if (k < m_StarEffects.size()) {
            m_StarEffects[k]->GetNode()->SetActive(true);
            m_StarEffects[k]->UpdateUI(int(k) + 1 == shownStars ? lastColor : CHARACTER_STAR_COLOR::YELLOW);
        }
        if (k < m_StarActiveEffectObjs.size()) m_StarActiveEffectObjs[k]->SetActive(true);
    }
}

// A colour outside the four gives Clear, which leaves the arrow invisible.
Color CUICharacterTranscendent::ArrowColor(CHARACTER_STAR_COLOR color) {
    switch (color) {
        case CHARACTER_STAR_COLOR::YELLOW: return CExtension::TryParseHtmlString("#38b0f4");
        case CHARACTER_STAR_COLOR::ORANGE: return CExtension::TryParseHtmlString("#ff9146");
        case CHARACTER_STAR_COLOR::RED: return CExtension::TryParseHtmlString("#ff454a");
        case CHARACTER_STAR_COLOR::VIOLET: return CExtension::TryParseHtmlString("#CE46FF");
    }
    return Color::Clear;
}

void CUICharacterTranscendent::SetExtraRewards(const CCharacterData& character) {
    const auto gifts = ExtraRewardSteps(character.BasicStar(), character.Templet->ID);
    m_objExtraRewardRoot->SetActive(!gifts.empty());
    if (gifts.empty()) return;
    const int shown = character.ShowStarUI();
    for (size_t index = 0; index < m_ExtraRewardThumbnailSlots.size(); ++index) {
        const auto& slot = m_ExtraRewardThumbnailSlots[index];
        // A slot beyond the list and a star with a null row both come out as an empty item list,
        // and the slot is hidden below.
        const auto step = index < gifts.size() ? gifts[index] : nullptr;
        const auto items =
            step ? CUtilUI::GetDisplayItemListFromRewardID(step->CharacterSeasonalRewardID) : DisplayItemList();
        slot->GetNode()->SetActive(!items.empty());
        if (items.empty()) continue;
        // Only the first item of a reward has room in the slot.
        slot->SetData(items.front());
        // A gift already earned is checked and dimmed.
        const bool earned = shown >= int(index) + 4;
        // Slot 0 stands for four stars, so a hero showing five has slots 0 and 1 checked and
        // dimmed, while slot 2 stays bright.
        slot->SetCheck(earned);
        slot->SetDim(earned);
    }
}

// The time left of the total after each star has taken its share: 3 stars at 0.5 in a total of 2
// leave 0.5, while 5 such stars would give -0.5 and are held at 0.
float CUICharacterTranscendent::StarRevealLinger(int shownStars, float perStar, float total) {
    return std::max(0.0f, total - perStar * float(shownStars));
}

// Both tooltips open through here because m_StarTooltipClose has to go on with them: the back step
// tests that node, not the tooltips.
void CUICharacterTranscendent::ShowTooltip(const Handle<Node>& tooltip) {
    const auto character = m_TempCharacterData;
    m_StarTooltipClose->SetActive(true);
    tooltip->SetActive(true);
    m_FusionDescObject->SetActive(character && character->EnableFusionTemplet());
}

void CUICharacterTranscendent::OnClickAllStarTooltip() {
    const auto character = m_TempCharacterData;
    if (!character) return;
    const auto steps = GrowthTables::Instance().GetCharacterTranscendentTempletList(character->BasicStar(), 0);
    if (steps.empty()) return;
    // Panels filled for an earlier hero are hidden first, so a shorter list leaves none of them
    // showing.
    for (const auto& panel : m_AllStarTooltipTranscendentInfos) panel->GetNode()->SetActive(false);
    m_FinalAllStarTooltipTranscendentInfo->GetNode()->SetActive(false);
    ShowTooltip(m_AllStarTooltip);
    // The last step stands apart at the foot; the others fill the panels above it in order.
    const size_t count = std::min(m_AllStarTooltipTranscendentInfos.size() + 1, steps.size());
    // With 6 panels and 7 steps, indexes 0 to 5 take the panels and 6 the final one. With 5 steps,
    // 0 to 3 take the panels, 4 the final one, and the two panels left over stay hidden.
    for (size_t index = 0; index < count; ++index) {
        const bool last = index + 1 == steps.size();
        // A list longer than the panels shows what fits rather than writing past them.
        if (!last && index >= m_AllStarTooltipTranscendentInfos.size()) continue;
        const auto& panel = last ? m_FinalAllStarTooltipTranscendentInfo : m_AllStarTooltipTranscendentInfos.at(index);
        panel->GetNode()->SetActive(true);
        panel->SetDataUICharacterTranscendentTextResize(steps[index], *character, true);
    }
    // Done once after all panels are filled, since their texts decide the size of the tooltip.
    RebuildLayoutNow(RectTransform::Of(m_AllStarTooltip));
}

// Slot 0 takes the hero's pieces and slot 1 the gold; with fewer than two slots nothing is filled.
// Both amounts come from the next step's row, so this is called only when there is one.
void CUICharacterTranscendent::SetMaterials(const CCharacterData& character,
                                            const CCharacterTranscendentTemplet& next) {
    if (m_MaterialItems.size() < 2) return;
    const Handle<CUIItemThumbnailSlot>& pieces = m_MaterialItems[0];
    const Handle<CUIItemThumbnailSlot>& gold = m_MaterialItems[1];
    const int64_t held = CPlayer::CharacterInventory().GetPieceCount(character.Templet->ID);
    pieces->SetData(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, character.Templet->ID, next.MaterialCount);
    pieces->SetHaveCount(next.MaterialCount, held);
    // Too few pieces show in red; the slot stays bright, and a tap on it offers the boxes that hold more.
    pieces->SetDim(false);
    pieces->SetCheckItemConsumableInventory(true);
    gold->SetData(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 0, next.Price);
    gold->SetCount(next.Price, IsEnoughGold(next.Price));
}

void CUICharacterTranscendent::PlaceStarTooltip(int shownStars) {
    // Stars count from 1 and positions from 0, so three stars use index 2. For a count of 0 the
    // cast wraps to a huge value, but the test below returns before it is used.
    const size_t index = size_t(shownStars - 1);
    if (shownStars < 1 || index >= m_StarTooltipPositions.size()) return;
    const Handle<RectTransform> tooltip = RectTransform::Of(m_StarTooltip);
    const Handle<RectTransform> anchor = RectTransform::Of(m_StarTooltipPositions[index]);
    if (!tooltip || !anchor) return;
    // The panels have just been filled, so the layout is settled before the corners are read; the
    // old size would put the card in the wrong place.
    RebuildLayoutNow(tooltip);
    // Its upper left corner under the star's lower left one, then moved back inside the window where it spills out.
    const auto card = tooltip->WorldCorners();
    // Corner 0 is the lower left, 1 the upper left and 2 the upper right.
    const auto star = anchor->WorldCorners();
    m_StarTooltip->SetPosition(m_StarTooltip->Position() + Vec3(star[0].x - card[1].x, star[0].y - card[1].y, 0));
    const auto bounds = RectTransform::Of(GetNode());
    if (!bounds) return;
    // Read again because the card has just moved; the corners taken above no longer hold.
    const auto inner = tooltip->WorldCorners();
    const auto outer = bounds->WorldCorners();
    Vec3 shift(0, 0, 0);
    // In a window from 0 to 100, a card from 70 to 120 is shifted by -20. A card wider than the
    // window, from 0 to 120, also gets -20 at first, but the next test sees its left edge at -20
    // and sets the shift back to 0, so the left edge wins.
    if (inner[2].x > outer[2].x) shift.x = outer[2].x - inner[2].x;
    if (inner[0].x + shift.x < outer[0].x) shift.x = outer[0].x - inner[0].x;
    // The bottom is corrected first and the top last, so a card taller than the window keeps its
    // top edge in view.
    if (inner[0].y < outer[0].y) shift.y = outer[0].y - inner[0].y;
    if (inner[2].y + shift.y > outer[2].y) shift.y = outer[2].y - inner[2].y;
    m_StarTooltip->SetPosition(m_StarTooltip->Position() + shift);
}

void CUICharacterTranscendent::OnClickStarTooltip(int shownStars) {
    const auto character = m_TempCharacterData;
    if (!character) return;
    const auto steps = StarTooltipSteps(character->BasicStar(), shownStars);
    if (steps.empty()) return;
    for (const auto& panel : m_StarTooltipTranscendentInfos) panel->GetNode()->SetActive(false);
    ShowTooltip(m_StarTooltip);
    for (size_t index = 0; index < steps.size() && index < m_StarTooltipTranscendentInfos.size(); ++index) {
        m_StarTooltipTranscendentInfos[index]->GetNode()->SetActive(true);
        m_StarTooltipTranscendentInfos[index]->SetDataUICharacterTranscendent(steps[index], *character, true);
    }
    // Comes last, because the position depends on the size that the panels above give the card.
    PlaceStarTooltip(shownStars);
}

void CUICharacterTranscendent::OnClickTooltipClose() {
    m_StarTooltip->SetActive(false);
    m_AllStarTooltip->SetActive(false);
    m_StarTooltipClose->SetActive(false);
}

// Hiding this node is also the signal TranscendentResult waits for before it shows the rewards and
// ends.
void CUICharacterTranscendent::OnClickResultClose() { m_Result->SetActive(false); }

// Finds the row of the hero's present star and asks the tables for the one after it. A null row
// means there is nothing further to reach, and callers hide the cost or refuse the step on it.
Row<CCharacterTranscendentTemplet> CUICharacterTranscendent::NextStep(const CCharacterData& character) {
    if (character.Star() >= MaxTranscendentStar) return {};
    const auto& tables = GrowthTables::Instance();
    return tables.GetNextCharacterTranscendent(
        tables.GetCharacterTranscendent(character.BasicStar(), character.Star(), character.Templet->ID));
}

// Stops at the first obstacle, in the order of last step, locked content, pieces and gold, so a
// press brings up one reason at a time. SetCharacterData calls it silently to set the button,
// OnClickConfirm with messages.
bool CUICharacterTranscendent::IsTranscendentable(const CCharacterData& character, bool showMessages) {
    const auto next = NextStep(character);
    if (!next) {
        if (showMessages) CUIManager::Instance().SimpleCommonMessage(GetML("SYS_CHARACTER_MAX_GRADE"), {}, 1);
        return false;
    }
    bool changed = false;
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::CHARACTER_TRANSCENDENT, changed)) {
        if (showMessages) CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::CHARACTER_TRANSCENDENT);
        return false;
    }
    if (!IsEnoughMaterial(character, *next)) {
        // The silent call has to leave before the box check, which can put a question to the
        // player; merely filling the page must not do that.
        if (!showMessages) return false;
        // Boxes that hold the pieces are offered first; the player is asked about opening them.
        if (!CPlayer::ItemInventory().CheckItemConsumableInventory(character.Templet->ID, REWARD_ITEM_TYPE::RIT_PIECE))
            CUIManager::Instance().SimpleMessage(GetML("SYS_CHARACTER_NOT_ENOUGH_PIECE"), 1);
        return false;
    }
    if (!IsEnoughGold(next->Price)) {
        if (showMessages) CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 1);
        return false;
    }
    return true;
}

bool CUICharacterTranscendent::IsEnoughMaterial(int characterID, int count) {
    return CPlayer::CharacterInventory().GetPieceCount(characterID) >= count;
}

bool CUICharacterTranscendent::IsEnoughMaterial(const CCharacterData& character,
                                                const CCharacterTranscendentTemplet& step) {
    return IsEnoughMaterial(character.Templet->ID, step.MaterialCount);
}

bool CUICharacterTranscendent::IsEnoughGold(int64_t amount) {
    return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) >= amount;
}

void CUICharacterTranscendent::SetCharacterData() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nCurrCharacterUID);
    // Stored even when null, so the tooltip handlers, which test it, do nothing for a hero that
    // was not found.
    m_TempCharacterData = character;
    if (!character) return;
    m_NameText->SetText(character->Name());
    m_NickNameText->SetText(character->NickName());

    const auto& tables = GrowthTables::Instance();
    // May be null when the tables have no row for this star; the star display then falls back to
    // the hero's own star count and yellow.
    const auto current =
        tables.GetCharacterTranscendent(character->BasicStar(), character->Star(), character->Templet->ID);
    m_NextTranscendentTemplet = NextStep(*character);
    const auto& next = m_NextTranscendentTemplet;
    CUtilUI::SetStarImage(m_BeforeStarImages, character->BasicStar(), character->Star(), character->Type());
    m_BeforePlusText->SetText(PlusSigns(current));
    SetStarEffects(current ? current->ShowUIStar : character->Star(),
                   current ? current->StarColor : CHARACTER_STAR_COLOR::YELLOW);

    SetExtraRewards(*character);
    m_MaxTranscendentText->SetActive(!next);
    m_AfterStarObj->SetActive(bool(next));
    m_AfterArrowObj->SetActive(bool(next));
    m_CostRoot->SetActive(bool(next));

    Shared<CCharacterData> after;
    if (next) {
        // The raised star goes onto a clone, so the owned hero keeps its own.
        // UpdateTranscendentData follows SetStar so that it works from the new star, and the
        // comparison below then reads the clone.
        after = character->Clone();
        after->SetStar(next->TransStar);
        after->UpdateTranscendentData();
        CUtilUI::SetStarImage(m_AfterStarImages, character->BasicStar(), next->TransStar, character->Type());
        m_AfterPlusText->SetText(PlusSigns(next));
        m_ArrowImage->SetColor(ArrowColor(next->StarColor));

        SetMaterials(*character, *next);
    } else if (current) {
        m_ArrowImage->SetColor(ArrowColor(current->StarColor));
    }
    // Without a next step there is nothing to compare with: the second value is 0 and the stat
    // rows get a null hero.
    m_BattlePowerText->SetTextStat(character->BattlePower(), after ? after->BattlePower() : 0);
    for (size_t index = 0; index < m_StatTexts.size(); ++index) {
        if (index < std::size(ShownStats)) m_StatTexts[index]->SetStat(ShownStats[index], character, after, false);
    }
    m_TranscendentInfo->GetNode()->SetActive(bool(next));
    if (next) m_TranscendentInfo->SetDataUICharacterTranscendentNext(current, next, *character, false);
    if (m_TranscendentInfosScroll) {
        // The layout is rebuilt before scrolling so that the position is taken against the new
        // content height; 1 is the top.
        RebuildLayoutNow(RectTransform::Of(m_TranscendentInfosScroll->GetNode()));
        m_TranscendentInfosScroll->SetVerticalNormalizedPosition(1);
    }
    // A button turned off here still takes taps, as set in OnAwake, and OnClickConfirm then names
    // the obstacle.
    m_ConfirmButton->SetInteractable(IsTranscendentable(*character, false));
}

// Looks the hero up and tests it again instead of relying on the button's state, since a tap also
// arrives while the button is off.
void CUICharacterTranscendent::OnClickConfirm() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nCurrCharacterUID);
    if (!character || !IsTranscendentable(*character, true)) return;
    Run(CoTranscend());
}

Routine CUICharacterTranscendent::CoTranscend() {
    const auto shown = CPlayer::CharacterInventory().GetCharacter(m_nCurrCharacterUID);
    if (!shown) co_return;
    // Cloned before the request, because the inventory's hero may carry the new star afterwards
    // and the result needs the old values to compare with.
    const Shared<CCharacterData> before = shown->Clone();
    CUIManager::Instance().LockWindows(true);
    CWebREQ_CharacterTranscendent request;
    request.CharUID = m_nCurrCharacterUID;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Unlocked before the answer is tested, so a failed request does not leave the windows locked.
    CUIManager::Instance().LockWindows(false);
    // A failed request ends here, with no presentation and the page as it was.
    if (!answer) co_return;
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nCurrCharacterUID);
    if (character) co_await TranscendentResult(before, character, answer->ResultInfoList);
    EndPresentation();
}

// OnOpen fills the page from the inventory again: after a real step that shows the new grade,
// after a preview the hero as it was.
void CUICharacterTranscendent::EndPresentation() {
    m_bPresenting = false;
    m_ConfirmButton->SetEnabled(true);
    CUIManager::HideTopMenu(false);
    OnOpen();
}

void CUICharacterTranscendent::OnClickTest() {
    if (!CDebug::IsDebug() || m_bPresenting) return;
    Run(CoPreview());
}

// Plays the next step on clones with no request and an empty reward list, so the owned hero keeps
// its star. Without a hero or a next step it ends before anything is shown.
Routine CUICharacterTranscendent::CoPreview() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nCurrCharacterUID);
    const auto next = character ? NextStep(*character) : nullptr;
    if (!next) co_return;
    const Shared<CCharacterData> after = character->Clone();
    after->SetStar(next->TransStar);
    after->UpdateTranscendentData();
    co_await TranscendentResult(character->Clone(), after, {});
    EndPresentation();
}

// The parameters are taken by value because the coroutine goes on after its first wait, when
// references to a caller's temporaries, such as the clone CoPreview passes, could be gone.
Routine CUICharacterTranscendent::TranscendentResult(Shared<CCharacterData> before, Shared<CCharacterData> after,
                                                     RewardInfoList rewards) {
    m_bPresenting = true;
    CUIManager::HideTopMenu(true);
    m_ConfirmButton->SetEnabled(false);
    m_TransInfoObj->SetActive(false);
    FocusCamera(TranscendCameraMode::CHARRACTER_TRANSCENDENT, m_LobbyCharacterObj);
    if (const auto& view = m_LobbyCharacterObj) view->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_LVUP, true);
    if (const auto voices = CVoiceManager::Instance())
        voices->PlaySoundVoicePrevStop(after->VoiceCharacterID(), VOICE_TYPE::VT_TRANSCENDENT);
    co_await WaitSeconds(2);

    m_TransInfoObj->SetActive(true);
    FocusCamera(TranscendCameraMode::CHARACTER_ENHANCE, m_LobbyCharacterObj);
    m_CharacterTranscendentEffect->SetActive(true);
    const auto& tables = GrowthTables::Instance();
    const auto reached = tables.GetCharacterTranscendent(after->BasicStar(), after->Star(), after->Templet->ID);
    const int shownStars = reached ? reached->ShowUIStar : after->Star();
    // The stars of the new grade light one after another before the result is read out.
    const CHARACTER_STAR_COLOR newColor = reached ? reached->StarColor : CHARACTER_STAR_COLOR::YELLOW;
    // With 3 stars and a delay of 0.5, they light at 0, 0.5 and 1 and the loop ends at 1.5. Only
    // the third takes the new grade's colour, matching what SetStarEffects draws afterwards.
    for (size_t k = 0; int(k) < shownStars && k < m_StarEffects.size(); ++k) {
        m_StarEffects[k]->GetNode()->SetActive(true);
        m_StarEffects[k]->ShowEffect(int(k) + 1 == shownStars ? newColor : CHARACTER_STAR_COLOR::YELLOW);
        m_StarEffects[k]->SetVerticesDirty();
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Result_Mission_Star");
        co_await WaitSeconds(m_StarEffectDelayTime);
    }
    for (const auto& active : m_StarActiveEffectObjs) active->SetActive(false);
    for (size_t k = 0; k < m_StarActiveEffectObjs.size() && int(k) < shownStars; ++k)
        m_StarActiveEffectObjs[k]->SetActive(true);
    // Waits out the rest of the total, so a grade with few stars is not rushed past; when the
    // stars have used it up there is no wait.
    if (const float linger = StarRevealLinger(shownStars, m_StarEffectDelayTime, m_StarEffectTotalDelayTime);
        linger > 0)
        co_await WaitSeconds(linger);

    m_CharacterTranscendentEffect->SetActive(false);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_ScenarioClear");
    // Has to run before the wait below: it activates m_Result, and with that node still hidden the
    // wait would end at once.
    ShowResult(*before, after);
    // The stars stay lit behind the result until it is closed; the step's gifts follow it.
    co_await Until([result = m_Result] { return !result || !result->IsActive(); });
    // The preview passes an empty list and so skips the popup.
    if (!rewards.empty())
        if (const auto popup = CUIManager::Instance().GetUI<CUIRewardPopup>())
            co_await popup->Open(rewards)->RewardResult();
    m_bPresenting = false;
}

void CUICharacterTranscendent::ShowResult(const CCharacterData& before, const Shared<CCharacterData>& after) {
    const auto& tables = GrowthTables::Instance();
    const auto previous = tables.GetCharacterTranscendent(before.BasicStar(), before.Star(), before.Templet->ID);
    const auto reached = tables.GetCharacterTranscendent(after->BasicStar(), after->Star(), after->Templet->ID);
    CUtilUI::SetStarImage(m_ResultBeforeStarImages, before.BasicStar(), before.Star());
    CUtilUI::SetStarImage(m_ResultAfterStarImages, after->BasicStar(), after->Star());
    m_ResultArrowImage->SetColor(ArrowColor(reached ? reached->StarColor : CHARACTER_STAR_COLOR::YELLOW));
    m_ResultBattlePowerText->SetTextStat(before.BattlePower(), after->BattlePower());
    // The stat rows are given shared handles, while this hero comes in as a plain reference, so a
    // clone supplies one.
    const Shared<CCharacterData> was = before.Clone();
    for (size_t index = 0; index < m_ResultStatTexts.size(); ++index) {
        if (index < std::size(ShownStats)) m_ResultStatTexts[index]->SetStat(ShownStats[index], was, after, false);
    }
    // The step panel only for a star of the shared road; a seasonal hero's own rows have no shared twin.
    const auto shared = tables.GetCharacterTranscendent(after->BasicStar(), after->Star(), 0);
    m_ResultTranscendentInfos->GetNode()->SetActive(bool(shared));
    if (shared) m_ResultTranscendentInfos->SetDataUICharacterTranscendentNext(previous, shared, *after, false);
    if (m_ResultCharacterCard)
        m_ResultCharacterCard->UpdateContent(
            {.CharUID = after->UID, .ID = after->ID(), .State = CHARPAGE_STATE::DEFAULT});
    // Activated last, when every part of the result has been filled. From here on
    // TranscendentResult waits for it to be hidden.
    m_Result->SetActive(true);
}
