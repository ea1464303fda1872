/*
 * Flies a pooled icon from a world position to a counter: Initialize places it and starts the
 * tween, whose end calls OnArrive to return the icon to the pool and notify the caller.
 */
#include "ui/battle/hud_drop_item.h"

#include "assets/resource_manager.h"
#include "engine/tween/tweens.h"
#include "ui/battle/hud.h"

void CHudDropItem::Initialize(Handle<RectTransform> target, Handle<RectTransform> parent, Vec3 worldPosition,
                              DROP_ITEM_TYPE _eDropItemType, std::function<void()> callback) {
    if (!m_Transform) m_Transform = GetRect();
    const auto node = GetNode();
    node->SetParent(parent->GetNode(), false);
    // A reused icon may still carry the scale and rotation of its last flight.
    node->SetLocalScale({1, 1, 1});
    node->SetLocalRotation(IdentityRotation);
    m_Transform->SetAnchoredPosition(CUIHud::ConvertWorldToScreenPosition(worldPosition));
    node->SetAsLastSibling();
    for (size_t i = 0; i < m_Images.size(); ++i) m_Images[i]->SetActive(int(i) == int(_eDropItemType));
    m_Callback = std::move(callback);

    // Under the counter, so that the flight ends on it wherever the layout puts it meanwhile.
    m_TargetTransform = target;
    // The position was set under the first parent; this second move keeps the icon where it
    // stands, so the tween to {0, 0} closes the remaining distance.
    node->SetParent(target->GetNode(), true);
    Tweens::Property(m_Transform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, Vec2{0, 0},
                     DURATION_MOVE)
        .SetEase(Ease::OutQuart)
        .OnComplete([this] { OnArrive(); });
}

void CHudDropItem::OnArrive() {
    m_TargetTransform = nullptr;
    CResourceManager::Instance()->ReturnObject(GetNode(), RESOURCE_TYPE::RT_UI);
    // The callback is taken out of the member before it runs, so one that reuses this icon at once
    // does not lose the new callback.
    if (auto callback = std::exchange(m_Callback, {})) callback();
}
