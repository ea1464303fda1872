// The plain elements of the interface. The controls are templates made of these, in content/ui/base.

#include "engine/ui/vocabulary.h"

#include "base/strings.h"
#include "engine/assets/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/image_crop.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"

#include <fmt/core.h>

using Vocabulary::TakePair;
using Vocabulary::TakePlace;

namespace {

/// Adds the attributes of the element's styles, the last first, and then those of its tag's style.
void ApplyStyles(TemplateDefaults::Element& element) {
    const auto theme = Theme::Current();
    const auto apply = [&](std::string_view name) {
        const Theme::Style* style = theme->FindStyle(name);
        if (!style) return false;
        for (const auto& [attribute, value] : *style) {
            // An explicit width or height beats size when the element is placed, so once there is
            // a size, a style's width or height would override half of it.
            const bool isPartOfSize = attribute == "width" || attribute == "height";
            if (!isPartOfSize || !element.Find("size")) element.SetDefault(attribute, value);
        }
        return true;
    };

    const std::vector<std::string> names = Split(element.Find("style").value_or(""), ' ', EmptyParts::Skip);
    // The first style to set an attribute keeps it, hence the reverse walk: with style="a b", b is
    // applied, then a, then the tag's style, so b wins where they differ.
    for (auto name = names.rbegin(); name != names.rend(); ++name) apply(*name);
    apply(element.Tag());
}

/// Gives the element a rectangle. Its styles have been applied already; only their names are checked here.
void BeginElement(TemplateElement& element) {
    RectTransform::Of(element.GetNode());
    if (!element.Take("style") || !element.IsChecking()) return;

    for (const std::string& name : Split(*element.Take("style"), ' ', EmptyParts::Skip)) {
        if (!Theme::Current()->FindStyle(name)) element.Error(fmt::format("The theme has no style \"{}\"", name));
    }
}

/// Left, centre or right as the column that the element stands in; `row` is 0 for the top and 1 for the middle.
Alignment InheritedAlignment(const TemplateElement& element, int row) {
    // An anchored element stands outside its parent's layout, so the column's alignment is not
    // passed on to it and it gets the left.
    const Handle<Node> parent = element.GetNode()->Parent();
    const auto column = parent && !element.Has("anchor") ? parent->GetComponent<ColumnLayoutGroup>() : nullptr;
    // Alignments count row by row from the top left, three to a row. For row 1 in a column aligned
    // top-right, which is 2, this gives 1 * 3 + 2 % 3 = 5, the middle right. The column's own
    // alignment must be set by then.
    return Alignment(row * 3 + (column ? int(column->ChildAlignment()) % 3 : 0));
}

void SetUpGraphic(TemplateElement& element, Graphic& graphic, bool catchesTouches) {
    graphic.SetColor(element.Take("color", Color::White));
    graphic.SetRaycastTarget(element.Take("touch", catchesTouches));
}

void SetUpImage(TemplateElement& element, Image& image, bool catchesTouches) {
    SetUpGraphic(element, image, catchesTouches);
    image.SetSprite(element.Take("sprite", Shared<Sprite>()));

    const std::string glyph = element.Take("glyph").value_or("");
    if (glyph.empty()) return;
    // A glyph replaces whatever sprite was set above. One that isn't found leaves the image
    // without a sprite, which the next line reports.
    image.SetSprite(Shared<Sprite>(Assets::Find<Sprite>("glyph:" + glyph).Share()));
    if (!image.GetSprite()) element.Error(fmt::format("The icon font has no glyph \"{}\"", glyph));
}

/// What any container may have. A background stops touches, as what it hides should not be pressed.
void SetUpContainer(TemplateElement& element) {
    BeginElement(element);
    // Attributes from styles count too, as those are applied before. A glyph or touch alone makes
    // no background.
    if (element.Has("sprite") || element.Has("color")) {
        SetUpImage(element, *element.GetNode()->AddComponent<Image>(), true);
    }
    if (element.Take("clip", false)) element.GetNode()->AddComponent<RectClip>();
    if (const auto alpha = element.Take<float>("alpha"))
        element.GetNode()->AddComponent<CanvasGroup>()->SetAlpha(*alpha);
}

void SetUpGroup(TemplateElement& element, LayoutGroup& group, Alignment usual) {
    const Vocabulary::Sides padding = Vocabulary::TakeSides(element, "padding");
    // Sides runs top, right, bottom, left, while the group takes left, right, top, bottom. The
    // casts drop fractions, so a padding of 7.9 becomes 7.
    group.SetPadding({int(padding.Left), int(padding.Right), int(padding.Top), int(padding.Bottom)});
    group.SetChildAlignment(TakePlace(element, "align").value_or(usual));
}

void BuildRow(TemplateElement& element) {
    SetUpContainer(element);
    auto& row = *element.AddComponent<RowLayoutGroup>();
    SetUpGroup(element, row, InheritedAlignment(element, 1));
    row.SetSpacing(element.Take("gap", 0.0f));
    row.SetStretchAcross(element.Take("stretch", false));
}

void BuildColumn(TemplateElement& element) {
    SetUpContainer(element);
    auto& column = *element.AddComponent<ColumnLayoutGroup>();
    SetUpGroup(element, column, InheritedAlignment(element, 0));
    column.SetSpacing(element.Take("gap", 0.0f));
    column.SetStretchAcross(element.Take("stretch", true));
}

void BuildGrid(TemplateElement& element) {
    SetUpContainer(element);
    auto& grid = *element.AddComponent<GridLayoutGroup>();
    SetUpGroup(element, grid, InheritedAlignment(element, 0));
    grid.SetCellSize(TakePair(element, "cell").value_or(grid.CellSize()));
    grid.SetSpacing(TakePair(element, "gap").value_or(Vec2()));
    // If both columns and rows are given, columns wins and rows is not read.
    if (const auto columns = element.Take<int>("columns")) {
        grid.SetConstraint(GridConstraint::FixedColumnCount);
        grid.SetConstraintCount(*columns);
    } else if (const auto rows = element.Take<int>("rows")) {
        grid.SetConstraint(GridConstraint::FixedRowCount);
        grid.SetConstraintCount(*rows);
        // With a fixed number of rows the children run down one column before the next begins.
        grid.SetStartAxis(RectAxis::Vertical);
    }
}

// Takes the spare room along its parent's direction: height in a column, width in a row or under
// another parent. Two spacers in one row have the same weight of 1 and so share the room equally.
void BuildSpacer(TemplateElement& element) {
    RectTransform::Of(element.GetNode());
    const Handle<Node> parent = element.GetNode()->Parent();
    const bool inColumn = parent && parent->GetComponent<ColumnLayoutGroup>();
    const Handle<LayoutElement> wishes = element.GetNode()->AddComponent<LayoutElement>();
    inColumn ? wishes->SetFlexibleHeight(1) : wishes->SetFlexibleWidth(1);
}

void BuildImage(TemplateElement& element) {
    BeginElement(element);
    auto& image = *element.AddComponent<Image>();
    // Images let touches through unless touch says otherwise, whereas a container's background
    // catches them.
    SetUpImage(element, image, false);
    image.SetPreserveAspect(element.Take("keepShape", false));
    if (element.Take("cover", false)) element.GetNode()->AddComponent<ImageCrop>();
}

void BuildRawImage(TemplateElement& element) {
    BeginElement(element);
    SetUpGraphic(element, *element.AddComponent<RawImage>(), false);
    if (element.Take("cover", false)) element.GetNode()->AddComponent<ImageCrop>();
}

void BuildText(TemplateElement& element) {
    BeginElement(element);
    auto& text = *element.AddComponent<Text>();
    SetUpGraphic(element, text, false);
    text.SetFont(Font::Installed(element.Take("bold", false) ? FontWeight::Bold : FontWeight::Regular));
    text.SetAlignment(TakePlace(element, "align").value_or(InheritedAlignment(element, 1)));
    text.SetRichText(!element.Take("literal", false));
    text.SetShadowOffset(TakePair(element, "shadowOffset").value_or(text.ShadowOffset()));
    if (const int least = element.Take("shrink", 0); least > 0) {
        text.SetBestFit(true);
        text.SetBestFitMin(least);
    }

    text.SetText(element.Take("text").value_or(element.Text()));
    const std::string key = element.Take("key").value_or("");
    if (key.empty()) return;
    // The key is noted in a check as well as in a real build, but the component gets it only
    // outside a check.
    element.NoteTextKey(key);
    if (!element.IsChecking()) text.SetKey(key);
}

// Tags that share a builder can still look different, since ApplyStyles also looks up a style by
// tag: Panel is built as a Column, and Icon and Divider as an Image, but each may start from other
// defaults.
const TemplateTag InterfaceTags[] = {
    {"Box", SetUpContainer}, {"Row", BuildRow},           {"Column", BuildColumn}, {"Panel", BuildColumn},
    {"Grid", BuildGrid},     {"Spacer", BuildSpacer},     {"Image", BuildImage},   {"Icon", BuildImage},
    {"Divider", BuildImage}, {"RawImage", BuildRawImage}, {"Text", BuildText},
};

const TemplateDefaults ThemeStyles(ApplyStyles);

// Turns an attribute's text into a Color, as for color in SetUpGraphic. For unknown text it
// returns false and leaves the value as it was.
const TemplateValues ThemeColorValues(&TypeOf<Color>, [](TemplateElement&, std::string_view text, void* value) {
    const std::optional<Color> color = Theme::Current()->FindColor(text);
    if (color) *static_cast<Color*>(value) = *color;
    return color.has_value();
});

}  // namespace
