#include "ui/battle/hud_text.h"

#include "assets/resource_manager.h"
#include "engine/scene/random.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "ui/battle/hud.h"
#include "ui/controls/text.h"
#include "ui/controls/tween_group.h"

#include <cmath>
#include <numbers>

void CHudText::Initialize(Handle<Node> target, Handle<RectTransform> parent, const std::string& text, bool showBreak,
                          std::function<void()> onEnd) {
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
    GetRect()->SetAnchoredPosition(at + RandomOffset);
    GetNode()->SetAsLastSibling();
    m_Text->SetText(text);
    if (m_BreakObject) m_BreakObject->SetActive(showBreak);
    if (const auto player = GetComponent<CTweenGroupPlayer>()) player->Play("Pop");
}

void CHudText::LateUpdate() {
    if (m_TargetTransform)
        GetRect()->SetAnchoredPosition(CUIHud::ConvertWorldToScreenPosition(m_TargetTransform->Position()) +
                                       RandomOffset);
}

void CHudText::OnFadeComplete() {
    if (m_OnEnd) std::exchange(m_OnEnd, {})();
    m_TargetTransform = nullptr;
    CResourceManager::Instance()->ReturnObject(GetNode(), RESOURCE_TYPE::RT_UI);
}
