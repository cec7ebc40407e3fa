/*
 * Turns a JSON picture description into pixels on the CPU. RasterisePlaceholder checks the size,
 * creates the image and calls PaintShapes once per picture or frame, passing the left edge of that
 * frame as the origin. PaintShapes reduces each shape to a bounding box and a function that
 * classifies a pixel centre, then blends the fill or outline colour into the row. Bad input
 * doesn't throw here: a message goes into the shared problems list, and painting goes on with the
 * next shape.
 */
#include "engine/render/placeholder_shapes.h"

#include <algorithm>
#include <cmath>

#include <functional>

#include "engine/render/color_json.h"

namespace engine::render {

namespace {

using nlohmann::json;

// The message quotes the offending JSON through dump(), so the author of the data can search for
// it. A false result makes PaintShapes skip the whole shape rather than paint it in a default
// colour.
bool ReadColor(const json& j, Color& out, std::vector<std::string>& problems, const std::string& what) {
    if (ParseColor(j, out)) return true;
    problems.push_back(what + " " + j.dump() + " is not a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
    return false;
}

// The length must match exactly. On failure `out` may already hold the leading numbers, so callers
// must drop it, as they do by leaving the shape or the canvas.
bool ReadNumbers(const json& j, float* out, size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Straight-alpha "over".
void Blend(std::uint32_t& dst, Color c) {
    float sa = Clamp01(c.a);
    // A fully transparent colour leaves the pixel as it was and does not erase it. Past this point
    // oa is above zero, since it is at least sa.
    if (sa <= 0) return;
    float da = ((dst >> 24) & 0xFF) / 255.0f;
    float dr = ((dst >> 16) & 0xFF) / 255.0f, dg = ((dst >> 8) & 0xFF) / 255.0f, db = (dst & 0xFF) / 255.0f;
    float oa = sa + da * (1 - sa);
    // Colours are stored unmultiplied, so each is weighted by its alpha and the sum divided by the
    // result's alpha. White at alpha 0.5 over an empty pixel gives oa = 0.5 and (1 * 0.5) / 0.5 =
    // 1: still white, not grey.
    auto mix = [&](float s, float d) { return oa > 0 ? (Clamp01(s) * sa + d * da * (1 - sa)) / oa : 0.0f; };
    dst = Image::Argb(Color::To8(mix(c.r, dr)), Color::To8(mix(c.g, dg)), Color::To8(mix(c.b, db)), Color::To8(oa));
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    // Clamping t keeps the nearest point on the segment instead of its endless line. Two equal
    // points give len2 = 0, and t = 0 then measures to that point without dividing by zero.
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vec2::Distance(p, a + ab * t);
}

// Even-odd test: counts the edges crossed by a ray going right from p. For a square from 0 to 4,
// (2, 2) crosses one edge and is inside, while (-1, 2) crosses two and is outside. Areas that a
// self-crossing outline covers twice therefore stay empty.
bool InsidePolygon(Vec2 p, const std::vector<Vec2>& pts) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 &a = pts[i], &b = pts[j];
        // The first comparison must come first: it skips horizontal edges, for which b.y - a.y
        // would be a zero divisor. Using > on both ends also counts a vertex level with p once
        // where the outline passes through it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace

void PaintShapes(Image& image, int originX, int originY, int canvasW, int canvasH, const json& shapes,
                 std::vector<std::string>& problems) {
    if (!shapes.is_array()) {
        problems.push_back("\"shapes\" must be a list");
        return;
    }
    int index = -1;
    for (const json& shape : shapes) {
        // Counted before any check can skip the shape, so the number in a message is the
        // zero-based position in the list.
        ++index;
        std::string where = "shape " + std::to_string(index);
        if (!shape.is_object() || !shape.contains("type") || !shape["type"].is_string()) {
            problems.push_back(where + " needs a \"type\"");
            continue;
        }
        std::string type = shape["type"].get<std::string>();
        Color fill = Color::White(), outlineColor = Color::Black();
        if (shape.contains("color") && !ReadColor(shape["color"], fill, problems, where + " color")) continue;
        if (shape.contains("outlineColor") &&
            !ReadColor(shape["outlineColor"], outlineColor, problems, where + " outlineColor"))
            continue;
        float outline = 0;
        if (shape.contains("outline")) {
            if (!shape["outline"].is_number() || shape["outline"].get<float>() < 0) {
                problems.push_back(where + " \"outline\" must be a number of pixels");
                continue;
            }
            outline = shape["outline"].get<float>();
        }

        // Classifies a pixel centre: 0 outside, 1 fill, 2 outline.
        std::function<int(Vec2)> classify;
        float bx0 = 0, by0 = 0, bx1 = static_cast<float>(canvasW), by1 = static_cast<float>(canvasH);
        if (type == "rect" || type == "ellipse" || type == "circle") {
            float r[4] = {0, 0, static_cast<float>(canvasW), static_cast<float>(canvasH)};
            if (shape.contains("rect") && !ReadNumbers(shape["rect"], r, 4)) {
                problems.push_back(where + " \"rect\" must be [x, y, w, h]");
                continue;
            }
            // A centre replaces the box read from "rect", but a malformed "rect" has already
            // rejected the shape by now.
            if (type != "rect" && shape.contains("center")) {
                float c[2], rad[2];
                if (!ReadNumbers(shape["center"], c, 2)) {
                    problems.push_back(where + " \"center\" must be [x, y]");
                    continue;
                }
                // The conditional yields a temporary json, which the const reference keeps alive
                // to the end of the block. Without a radius, a 16 by 24 canvas gives 8, the
                // largest circle that fits when centred.
                const json& jr = shape.contains("radius") ? shape["radius"] : json(std::min(canvasW, canvasH) / 2.0);
                if (jr.is_number()) rad[0] = rad[1] = jr.get<float>();
                else if (!ReadNumbers(jr, rad, 2)) {
                    problems.push_back(where + " \"radius\" must be a number or [rx, ry]");
                    continue;
                }
                r[0] = c[0] - rad[0];
                r[1] = c[1] - rad[1];
                r[2] = rad[0] * 2;
                r[3] = rad[1] * 2;
            }
            // Also catches zero or negative radii, and keeps rx and ry above zero for the
            // divisions below.
            if (r[2] <= 0 || r[3] <= 0) {
                problems.push_back(where + " has no area");
                continue;
            }
            // Must be set before the lambdas are built, because they capture these bounds by
            // value.
            bx0 = r[0], by0 = r[1], bx1 = r[0] + r[2], by1 = r[1] + r[3];
            if (type == "rect") {
                classify = [=](Vec2 p) {
                    if (p.x < bx0 || p.x >= bx1 || p.y < by0 || p.y >= by1) return 0;
                    // The outline grows inwards, so it never enlarges the shape. With x = 0, w =
                    // 16 and outline 1, centres 0.5 and 15.5 are outline and 1.5 to 14.5 are fill.
                    bool edge = p.x < bx0 + outline || p.x >= bx1 - outline || p.y < by0 + outline || p.y >= by1 - outline;
                    return edge ? 2 : 1;
                };
            } else {
                float cx = (bx0 + bx1) / 2, cy = (by0 + by1) / 2, rx = r[2] / 2, ry = r[3] / 2;
                classify = [=](Vec2 p) {
                    float dx = (p.x - cx) / rx, dy = (p.y - cy) / ry;
                    if (dx * dx + dy * dy > 1) return 0;
                    float irx = rx - outline, iry = ry - outline;
                    if (outline <= 0) return 1;
                    // An outline as thick as a radius leaves no inner ellipse, so everything is
                    // outline; this also avoids dividing by zero or by a negative radius.
                    if (irx <= 0 || iry <= 0) return 2;
                    float ix = (p.x - cx) / irx, iy = (p.y - cy) / iry;
                    return ix * ix + iy * iy > 1 ? 2 : 1;
                };
            }
        } else if (type == "polygon") {
            std::vector<Vec2> pts;
            bool ok = shape.contains("points") && shape["points"].is_array() && shape["points"].size() >= 3;
            if (ok)
                for (const json& p : shape["points"]) {
                    float xy[2];
                    if (!ReadNumbers(p, xy, 2)) {
                        ok = false;
                        break;
                    }
                    pts.push_back({xy[0], xy[1]});
                }
            if (!ok) {
                problems.push_back(where + " \"points\" must be a list of at least three [x, y]");
                continue;
            }
            bx0 = bx1 = pts[0].x;
            by0 = by1 = pts[0].y;
            for (Vec2 p : pts) {
                bx0 = std::min(bx0, p.x), bx1 = std::max(bx1, p.x);
                by0 = std::min(by0, p.y), by1 = std::max(by1, p.y);
            }
            classify = [pts, outline](Vec2 p) {
                if (!InsidePolygon(p, pts)) return 0;
                if (outline <= 0) return 1;
                // j trails i by one and starts at the last point, so the closing edge is measured
                // too. Only inside pixels get here, which keeps the band within the polygon.
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
                    if (SegmentDistance(p, pts[j], pts[i]) < outline) return 2;
                return 1;
            };
        } else {
            problems.push_back(where + " has unknown type \"" + type + "\" (rect, ellipse, circle, polygon)");
            continue;
        }

        // Rounds the box outwards, then clips it to the canvas, so a shape that sticks out cannot
        // paint into the neighbouring frame of a strip. The extra border pixels are harmless, as
        // classify still decides by the centre: x from 2.3 to 5.3 visits columns 2 to 5 and fills
        // 2 to 4.
        int x0 = std::max(0, static_cast<int>(std::floor(bx0))), y0 = std::max(0, static_cast<int>(std::floor(by0)));
        int x1 = std::min(canvasW, static_cast<int>(std::ceil(bx1))), y1 = std::min(canvasH, static_cast<int>(std::ceil(by1)));
        for (int y = y0; y < y1; ++y) {
            std::uint32_t* row = image.Row(originY + y) + originX;
            for (int x = x0; x < x1; ++x) {
                int k = classify(Vec2{x + 0.5f, y + 0.5f});
                if (k == 1) Blend(row[x], fill);
                else if (k == 2) Blend(row[x], outlineColor);
            }
        }
    }
    image.MarkChanged();
}

Placeholder RasterisePlaceholder(const json& desc, const std::string& source, std::vector<std::string>& problems) {
    Placeholder out;
    float size[2] = {0, 0};
    if (!desc.contains("size") || !ReadNumbers(desc["size"], size, 2) || size[0] < 1 || size[1] < 1 ||
        size[0] > 4096 || size[1] > 4096) {
        problems.push_back("\"size\" must be [width, height] in pixels (1 to 4096)");
        return out;
    }
    // Fractions are cut off: 16.9 becomes 16. The check above guarantees at least 1.
    int w = static_cast<int>(size[0]), h = static_cast<int>(size[1]);
    // When both keys are present, "frames" wins and a top-level "shapes" is not read.
    if (desc.contains("frames")) {
        const json& frames = desc["frames"];
        if (!frames.is_array() || frames.empty()) {
            problems.push_back("\"frames\" must be a non-empty list");
            return out;
        }
        out.image = Image::Create(w * static_cast<int>(frames.size()), h, source);
        if (!out.image) {
            problems.push_back("the frame strip is too large");
            return out;
        }
        for (size_t i = 0; i < frames.size(); ++i) {
            const json& f = frames[i];
            std::string name = f.is_object() && f.contains("name") && f["name"].is_string()
                                   ? f["name"].get<std::string>()
                                   : std::to_string(i);
            int x = static_cast<int>(i) * w;
            if (f.is_object() && f.contains("shapes")) {
                // Collected apart so that each message can be prefixed with its frame, as in:
                // frame "idle_0" shape 2 needs a "type".
                std::vector<std::string> local;
                PaintShapes(*out.image, x, 0, w, h, f["shapes"], local);
                for (auto& p : local) problems.push_back("frame \"" + name + "\" " + p);
            } else {
                problems.push_back("frame \"" + name + "\" has no \"shapes\"");
            }
            // Added even when the frame had no shapes, so positions in out.frames keep matching
            // the JSON list. With w = 16, the third frame starts at x = 32.
            out.frames.push_back({name, Rect{static_cast<float>(x), 0, static_cast<float>(w), static_cast<float>(h)}});
        }
        return out;
    }
    out.image = Image::Create(w, h, source);
    if (!out.image) {
        problems.push_back("the canvas cannot be created");
        return out;
    }
    if (desc.contains("shapes")) PaintShapes(*out.image, 0, 0, w, h, desc["shapes"], problems);
    else problems.push_back("a placeholder needs \"shapes\" or \"frames\"");
    out.frames.push_back({"", Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}});
    return out;
}

}  // namespace engine::render
