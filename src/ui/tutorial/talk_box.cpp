/*
 * Fills, places and sizes a talk box through node and component handles that its owner supplies.
 * Each call returns early when a handle it depends on is null, so a partly wired box still works.
 * The one borrowed resource is the portrait sprite, which goes back to the resource manager when
 * the picture changes or is hidden.
 */
#include "ui/tutorial/talk_box.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/lists/layout_groups.h"

namespace {
struct AnchorPlace {
    Vec2 point;
    Vec2 offset;
};

/// By `TUTORIAL_TALKBOX_ANCHOR`: left, centre, right, each at the top, centre and bottom.
constexpr AnchorPlace AnchorPlaces[] = {
    {{0, 1}, {40, -20}},  {{0, 0.5f}, {40, 0}}, {{0, 0}, {40, 20}},    {{0.5f, 1}, {0, -20}}, {{0.5f, 0.5f}, {0, 0}},
    {{0.5f, 0}, {0, 20}}, {{1, 1}, {-40, -20}}, {{1, 0.5f}, {-40, 0}}, {{1, 0}, {-40, 20}},
};
}  // namespace

void CTutorialTalkBox::SetTexts(const std::string& name, const std::string& text) {
    if (!m_TalkBoxText || !m_TalkBoxNameText) return;
    // The text node is off while the name, text and fit mode change, so that it comes back with
    // all three in place.
    m_TalkBoxText->GetNode()->SetActive(false);
    m_TalkBoxNameText->SetText(name);
    m_TalkBoxText->SetText(text);
    if (m_TalkBoxSizeFitter) m_TalkBoxSizeFitter->SetHorizontalFit(FitMode::PreferredSize);
    m_TalkBoxText->GetNode()->SetActive(true);
}

void CTutorialTalkBox::SetPortrait(int talkImage) {
    if (!m_TalkThumbnail) return;
    if (talkImage == 0) {
        m_TalkThumbnail->GetNode()->SetActive(false);
        ReleasePortrait();
        return;
    }
    const std::string name = Format("TT_{0}", talkImage);
    const Shared<Sprite>& held = m_TalkThumbnail->GetSprite();
    // The same portrait on the next line keeps its sprite: with talkImage 7 and "TT_7" already
    // held, nothing is returned or loaded.
    if (!held || held->Name() != name) {
        ReleasePortrait();
        const auto resources = CResourceManager::Instance();
        m_TalkThumbnail->SetSprite(resources ? resources->GetSprite(RESOURCE_TYPE::RT_TUTORIAL, name) : nullptr);
    }
    m_TalkThumbnail->GetNode()->SetActive(true);
}

void CTutorialTalkBox::ReleasePortrait() {
    if (!m_TalkThumbnail) return;
    if (const Shared<Sprite> held = m_TalkThumbnail->GetSprite()) {
        if (const auto resources = CResourceManager::Instance()) resources->ReturnSprite(held);
    }
    m_TalkThumbnail->SetSprite(nullptr);
}

void CTutorialTalkBox::SetTalkAnchor(int anchor) {
    if (!m_TalkBoxObj || m_TalkBoxObj->ChildCount() == 0) return;
    if (anchor < 0 || anchor >= int(std::size(AnchorPlaces))) return;
    const Handle<RectTransform> box = RectTransform::Of(m_TalkBoxObj->Child(0));
    if (!box) return;
    // Anchor 2 gives point {0, 0} and offset {40, 20}: the box's bottom left corner sits 40 right
    // of and 20 above its parent's.
    const AnchorPlace& place = AnchorPlaces[anchor];
    box->SetAnchors(place.point, place.point);
    box->SetPivot(place.point);
    box->SetAnchoredPosition(place.offset);
}

void CTutorialTalkBox::Show(bool catchTouches) {
    if (!m_TalkBoxObj) return;
    m_TalkBoxObj->SetActive(true);
    if (const Handle<Image> image = m_TalkBoxObj->GetComponent<Image>()) image->SetRaycastTarget(catchTouches);
}

void CTutorialTalkBox::UpdateTalkBoxSize(Handle<RectTransform> rect, float maxWidth) {
    if (!m_TalkBoxSizeFitter || !rect) return;
    // With a maxWidth of 900, a width of 899 keeps the preferred fit and 1200 is cut to 900. A box
    // already cut to 900 stays unconstrained on the next call, so the two modes do not alternate.
    if (rect->Width() < maxWidth) {
        m_TalkBoxSizeFitter->SetHorizontalFit(FitMode::PreferredSize);
        return;
    }
    m_TalkBoxSizeFitter->SetHorizontalFit(FitMode::Unconstrained);
    if (rect->Width() != maxWidth) rect->SetSize(RectAxis::Horizontal, maxWidth);
}
