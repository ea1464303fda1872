// The top bar: which of its parts a screen's mask shows, its title and colours, and the updates that screens push.

#include "ui/framework/top_menu.h"
#include "ui/lobby/event_buff_popup.h"

#include "data/characters/growth_tables.h"
#include "engine/render/display.h"
#include "engine/template/clone.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "ui/adventure/event_buff_icons.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/dialogs/help_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby.h"
#include "ui/lobby/rolling_banner.h"
#include "ui/lobby/small_popups.h"
#include "ui/lobby/total_menu.h"
#include "ui/missions/guide_quest.h"
#include "ui/shop/first_buy_popup.h"
#include "ui/social/chat_popup.h"
#include "ui/social/user_detail_popup.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>

namespace {

using PPU = CUITopProperty::PLAYER_PROPERTY_UI;
using enum TOPMENU_MASKTYPE;

}  // namespace

// Buttons

TOPMENU_MASKTYPE CUITopButton::MaskOf(TOP_BUTTON_UI type) {
    switch (type) {
        case TOP_BUTTON_UI::TBU_HIDE: return TT_HIDEUI;
        case TOP_BUTTON_UI::TBU_ALL_MENU: return TT_ALL_MENU;
        case TOP_BUTTON_UI::TBU_MAIL: return TT_MAIL;
        case TOP_BUTTON_UI::TBU_CHAT: return TT_CHAT;
    }
    // A value without a case above maps to TT_NONE.
    return TT_NONE;
}

void CUITopButton::OnCreated() {
    // A button already set on the member wins over one on the same node. With neither, no click is
    // bound here and SetColor does nothing.
    if (!m_button) m_button = GetComponent<CUIButton>();
    if (m_button) m_button->OnClick.Add(Guard([this] { OnBtnEvent(); }));
}

void CUITopButton::SetColor(Color color) {
    if (!m_button) return;
    // Only the graphics in FadedGraphics take the tint; anything else on the button keeps its own
    // colour.
    for (const Handle<Graphic>& graphic : m_button->FadedGraphics) {
        if (graphic) graphic->SetColor(color);
    }
}

void CUITopButton::OnBtnEvent() {
    switch (m_ButtonType) {
        case TOP_BUTTON_UI::TBU_HIDE:
            if (const auto popup = CUIManager::Instance().GetUI<CUIHideUIPopup>()) popup->Open(false);
            return;
        case TOP_BUTTON_UI::TBU_ALL_MENU:
            if (const Handle<CUITopMenu> bar = CUIManager::Instance().m_UITopMenu) bar->OpenMenuGroup();
            return;
        case TOP_BUTTON_UI::TBU_MAIL: CUIManager::MoveWindow(MENU_STATE::MAIL); return;
        case TOP_BUTTON_UI::TBU_CHAT:
            // A chat that is already open is left alone instead of being opened a second time.
            if (const auto chat = CUIManager::Instance().GetUI<CUIChatPopup>(); chat && !chat->IsOpen)
                chat->Open(false);
            return;
    }
}

// The guide-quest banner of the menu

void CUIMenuGuideQuestBanner::UpdateUI() {
    // The slot is cloned on the first call only, as later calls find the list filled. A prefab
    // without the slot component would put a null into the list, which the loop below skips.
    if (m_nRollingPageSlots.empty() && m_nSlotPrefab && m_SlotsTransform) {
        const Handle<Node> slot = Clone(m_nSlotPrefab->GetNode(), m_SlotsTransform->GetNode());
        m_nRollingPageSlots.push_back(slot->GetComponent<CUIRollingPageSlot>());
    }
    for (const Handle<CUIRollingPageSlot>& slot : m_nRollingPageSlots) {
        if (slot) slot->GetNode()->SetActive(false);
    }
}

// The player

float CUITopPlayer::ExpFraction() {
    // At the highest level there is no next one to measure against, so the bar is full.
    if (CPlayer::IsUserMaxLevel()) return 1;
    // The totals are cumulative, so the level's own total is taken off both sides: with 1000 at
    // this level, 1500 at the next and 1200 held, the bar shows 200 / 500 = 0.4. Without a row for
    // the level, the floor is 0.
    const auto level = GrowthTables::Instance().GetExpAccountTemplet(CPlayer::UserLevel());
    const int floor = level ? level->TotalExp : 0;
    const int span = CPlayer::NextLevelUserExp() - floor;
    // A span of zero or less gives 0 instead of a division, and the clamp keeps a held total
    // outside the level's bounds within the bar.
    return span > 0 ? std::clamp(float(CPlayer::UserExp() - floor) / float(span), 0.0f, 1.0f) : 0.0f;
}

void CUITopPlayer::OnEnable() {
    // Read again whenever the block is enabled, so the dot is current without waiting for SetData.
    if (m_RedDotObject) m_RedDotObject->SetActive(CPlayer::LobbyCustom().IsNoti());
}

void CUITopPlayer::OnDisable() {
    // The frame stays released while the block is hidden, until SetData fills it again.
    if (m_UserFrameItem) m_UserFrameItem->Release();
}

// May change the player's state: when the favourite is not found, a random hero takes its place
// and that hero's ID is written to FavoriteCharacterID. Without any hero the ID becomes 0 and the
// result is null, in which case SetData leaves the frame as it is.
Shared<CCharacterData> CUITopPlayer::Favorite() {
    CCharacterInventory& heroes = CPlayer::CharacterInventory();
    if (const auto favorite = heroes.GetCharacter(heroes.FavoriteCharacterUID())) return favorite;
    const Shared<CCharacterData> anyone = heroes.GetRandomCharacter();
    heroes.FavoriteCharacterID = anyone ? anyone->ID() : 0;
    return anyone;
}

void CUITopPlayer::SetData() {
    if (const Shared<CCharacterData> favorite = Favorite(); favorite && m_UserFrameItem)
        m_UserFrameItem->SetData(favorite->UID, CPlayer::SelectedFrameID);
    // The level and name labels have to be bound; the frame, bar, UID, dot and title name are
    // optional and skipped when missing.
    m_PlayerLevelText->SetText(Format("Lv.{0}", CPlayer::UserLevel()));
    m_PlayerNameText->SetText(CPlayer::HeroName());
    if (m_PlayerExpBar) m_PlayerExpBar->SetValue(ExpFraction());
    if (m_UIDText) m_UIDText->SetText(Format("UID:{0}", CPlayer::UserUID()));
    if (m_RedDotObject) m_RedDotObject->SetActive(CPlayer::LobbyCustom().IsNoti());
    if (m_LicenceNameText) {
        // A key without a text comes back as the key itself: such a title has no name to show either.
        const auto title = CPlayer::SelectTitleTemplet;
        const std::string name = title && !title->TextID.empty() ? GetML(title->TextID) : std::string();
        // A missing title always gives an empty name, so the first test stops before the second
        // one reads from title.
        const bool named = !name.empty() && name != title->TextID;
        m_LicenceNameText->SetText(named ? name : GetML("SYS_NONE_TITLE"));
    }
}

void CUITopPlayer::OnClickUserInfo() {
    if (const auto profile = CUIManager::Instance().GetUI<CUIUserDetailPopup>()) profile->Open(CPlayer::UserUID());
}

void CUITopPlayer::OnClickAdventureLicense() { CUIManager::MoveWindow(MENU_STATE::ADVENTURE_LICENSE); }

// Opening and the mask

void CUITopMenu::OnAwake() {
    CloseMenuGroup();
    for (const Handle<CUITopProperty>& counter : m_TopProperty2s) {
        // try_emplace keeps the first counter of each kind; a later one of the same kind stays in
        // the list, but WindowSet does not find it.
        if (counter) m_DicTopProperty2s.try_emplace(counter->m_PropertyType, counter);
    }
}

// The title and colour are stored before OpenUI, because OnOpen draws the bar from them through
// Refresh.
void CUITopMenu::Open(const std::string& title, TOP_COLOR_TYPE color) {
    m_TitleName = title;
    m_eColorType = color;
    OpenUI();
}

// Replaces the whole mask before opening, while the overload above keeps the mask that earlier
// calls left.
void CUITopMenu::Open(const std::string& title, const TopMenuMask& mask, TOP_COLOR_TYPE color) {
    m_maskTopMenuHashSet = mask;
    Open(title, color);
}

void CUITopMenu::OnOpen() {
    // The closing tween is stopped before the alpha is set, so it cannot write over the full value
    // afterwards.
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Stop("Close");
    if (m_RootCanvasGroup) m_RootCanvasGroup->SetAlpha(1);
    Refresh();
}

void CUITopMenu::Close(Handle<CUIWindow> window) {
    // Without a window, only the bar itself closes.
    if (window) CUIManager::Instance().RemoveOpenedWindowStep(window);
    CloseUI();
}

// The mask is a set, so adding an entry twice changes nothing. With refresh off, a caller can
// change several entries and redraw once at the end, as the CUtils functions at the bottom do.
void CUITopMenu::AddMaskTopMenu(TOPMENU_MASKTYPE type, bool refresh) {
    m_maskTopMenuHashSet.insert(type);
    if (refresh) Refresh();
}

void CUITopMenu::RemoveMaskTopMenu(TOPMENU_MASKTYPE type, bool refresh) {
    m_maskTopMenuHashSet.erase(type);
    if (refresh) Refresh();
}

// The new title is seen only if the mask holds TT_TITLE, since Refresh hides the label otherwise.
void CUITopMenu::SetTitle(TOP_COLOR_TYPE color, const std::string& title) {
    m_eColorType = color;
    m_TitleName = title;
    Refresh();
}

// Stores the guide that OnClickHelpButton will open and puts the help button into the mask. The
// button also costs the title room: the base in TitleWidthLimit drops from 320 to 250.
void CUITopMenu::SetHelp(int guideId) {
    m_GuideID = guideId;
    AddMaskTopMenu(TT_HELP);
}

// Brings the bar's parts in line with the mask, the stored title and the stored colour. It can be
// repeated freely, and parts that are not bound are skipped. The counters get the mask again here
// too, so changes made past the mask, such as those of ShowRecruiteType, belong after a refresh.
void CUITopMenu::Refresh() {
    const TopMenuMask& mask = m_maskTopMenuHashSet;
    if (m_EventBuffIconToolTipItem) m_EventBuffIconToolTipItem->GetNode()->SetActive(false);
    if (m_BackObject) m_BackObject->SetActive(mask.contains(TT_BACK));
    if (m_TitleNameText) {
        const bool titled = mask.contains(TT_TITLE);
        // The text goes in before ChangeTitle, which measures how wide the label's words are.
        if (titled) m_TitleNameText->SetText(m_TitleName);
        m_TitleNameText->GetNode()->SetActive(titled);
        // A new title, or the help button coming or going, sets the title's room again.
        if (titled) ChangeTitle();
    }
    if (m_TopPlayer) {
        m_TopPlayer->GetNode()->SetActive(mask.contains(TT_PLAYER));
        if (mask.contains(TT_PLAYER)) m_TopPlayer->SetData();
    }
    // Hidden whatever the mask says; ChangeHideUIMode is what shows it.
    if (m_HideObject) m_HideObject->SetActive(false);
    if (m_BgObj) m_BgObj->SetActive(mask.contains(TT_BG));
    if (m_HelpButton) m_HelpButton->GetNode()->SetActive(mask.contains(TT_HELP));

    for (const Handle<CUITopProperty>& counter : m_TopPropertys) {
        if (counter) counter->SetVisible(mask);
    }
    for (const Handle<CUITopProperty>& counter : m_TopProperty2s) {
        if (counter) counter->SetVisible(mask);
    }
    for (const Handle<CUITopButton>& button : m_TopButtons) {
        if (button) button->SetVisible(mask);
    }
    SetColorType(m_eColorType);
}

void CUITopMenu::SetColorType(TOP_COLOR_TYPE color) {
    // A colour type without an entry in the palette leaves all tints as they are, and the test
    // keeps the index below in range.
    if (size_t(color) >= m_ManagedColors.size()) return;
    const Color tint = m_ManagedColors[size_t(color)];
    // Found once and kept: the first image under the back object whose node is named "Image",
    // inactive ones included in the search. If that node is renamed in the template, the back
    // button stays untinted while the title and the other buttons change.
    if (!m_BackBtnImg && m_BackObject) {
        for (const Handle<Image>& image : m_BackObject->GetComponentsInChildren<Image>(true)) {
            if (image->GetNode()->Name() != "Image") continue;
            m_BackBtnImg = image;
            break;
        }
    }
    if (m_BackBtnImg) m_BackBtnImg->SetColor(tint);
    if (m_TitleNameText) m_TitleNameText->SetColor(tint);
    for (const Handle<CUITopButton>& button : m_TopButtons) {
        if (button) button->SetColor(tint);
    }
}

// Starts from a base width and adds half of what the screen has beyond 16:9, measured as 1280 for
// each 720 of height. At 1600 by 720 with the help button that is 250 + 320 / 2 = 410, and a left
// inset of 40 leaves 370. A screen of 16:9 or narrower gets just the base, less the inset.
float CUITopMenu::TitleWidthLimit(float screenWidth, float screenHeight, bool withHelp, float safeLeft) {
    const float reference = screenHeight / 720 * 1280;
    const float base = withHelp ? 250.0f : 320.0f;
    float limit = reference < screenWidth ? base + (screenWidth - reference) * 0.5f : base;
    if (safeLeft > 0) limit -= safeLeft;
    return limit;
}

void CUITopMenu::ChangeTitle() {
    if (!m_TitleNameText) return;
    const glm::ivec2 screen = Display::Size();
    // Before there is a root, the inset counts as 0 and takes nothing off the limit.
    const float safeLeft = CUIRoot::Instance() ? CUIRoot::Instance()->m_ResolutionSafeArea.x : 0.0f;
    const float limit = TitleWidthLimit(float(screen.x), float(screen.y), IsEnableFlag(TT_HELP), safeLeft);
    // The bar's row sizes the title to its words at every layout, so the cap is a wish of the title's own that the
    // row keeps; a title that fits asks for nothing and keeps the width of its words.
    const Handle<LayoutElement> cap = m_TitleNameText->GetNode()->GetOrAddComponent<LayoutElement>();
    // A negative width means no wish at all, which also lifts the cap that a longer title may have
    // left on the same element.
    cap->SetPreferredWidth(m_TitleNameText->PreferredWidth() > limit ? limit : -1.0f);
}

void CUITopMenu::BringForward(PLAYER_PROPERTY_UI kind) {
    for (const auto* list : {&m_TopPropertys, &m_TopProperty2s}) {
        for (const Handle<CUITopProperty>& counter : *list) {
            // If a list holds several counters of this kind, each is moved to the front in turn,
            // so the last one found ends up first.
            if (counter && counter->m_PropertyType == kind) counter->GetNode()->SetAsFirstSibling();
        }
    }
}

// Counters

Handle<CUITopProperty> CUITopMenu::FirstStandard(PLAYER_PROPERTY_UI kind) const {
    // The standard counters have no map, so this searches the list and takes the first match in
    // its order.
    for (const Handle<CUITopProperty>& counter : m_TopPropertys) {
        if (counter && counter->m_PropertyType == kind) return counter;
    }
    return nullptr;
}

// Reads the map that OnAwake builds, so nothing is found before that has run, and a counter added
// to the list later is not found either.
Handle<CUITopProperty> CUITopMenu::WindowSet(PLAYER_PROPERTY_UI kind) const {
    const auto found = m_DicTopProperty2s.find(kind);
    return found == m_DicTopProperty2s.end() ? nullptr : found->second;
}

void CUITopMenu::UpdateProperty() {
    for (const auto* list : {&m_TopPropertys, &m_TopProperty2s}) {
        for (const Handle<CUITopProperty>& counter : *list) {
            if (counter) counter->SetData();
        }
    }
}

void CUITopMenu::UpdateProperties() {
    // Asked before Instance, so a call while there is no manager simply returns.
    if (CUIManager::IsNull()) return;
    if (const Handle<CUITopMenu> bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
}

namespace {

// Sets the stored value, the text, the slider and the buff mark together, so that they cannot
// drift apart. A caller that must leave one of them alone, as UpdatePveDailyCountProperty does
// with the mark, sets the parts itself.
void PushCount(CUITopProperty& counter, const std::string& format, int64_t count, int64_t max, bool buff) {
    counter.m_nCurrentValue = count;
    counter.SetCountText(format, count, max);
    counter.SetCountSlider(count, max);
    counter.SetBuffMark(buff);
}

}  // namespace

// Reaches only the counters of the window set; a standard counter of the same kind keeps its
// count, and a kind that the set lacks is ignored.
void CUITopMenu::UpdateProperty(PLAYER_PROPERTY_UI kind, const std::string& format, int64_t count, int64_t max,
                                bool buff) {
    if (const Handle<CUITopProperty> counter = WindowSet(kind)) PushCount(*counter, format, count, max, buff);
}

void CUITopMenu::UpdatePropertyIconAndCount(PLAYER_PROPERTY_UI kind, Shared<Sprite> sprite, int64_t count,
                                            const std::string& format, int64_t max) {
    const Handle<CUITopProperty> counter = WindowSet(kind);
    if (!counter) return;
    // Only the text and the icon change: the stored value, the slider and the buff mark stay as
    // they were.
    counter->SetCountText(format, count, max);
    counter->SetIconImage(std::move(sprite));
}

void CUITopMenu::UpdatePropertyTextAndBTN(PLAYER_PROPERTY_UI kind, const std::string& text,
                                          std::function<void()> action) {
    const Handle<CUITopProperty> counter = WindowSet(kind);
    if (!counter) return;
    counter->m_CountText->SetText(text);
    if (!counter->m_CUIButton) return;
    // The old listeners go first, those in Bound.Calls included, so the new action replaces them
    // instead of joining them. An empty action leaves the button without one.
    counter->m_CUIButton->OnClick.Clear();
    counter->m_CUIButton->OnClick.Bound.Calls.clear();
    if (action) counter->m_CUIButton->OnClick.Add(std::move(action));
}

void CUITopMenu::UpdateAdditionalEnteriesType(ADDITIONAL_ENTRIES_TYPE type) {
    // Only the type is stored; the counter is not redrawn here.
    if (const Handle<CUITopProperty> counter = WindowSet(PPU::PPU_LIMIT_ENTER_ADD))
        counter->m_AdditionalEnteriesType = type;
}

// Goes to the first standard counter of its kind, unlike UpdateProperty, which looks in the window
// set.
void CUITopMenu::UpdateLimitEnterCountProperty(const std::string& format, int64_t count, int64_t max, bool buff) {
    if (const Handle<CUITopProperty> counter = FirstStandard(PPU::PPU_LIMIT_SIDESTORY))
        PushCount(*counter, format, count, max, buff);
}

void CUITopMenu::UpdatePveDailyCountProperty(int64_t count, int64_t max) {
    // The standard counter comes first, and the window set serves only when the bar has no
    // standard one of this kind.
    Handle<CUITopProperty> counter = FirstStandard(PPU::PPU_PVE_DAILY_BONUS);
    if (!counter) counter = WindowSet(PPU::PPU_PVE_DAILY_BONUS);
    if (!counter) return;
    counter->m_nCurrentValue = count;
    counter->SetCountText(GetML("SYS_PVE_DIALY_BONUS"), count, max);
    counter->SetCountSlider(count, max);
}

CUITopMenu::PLAYER_PROPERTY_UI CUITopMenu::ConvertDungeonTicket(TICKET_TYPE ticket) {
    // Tickets without a case of their own count as stamina. A new ticket type needs its case here,
    // or UpdateHottimeMaxProperty would refresh the stamina counter for it.
    switch (ticket) {
        case TICKET_TYPE::TICKET_GOLD: return PPU::PPU_TICKET_GOLD;
        case TICKET_TYPE::TICKET_EXP: return PPU::PPU_TICKET_EXP;
        case TICKET_TYPE::TICKET_DAYOFWEEK: return PPU::PPU_TICKET_WEEK;
        case TICKET_TYPE::TICKET_PVP: return PPU::PPU_TICKET_PVP;
        case TICKET_TYPE::TICKET_GUILD_DUNGEON: return PPU::PPU_TICKET_GUILD_DUNGEON;
        case TICKET_TYPE::TICKET_GUILD_RAID: return PPU::PPU_TICKET_GUILD_RAID;
        case TICKET_TYPE::TICKET_TOWER_VERY_HARD: return PPU::PPU_TICKET_TOWER_VERY_HARD;
        case TICKET_TYPE::TICKET_IRREGULAR_CHASE: return PPU::PPU_TICKET_IRREGULAR_CHASE;
        case TICKET_TYPE::TICKET_FARMING: return PPU::PPU_TICKET_FARMING;
        default: return PPU::PPU_STAMINA;
    }
}

void CUITopMenu::UpdateHottimeMaxProperty(TICKET_TYPE ticket) {
    if (const Handle<CUITopProperty> counter = FirstStandard(ConvertDungeonTicket(ticket)))
        counter->UpdateMaxProperty();
}

void CUITopMenu::ShowFriendShipEffect() {
    // Plays on each matching standard counter, where FirstStandard would give only one.
    for (const Handle<CUITopProperty>& counter : m_TopPropertys) {
        if (counter && counter->m_PropertyType == PPU::PPU_FRIENDSHIP) counter->ShowEffect();
    }
}

// Hides the recruit counters that do not belong to the given type. PICKUP, for example, keeps
// PPU_RECRUIT_PICKUP and hides the normal, seasonal and equipment ones, while other counters are
// left alone. Nothing is switched on here, so the kept counter must already be showing through the
// mask.
void CUITopMenu::ShowRecruiteType(RECRUIT_TYPE type) {
    std::optional<PPU> kept;
    switch (type) {
        case RECRUIT_TYPE::NORMAL: kept = PPU::PPU_RECRUIT_NORMAL; break;
        case RECRUIT_TYPE::PICKUP:
        case RECRUIT_TYPE::CUSTOM: kept = PPU::PPU_RECRUIT_PICKUP; break;
        case RECRUIT_TYPE::SEASONAL:
        case RECRUIT_TYPE::TELVA_FES:
        case RECRUIT_TYPE::TELVA_FES_SELECTION:
        case RECRUIT_TYPE::SEASONAL_SELECTION: kept = PPU::PPU_RECRUIT_SEASONAL; break;
        case RECRUIT_TYPE::EQUIPMENT_SELECTION: kept = PPU::PPU_RECRUIT_EQUIP; break;
        // A type without a case leaves every counter as it is, and past this point kept is sure to
        // hold a value for the comparison below.
        default: return;
    }
    for (const Handle<CUITopProperty>& counter : m_TopPropertys) {
        if (!counter) continue;
        const PPU kind = counter->m_PropertyType;
        const bool recruit = kind == PPU::PPU_RECRUIT_NORMAL || kind == PPU::PPU_RECRUIT_PICKUP ||
                             kind == PPU::PPU_RECRUIT_SEASONAL || kind == PPU::PPU_RECRUIT_EQUIP;
        if (recruit && kind != *kept) counter->GetNode()->SetActive(false);
    }
}

// The player block, the menu and hot times

void CUITopMenu::UpdateTopPlayer() {
    if (m_TopPlayer) m_TopPlayer->SetData();
}

void CUITopMenu::OpenMenuGroup() {
    // A menu group that belongs to the bar itself takes precedence over the separate menu window.
    if (m_MenuGroup) return m_MenuGroup->Open();
    // The menu is a window of its own, over whatever is on screen.
    const auto menu = CUIManager::Instance().GetUI<CUIMenu>();
    if (!menu) return;
    // The window is opened only if it is not open yet, but its group is told to open either way.
    if (!menu->IsOpen) menu->OpenUI();
    if (const auto group = menu->GetComponentInChildren<CUIMenuGroup>(true)) group->Open();
}

// Covers both forms that the menu can take, the bar's own group and the CUIMenu window, and does
// nothing when neither is open, which lets OnAwake call it freely. Inside the window, the group
// closes before the window does.
void CUITopMenu::CloseMenuGroup() {
    if (m_MenuGroup && m_MenuGroup->IsOpen()) m_MenuGroup->Close();
    const auto menu = CUIManager::Instance().FindOpen<CUIMenu>();
    if (!menu) return;
    if (const auto group = menu->GetComponentInChildren<CUIMenuGroup>(true); group && group->IsOpen()) group->Close();
    menu->CloseUI();
}

// Counts both forms of the menu, as CloseMenuGroup closes both; the back step relies on the two
// agreeing.
bool CUITopMenu::IsOpenMenuGroup() const {
    return (m_MenuGroup && m_MenuGroup->IsOpen()) || CUIManager::Instance().IsOpen<CUIMenu>();
}

void CUITopMenu::LobbyEnterAnim() {
    if (m_LobbyEnterTweenGroup) m_LobbyEnterTweenGroup->Play("Open");
}

void CUITopMenu::SetActiveHotTimeIcon(bool active) {
    if (m_HotTimeIcon) m_HotTimeIcon->SetActive(active);
}

void CUITopMenu::InitHotTimeByDungeonMode(DUNGEON_MODE mode, int areaId) {
    InitHotTimeByDungeonMode(std::vector<DUNGEON_MODE>{mode}, areaId);
}

void CUITopMenu::InitHotTimeByDungeonMode(const std::vector<DUNGEON_MODE>& modes, int areaId) {
    // The modes and the area are kept because the tooltip is opened with them later, in
    // OnClickHotTimeByDungeonMode.
    m_CurrentDungeonModeList = modes;
    m_nAreaID = areaId;
    const bool hot = !CBuffSystemManager::Instance().GetEnableBuffTypes(modes, areaId).empty();
    if (m_DungeonModeHotTimeObject) m_DungeonModeHotTimeObject->SetActive(hot);
}

// Uses the same icon as the dungeon modes, and m_PVPCheck then sends a click on it to the PVP
// tooltip. InitHotTimeByDungeonMode does not reset that flag, so ClearPVPHotTime has to be called
// before the icon serves dungeon modes again.
void CUITopMenu::InitPVPHotTime() {
    const bool hot = CBuffSystemManager::Instance().CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE::EBT_PVP_MEDAL_DROP);
    if (m_DungeonModeHotTimeObject) m_DungeonModeHotTimeObject->SetActive(hot);
    if (m_EventBuffIconToolTipItem) m_EventBuffIconToolTipItem->m_PVPCheck = true;
}

void CUITopMenu::ClearPVPHotTime() {
    if (m_EventBuffIconToolTipItem) m_EventBuffIconToolTipItem->m_PVPCheck = false;
}

void CUITopMenu::FirstPurchaseOn() {
    // The first purchase is tracked as a mission task; once its reward is taken the button stays hidden.
    const auto task = CMissionManager::Instance().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_NONE,
                                                                     CUIFirstBuyPopup::MISSION_TASK_ID);
    // Returning here does not hide a button that is already showing; FirstPurchaseOff does that.
    if (!task || task->TaskStatus == MISSION_TASK_STATUS::MST_DONE) return;
    if (m_FirstBuyButton) m_FirstBuyButton->SetActive(true);
    if (m_FirstBuyRedDotObj) m_FirstBuyRedDotObj->SetActive(task->CanGetReward());
}

void CUITopMenu::FirstPurchaseOff() {
    if (m_FirstBuyButton) m_FirstBuyButton->SetActive(false);
}

// Handlers

void CUITopMenu::OnClickBackButton() { CUIManager::Instance().Back(); }

void CUITopMenu::OnClickHome() {
    CUIManager& ui = CUIManager::Instance();
    // With the lobby already on screen there is nowhere to move to, so home only closes the guide
    // quest over it.
    if (ui.IsOpen("CUILobby") && ui.IsOpen("CUIGuideQuestPopup")) {
        if (const auto guide = ui.GetUI<CUIGuideQuestPopup>()) guide->Close();
        return;
    }
    // Lobby customisation is left by a step back instead of a jump to the lobby.
    if (ui.IsOpen("CUILobbyCustom")) {
        ui.Back();
        return;
    }
    CUIManager::MoveWindow(MENU_STATE::LOBBY, true);
}

void CUITopMenu::OnClickHelpButton() {
    if (const auto help = CUIManager::Instance().GetUI<CUIHelpPopup>()) help->Open(m_GuideID);
}

void CUITopMenu::OnClickHotTimeButton() { CUIManager::Instance().GetUI<CUIEventBuffInfoPopup>()->Open(); }

void CUITopMenu::OnClickHotTimeByDungeonMode() {
    const Handle<CUIEventBuffIconTooltipItem> tooltip = m_EventBuffIconToolTipItem;
    if (!tooltip) return;
    if (tooltip->m_PVPCheck)
        tooltip->OpenPVPHotTime();
    else
        tooltip->Open(m_CurrentDungeonModeList, m_nAreaID);
}

void CUITopMenu::OnClickChangeHideUIMode() {
    CUIManager& ui = CUIManager::Instance();
    // IsHideUI still holds the old state here, so this branch is the way back from the hidden UI.
    // The lobby, if it is the current screen, starts its idle check again, and the open hide popup
    // closes before the mode is flipped.
    if (IsHideUI) {
        const Handle<CUIWindow> screen = ui.GetCurrentUsedTopMenuWindow();
        if (const auto lobby = screen.As<CUILobby>()) lobby->StartCheckIdle();
        if (const auto popup = ui.FindOpen<CUIHideUIPopup>()) popup->CloseUI();
    }
    ui.ChangeHideUIMode(!IsHideUI);
}

void CUITopMenu::ChangeHideUIMode(bool hide) {
    IsHideUI = hide;
    // The bar is made transparent and untouchable instead of being deactivated, so its parts keep
    // their state for when it returns.
    if (m_RootCanvasGroup) {
        m_RootCanvasGroup->SetAlpha(hide ? 0.0f : 1.0f);
        m_RootCanvasGroup->SetInteractable(!hide);
    }
    // The tooltip is put away on hiding and is not brought back when the bar returns.
    if (hide && m_PropertyTooltipObject) m_PropertyTooltipObject->SetActive(false);
    if (m_HideObject) m_HideObject->SetActive(hide);
}

// Each back step closes one thing and is then used up: the menu first, then the property tooltip,
// then the hot-time tooltip. Only with none of them open does the base class decide.
bool CUITopMenu::OnTopSubMenuBackStep() {
    if (IsOpenMenuGroup()) {
        CloseMenuGroup();
        return true;
    }
    if (m_PropertyTooltipObject && m_PropertyTooltipObject->IsActive()) {
        m_PropertyTooltipObject->SetActive(false);
        return true;
    }
    if (m_EventBuffIconToolTipItem && m_EventBuffIconToolTipItem->GetNode()->IsActive()) {
        m_EventBuffIconToolTipItem->OnClickClose();
        return true;
    }
    return CUIWindow::OnTopSubMenuBackStep();
}

void CUtils::ShopPopupBasicUpdateTop() {
    const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    // The mask is emptied first, so nothing from the screen before stays on the bar. The entries
    // go in without a refresh, and the single Refresh at the end redraws the bar once instead of
    // seven times. The title and colour stay as last set.
    top->ClearMaskTopMenu();
    for (const TOPMENU_MASKTYPE mask : {TT_BACK, TT_STAMINA, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_BG})
        top->AddMaskTopMenu(mask, false);
    top->Refresh();
}

void CUtils::SetAnniversaryFestivalBasicTop() {
    const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    // Built in the same way, but without the stamina and crystal counters and with the help
    // button, which opens the guide last given to SetHelp.
    top->ClearMaskTopMenu();
    for (const TOPMENU_MASKTYPE mask : {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE, TT_HELP, TT_BG})
        top->AddMaskTopMenu(mask, false);
    top->Refresh();
}
