#pragma once
// Text: a string laid out in the element's rectangle. With `richText` the
// tags of rich_text.h style it (a "<color=#00000000>" part is laid out but
// not drawn, so revealing letters one by one never moves the others).
// Character counts and positions are in characters, not bytes.
#include <cstdint>
#include <string>

#include "engine/object/field_traits.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

enum class FontStyle : std::uint8_t { Normal, Bold, Italic, BoldItalic };
enum class HorizontalWrapMode : std::uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : std::uint8_t { Truncate, Overflow };

class Text : public Graphic, public LayoutSource {
    SPROUT_COMPONENT(Text)
public:
    std::string font;  // "" = the default font
    float fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;
    bool richText = true;

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    // The same, reusing the text's storage: no allocation once it has held a
    // text this long (for text rewritten every frame or letter).
    void AssignText(std::string_view value);

    // The characters after the tags are taken out, and their styles.
    const RichText& Parsed();
    size_t CharacterCount() { return Parsed().chars.size(); }
    // Laid out in the rectangle as it is now.
    const TextLayout& Layout();
    float PreferredWidth();   // every paragraph on one line
    float PreferredHeight();  // wrapped at the current width

    void AppendDraw(const UiDrawContext& ctx, UiDrawList& list) override;
    LayoutSizes GetLayoutSizes(int axis) override;

    static void Describe(TypeBuilder<Text>& t);

private:
    struct LayoutKey {
        std::uint32_t revision = 0, measurer = 0;
        Vec2 box;
        float fontSize = 0, lineSpacing = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false, rich = false;
        bool operator==(const LayoutKey&) const = default;
    };

    std::string text_;
    std::uint32_t revision_ = 1;
    std::uint32_t parsedRevision_ = 0;
    bool parsedRich_ = false;
    RichText parsed_;
    LayoutKey layoutKey_;
    std::string layoutFont_;
    TextLayout layout_;
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::FontStyle> {
    static constexpr std::array names{"Normal", "Bold", "Italic", "BoldItalic"};
};
template <>
struct EnumNames<ui::HorizontalWrapMode> {
    static constexpr std::array names{"Wrap", "Overflow"};
};
template <>
struct EnumNames<ui::VerticalWrapMode> {
    static constexpr std::array names{"Truncate", "Overflow"};
};
}  // namespace engine
