// What a battle waits for and never gets if the content lacks it. Each of these, missing, leaves a battle hanging: a
// unit that never stands is never moved, a skill that never finishes never ends its turn, a chain whose striker calls
// nobody stops, a dark scene that is never ended stays dark, a unit without a material never finishes dying, and a
// floating text that never fades out never goes back to its pool.

#include "content/battle_checks.h"

#include "content/content_files.h"
#include "content/pack_job.h"
#include "content/template_rule.h"

#include "base/format.h"
#include "base/xml.h"
#include "data/loader/xml_parser.h"
#include "engine/animation/animator.h"
#include "engine/io/files.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"
#include "ui/battle/hud_text.h"
#include "ui/controls/tween_group.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

using Complaints = std::vector<std::string>;

/// The state that a trigger or a switched-on flag leads to from any state, or null.
const AnimatorState* StateOfTrigger(const AnimatorController& controller, std::string_view trigger) {
    const int parameter = controller.FindParameter(trigger);
    if (parameter < 0) return nullptr;
    for (const AnimatorTransition& transition : controller.AnyStateTransitions) {
        const bool byTrigger = std::ranges::any_of(transition.Conditions, [&](const AnimatorCondition& condition) {
            return condition.Parameter == parameter;
        });
        if (byTrigger && transition.To >= 0 && transition.To < std::ssize(controller.States))
            return &controller.States[transition.To];
    }
    return nullptr;
}

int CountEvents(const AnimatorState& state, std::string_view function) {
    return int(std::ranges::count(state.Events, function, &AnimationEvent::Function));
}

/// The rhythm game's attacks are its own, and wait for no skill to finish.
bool IsSkillState(const AnimatorState& state) {
    const bool tagged = state.TagHash == AnimatorHash("ST_ATTACK") || state.TagHash == AnimatorHash("ST_SKILL");
    return tagged && !state.Name.starts_with("Beat");
}

/// Every start before its end, and none left open.
bool AreDarkScenesPaired(const AnimatorState& state) {
    int open = 0;
    for (const AnimationEvent& event : state.Events) {
        if (event.Function == "EventDarkSceneStart") ++open;
        if (event.Function == "EventDarkSceneEnd" && --open < 0) return false;
    }
    return open == 0;
}

void CheckController(const AnimatorController& controller, Complaints& complaints) {
    const auto complain = [&](std::string text) { complaints.push_back(std::move(text)); };

    if (controller.States.empty() || controller.States.front().TagHash != AnimatorHash("ST_STAND"))
        complain("a battle moves only a unit that stands: its first state needs the tag ST_STAND");
    for (const char* move : {"Run", "Approach", "Return"}) {
        const int state = controller.FindState(move);
        if (state < 0 || controller.States[state].TagHash != AnimatorHash("ST_MOVE"))
            complain(Format("the move state {0} needs the tag ST_MOVE", move));
    }

    // The triggers that the battle sets, and the event that each state they lead to must raise. The strikes and
    // backups of chains are the triggers of the chain skills that every hero shares.
    const std::pair<const char*, const char*> awaited[] = {
        {"BattleEntry", "EventEntryFinish"},  {"BattleResultWin", "EventResultFinish"}, {"Strike", "EventCallStriker"},
        {"StrikeFinish", "EventCallStriker"}, {"Backup", "EventCallStriker"},
    };
    for (const auto& [trigger, event] : awaited) {
        const AnimatorState* state = StateOfTrigger(controller, trigger);
        if (!state) {
            complain(Format("no state answers the trigger {0}", trigger));
        } else if (CountEvents(*state, event) == 0) {
            complain(Format("the state {0} never raises {1}", state->Name, event));
        }
    }

    // The chain order opens when the hand is up, and what was held meanwhile must come out when it comes down.
    if (const AnimatorState* ready = StateOfTrigger(controller, "IsChainReady")) {
        if (CountEvents(*ready, "EventSkillChainReadyFinish") == 0)
            complain(Format("the state {0} never raises EventSkillChainReadyFinish", ready->Name));
        for (const AnimatorTransition& way : ready->Transitions) {
            const AnimatorState& after = controller.States.at(way.To);
            if (CountEvents(after, "EventFlushPostponeEvent") == 0 && ready->Behaviours.empty())
                complain(
                    Format("the state {0} after {1} never raises EventFlushPostponeEvent", after.Name, ready->Name));
        }
    } else {
        complain("no state answers IsChainReady, so a chain's order never opens");
    }

    for (const AnimatorState& state : controller.States) {
        if (IsSkillState(state) && CountEvents(state, "EventSkillFinish") == 0)
            complain(Format("the skill state {0} never raises EventSkillFinish", state.Name));
        if (!AreDarkScenesPaired(state))
            complain(
                Format("the state {0} does not end each EventDarkSceneStart with an EventDarkSceneEnd", state.Name));
    }
}

}  // namespace

Complaints CheckBattleCharacter(const Template& source) {
    Complaints complaints;
    const Handle<Node> model = source.Instantiate();
    if (!model) return {"the model cannot be built"};

    const Handle<CCharacter> character = model->GetComponent<CCharacter>();
    const Handle<Animator> animator = model->GetComponent<Animator>();
    const Handle<CCharacterRender> render = model->GetComponent<CCharacterRender>();
    if (!character) complaints.emplace_back("a battle unit needs a CCharacter");
    if (!animator || !animator->Controller()) {
        complaints.emplace_back("a battle unit needs an Animator with a Controller");
    } else {
        CheckController(*animator->Controller(), complaints);
    }
    if (!render || render->m_MaterialList.empty())
        complaints.emplace_back(
            "a battle unit needs a CCharacterRender whose m_ObjectList gives at least one material");
    model->DestroyNow();
    return complaints;
}

Complaints CheckFloatingTexts(const Template& source) {
    Complaints complaints;
    const Handle<Node> root = source.Instantiate();
    if (!root) return {"the template cannot be built"};

    if (const Handle<CHudText> text = root->GetComponentInChildren<CHudText>(true)) {
        const Handle<CTweenGroupPlayer> player = text->GetComponent<CTweenGroupPlayer>();
        const Shared<CTweenGroup> pop = player ? player->GetTweenGroup("Pop") : nullptr;
        const auto fades = [&](const HandlerCall& call) {
            return call.Target == Handle<Component>(text) && call.Handler && call.Handler->Name == "OnFadeComplete";
        };
        if (!pop || pop->m_TweenList.empty() || std::ranges::none_of(pop->m_OnComplete.Bound.Calls, fades))
            complaints.emplace_back(
                "a floating text goes back to its pool only when its TweenGroup \"Pop\" completes with OnFadeComplete");
    }
    root->DestroyNow();
    return complaints;
}

namespace {

const TemplateRule s_BattleCharacters("prefabs/character/", CheckBattleCharacter);
const TemplateRule s_FloatingTexts("ui/battle/", CheckFloatingTexts);

}  // namespace

namespace {

using RowValue = std::function<std::string(std::string_view)>;

/// Each row of the tables of that name, with the row's own values over the table's defaults.
void ForEachRow(const PackJob& job, std::string_view table,
                const std::function<void(const std::string& where, const RowValue& value)>& visit) {
    for (const auto& [path, file] : job.Files) {
        if (!path.starts_with("tables/") || !path.ends_with(".xml")) continue;
        if (AssetNameOf(path.substr(path.rfind('/') + 1)) != table) continue;
        const std::string location = file.Location.string();
        XmlElement root;
        try {
            root = ParseXml(Files::Read(location), location);
        } catch (const XmlError&) {
            continue;  // the table check reports it
        }
        std::map<std::string, std::string, std::less<>> defaults;
        for (const XmlElement& row : root.Children) {
            if (row.Name == "Defaults") {
                for (const XmlAttribute& attribute : row.Attributes) defaults[attribute.Name] = attribute.Value;
                continue;
            }
            if (row.Name != "Row") continue;
            visit(Format("{0}:{1}", location, row.Line), [&](std::string_view name) -> std::string {
                if (const std::string* own = row.FindAttribute(name)) return *own;
                const auto fallback = defaults.find(name);
                return fallback == defaults.end() ? std::string() : fallback->second;
            });
        }
    }
}

}  // namespace

void CheckSpecialAttackers(PackJob& job) {
    std::map<std::string, std::string> models;
    ForEachRow(job, "CharacterTemplet",
               [&](const std::string&, const RowValue& value) { models[value("ID")] = value("ModelID"); });
    ForEachRow(job, "WorldBossLeagueTemplet", [&](const std::string& where, const RowValue& value) {
        const std::string attacker = value("AttackerCharacterID");
        if (attacker.empty() || attacker == "0") return;
        const auto model = models.find(attacker);
        if (model == models.end()) {
            job.Errors.push_back(Format("{0}: the league {1} sends the special attacker {2}, which is no character",
                                        where, value("ID"), attacker));
        } else if (!job.Files.contains("prefabs/character/" + model->second + ".xml")) {
            job.Errors.push_back(
                Format("{0}: the league {1} sends the special attacker {2}, whose model {3} is no "
                       "battle unit and so never plays its strike",
                       where, value("ID"), attacker, model->second));
        }
    });
}
