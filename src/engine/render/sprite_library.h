#pragma once
// The sprite library: every sprite by name, loaded on first use from the
// sprite folder (data/sprites/ by default).
//
// A name is a path below the folder without extension ("items/sword"):
//   NAME.png                 one sprite, pivot at the centre, 16 pixels per unit;
//   NAME.png + NAME.json     the same image with settings and/or slices;
//   NAME.json alone          placeholder art drawn from shapes (placeholder_shapes.h).
// NAME.json (every member optional):
//   {"pixelsPerUnit": 16, "pivot": [0.5, 0.5], "border": [l, b, r, t],
//    "image": "other.png",                                   (default NAME.png)
//    "slices": [{"name": "idle_0", "rect": [x, y, w, h], "pivot": [0.5, 0], "border": [...]}, ...],
//    "grid": {"cellSize": [16, 16], "names": ["idle_0", "idle_1"]}   or "count": 4, "prefix": "idle_",
//    "size": [w, h], "shapes": [...] or "frames": [...]}      (placeholder, when there is no PNG)
// "NAME" is always the whole image; slices, grid cells and placeholder frames
// are "NAME/slice". Rectangles are in pixels from the top-left corner; pivots
// are normalised with (0, 0) at the bottom-left. A real PNG beside a
// placeholder JSON wins, so art can replace placeholders without other changes.
//
// A missing or unreadable sprite is an error naming the file and sprite; the
// caller gets null and draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/image.h"
#include "engine/render/sprite.h"

namespace engine::render {

class Sprites {
public:
    // The sprite folder; by default "<runtime data root>/sprites", else "data/sprites".
    static void SetRoot(std::string folder);
    static std::string Root();

    // The named sprite, loading its file when needed. Null when there is none;
    // `why` then names the files looked for or the problem found.
    static const Sprite* Find(std::string_view name, std::string* why = nullptr);
    // The same, logging the reason (once per name) when it is missing.
    static const Sprite* Get(std::string_view name);

    // Loads every sprite file below the folder; returns the number of problems
    // (each also logged). A check for content, not needed at run time.
    static int LoadAll();

    // Sprites made in code. The image is kept by the library; a sprite of the
    // same name is updated in place, so pointers to it stay valid.
    static const Image* AddImage(std::unique_ptr<Image> image);
    static const Sprite* Add(const Sprite& sprite);

    // Built-in art: a white 16x16 disc (the default particle) and a white square.
    static const Sprite* Disc();
    static const Sprite* WhiteSquare();

    // Forgets every sprite and image (tests; pointers become invalid).
    static void Clear();
    static size_t Count();
    // Bumped whenever a sprite already handed out changes in place (or all
    // are forgotten): what was measured from a sprite may be out of date.
    static std::uint64_t Revision();
};

}  // namespace engine::render
