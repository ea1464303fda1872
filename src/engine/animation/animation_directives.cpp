// Controllers and clips written inside templates.

#include "engine/animation/animation_xml.h"
#include "engine/animation/animator.h"
#include "engine/template/template_element.h"
#include "engine/timeline/tracks.h"

namespace {

// Lets a template hold a Controller or Clip element by copying it into the XML form that the file
// readers parse, so both ways of writing share one set of rules. Children are copied with it, and
// only attributes listed for a tag are taken from the template element. The parsed result goes to
// the node's Animator or MotionClip; a mistake is reported on the element and leaves null in its
// place.
XmlElement TakeAsXml(TemplateElement& element) {
    XmlElement xml{.Name = element.Tag()};
    for (const std::string& name : AnimationAttributes(xml.Name)) {
        if (std::optional<std::string> value = element.Take(name)) xml.Attributes.push_back({name, std::move(*value)});
    }
    for (TemplateElement* child : element.Children()) xml.Children.push_back(TakeAsXml(*child));
    return xml;
}

/// Null, and reported at the template's own line, when it has a mistake.
template <class T>
std::shared_ptr<T> ReadInline(TemplateElement& element,
                              std::shared_ptr<T> (*read)(const XmlElement&, const std::string&)) {
    try {
        return read(TakeAsXml(element), "");
    } catch (const XmlError& error) {
        // The reader's text has the form "file:line: message", so it is cut after the first space.
        // Text without a space is kept whole, because npos + 1 wraps to 0.
        const std::string_view message = error.what();
        element.Error(message.substr(message.find(' ') + 1));
        return nullptr;
    }
}

const TemplateDirective ControllerDirective("Controller", [](TemplateElement& element) {
    element.GetNode()->GetOrAddComponent<Animator>()->SetController(ReadInline(element, ReadAnimatorController));
});

const TemplateDirective ClipDirective("Clip", [](TemplateElement& element) {
    const auto clip = ReadInline(element, ReadAnimationClip);
    const Handle<MotionClip> motion = element.GetNode()->GetComponent<MotionClip>();
    if (!motion) return element.Error("a <Clip> stands in a MotionClip; elsewhere, write a <Controller>");
    motion->Clip = clip;
});

}  // namespace
