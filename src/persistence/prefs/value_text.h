#pragma once
// The default text of stored values in log lines and ToString: booleans as
// True or False, integers in decimal, floats with up to 7 significant digits
// (trailing zeros dropped, exponent form for very large or small values:
// 0.1, 62.25, 1E+07, 1E-05), as the game's log messages show them.
#include <cmath>
#include <cstdio>
#include <string>

namespace persistence::prefs {

inline std::string BoolText(bool value) { return value ? "True" : "False"; }

inline std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // also -0
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

}  // namespace persistence::prefs
