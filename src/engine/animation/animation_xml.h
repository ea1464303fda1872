#pragma once

#include "base/xml.h"
#include "engine/animation/animator_controller.h"

// The written forms of clips and controllers: see docs/animation.md. Mistakes throw `XmlError`, which names `file`.

std::shared_ptr<AnimationClip> ReadAnimationClip(const XmlElement& element, const std::string& file);
std::shared_ptr<AnimatorController> ReadAnimatorController(const XmlElement& element, const std::string& file);

/// The attributes that an element of these forms may have; none for a tag that is not theirs.
std::vector<std::string> AnimationAttributes(std::string_view tag);
