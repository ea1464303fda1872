/*
 * Lets the player dress the lobby: pick or buy backgrounds and music, place characters, and save
 * the result as a preset. Four sets of data matter: the stored presets, the edited data, the
 * working data in `m_LobbyCustomDataTemp`, and a base copy that shows whether anything has
 * changed. Open sets them up from the current preset, the tabs change the edited and working data
 * and rebuild the scene, and SavePreset stores the edited data once the server has answered. List
 * cells pass presses and purchases up to the tab or popup through callbacks.
 */
#include "ui/lobby/lobby_custom.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/item_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/user/user_messages.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/toggle.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/grid_bgo_popup.h"

namespace {

constexpr std::string_view LobbyCustomBundle = "texture/lobbycustom";
constexpr Color NotAffordable{1, 0, 0, 1};

CLobbyCustom& Custom() { return CPlayer::LobbyCustom(); }

LobbyResource RecordOf(int id) { return ItemTables::Instance().GetLobbyCustomResourceTemplet(id); }

std::vector<LobbyResource> RecordsOf(LobbyCustomResourceType type) {
    return CUILobbyCustomResourceScrollView::RecordsOf(type);
}

LobbyCustomResourceType TypeOf(int id) {
    // An id without a record counts as an ordinary background, so the checks before a change treat
    // it like one.
    const LobbyResource record = RecordOf(id);
    return record ? record->Type : LobbyCustomResourceType::LRT_BACKGROUND;
}

// Gives the caller an object of its own, so that later edits do not reach the source. A null
// source yields default data, never a null result.
Shared<CLobbyCustomData> CopyOf(const Shared<CLobbyCustomData>& source) {
    return MakeShared<CLobbyCustomData>(source ? *source : CLobbyCustomData());
}

bool Contains(const std::vector<int>& list, int id) { return std::ranges::count(list, id) > 0; }

/// The first line of a question before a fixed background, by its kind; empty for any other kind.
std::string_view FixedBackgroundTooltip(LobbyCustomResourceType type) {
    // IsFixedBackground rests on this switch as well: a kind added here also becomes fixed, which
    // puts a question before the character tab.
    switch (type) {
        case LobbyCustomResourceType::LRT_SIDESTORY: return "SYS_LRT_BACKGROUND_CHANGE_TOOLTIP_001";
        case LobbyCustomResourceType::LRT_SPECIAL: return "SYS_LRT_BACKGROUND_CHANGE_TOOLTIP_004";
        case LobbyCustomResourceType::LRT_EVENT: return "SYS_LRT_BACKGROUND_CHANGE_TOOLTIP_005";
        case LobbyCustomResourceType::LRT_STORY: return "SYS_LRT_BACKGROUND_CHANGE_TOOLTIP_006";
        default: return {};
    }
}

void ReloadLobbyCharacters() {
    if (const auto lobby = CLobbyScene::Instance()) lobby->InitLobbyCharacters();
}

}  // namespace

// The lists

void CUILobbyCustomResourceScrollView::SetSelect(int id) {
    if (id == 0) return;
    m_CurrentSelectID = id;
    UpdateCells();
}

void CUILobbyCustomResourceScrollView::InitializeCell(Handle<CUIReuseCell<LobbyResource>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto resource = cell.As<CUILobbyCustomResourceScrollCell>();
    if (!resource) return;
    // Cells ask the list for its two marked ids each time they draw, so changing an id and calling
    // UpdateCells is enough to move the mark.
    resource->List = Guard([this]() -> const CUILobbyCustomResourceScrollView* { return this; });
    resource->OnClickBuyAction = Guard([this](int index) {
        // The cell passes its own position, which is checked against the current data because the
        // list may have been given a shorter set since.
        if (index < 0 || index >= int(CellData()->size())) return;
        if (const auto buy = m_OnClickBuyButton) buy(CellData()->at(size_t(index)));
    });
}

bool CUILobbyCustomResourceScrollCell::IsOpen(const CLobbyCustomResourceTemplet& record) {
    // Kinds open by different rules. A side story must be wholly cleared, an event or story
    // background with no id attached is open from the start, and the remaining kinds, music among
    // them, must be placed by default or owned.
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    switch (record.Type) {
        case LobbyCustomResourceType::LRT_SIDESTORY: return dungeons.IsSideStoryAllClear(record.SideStoryID);
        case LobbyCustomResourceType::LRT_EVENT:
            return record.SideStoryID == 0 || Custom().IsOpenEventBG(record.SideStoryID);
        case LobbyCustomResourceType::LRT_STORY:
            return record.DungeonID == 0 || dungeons.IsDungeonClear(record.DungeonID);
        default: return record.BasicPlacement || Contains(Custom().m_LobbyResourceList, record.ID);
    }
}

void CUILobbyCustomResourceScrollCell::UpdateContent(const LobbyResource& record) {
    m_Record = record;
    GetNode()->SetActive(bool(record));
    if (!record) return;
    const bool open = IsOpen(*record);
    if (m_OpenObject) m_OpenObject->SetActive(open);
    if (m_LockObject) m_LockObject->SetActive(!open);
    if (open)
        ShowOpen(*record);
    else
        ShowLocked(*record);
    // The title belongs to the open part: a locked cell shows its price or what opens it.
    if (m_TitleText) m_TitleText->GetNode()->SetActive(open);
    const CUILobbyCustomResourceScrollView* list = List ? List() : nullptr;
    const bool highlighted = list && record->ID == list->m_CurrentSelectID;
    const bool inUse = list && record->ID == list->m_AlreadySelectedID;
    ShowSelection(highlighted, inUse);
}

void CUILobbyCustomResourceScrollCell::ShowOpen(const CLobbyCustomResourceTemplet& record) {
    if (m_TitleText) m_TitleText->SetText(GetML(record.NAME));
    if (m_NewObject) m_NewObject->SetActive(Contains(Custom().m_LobbyResourceNewList, record.ID));
}

void CUILobbyCustomResourceScrollCell::ShowLocked(const CLobbyCustomResourceTemplet& record) {
    // Only these three kinds can be sold, and only with a price. Event, story and side story
    // backgrounds show the condition part instead, whatever price the record holds.
    const bool sold =
        (record.Type == LobbyCustomResourceType::LRT_BACKGROUND ||
         record.Type == LobbyCustomResourceType::LRT_SPECIAL || record.Type == LobbyCustomResourceType::LRT_BGM) &&
        HasPrice(record);
    if (m_CostObject) m_CostObject->SetActive(sold);
    if (m_MissionObject) m_MissionObject->SetActive(!sold);
    if (sold) {
        // Gold comes first when a record has both prices: with Gold 500 and Ether 30 the text
        // reads 500 and is tested against the player's gold. BuyResource makes the same choice.
        const bool gold = record.Gold >= 1;
        if (m_GoldIcon) m_GoldIcon->GetNode()->SetActive(record.Gold > 0);
        if (m_CrystalIcon) m_CrystalIcon->GetNode()->SetActive(record.Ether > 0);
        if (m_CostText) {
            m_CostText->SetText(Format("{0:N0}", gold ? record.Gold : record.Ether));
            const bool affordable = gold ? CPlayer::IsEnoughGold(record.Gold) : CPlayer::IsEnoughCrystal(record.Ether);
            m_CostText->SetColor(affordable ? Color(1, 1, 1, 1) : NotAffordable);
        }
        return;
    }
    if (!m_MissionText) return;
    // Music that is not for sale still shows its name here, since the title is hidden while the
    // cell is locked.
    if (record.Type == LobbyCustomResourceType::LRT_BGM) return m_MissionText->SetText(GetML(record.NAME));
    const auto mission =
        record.Mission != 0 ? StageTables::Instance().GetDungeonMissionTemplet(record.Mission) : nullptr;
    const bool ownKind =
        record.Type == LobbyCustomResourceType::LRT_BACKGROUND || record.Type == LobbyCustomResourceType::LRT_SPECIAL;
    m_MissionText->SetText(ownKind && mission ? GetML(mission->TextIDSymbol) : std::string("?????"));
}

void CUILobbyCustomResourceScrollCell::OnClickBuy() {
    if (const auto buy = OnClickBuyAction) buy(DataIndex);
}

void CUILobbyCustomBGOScrollCell::UpdateContent(const LobbyResource& record) {
    CUILobbyCustomResourceScrollCell::UpdateContent(record);
    // Only an open background shows its picture; a reused cell drops the one it showed before.
    if (!record || !m_Picture) return;
    const bool open = IsOpen(*record);
    m_Picture->GetNode()->SetActive(open);
    m_Picture->SetTexture(nullptr);
    if (!open || record->Thumbnail.empty()) return;
    if (const auto texture = CResourceManager::Instance()->GetTexture(LobbyCustomBundle, record->Thumbnail))
        m_Picture->SetTexture(texture);
}

void CUILobbyCustomBGOScrollCell::ShowSelection(bool highlighted, bool inUse) {
    for (const Handle<Node>& mark : m_SelectObjects)
        if (mark) mark->SetActive(highlighted);
    if (m_AlreadySelectObject) m_AlreadySelectObject->SetActive(inUse);
}

void CUILobbyCustomBGOScrollCell::Release() {
    if (m_Picture) m_Picture->SetTexture(nullptr);
}

// The marks exclude one another. With track 7 in use and track 9 highlighted, 9 shows the stop
// button, 7 the in-use mark, and the others the play button; once 7 is highlighted, its in-use
// mark gives way to the stop button.
void CUILobbyCustomBGMScrollCell::ShowSelection(bool highlighted, bool inUse) {
    if (m_SelectObject) m_SelectObject->SetActive(highlighted);
    if (m_StopButton) m_StopButton->SetActive(highlighted);
    if (m_AlreadySelectObject) m_AlreadySelectObject->SetActive(!highlighted && inUse);
    if (m_PlayButton) m_PlayButton->SetActive(!highlighted && !inUse);
}

// Buying

namespace {

/// Asks the price, and buys through the shop. `onBought` runs after the purchase is the player's.
void BuyResource(const LobbyResource& record, std::string_view question, std::function<void()> onBought) {
    CUIManager& ui = CUIManager::Instance();
    // Without a price there is nothing to buy, so the press shows a text instead: that of the
    // mission if the record names one, else the record's own popup text.
    if (!CUILobbyCustomResourceScrollCell::HasPrice(*record)) {
        if (record->Mission != 0) {
            if (const auto mission = StageTables::Instance().GetDungeonMissionTemplet(record->Mission))
                ui.SimpleMessage(GetML(mission->TextIDSymbol));
            return;
        }
        ui.SimpleMessage(GetML(record->StringPopUpText));
        return;
    }
    const bool gold = record->Gold >= 1;
    const ASSET_TYPE asset = gold ? ASSET_TYPE::AT_GOLD : ASSET_TYPE::AT_CRYSTAL;
    const int price = gold ? record->Gold : record->Ether;
    ui.MessageBoxPropertyQuestion(std::string(), GetML(question), asset, price, [record, gold, onBought](bool yes) {
        if (!yes) return;
        // Money is checked only after the player agrees, against what is held at that moment; when
        // it falls short, nothing is sent to the server.
        const bool lacking =
            gold ? !CPlayer::IsEnoughGold(record->Gold) : record->Ether > 0 && !CPlayer::IsEnoughCrystal(record->Ether);
        if (lacking) {
            CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
            return;
        }
        CNetwork::Request(CWebREQ_ShopBuy(record->ProductID, 1, 0), [record, onBought](Shared<CWebRES_ShopBuy>) {
            // The record is added before `onBought` runs, because that step refills the list and
            // the cells then ask IsOpen again.
            Custom().AddResource(record->ID);
            CUIManager::Instance().UpdateTopMenuProperty();
            if (onBought) onBought();
        });
    });
}

}  // namespace

// The background tab

void CUILobbyCustomBGO::Fill(const Handle<CUILobbyCustomBGOScrollView>& list, LobbyCustomResourceType type) {
    // ChangeToggle may run before Open has supplied the window; the fill is then skipped, and Open
    // fills both lists afterwards.
    if (!list || !m_LobbyCustom) return;
    const int inUse = m_LobbyCustom->Edit()->m_SelectBGOID;
    list->m_AlreadySelectedID = inUse;
    list->m_CurrentSelectID = inUse;
    list->SetData(RecordsOf(type));
}

void CUILobbyCustomBGO::Open(Handle<CUILobbyCustom> window) {
    m_LobbyCustom = std::move(window);
    if (m_BGOScrollView) {
        m_BGOScrollView->OnClickAction = Guard([this](const LobbyResource& record) { OnClickSelect(record); });
        m_BGOScrollView->m_OnClickBuyButton = Guard([this](const LobbyResource& record) { OnClickBuy(record); });
    }
    if (m_BGOScrollViewSideStory) {
        m_BGOScrollViewSideStory->OnClickAction =
            Guard([this](const LobbyResource& record) { OnClickSelectSideStory(record); });
        m_BGOScrollViewSideStory->m_OnClickBuyButton =
            Guard([this](const LobbyResource& record) { OnClickBuySideStory(record); });
    }
    using enum LOBBY_CUSTOM_BG_TAB_TYPE;
    // Both lists are filled, whichever is visible. On the Event tab the side story list takes
    // LRT_EVENT and the main list falls back to LRT_BACKGROUND; on BG_Special the main list takes
    // LRT_SPECIAL and the other falls back to LRT_SIDESTORY.
    Fill(m_BGOScrollView, m_currentTabType == BG_Special ? LobbyCustomResourceType::LRT_SPECIAL
                                                         : LobbyCustomResourceType::LRT_BACKGROUND);
    Fill(m_BGOScrollViewSideStory, m_currentTabType == Event   ? LobbyCustomResourceType::LRT_EVENT
                                   : m_currentTabType == Story ? LobbyCustomResourceType::LRT_STORY
                                                               : LobbyCustomResourceType::LRT_SIDESTORY);
}

void CUILobbyCustomBGO::ShowLists() {
    if (m_BGOScrollView) m_BGOScrollView->GetNode()->SetActive(!m_bSideStory);
    if (m_BGOScrollViewSideStory) m_BGOScrollViewSideStory->GetNode()->SetActive(m_bSideStory);
}

void CUILobbyCustomBGO::ChangeToggle(LOBBY_CUSTOM_BG_TAB_TYPE tab) {
    CDebug::Log("LOBBY_CUSTOM_BG_TAB_TYPE " + EnumName(tab));
    m_currentTabType = tab;
    using enum LOBBY_CUSTOM_BG_TAB_TYPE;
    if (int(tab) > int(Story)) return;
    m_bSideStory = tab == SideStory || tab == Event || tab == Story;
    ShowLists();
    Fill(m_bSideStory ? m_BGOScrollViewSideStory : m_BGOScrollView, TypeOfTab(tab));
}

// Applies a background to the lobby at once but saves nothing. The edited and the working data are
// one object after Open, but can be separate ones, so both are written before the scene is
// rebuilt.
void CUILobbyCustomBGO::ChangeBackground(const Handle<CUILobbyCustomBGOScrollView>& list, int id) {
    if (!m_LobbyCustom) return;
    if (list) list->SetSelect(id);
    m_LobbyCustom->Edit()->m_SelectBGOID = id;
    if (Custom().m_LobbyCustomDataTemp) Custom().m_LobbyCustomDataTemp->m_SelectBGOID = id;
    CUILobbyCustom::RebuildLobbyBackground();
}

void CUILobbyCustomBGO::OnClickSelect(const LobbyResource& record) {
    // A locked background may be tried in the lobby; the server takes only an owned one into a preset.
    if (!record || !m_LobbyCustom) return;
    const int working = Custom().m_LobbyCustomDataTemp ? Custom().m_LobbyCustomDataTemp->m_SelectBGOID : 0;
    if (working == record->ID) return;
    const int id = record->ID;
    // The background's content may still be on its way; the tab may be gone by the time it is here.
    const auto change = [self = Handle<CUILobbyCustomBGO>(this), id] {
        CUtils::EnsureLobbyTestBundles(id, [self, id] {
            if (self) self->ChangeBackground(self->m_BGOScrollView, id);
        });
    };
    // Only the step from an ordinary background to a special one is put to the player. Any other
    // move, such as from one special background to another, goes ahead unasked.
    if (record->Type == LobbyCustomResourceType::LRT_SPECIAL &&
        TypeOf(working) == LobbyCustomResourceType::LRT_BACKGROUND) {
        CUIMessageBox::QuestionMessage(GetML("SYS_LRT_BACKGROUND_CHANGE_TOOLTIP_004") + "\n" +
                                       GetML("SYS_LRT_BACKGROUND_CHANGE_TOOLTIP_002"))
            ->SetButton([change](bool yes) {
                if (yes) change();
            });
        return;
    }
    change();
}

void CUILobbyCustomBGO::OnClickSelectSideStory(const LobbyResource& record) {
    if (!record || !m_LobbyCustom) return;
    const int working = Custom().m_LobbyCustomDataTemp ? Custom().m_LobbyCustomDataTemp->m_SelectBGOID : 0;
    if (working == record->ID) return;
    const int id = record->ID;
    const auto change = Guard([this, id] { ChangeBackground(m_BGOScrollViewSideStory, id); });
    // Leaving a background that is already fixed needs no question, so only an ordinary one goes
    // on to the message below.
    if (TypeOf(working) != LobbyCustomResourceType::LRT_BACKGROUND) return change();
    const std::string_view first = FixedBackgroundTooltip(record->Type);
    if (first.empty() || record->Type == LobbyCustomResourceType::LRT_SPECIAL) return;
    CUIMessageBox::QuestionMessage(GetML(first) + "\n" + GetML("SYS_LRT_BACKGROUND_CHANGE_TOOLTIP_002"))
        ->SetButton([change](bool yes) {
            if (yes) change();
        });
}

void CUILobbyCustomBGO::OnClickBuy(const LobbyResource& record) {
    if (!record) return;
    BuyResource(record, "LOBBY_CUSTOM_BUY_BG",
                Guard([this] { Fill(m_BGOScrollView, LobbyCustomResourceType::LRT_BACKGROUND); }));
}

void CUILobbyCustomBGO::OnClickBuySideStory(const LobbyResource& record) {
    if (record) CUIManager::Instance().SimpleMessage(GetML(record->StringPopUpText));
}

void CUILobbyCustomBGO::ShowGrid() { Run(CoShowGrid(Handle<CUILobbyCustomBGO>(this))); }

// The tab may be gone before the popup is done, so the routine works through a handle and tests it
// after the wait; the members must not be touched before that test.
Routine CUILobbyCustomBGO::CoShowGrid(Handle<CUILobbyCustomBGO> self) {
    CExtension::SetActive(self->m_ButtonExpand, false);
    CExtension::SetActive(self->m_BGOScrollView, false);
    CExtension::SetActive(self->m_BGOScrollViewSideStory, false);
    co_await CUIManager::Instance().GetUI<CUIGridBGOPopup>()->Open(self->m_LobbyCustom,
                                                                   TypeOfTab(self->m_currentTabType));
    if (!self) co_return;
    CExtension::SetActive(self->m_ButtonExpand, true);
    self->ShowLists();
}

LobbyCustomResourceType CUILobbyCustomBGO::TypeOfTab(LOBBY_CUSTOM_BG_TAB_TYPE tab) {
    using enum LOBBY_CUSTOM_BG_TAB_TYPE;
    using enum LobbyCustomResourceType;
    switch (tab) {
        case SideStory: return LRT_SIDESTORY;
        case BG_Special: return LRT_SPECIAL;
        case Event: return LRT_EVENT;
        case Story: return LRT_STORY;
        default: return LRT_BACKGROUND;
    }
}

std::vector<LobbyResource> CUILobbyCustomResourceScrollView::RecordsOf(LobbyCustomResourceType type) {
    std::vector<LobbyResource> list;
    for (const auto& record : ItemTables::Instance().GetLobbyCustomResourceTemplets(type)) list.push_back(record);
    return list;
}

// The music popup

void CUILobbyCustomBGM::Open(Handle<CUILobbyCustom> window, std::function<void(int)> onClose) {
    // OnClickBuy also calls this to refresh the list, with the members themselves as arguments;
    // taking them by value keeps a member from being moved into itself.
    m_LobbyCustom = std::move(window);
    m_OnClose = std::move(onClose);
    GetNode()->SetActive(true);
    if (!m_LobbyCustom || !m_BGMScrollView) return;
    m_nMusicOnOpen = m_LobbyCustom->Edit()->m_SelectBGMID;
    m_BGMScrollView->OnClickAction = Guard([this](const LobbyResource& record) { OnClickBGMCell(record); });
    m_BGMScrollView->m_OnClickBuyButton = Guard([this](const LobbyResource& record) { OnClickBuy(record); });
    m_BGMScrollView->m_AlreadySelectedID = m_nMusicOnOpen;
    m_BGMScrollView->m_CurrentSelectID = m_nMusicOnOpen;
    m_BGMScrollView->SetData(RecordsOf(LobbyCustomResourceType::LRT_BGM));
}

void CUILobbyCustomBGM::OnClickBGMCell(const LobbyResource& record) {
    if (!record) return;
    // The track is played as a trial and only highlighted; the edited data changes once
    // OnClickConfirm reports the choice.
    CSoundManager::Instance()->PlayBGM(record->ResourceFile);
    m_BGMScrollView->SetSelect(record->ID);
}

void CUILobbyCustomBGM::OnClickBuy(const LobbyResource& record) {
    if (!record) return;
    BuyResource(record, "LOBBY_CUSTOM_BUY_BGM", Guard([this] { Open(m_LobbyCustom, m_OnClose); }));
}

void CUILobbyCustomBGM::OnClickConfirm() {
    // Zero means no track is highlighted, and the popup closes without a report. Otherwise the
    // callback set by OnClickBGM stores the id.
    const int chosen = m_BGMScrollView ? m_BGMScrollView->m_CurrentSelectID : 0;
    GetNode()->SetActive(false);
    if (const auto onClose = m_OnClose; onClose && chosen > 0) onClose(chosen);
}

void CUILobbyCustomBGM::OnClickClose() {
    // Brings back the music of the opening, undoing any trial; an id without a record leaves the
    // current track playing.
    if (const auto music = RecordOf(m_nMusicOnOpen)) CSoundManager::Instance()->PlayBGM(music->ResourceFile);
    GetNode()->SetActive(false);
}

// The window

LOBBY_CUSTOM_BG_TAB_TYPE CUILobbyCustom::GetBGTabType(LobbyCustomResourceType type) {
    // Kinds 2 to 5 map to tabs 1 to 4 by subtracting one, so kind 3 gives tab 2; other values give
    // BG. The order of the two enums must therefore agree with TypeOfTab, which maps the other way
    // by name.
    const int value = int(type);
    return value >= 2 && value <= 5 ? LOBBY_CUSTOM_BG_TAB_TYPE(value - 1) : LOBBY_CUSTOM_BG_TAB_TYPE::BG;
}

bool CUILobbyCustom::IsFixedBackground(const LobbyResource& record) {
    return record && !FixedBackgroundTooltip(record->Type).empty();
}

void CUILobbyCustom::RebuildLobbyBackground() {
    if (const auto lobby = CLobbyScene::Instance()) lobby->InitBG(true);
}

void CUILobbyCustom::OnAwake() {
    m_TabToggleGroup->InitToggleGroup(Guard([this](int tab) { OnChangeToggle(tab); }));
    m_BGTabToggleGroup->InitToggleGroup(Guard([this](int tab) { OnBGChangeToggle(tab); }));
}

void CUILobbyCustom::Open() {
    CLobbyCustom& custom = Custom();
    m_nSelectPresetIndex = custom.GetNowLobbyPresetIndex();
    const Shared<CLobbyCustomData>& stored = custom.m_LobbyCustomDataPresets.at(size_t(m_nSelectPresetIndex));
    // The edited data is a copy, so the stored preset stays intact until a save. The base is a
    // second copy for spotting changes, while the working data shares the edited object, so an
    // edit reaches it without another copy.
    m_LobbyCustomDataEdit = CopyOf(stored);
    m_BaseLobbyCustomData = CopyOf(m_LobbyCustomDataEdit);
    custom.m_LobbyCustomDataTemp = m_LobbyCustomDataEdit;

    // The window is kept between openings: the presets answer one handler, not one for each opening.
    m_PresetTabToggleGroup->OnTabClick.Clear();
    m_PresetTabToggleGroup->InitToggleGroup(Guard([this](int index) { OnchangePresetToogle(index); }));
    if (const auto lobby = CLobbyScene::Instance()) {
        // The characters are the lobby's and can outlast this window's use, so OnClose takes these
        // handlers off again.
        for (const auto& holder : lobby->LobbyCharacters())
            if (holder) holder->OnClickCharacter = Guard([this](int id) { m_Character->OnClickLobbyCharacter(id); });
    }
    OpenUI();
    Run(CoShowPresetToggle(Handle<CUILobbyCustom>(this)));
}

// Moves the toggle one frame later and without notifying, so OnchangePresetToogle is not called by
// it. The window may be gone within that frame, hence the handle.
Routine CUILobbyCustom::CoShowPresetToggle(Handle<CUILobbyCustom> self) {
    co_await NextFrame();
    if (self) self->m_PresetTabToggleGroup->SetIsOnWithoutNotify(self->m_nSelectPresetIndex);
}

void CUILobbyCustom::OnOpen() {
    m_BGMPopup->GetNode()->SetActive(false);
    const LobbyResource record = RecordOf(m_LobbyCustomDataEdit->m_SelectBGOID);
    // A fixed background opens on its own tab, because the character tab would at once ask to give
    // that background up.
    if (IsFixedBackground(record)) {
        // The toggle is set silently and the handler called by hand, so the tab is built once,
        // even when the toggle was already on.
        m_TabToggleGroup->SetIsOnWithoutNotify(int(LOBBY_CUSTOM_MAIN_TAB_TYPE::BG_Object));
        OnChangeToggle(int(LOBBY_CUSTOM_MAIN_TAB_TYPE::BG_Object));
        return;
    }
    m_TabToggleGroup->SetIsOnWithoutNotify(int(LOBBY_CUSTOM_MAIN_TAB_TYPE::CHARACTER));
    OnChangeToggle(int(LOBBY_CUSTOM_MAIN_TAB_TYPE::CHARACTER));
}

void CUILobbyCustom::ShowCharacterTab() {
    m_Character->GetNode()->SetActive(true);
    m_Character->Open(m_LobbyCustomDataEdit, 0);
    m_BGOObject->GetNode()->SetActive(false);
    m_eCurrentMainTabType = LOBBY_CUSTOM_MAIN_TAB_TYPE::CHARACTER;
}

void CUILobbyCustom::OnChangeToggle(int tab) {
    const auto type = LOBBY_CUSTOM_MAIN_TAB_TYPE(tab);
    CDebug::Log("OnChangeToggle = " + EnumName(type));
    const LobbyResource record = RecordOf(m_LobbyCustomDataEdit->m_SelectBGOID);
    switch (type) {
        case LOBBY_CUSTOM_MAIN_TAB_TYPE::CHARACTER: {
            // While the question is open, `m_eCurrentMainTabType` keeps the tab really shown;
            // RevertToAgit needs it to put the toggle back on a no.
            if (!IsFixedBackground(record)) return ShowCharacterTab();
            // The characters of a fixed background are its own; the player may go back to the garden first.
            CUIMessageBox::QuestionMessage(GetML(FixedBackgroundTooltip(record->Type)) + "\n" +
                                           GetML("SYS_LRT_BACKGROUND_CHANGE_TOOLTIP_003"))
                ->SetButton(Guard([this](bool yes) { RevertToAgit(yes); }));
            return;
        }
        case LOBBY_CUSTOM_MAIN_TAB_TYPE::BG_Object:
        case LOBBY_CUSTOM_MAIN_TAB_TYPE::BG_Object_Special: {
            m_Character->Hide();
            m_BGOObject->GetNode()->SetActive(true);
            const LOBBY_CUSTOM_BG_TAB_TYPE bgTab =
                GetBGTabType(record ? record->Type : LobbyCustomResourceType::LRT_BACKGROUND);
            m_BGTabToggleGroup->SetIsOnWithoutNotify(int(bgTab));
            // ChangeToggle goes first because Open reads the tab it stores to decide what each
            // list is filled with.
            m_BGOObject->ChangeToggle(bgTab);
            m_BGOObject->Open(this);
            m_eCurrentMainTabType = type;
            return;
        }
        default: m_eCurrentMainTabType = type; return;
    }
}

void CUILobbyCustom::OnBGChangeToggle(int tab) { m_BGOObject->ChangeToggle(LOBBY_CUSTOM_BG_TAB_TYPE(tab)); }

void CUILobbyCustom::RevertToAgit(bool yes) {
    if (!yes) return m_TabToggleGroup->SetIsOnWithoutNotify(int(m_eCurrentMainTabType));
    // The background is replaced first, and the character tab is then shown directly, without
    // going through the question in OnChangeToggle again.
    m_LobbyCustomDataEdit->m_SelectBGOID = 1;
    if (Custom().m_LobbyCustomDataTemp) Custom().m_LobbyCustomDataTemp->m_SelectBGOID = 1;
    RebuildLobbyBackground();
    m_TabToggleGroup->SetIsOnWithoutNotify(int(LOBBY_CUSTOM_MAIN_TAB_TYPE::CHARACTER));
    ShowCharacterTab();
}

void CUILobbyCustom::SavePreset(std::function<void()> then) {
    m_LobbyCustomDataEdit->m_IsUse = 1;
    CWebREQ_LobbySave request;
    // The request counts presets from 1: the toggle at index 0 is saved as preset 1, and the
    // messages use the same number.
    request.SaveLobbyData = m_LobbyCustomDataEdit->SaveWSData(m_nSelectPresetIndex + 1);
    // The index is kept for the reply, as the selected preset may have changed by the time it
    // arrives.
    const int index = m_nSelectPresetIndex;
    CNetwork::Request(std::move(request), Guard([this, index, then](Shared<CWebRES_LobbySave>) {
                          CUIManager::Instance().SimpleMessage(GetML("LOBBY_CUSTOM_PRESET_SAVE_MSG_FORMAT", index + 1));
                          CLobbyCustom& custom = Custom();
                          // The one saved is the one in use now, on the server as here.
                          for (auto& preset : custom.m_LobbyCustomDataPresets)
                              if (preset) preset->m_IsUse = 0;
                          // A copy is stored, so further edits leave the preset alone. It also
                          // brings back the in-use flag that the loop has just cleared, since the
                          // edited data has carried it from the start of the save.
                          custom.m_LobbyCustomDataPresets.at(size_t(index)) = CopyOf(m_LobbyCustomDataEdit);
                          if (m_PresetLoadDisableButton) m_PresetLoadDisableButton->SetActive(false);
                          // The saved state becomes the base, so leaving or switching without
                          // further edits finds nothing to ask about.
                          m_BaseLobbyCustomData = CopyOf(m_LobbyCustomDataEdit);
                          if (then) then();
                      }));
}

void CUILobbyCustom::OnchangePresetToogle(int index) {
    // The preset in use may be turned on again by the toggles themselves; asking then would ask twice for one tap.
    if (index == m_nSelectPresetIndex) return;
    if (CLobbyCustom::IsSameAs(m_BaseLobbyCustomData, Custom().m_LobbyCustomDataTemp)) {
        Run(CoLoadPreset(index));
        return;
    }
    CUIMessageBox::QuestionMessage(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_SAVE_PRESET_01"))
        ->SetButton(Guard([this, index](bool yes) {
            // On yes, the load starts only after the save has been answered. On no, the switch is
            // dropped and the toggle returns to the preset still being edited.
            if (yes) return SavePreset(Guard([this, index] { Run(CoLoadPreset(index)); }));
            Run(CoShowPresetToggle(Handle<CUILobbyCustom>(this)));
        }));
}

Routine CUILobbyCustom::CoLoadPreset(int index) {
    // Set before the wait, so that a second tap on the same toggle is ignored while the preset
    // loads.
    m_nSelectPresetIndex = index;
    co_await Custom().LoadPreset(index);
    // The edited data becomes the same object as the working data again, as after Open, and a
    // fresh copy becomes the base.
    m_LobbyCustomDataEdit = Custom().m_LobbyCustomDataTemp;
    m_BaseLobbyCustomData = CopyOf(m_LobbyCustomDataEdit);
    ReInitialize(GetML("LOBBY_CUSTOM_PRESET_LOAD_MSG_FORMAT", index + 1));
}

void CUILobbyCustom::OnClickReset() {
    // Only the edited data is reset. The stored preset and the base stay as they were, so leaving
    // still asks whether to save when they differ.
    m_LobbyCustomDataEdit->SetDefaultValue();
    ReInitialize(GetML("LOBBY_CUSTOM_CONFIRM_RESET"));
}

void CUILobbyCustom::ReInitialize(const std::string& message) {
    OnOpen();
    ReloadLobbyCharacters();
    RebuildLobbyBackground();
    CUIManager::Instance().SimpleMessage(message);
    m_LobbyCustomDataEdit->PlayBGM();
}

void CUILobbyCustom::OnClickBGM() {
    m_BGMPopup->Open(this, Guard([this](int id) { m_LobbyCustomDataEdit->m_SelectBGMID = id; }));
}

void CUILobbyCustom::Leave(bool keep) {
    CLobbyCustom& custom = Custom();
    custom.m_LobbyResourceNewList.clear();
    custom.m_LobbyFigureNewList.clear();
    const Shared<CLobbyCustomData>& stored = custom.m_LobbyCustomDataPresets.at(size_t(m_nSelectPresetIndex));
    // Without keeping, the lobby goes back to a copy of the stored preset, scene and music
    // included, before the player is sent home.
    if (!keep) {
        custom.m_LobbyCustomDataTemp = CopyOf(stored);
        ReloadLobbyCharacters();
        RebuildLobbyBackground();
        custom.m_LobbyCustomDataTemp->PlayBGM();
        return CUIManager::MoveToHome();
    }
    // The working data gets its own copy and no longer shares an object with the edited one.
    // Nothing is sent when it equals the stored preset; otherwise the move home waits for the
    // reply.
    custom.m_LobbyCustomDataTemp = CopyOf(m_LobbyCustomDataEdit);
    if (CLobbyCustom::IsSameAs(custom.m_LobbyCustomDataTemp, stored)) return CUIManager::MoveToHome();
    SavePreset([] { CUIManager::MoveToHome(); });
}

bool CUILobbyCustom::OnTopMenuBackStep() {
    // One step back closes one layer: the music popup first, then the window. Unchanged data
    // leaves at once; otherwise Leave gets the player's answer.
    if (m_BGMPopup->IsShown()) {
        m_BGMPopup->OnClickClose();
        return true;
    }
    if (CLobbyCustom::IsSameAs(m_BaseLobbyCustomData, m_LobbyCustomDataEdit)) {
        CUIManager::MoveToHome();
        return true;
    }
    CUIMessageBox::QuestionMessage(GetML("LOBBY_CUSTOM_CONFIRM_SAVE"))->SetButton(Guard([this](bool yes) {
        Leave(yes);
    }));
    return true;
}

void CUILobbyCustom::OnClose() {
    m_Character->OnClose();
    if (const auto lobby = CLobbyScene::Instance()) {
        for (const auto& holder : lobby->LobbyCharacters())
            if (holder) holder->OnClickCharacter = nullptr;
    }
}

TextHash CUILobbyCustom::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_LOBBY_CUSTOM_TITLE"); }

void CUILobbyCustom::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_TITLE, TT_HELP};
}
