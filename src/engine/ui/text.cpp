/*
 * Turns a string into styled characters, lays them out in the element's rectangle and emits the
 * visible runs for drawing. Each stage is cached: changing the string raises a revision, Parsed
 * reparses when the revision or the rich-text switch differs, and Layout rebuilds when any input
 * in its key differs. Size queries and AppendDraw both go through Layout, so public fields can be
 * set directly and are picked up at the next call.
 */
#include "engine/ui/text.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_resources.h"

namespace engine::ui {

SPROUT_REGISTER_COMPONENT(Text, engine::ui::Graphic)

void Text::Describe(TypeBuilder<Text>& t) {
    // What it reads follows the language preference; the state it shows is
    // hashed where that state lives.
    t.Field("text", &Text::text_).NotHashed()
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("richText", &Text::richText)
        .Method("SetText", &Text::SetText);
}

// An equal string leaves the revision alone, so rewriting the same text every frame costs a
// comparison and no new parse or layout.
void Text::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    ++revision_;
}

void Text::AssignText(std::string_view value) {
    if (value == text_) return;
    text_.assign(value);
    ++revision_;
}

const RichText& Text::Parsed() {
    // The revision starts at 1 and the parsed one at 0, so the first call always parses, even for
    // an empty text.
    if (parsedRevision_ != revision_ || parsedRich_ != richText) {
        ParseRichText(text_, richText, parsed_);
        parsedRevision_ = revision_;
        parsedRich_ = richText;
    }
    return parsed_;
}

const TextLayout& Text::Layout() {
    const RichText& rich = Parsed();
    // Every field that affects the layout must be in this key or compared beside it, as the font
    // is; one left out would keep showing a stale layout. Colour and verticalOverflow are absent
    // because only AppendDraw reads them.
    LayoutKey key;
    key.revision = revision_;
    key.measurer = TextMeasurerGeneration();
    key.box = rectTransform().Size();
    key.fontSize = fontSize;
    key.lineSpacing = lineSpacing;
    key.style = fontStyle;
    key.alignment = alignment;
    key.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    key.rich = richText;
    if (key == layoutKey_ && font == layoutFont_) return layout_;
    layoutKey_ = key;
    layoutFont_ = font;
    TextLayoutSettings s;
    s.font = font;
    s.fontSize = fontSize;
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
    s.alignment = alignment;
    s.wrap = key.wrap;
    s.truncate = false;  // the draw leaves out lines past the bottom; sizes count them all
    s.lineSpacing = lineSpacing;
    s.box = key.box;
    LayoutText(rich, s, CurrentTextMeasurer(), layout_);
    return layout_;
}

float Text::PreferredWidth() { return Layout().unwrappedWidth; }
float Text::PreferredHeight() { return Layout().height; }

// The height is wrapped at the rectangle's present width, so the width has to be settled before
// axis 1 is asked for.
LayoutSizes Text::GetLayoutSizes(int axis) {
    return {0, axis == 0 ? PreferredWidth() : PreferredHeight(), 0};
}

void Text::AppendDraw(const UiDrawContext& ctx, UiDrawList& list) {
    const TextLayout& l = Layout();
    if (l.runs.empty()) return;
    // Layout has just brought the parse up to date, so the style indices in its runs match this
    // table.
    const RichText& rich = Parsed();
    // The length of a transformed unit vector gives the canvas scale, which is applied to font
    // size and run width; positions get it through ToOutput.
    const Vec3 up = ctx.matrix.ApplyVector({0, 1, 0});
    const float scale = up.Length();
    // Text directions in output space (the y flip of screen output included).
    const Vec2 o0 = ctx.ToOutput({0, 0});
    const Vec2 right = (ctx.ToOutput({1, 0}) - o0).Normalized();
    const Vec2 down = (ctx.ToOutput({0, -1}) - o0).Normalized();
    const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
    const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
    const float boxTop = ctx.localRect.y + ctx.localRect.height;
    const bool truncate = verticalOverflow == VerticalWrapMode::Truncate;

    UiDrawItem item;
    item.kind = UiDrawKind::Text;
    item.canvas = ctx.canvas;
    item.color = color * ctx.multiplier;
    // The item refers to its runs as a range in the shared list, so nothing else may append runs
    // until runCount is set.
    item.firstRun = static_cast<std::uint32_t>(list.runs.size());
    item.clipped = ctx.clipped;
    item.clip = ctx.clip;
    for (const TextLine& line : l.lines) {
        // Whole lines are dropped. In a box 50 high with lines of 20, the third would end at 60
        // and is left out along with all after it; the 0.001 absorbs rounding when a line fits
        // exactly.
        if (truncate && line.top + line.height > ctx.localRect.height + 0.001f) break;
        for (std::uint32_t r = line.firstRun; r < line.firstRun + line.runCount; ++r) {
            const TextRun& run = l.runs[r];
            const RichStyle& st = rich.styles[run.style];
            Color c = (st.hasColor ? st.color : color) * ctx.multiplier;
            if (c.a <= 0.002f) continue;  // hidden letters keep their room but draw nothing
            UiTextRunDraw d;
            // A view into the cached layout's text, not a copy: it holds only until this element
            // is laid out again or destroyed.
            d.text = std::string_view(l.utf8).substr(run.textOffset, run.textBytes);
            d.font = font;
            d.size = run.size * scale;
            d.bold = bold || st.bold;
            d.italic = italic || st.italic;
            d.color = c;
            // Layout tops grow downward while the local rectangle's y grows upward. With y = -25
            // and height 50, boxTop is 25 and a run at top 20 lands at y = 5.
            d.position = ctx.ToOutput({ctx.localRect.x + run.x, boxTop - run.top});
            d.right = right;
            d.down = down;
            d.width = run.width * scale;
            list.runs.push_back(d);
        }
    }
    item.runCount = static_cast<std::uint32_t>(list.runs.size()) - item.firstRun;
    // When every run was hidden or truncated, no item is added.
    if (item.runCount) list.items.push_back(item);
}

}  // namespace engine::ui
