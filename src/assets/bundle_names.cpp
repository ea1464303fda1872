/*
 * Cuts a file name down to its leading parts between underscores, which name the group it belongs
 * to.
 */
#include "assets/bundle_names.h"

#include "base/strings.h"

#include <algorithm>

static std::string LeadingNameParts(std::string_view fileName, size_t count) {
    std::vector<std::string> parts = Split(fileName, '_');
    // A name with fewer parts stays whole: "FX" remains "FX".
    parts.resize(std::min(parts.size(), count));
    return Join(parts, "_");
}

std::string BundleNames::EffectGroup(std::string_view fileName) { return LeadingNameParts(fileName, 2); }

std::string BundleNames::SoundGroup(std::string_view fileName) { return LeadingNameParts(fileName, 3); }
