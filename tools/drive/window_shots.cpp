#include "drive/window_shots.h"

#include "drive/screen.h"
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/framework/window.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>

namespace {

/// Frames a window must stay as it is before its picture: a quarter of a second.
constexpr int StillFramesToSettle = 15;
/// Frames after which a window that never stops moving is pictured anyway: three seconds.
constexpr int MostOpenFrames = 180;
/// Frames for which a window opened over another may hold up that one's picture while it fades or slides in: a second.
/// One that still moves after that is looping rather than coming in.
constexpr int MostComingFrames = 60;
/// How far below the window's root the nodes are watched: deep enough for a popup's panel sliding or scaling in,
/// shallow enough that a spinning icon or a pulsing button inside does not keep it moving.
constexpr int WatchedDepth = 3;

void Mix(size_t& signature, float value) {
    const auto rounded = static_cast<long>(std::lround(value * 2));
    signature ^= std::hash<long>{}(rounded) + 0x9e3779b97f4a7c15ULL + (signature << 6) + (signature >> 2);
}

/// Where the window's nodes near the root are on screen, how many of them show, and how opaque its group is.
void Sign(const Node& node, int depth, size_t& signature) {
    if (!node.IsActiveInTree()) return;
    if (const Handle<RectTransform> rect = node.GetComponent<RectTransform>())
        for (const Vec3& corner : rect->WorldCorners()) {
            Mix(signature, corner.x);
            Mix(signature, corner.y);
        }
    if (const Handle<CanvasGroup> group = node.GetComponent<CanvasGroup>()) Mix(signature, group->Alpha() * 100);
    if (depth >= WatchedDepth) return;
    Mix(signature, float(node.ChildCount()));
    for (const Node* child : node.ChildList()) Sign(*child, depth + 1, signature);
}

/// Whether a reward popup shows at least its first item, grown in.
bool ShowsAnItem(const Node& popup) {
    const Handle<Node> slot = popup.FindByName("m_ItemThumbnailSlot", false);
    return slot && slot->IsActiveInTree();
}

}  // namespace

WindowShots::WindowShots(std::filesystem::path folder, bool check, std::ostream& output)
    : m_Folder(std::move(folder)), m_Check(check), m_Output(output) {
    std::filesystem::create_directories(m_Folder);
}

bool WindowShots::Watch::Settled() const { return StillFrames >= StillFramesToSettle; }

bool WindowShots::Watch::Coming() const { return !Settled() && OpenFrames < MostComingFrames; }

void WindowShots::Observe() {
    if (!Display::IsDrawing()) return;
    const CUIManager& manager = CUIManager::Instance();
    std::set<const CUIWindow*> open;
    const auto watch = [&](const Handle<CUIWindow>& window, bool pictures) {
        if (!window || !window->IsOpen || !window->GetNode()->IsActiveInTree()) return;
        open.insert(window.Get());
        size_t signature = 0;
        Sign(*window->GetNode(), 0, signature);
        const auto [place, opening] = m_Watched.try_emplace(window.Get());
        Watch& watched = place->second;
        if (opening) watched = {.Name = window->Name(), .Pictures = pictures, .OpenedAs = ++m_Opened};
        // A reward popup reveals its items one by one after its banner has come in, and may keep still a moment
        // before the first: an empty panel is not its picture.
        const Handle<CUIRewardPopup> reward = window.As<CUIRewardPopup>();
        const bool revealing = reward && reward->IsPlaying() && !ShowsAnItem(*window->GetNode());
        watched.StillFrames = !opening && !revealing && signature == watched.Signature ? watched.StillFrames + 1 : 0;
        watched.Signature = signature;
        ++watched.OpenFrames;
    };
    for (const Handle<CUIWindow>& window : manager.LoadWindowDic()) watch(window, true);
    for (const Handle<CUIWindow>& box : manager.GetAllNotiWindows()) watch(box, false);
    std::erase_if(m_Watched, [&](const auto& watched) { return !open.contains(watched.first); });
    // Through black from one screen to the next, nothing is shown as it is.
    const Handle<Image> black = CUIRoot::IsNull() ? nullptr : CUIRoot::Instance()->BlackPanel();
    const bool throughBlack = black && black->GetNode()->IsActiveInTree();

    for (const auto& entry : m_Watched) {
        const Watch& watched = entry.second;
        if (!watched.Pictures || m_Pictured.contains(watched.Name)) continue;
        const bool coveredByMoving = std::ranges::any_of(m_Watched, [&](const auto& other) {
            return other.second.OpenedAs > watched.OpenedAs && other.second.Coming();
        });
        if ((watched.Settled() && !coveredByMoving && !throughBlack) || watched.OpenFrames >= MostOpenFrames)
            Picture(watched.Name, watched.Settled());
    }
}

void WindowShots::Picture(const std::string& name, bool settled) {
    m_Pictured.insert(name);
    const std::string file = name + ".png";
    FrameRenderer::SaveScreenshot(m_Folder / file);
    if (!settled) m_Output << "window " << file << ": still moving after " << MostOpenFrames << " frames\n";
    if (m_Check)
        for (const std::string& fault : ShownNodes::Faults(true)) m_Output << "check " << file << ": " << fault << '\n';
}
