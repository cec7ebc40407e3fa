#pragma once
// Merges the solid cells of a grid into few rectangles, so that a wall of a
// hundred tiles becomes one collider rather than a hundred.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::maps {

struct CellRect {
    int x = 0, y = 0;  // top-left cell
    int width = 0, height = 0;
    bool operator==(const CellRect&) const = default;
};

// `solid` holds width * height flags, row by row from the top. Greedy: each
// rectangle grows right as far as it can, then down while the whole row
// below is solid and unclaimed. Every solid cell ends up in exactly one
// rectangle; the result is ordered by top row, then left column.
std::vector<CellRect> MergeSolidCells(const std::vector<std::uint8_t>& solid, int width, int height);

}  // namespace engine::maps
