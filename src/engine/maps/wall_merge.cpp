/*
 * Covers the solid cells of a grid with non-overlapping rectangles in one scan, marking claimed
 * cells in a second grid of flags. A grid with no area, or with fewer flags than cells, gives an
 * empty list.
 */
#include "engine/maps/wall_merge.h"

namespace engine::maps {

std::vector<CellRect> MergeSolidCells(const std::vector<std::uint8_t>& solid, int width, int height) {
    std::vector<CellRect> out;
    if (width <= 0 || height <= 0 || solid.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return out;
    std::vector<std::uint8_t> used(solid.size(), 0);
    auto free = [&](int x, int y) {
        std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        return solid[i] && !used[i];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!free(x, y)) continue;
            // For rows 110 and 111, the first cell grows to w = 2, then h = 2; the cell left over
            // at (2, 1) becomes its own 1 by 1 rectangle.
            int w = 1;
            while (x + w < width && free(x + w, y)) ++w;
            int h = 1;
            for (; y + h < height; ++h) {
                bool rowFree = true;
                for (int i = 0; i < w && rowFree; ++i) rowFree = free(x + i, y + h);
                if (!rowFree) break;
            }
            for (int yy = y; yy < y + h; ++yy)
                for (int xx = x; xx < x + w; ++xx)
                    used[static_cast<std::size_t>(yy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(xx)] = 1;
            out.push_back({x, y, w, h});
            // The loop's own ++x adds the last step past the claimed run.
            x += w - 1;
        }
    }
    return out;
}

}  // namespace engine::maps
