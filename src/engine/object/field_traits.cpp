/*
 * Holds the loaders too long for the header: the number-list reader shared by vectors, colours and
 * rectangles, and the colour and template loaders. LoadFloats writes into a buffer that the caller
 * has filled with defaults, and the caller stores it only on success, so a failed load leaves the
 * setting alone.
 */
#include "engine/object/field_traits.h"

#include <cstdio>

namespace engine {

namespace detail {
bool LoadFloats(const json& j, float* out, int minCount, int maxCount, LoadContext& ctx) {
    if (j.is_array() && static_cast<int>(j.size()) >= minCount && static_cast<int>(j.size()) <= maxCount) {
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                ctx.Error("expected numbers");
                return false;
            }
            // Numbers before a bad entry have already been written to out, so callers must drop
            // the buffer when this returns false.
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        const char* keys[] = {"x", "y", "z", "w"};
        // Keys that are missing or not numbers leave the caller's default in place: {"y": 3}
        // changes only the second number. With maxCount 2, "z" and "w" are ignored.
        for (int i = 0; i < maxCount && i < 4; ++i)
            if (j.contains(keys[i]) && j[keys[i]].is_number()) out[i] = j[keys[i]].get<float>();
        return true;
    }
    ctx.Error("expected a list of " + std::to_string(minCount) +
              (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
    return false;
}
}  // namespace detail

void FieldTraits<Color>::Load(Color& v, const json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        // "#FF8000" reads as 255, 128, 0 with alpha left at 255, giving about (1, 0.5, 0, 1).
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
        else if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok) {
            ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return;
        }
        v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    // Alpha starts at 1, not at the old value, so [r, g, b] gives an opaque colour.
    float f[4] = {v.r, v.g, v.b, 1};
    if (detail::LoadFloats(j, f, 3, 4, ctx)) v = {f[0], f[1], f[2], f[3]};
}

void FieldTraits<const Template*>::Load(const Template*& v, const json& j, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) {
        ctx.Error("expected a template name");
        return;
    }
    // An unknown name leaves the setting null, while a value of the wrong kind above keeps the old
    // one.
    v = Templates::Get(j.get<std::string>());
    if (!v) ctx.Error("no template named \"" + j.get<std::string>() + "\"");
}

}  // namespace engine
