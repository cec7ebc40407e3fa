#pragma once
// The per-instance material of an image: named float and vector properties
// that code sets each frame. The interface itself reads "_OffsetAmount"
// (x, y: the texture offset in sprite sizes, wrapping around); the others
// travel with the image for a renderer that wants them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class UiMaterial {
public:
    using Vector4 = std::array<float, 4>;

    void SetFloat(std::string_view name, float v) { SetVector(name, {v, 0, 0, 0}); }
    void SetVector(std::string_view name, Vector4 v) {
        for (auto& p : properties_)
            if (p.name == name) {
                p.value = v;
                return;
            }
        properties_.push_back({std::string(name), v});
    }
    float GetFloat(std::string_view name) const { return GetVector(name)[0]; }
    Vector4 GetVector(std::string_view name) const {
        for (const auto& p : properties_)
            if (p.name == name) return p.value;
        return {0, 0, 0, 0};
    }
    bool Has(std::string_view name) const {
        for (const auto& p : properties_)
            if (p.name == name) return true;
        return false;
    }

private:
    struct Property {
        std::string name;
        Vector4 value;
    };
    std::vector<Property> properties_;  // a handful at most
};

}  // namespace engine::ui
