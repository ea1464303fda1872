/*
 * Registers the template tags for world sprites, meshes and models, and the attribute that hangs
 * an element on a bone. The builders run on an element and add components to its node; the bone is
 * looked up in a deferred step.
 */
#include "engine/template/template_element.h"
#include "engine/world/model.h"
#include "engine/world/sprite_renderer.h"

namespace {

void BuildMeshElement(TemplateElement& element) {
    element.AddComponent<MeshRenderer>()->SetMaterial(Shared<Material>(Assets::Load<Material>("Lit").Share()));
}

/// The model is loaded even when the template is only checked, since references may lead into it.
void BuildModelElement(TemplateElement& element) {
    const Asset<Model> model = element.Take<Asset<Model>>("source", nullptr);
    if (!model) return element.Error("a <Model> needs a source");
    model->Instantiate(element.GetNode());

    const Asset<Material> material = element.Take<Asset<Material>>("material", nullptr);
    if (!material) return;
    // Each renderer gets as many copies of the material as it has slots, so every submesh slot is
    // overridden. This has to follow Instantiate, which makes the renderers.
    for (const Handle<Renderer>& renderer : element.GetNode()->GetComponentsInChildren<Renderer>(true))
        renderer->SetMaterials({renderer->SharedMaterials().size(), Shared<Material>(material.Share())});
}

void HangOnBone(TemplateElement& element) {
    const std::optional<std::string> name = element.Take("bone");
    if (!name) return;

    // The element is captured by reference and must still exist when this runs. The name is
    // copied, as the local one is gone by then.
    element.Defer([&element, name] {
        const Handle<Node> parent = element.GetNode()->Parent();
        // The search starts from the node's parent, so the bone has to be found from there, as
        // with an element nested in a model.
        const Handle<Node> bone = parent ? parent->FindByName(*name) : nullptr;
        if (!bone) return element.Error("there is no bone " + *name);
        element.GetNode()->SetParent(bone, false);
    });
}

const TemplateTag WorldSpriteTag("WorldSprite",
                                 [](TemplateElement& element) { element.AddComponent<SpriteRenderer>(); });
const TemplateTag MeshTag("Mesh", BuildMeshElement);
const TemplateTag ModelTag("Model", BuildModelElement);
const TemplateAttributes BoneAttribute(HangOnBone);

}  // namespace
