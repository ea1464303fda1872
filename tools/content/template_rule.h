#pragma once

#include "engine/template/template.h"

/// A further demand on the templates of one folder, such as that a character has every state and event that a battle
/// waits for. Define one at file level in tools/content:
///
///     const TemplateRule s_BattleStates("prefabs/character/", CheckBattleStates);
///
/// The check runs with an engine and with the content mounted, whenever the template or a file that it names has
/// changed. It gives its complaints, which the packer places at the template's root element.
struct TemplateRule {
    using Check = std::vector<std::string> (*)(const Template& source);

    TemplateRule(std::string_view folder, Check check);
};
