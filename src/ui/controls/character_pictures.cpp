/*
 * Supplies character faces and illustrations to their holders and takes them back for reuse. A
 * synchronous face request goes from the character to a template name, then to the pool, and last
 * to a copy of a hidden pattern; the asynchronous one loads through the resource manager instead.
 * Holders pass in the picture they have and must store what they get back, because the old one may
 * have been returned. Each picture contains a node for every kind of view, and `SetType` leaves
 * one of them on.
 */
#include "ui/controls/character_pictures.h"

#include "assets/resource_manager.h"
#include "data/characters/character_tables.h"
#include "engine/template/clone.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button_parts.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <vector>

namespace {

std::string FaceTemplateName(int id) { return Format("FI_{0}", id); }

// An index past the end, or one whose view is missing, hides them all. Nodes are compared instead
// of indexes, so a node listed for two kinds stays on for both.
void ShowOnlyView(std::span<const Handle<Node>> views, size_t shown) {
    for (const Handle<Node>& view : views)
        if (view) view->SetActive(shown < views.size() && view == views[shown]);
}

Handle<CUIFaceIcon> PlaceFaceIcon(Handle<Node> object, FACE_TYPE type, Handle<Node> parent, Vec2 position) {
    const Handle<CUIFaceIcon> icon = object ? object->GetComponent<CUIFaceIcon>() : nullptr;
    // An object without the component gives null, which callers have to expect.
    if (!icon) return nullptr;

    icon->SetType(type);
    // The last holder may have dimmed it.
    icon->SetColor(1);
    // Without a parent the face keeps its place, and `position` is not used.
    if (!parent) return icon;
    object->SetParent(parent, false);
    object->SetLocalPosition({0, 0, 0});
    // Set after the local position, so that `position` has the last word on where the face sits.
    object->GetRect()->SetAnchoredPosition(position);
    object->SetLocalEulerAngles({0, 0, 0});
    object->SetLocalScale({1, 1, 1});
    return icon;
}

Handle<Node> NodeOfPictureParent(Handle<RectTransform> parent) { return parent ? parent->GetNode() : nullptr; }

/// The first face made of each template stays hidden in the pool as the pattern of the later ones: a copy comes with
/// the pattern's pictures, decoded once, where building the template again would read and decode them. The patterns
/// of the faces asked for last stay, across scenes too.
class FacePatterns {
public:
    static FacePatterns& Get() {
        static FacePatterns patterns;
        return patterns;
    }

    /// Up to twenty megabytes of faces and busts.
    static constexpr size_t Kept = 32;

    /// A face that the pool gives back, or a copy of the pattern showing `type`.
    Handle<Node> Take(const std::string& name, FACE_TYPE type) {
        // A pooled face may still show the kind of its last holder; `PlaceFaceIcon` sets the type
        // afterwards for both sources.
        if (const Handle<Node> pooled = CResourceManager::Instance()->TakePooledObject(name)) return pooled;
        const Handle<CUIFaceIcon> pattern = Find(name, true);
        if (!pattern) return nullptr;
        // The kind is set before copying, because a picture is put on its image just when a kind
        // shows it. The copy then arrives with the picture already on.
        pattern->SetType(type);
        return Clone(pattern->GetNode(), pattern->GetNode()->Parent());
    }

    /// The pattern of that face, made if there is none and `make`; it becomes the latest.
    Handle<CUIFaceIcon> Find(const std::string& name, bool make) {
        const auto isIt = [&](const Pattern& pattern) { return pattern.Name == name; };
        // A hit moves to the front even when `make` is false, so a mere lookup also protects a
        // pattern from being dropped. With A, B, C kept, asking for C gives C, A, B.
        if (const auto found = std::ranges::find_if(m_Patterns, isIt); found != m_Patterns.end()) {
            if (Usable(found->Icon)) {
                std::rotate(m_Patterns.begin(), found, found + 1);
                return m_Patterns.front().Icon;
            }
            // The node was destroyed elsewhere, so the entry is useless; it goes, and the pattern
            // is made again below if `make` allows it.
            m_Patterns.erase(found);
        }
        if (!make) return nullptr;

        const Handle<Node> made = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_FACE_ICON, name);
        const Handle<CUIFaceIcon> icon = made ? made->GetComponent<CUIFaceIcon>() : nullptr;
        if (!icon) return nullptr;
        m_Patterns.insert(m_Patterns.begin(), {name, icon});
        // The 33rd pattern pushes out the one asked for longest ago, and its node is destroyed
        // with it, as this list is what keeps it.
        if (m_Patterns.size() > Kept) {
            if (Usable(m_Patterns.back().Icon)) m_Patterns.back().Icon->GetNode()->Destroy();
            m_Patterns.pop_back();
        }
        return icon;
    }

private:
    struct Pattern {
        std::string Name;
        Handle<CUIFaceIcon> Icon;
    };

    static bool Usable(const Handle<CUIFaceIcon>& icon) { return icon && !icon->GetNode()->IsBeingDestroyed(); }

    /// The latest first.
    std::vector<Pattern> m_Patterns;
};

/// Puts the picture on its image once a kind shows that image.
void PutOnWhenShown(const Handle<Image>& image, const Asset<Sprite>& sprite) {
    // An image that already has a sprite is left alone, so switching between kinds does not fetch
    // the picture again.
    if (image && sprite && !image->GetSprite() && image->GetNode()->IsActive())
        image->SetSprite(Shared<Sprite>(sprite.Share()));
}

}  // namespace

Handle<CUIFaceIcon> CUIManager::GetFaceIcon(const std::string& name, FACE_TYPE type, Handle<Node> parent,
                                            Vec2 position) {
    return PlaceFaceIcon(FacePatterns::Get().Take(name, type), type, parent, position);
}

void CUIManager::GetAsyncFaceIcon(const std::string& name, FACE_TYPE type, Handle<Node> parent, Vec2 position,
                                  std::function<void(Handle<CUIFaceIcon>)> callback) {
    // The lambda captures nothing: name and callback are parameters, which live in the coroutine's
    // frame, while captures would die with the lambda object when this function returns.
    constexpr auto load = [](std::string name, CResourceManager::ObjectCallback onEnd) -> Routine {
        Handle<Node> loaded;
        co_await CResourceManager::Instance()->GetAsyncGameObject(RESOURCE_TYPE::RT_FACE_ICON, name,
                                                                  [&](Handle<Node> object) { loaded = object; });
        // The callback runs after a failed load as well; `PlaceFaceIcon` then turns the null node
        // into a null icon.
        onEnd(loaded);
    };
    CResourceManager::Instance()->Run(
        load(name, [=](Handle<Node> object) { callback(PlaceFaceIcon(object, type, parent, position)); }));
}

// Faces

void CUIFaceIcon::PrepareHeroFaces() {
    // Fewer than the patterns kept, so that the faces that windows then ask for do not push these out at once.
    constexpr size_t Prepared = FacePatterns::Kept * 3 / 4;
    static RoutineHandle preparing;
    // The handle is static, so calls from different windows share one preparation.
    if (preparing || !CResourceManager::Instance()) return;

    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    std::vector<std::string> owned, others;
    for (const Row<CCharacterTemplet>& character : CharacterTables::Instance().GetAllPlayerableCharacters()) {
        const Shared<CCharacterData> own = inventory.GetCharacterByID(character->ID);
        // An owned character may wear another model, whose face is the one that windows will ask
        // for. Model 0 means the character's own face.
        const int model = own ? own->GetChracterModelID() : 0;
        (own ? owned : others).push_back(FaceTemplateName(model != 0 ? model : character->FaceIconID));
    }
    owned.insert(owned.end(), others.begin(), others.end());
    // Prepared is 32 * 3 / 4 = 24. Owned characters come first, so with 20 of them four others
    // still fit.
    if (owned.size() > Prepared) owned.resize(Prepared);
    // Filtering comes after the cut: faces already kept count towards the 24 instead of making
    // room for more. The lookup also moves them to the front.
    std::erase_if(owned, [](const std::string& name) { return FacePatterns::Get().Find(name, false) != nullptr; });
    if (owned.empty()) return;

    // The latest pattern is the first asked for, so they are made from the last. The hero list shows busts and most
    // other lists faces: each is decoded in a frame of its own.
    constexpr auto prepare = [](std::vector<std::string> names) -> Routine {
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            const Handle<CUIFaceIcon> pattern = FacePatterns::Get().Find(*name, true);
            // The handle is tested again after the wait, since the pattern may have been pushed
            // out or destroyed between the two frames.
            if (pattern) pattern->SetType(FACE_TYPE::THUMBNAIL);
            co_await NextFrame();
            if (pattern) pattern->SetType(FACE_TYPE::LONGTHUMBNAIL);
            co_await NextFrame();
        }
    };
    preparing = CResourceManager::Instance()->Run(prepare(std::move(owned)));
}

// The handle is cleared before the face goes back, so the variable passed in cannot be used for a
// face that may soon belong to someone else. A null handle is fine.
void CUIFaceIcon::Return(Icon& icon) { CExtension::ReturnObject(std::exchange(icon, nullptr)); }

void CExtension::ReturnObject(Handle<CUIFaceIcon> icon) {
    if (icon) CResourceManager::Instance()->ReturnObject(icon->GetNode(), RESOURCE_TYPE::RT_FACE_ICON);
}

CUIFaceIcon::Icon CUIFaceIcon::Replace(Icon current, const std::string& name, FACE_TYPE type, Parent parent) {
    // The same face is returned as it is, without applying `type` or `parent` again. An empty name
    // means that the face was not recorded by `Replace` or the asynchronous load, so it is not
    // trusted to match.
    if (current && !current->m_strLoadedIcon.empty() && current->m_strLoadedIcon == name) return current;

    Return(current);
    const Icon icon = CUIManager::GetFaceIcon(name, type, NodeOfPictureParent(parent));
    if (icon) icon->m_strLoadedIcon = name;
    return icon;
}

CUIFaceIcon::Icon CUIFaceIcon::GetFaceIconModelCheck(Icon current, const CCharacterData& character, FACE_TYPE type,
                                                     Parent parent) {
    // A model id of 0 falls back to the face of the character's template row.
    const int modelID = character.GetChracterModelID();
    return modelID != 0 ? GetFaceIconByModelID(current, modelID, type, parent)
                        : GetFaceIcon(current, character.ID(), type, parent);
}

CUIFaceIcon::Icon CUIFaceIcon::GetFaceIconByModelID(Icon current, int modelID, FACE_TYPE type, Parent parent) {
    return Replace(current, FaceTemplateName(modelID), type, parent);
}

CUIFaceIcon::Icon CUIFaceIcon::GetFaceIcon(Icon current, int characterID, FACE_TYPE type, Parent parent) {
    const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    // For an unknown id the old face is given back and `current` becomes null, which the overload
    // below then returns. Calling that overload directly with a null row keeps the current face
    // instead.
    if (!character) Return(current);
    return GetFaceIcon(current, character, type, parent);
}

CUIFaceIcon::Icon CUIFaceIcon::GetFaceIcon(Icon current, Row<CCharacterTemplet> character, FACE_TYPE type,
                                           Parent parent) {
    return character ? Replace(current, FaceTemplateName(character->FaceIconID), type, parent) : current;
}

void CUIFaceIcon::GetAsyncFaceIcon(Icon current, int characterID, FACE_TYPE type, Parent parent, Callback callback) {
    if (const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(characterID))
        return GetAsyncFaceIcon(current, character, type, parent, std::move(callback));
    // An unknown id still answers the callback, so that the holder drops its handle to the face
    // just returned.
    Return(current);
    callback(nullptr);
}

void CUIFaceIcon::GetAsyncFaceIcon(Icon current, Row<CCharacterTemplet> character, FACE_TYPE type, Parent parent,
                                   Callback callback) {
    // No callback comes for a missing row, nor for a face that is already right: the holder keeps
    // what it has. Callers must not wait for the callback to go on.
    if (!character) return;
    const std::string name = FaceTemplateName(character->FaceIconID);
    if (current && !current->m_strLoadedIcon.empty() && current->m_strLoadedIcon == name) return;
    // A holder showing another face only gives it back here; it asks again for the new one.
    if (current) {
        Return(current);
        return callback(nullptr);
    }
    CUIManager::GetAsyncFaceIcon(name, type, NodeOfPictureParent(parent), {0, 0}, [name, callback](Icon icon) {
        // The name is recorded before the holder gets the face, so that its next request can
        // recognise it.
        if (icon) icon->m_strLoadedIcon = name;
        callback(icon);
    });
}

void CUIFaceIcon::SetType(FACE_TYPE type) {
    // The order of this list has to match the numbering of `FACE_TYPE`, which serves as the index.
    ShowOnlyView(
        std::array{m_Thumbnail, m_Turn, m_IngameSkill, m_IngameUltimateSkill, m_UltimateSkill, m_Piece, m_LongThumbnail,
                   m_Equip, m_Lobby, m_CutIn, m_Chain, m_Recruit, m_PVPRealtimeSmall, m_PVPRealtimeLarge, m_BreakPiece},
        size_t(type));
    // The views are switched first, because the pictures go just on images whose nodes are active.
    PutOnWhenShown(m_FaceImage, m_FaceSprite);
    PutOnWhenShown(m_BustImage, m_BustSprite);
}

void CUIFaceIcon::SetColor(float grey) {
    // The controller may hold a chosen list of graphics; without one, every graphic found below is
    // tinted, and colours from the template are overwritten.
    if (m_ColorController) return m_ColorController->SetColor(grey, 1);
    for (const Handle<Graphic>& graphic : GetComponentsInChildren<Graphic>(true))
        graphic->SetColor(Color{grey, grey, grey, 1});
}

void CUIFaceIcon::SetAlpha(float alpha) {
    if (m_ColorController) return m_ColorController->SetAlpha(alpha);
    for (const Handle<Graphic>& graphic : GetComponentsInChildren<Graphic>(true)) {
        // Only the alpha changes here, so a tint set earlier by `SetColor` stays.
        Color color = graphic->GetColor();
        color.a = alpha;
        graphic->SetColor(color);
    }
}

// Illustrations

Handle<CUIIllust> CUIIllust::GetIllist(Handle<CUIIllust> current, int characterID, ILLUST_TYPE type,
                                       Handle<RectTransform> parent) {
    const std::string name = Format("illust_{0}", characterID);
    // The node's name tells which character is shown, so renaming the node would make the next
    // request load the illustration again.
    if (!current || current->GetNode()->Name() != name) {
        if (current) current->Release();
        const Handle<Node> object = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_Illust, name, true);
        current = object ? object->GetComponent<CUIIllust>() : nullptr;
        if (!current) return nullptr;

        // It keeps the way it faces; place and size are the holder's.
        current->GetNode()->SetParent(NodeOfPictureParent(parent), true);
        current->GetNode()->SetLocalPosition({0, 0, 0});
        current->GetNode()->SetLocalScale({1, 1, 1});
        // Attached with its world placement kept, it would stay as large as it was outside: it takes the holder's
        // rectangle instead, which it fills with its view as the view's own shape allows.
        if (const Handle<RectTransform> rect = parent ? current->GetNode()->GetRect() : nullptr) rect->Stretch();
        current->CharacterID = characterID;
    }
    // Set for a kept illustration too, so a holder can change the view by asking again for the
    // same character.
    current->SetType(type);
    return current;
}

// The order has to match the numbering of `ILLUST_TYPE`, by which `SetType` picks the view.
std::array<Handle<Node>, 5> CUIIllust::Views() const {
    return {m_SkillSkip, m_ViewVertical, m_ViewHorizontal, m_ViewRecuritResultList, m_ViewRecuritSelect};
}

void CUIIllust::SetType(ILLUST_TYPE type) { ShowOnlyView(Views(), size_t(type)); }

void CUIIllust::SetRealPVPCharacter(Row<CCharacterTemplet> character, bool left, bool draft) {
    if (!character) return;

    const Vec2 offset = draft ? character->PVPDraftIllustPostionOffset : character->PVPIllustPostionOffset;
    // The offset is added to the present position, so a second call on the same placement moves
    // the picture further.
    if (const auto& rect = GetNode()->GetRect()) rect->SetAnchoredPosition(rect->AnchoredPosition() + offset);

    const int permille = draft ? character->PVPDraftIllustScale : character->PVPIllustScale;
    // Scales are in thousandths: 1200 gives 1.2 on each axis, and 0 keeps the present scale.
    Vec3 scale = permille != 0 ? Vec3(permille / 1000.0f) : GetNode()->LocalScale();
    const bool mirrored = left ? character->PVPIllustMirrorLeft : character->PVPIllustMirrorRight;
    // Taking the absolute value first keeps a repeated call from flipping the picture back:
    // mirrored at 1.2 gives -1.2 each time. The draft does not use the mirror settings.
    if (!draft) scale.x = std::abs(scale.x) * (mirrored ? -1 : 1);
    GetNode()->SetLocalScale(scale);
}

void CUIIllust::SetMask(bool masked) {
    for (const Handle<Node>& view : Views()) {
        // The first active view is taken as the one shown, so `SetType` has to come before this; a
        // later change of view does not carry the mask setting over.
        if (!view || !view->IsActive()) continue;
        if (const auto picture = view->GetComponentInChildren<Graphic>()) picture->SetMaskable(masked);
        return;
    }
}

void CUIIllust::Release() { CResourceManager::Instance()->ReturnObject(GetNode(), RESOURCE_TYPE::RT_Illust, true); }

void CUIIllust::ReleaseOnly() {
    CResourceManager::Instance()->ReturnObject(GetNode(), RESOURCE_TYPE::RT_Illust, false);
}
