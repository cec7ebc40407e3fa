/*
 * Reads a colour by checking the whole JSON value into local arrays first and assigning `out` only
 * as the last step.
 */
#include "engine/render/color_json.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace engine::render {

bool ParseColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Checking the digits first keeps std::stoul from throwing; the cast is needed because
        // isxdigit is undefined for negative chars.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        unsigned v[4] = {0, 0, 0, 255};
        // "#FF8000" gives 255, 128, 0 and keeps the alpha of 255.
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i)
            v[i] = static_cast<unsigned>(std::stoul(s.substr(1 + i * 2, 2), nullptr, 16));
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            // Array values are taken as they are, without clamping to 0..1.
            f[i] = j[i].get<float>();
        }
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return false;
}

}  // namespace engine::render
