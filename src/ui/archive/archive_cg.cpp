#include "ui/archive/archive_cg.h"

#include "assets/resource_manager.h"
#include "data/archive/archive_records.h"
#include "data/archive/archive_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/render/display.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/archive/archive_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "ui/controls/toggle.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

#include <algorithm>

namespace {

using CG_TYPE = CUIEnums::CG_TYPE;

Shared<Texture> LoadPicture(const SArchiveCG& data) {
    if (!ArchiveAssets::IsPlainAssetName(data.TextureName) || data.BundleName().empty()) return nullptr;
    return CResourceManager::Instance()->GetTexture(data.BundleName(), data.TextureName);
}

void SetAlpha(const Handle<RawImage>& image, float alpha) {
    Color color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
}

}  // namespace

bool ArchiveAssets::IsPlainAssetName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// A picture

bool SArchiveCG::IsLock() const {
    switch (Type) {
        case CG_TYPE::EVENT:
        case CG_TYPE::EVENT_DUNGEON: return !CArchiveManager::Instance().IsOpenEventDungeon(DungeonID);
        case CG_TYPE::DUNGEON:
        case CG_TYPE::DUNGEON_RENEWAL:
            return !StageTables::Instance().GetDungeonTemplet(DungeonID) ||
                   !CDungeonDataManager::Instance().IsDungeonClear(DungeonID);
        default: return true;
    }
}

std::string SArchiveCG::BundleName() const {
    if (Type == CG_TYPE::EVENT) return "texture/event_dungeon";
    if (Type == CG_TYPE::DUNGEON || Type == CG_TYPE::EVENT_DUNGEON || Type == CG_TYPE::DUNGEON_RENEWAL)
        return "texture/scenariocg";
    return {};
}

void CUIArchiveCGScrollCell::SetLockLook(bool locked) {
    m_TextScenarioName->GetNode()->SetActive(!locked);
    m_RawImage_CG->GetNode()->SetActive(!locked);
    m_LockObj->SetActive(locked);
}

void CUIArchiveCGScrollCell::UpdateContent(const SArchiveCG& data) {
    SetLockLook(true);
    Symbol name;
    if (data.Type == CG_TYPE::EVENT) {
        const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(data.EventID);
        if (!event) return;
        name = event->NameIDSymbol;
    } else if (int(data.Type) >= 0 && data.Type <= CG_TYPE::DUNGEON_RENEWAL) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(data.DungeonID);
        if (!dungeon) return;
        name = dungeon->NameIDSymbol;
    } else {
        return;
    }
    m_TextScenarioName->SetText(GetML(name));
    if (data.IsLock()) return;
    if (!m_RawImage_CG->GetTexture() || m_strTextureName != data.TextureName) {
        if (const auto texture = LoadPicture(data)) {
            m_strTextureName = data.TextureName;
            m_RawImage_CG->SetTexture(texture);
        }
    }
    SetLockLook(false);
}

void CUIArchiveCGScrollCell::Release() {
    if (const auto texture = m_RawImage_CG->GetTexture()) {
        CResourceManager::Instance()->ReturnTexture(texture);
        m_RawImage_CG->SetTexture(nullptr);
    }
    m_strTextureName.clear();
}

// The tab

void CUIArchiveCG::Initialize() {
    if (m_IsInit) return;
    archiveCGList.clear();
    eventCGList.clear();
    storyCGList.clear();
    for (const auto row : ArchiveTables::Instance().GetArchiveCGTemplets().All()) {
        // A picture of no event is filed as event 0.
        if (row->EventID < 1) {
            (row->CGType == CG_TYPE::DUNGEON_RENEWAL ? storyCGList : archiveCGList)
                .push_back(SArchiveCG{row->DungeonID, 0, row->CGType, row->CGImage});
        } else if (const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(row->EventID);
                   event && event->CodexUse) {
            eventCGList.push_back(SArchiveCG{row->DungeonID, row->EventID, row->CGType, row->CGImage});
        }
    }
    const auto sortOf = [](const SArchiveCG& entry) {
        const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(entry.EventID);
        return event ? event->CodexSort : 0;
    };
    std::ranges::stable_sort(eventCGList, {}, sortOf);
    m_ScrollView->OnClickAction = Guard([this](const SArchiveCG& data) { OnClickCG(data); });
    m_ToggleGroup->InitToggleGroup(Guard([this](int n) { OnClickSubTab(n); }));
    m_IsInit = true;
}

void CUIArchiveCG::Open() {
    Initialize();
    GetNode()->SetActive(true);
    m_RootCG->SetActive(false);
    m_ToggleGroup->GetNode()->SetActive(true);
    m_ToggleGroup->SetIsOnWithoutNotify(int(CG_TAB::CG_TAB_STORY));
    SetCGPage(int(CG_TAB::CG_TAB_STORY));
}

void CUIArchiveCG::SetCGPage(int n) {
    const std::vector<SArchiveCG>* entries = nullptr;
    const char* title = nullptr;
    switch (CG_TAB(n)) {
        case CG_TAB::CG_TAB_ORIGIN_STORY: entries = &archiveCGList, title = "SYS_ARCHIVE_CG_ORIGIN_STORY"; break;
        case CG_TAB::CG_TAB_EVENT_STORY: entries = &eventCGList, title = "SYS_EVENT_STORY_MAIN"; break;
        case CG_TAB::CG_TAB_STORY: entries = &storyCGList, title = "SYS_ARCHIVE_CG_STORY"; break;
    }
    if (entries) {
        m_TitleText->SetText(GetML(title));
        m_Shown = *entries;
        m_ScrollView->SetData(m_Shown, false, true);
    }
    m_CurrentCGTab = n;
}

void CUIArchiveCG::OnClickSubTab(int n) {
    if (n != m_CurrentCGTab) SetCGPage(n);
}

void CUIArchiveCG::OnClickCG(const SArchiveCG& data) {
    if (data.IsLock()) return;
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->SetHideUI(true);
    m_RootCG->SetActive(true);
    if (const auto texture = LoadPicture(data)) m_RawImageCG->SetTexture(texture);
    m_RawImageCG->SetEnabled(true);

    // The picture keeps its 2:1 shape and covers the canvas, cut at the sides or at top and bottom.
    const Vec2 canvas = CUIRoot::CanvasRect ? CUIRoot::CanvasRect->Size() : Vec2(1280, 720);
    const Vec2 screen(Display::Size());
    const float aspect = screen.y > 0 ? screen.x / screen.y : 2.0f;
    const auto rect = m_RawImageCG->GetRect();
    rect->SetSizeDelta(aspect < 2 ? Vec2(2 * canvas.y, canvas.y) : Vec2(canvas.x, canvas.x / 2));
    rect->SetAnchoredPosition(Vec2(0, 0));
    Tweens::KillAll(m_RawImageCG);
    Tweens::Value(m_RawImageCG, m_RawImageCG->GetColor().a, 1, 0.5f,
                  [image = m_RawImageCG](float alpha) { SetAlpha(image, alpha); });
}

void CUIArchiveCG::OnClickCloseCG() {
    Tweens::KillAll(m_RawImageCG);
    Tweens::Value(m_RawImageCG, m_RawImageCG->GetColor().a, 0, 0.5f, [image = m_RawImageCG](float alpha) {
        SetAlpha(image, alpha);
    }).OnComplete(Guard([this] {
        if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->SetHideUI(false);
        m_RawImageCG->SetEnabled(false);
        m_RootCG->SetActive(false);
    }));
}

void CUIArchiveCG::Close() {
    m_ToggleGroup->GetNode()->SetActive(false);
    GetNode()->SetActive(false);
    // The whole-screen picture lies over the window rather than in this page, so it leaves with the page.
    m_RootCG->SetActive(false);
    m_ScrollView->Release();
    if (const auto texture = m_RawImageCG->GetTexture()) {
        CResourceManager::Instance()->ReturnTexture(texture);
        m_RawImageCG->SetTexture(nullptr);
    }
}

void CUIArchiveCG::UpdateCells() { m_ScrollView->UpdateCells(); }
