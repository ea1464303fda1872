#include "ui/battle/hud_text.h"

#include "assets/resource_manager.h"
#include "engine/scene/random.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "ui/battle/hud.h"
#include "ui/controls/text.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/ui_root.h"

#include <cmath>
#include <numbers>

void CHudText::Initialize(Handle<Node> target, Handle<RectTransform> parent, const std::string& text, bool showBreak,
                          std::function<void()> onEnd) {
    if (!m_Transform) m_Transform = Handle<RectTransform>(GetRect());
    m_OnEnd = std::move(onEnd);
    m_TargetTransform = target;
    // Uniform over the disc: the radius goes with the square root.
    auto& random = Random::Presentation();
    const float angle = random.Range(0.f, 2 * std::numbers::pi_v<float>);
    const float radius = std::sqrt(random.Value()) * m_fPositionOffset;
    RandomOffset = {std::cos(angle) * radius, std::sin(angle) * radius};

    GetNode()->SetParent(parent->GetNode(), false);
    // A text floats over its parent: a panel that lays out its children must not place it too.
    GetNode()->GetOrAddComponent<LayoutElement>()->SetIgnoreLayout(true);
    GetNode()->SetLocalScale({1, 1, 1});
    GetNode()->SetLocalRotation(IdentityRotation);
    const Vec2 at = target ? CUIHud::ConvertWorldToScreenPosition(target->Position()) : Vec2{};
    m_Transform->SetAnchoredPosition(at + RandomOffset);
    GetNode()->SetAsLastSibling();
    m_Text->ChangeFontAsset();
    m_Text->SetText(text);
    if (m_BreakObject) m_BreakObject->SetActive(showBreak);
    // Before the pop, whose rise starts from where the text stands.
    KeepOnScreen();
    if (const auto player = GetComponent<CTweenGroupPlayer>()) player->Play("Pop");
}

void CHudText::LateUpdate() {
    if (m_TargetTransform && m_Transform)
        m_Transform->SetAnchoredPosition(CUIHud::ConvertWorldToScreenPosition(m_TargetTransform->Position()) +
                                         RandomOffset);
    KeepOnScreen();
}

void CHudText::KeepOnScreen() {
    const Handle<RectTransform> screen = CUIRoot::CanvasRect;
    const Handle<RectTransform> rect = m_Transform ? m_Transform : Handle<RectTransform>(GetRect());
    if (!screen || !rect || rect->Width() <= 0 || rect->Height() <= 0) return;
    const Rect box = rect->BoundsIn(*screen->GetNode());
    if (box.IsEmpty()) return;
    const Vec2 scale = box.Size() / rect->Size();
    // The words stand in the middle of a box made wide enough for the longest of them: only the words must be seen.
    const Vec2 words = glm::min(Vec2{m_Text->PreferredWidth(), m_Text->PreferredHeight()} * scale, box.Size());
    const Vec2 low = box.Center() - words / 2.f, high = box.Center() + words / 2.f;
    const Rect area = screen->LocalRect();
    const auto overflow = [](float from, float to, float min, float max) {
        return from < min ? min - from : to > max ? max - to : 0.f;
    };
    const Vec2 shift{overflow(low.x, high.x, area.x, area.XMax()), overflow(low.y, high.y, area.y, area.YMax())};
    if (shift == Vec2{}) return;
    // The shift is measured on the screen; the text moves in its parent, which its own pop scale does not shrink.
    const Vec2 ownScale = Vec2(GetNode()->LocalScale());
    rect->SetAnchoredPosition(rect->AnchoredPosition() + shift * ownScale / scale);
}

void CHudText::OnFadeComplete() {
    if (m_OnEnd) std::exchange(m_OnEnd, {})();
    m_TargetTransform = nullptr;
    CResourceManager::Instance()->ReturnObject(GetNode(), RESOURCE_TYPE::RT_UI);
}
