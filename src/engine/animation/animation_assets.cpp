/*
 * Reads animation clips and animator controllers from their XML files, and also finds clips that
 * are stored inside a model.
 */
#include "engine/animation/animation_xml.h"
#include "engine/assets/assets.h"
#include "engine/world/model.h"

namespace {

std::shared_ptr<AnimationClip> LoadClipFile(const AssetFile& file) {
    auto clip = ReadAnimationClip(ParseXml(file.Bytes, file.Path), file.Path);
    clip->Name = file.Name;
    return clip;
}

/// "Model:Clip".
std::shared_ptr<AnimationClip> FindModelClip(std::string_view name) {
    // Splits at the first colon: "Hero:Run" loads the model "Hero" and asks it for "Run". Without
    // a colon, or when the model does not load, the result is null.
    const size_t colon = name.find(':');
    if (colon == name.npos) return nullptr;
    const Asset<Model> model = Assets::Load<Model>(name.substr(0, colon));
    return model ? model->FindClip(name.substr(colon + 1)).Std() : nullptr;
}

std::shared_ptr<AnimatorController> LoadControllerFile(const AssetFile& file) {
    auto controller = ReadAnimatorController(ParseXml(file.Bytes, file.Path), file.Path);
    controller->Name = file.Name;
    return controller;
}

const AssetLoader<AnimationClip> AnimationClipLoader({".clip"}, LoadClipFile, nullptr, FindModelClip);
const AssetLoader<AnimatorController> AnimatorControllerLoader({".controller"}, LoadControllerFile);

}  // namespace
