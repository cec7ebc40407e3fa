/*
 * Checks how MergeSolidCells turns a grid of solid flags into rectangles, using rooms drawn as
 * text. Grid converts a drawing to flags, and ExpectExactCover paints the returned rectangles back
 * onto a grid and compares it with the drawing. One room also fixes the exact rectangles and their
 * order.
 */
#include "engine/maps/wall_merge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine::maps {

// GoogleTest finds PrintTo by argument-dependent lookup, so it belongs in engine::maps and not in
// the unnamed namespace below.
void PrintTo(const CellRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << "x" << r.height << "}";
}

namespace {

// Flags are stored row by row, so cell (x, y) lands at y * width + x. Only '#' is solid.
std::vector<std::uint8_t> Grid(const std::vector<std::string>& rows) {
    std::vector<std::uint8_t> g;
    for (const auto& r : rows)
        for (char c : r) g.push_back(c == '#');
    return g;
}

// Every solid cell is covered exactly once and no open cell is.
void ExpectExactCover(const std::vector<std::string>& rows, const std::vector<CellRect>& rects) {
    // The width is taken from the first row, so a drawing needs at least one row and rows of equal
    // length.
    int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    std::vector<int> cover(static_cast<size_t>(w * h), 0);
    // Counts instead of marking, so two overlapping rectangles give 2 and fail. In a grid 10 wide,
    // the rectangle {0, 1, 1x4} raises entries 10, 20, 30 and 40.
    for (const CellRect& r : rects)
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) ++cover[static_cast<size_t>(y * w + x)];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(cover[static_cast<size_t>(y * w + x)], rows[y][x] == '#' ? 1 : 0) << "cell " << x << "," << y;
}

TEST(WallMerge, RoomOutlineBecomesFourBoxes) {
    std::vector<std::string> room = {
        "##########",
        "#........#",
        "#........#",
        "#........#",
        "##########",
    };
    auto rects = MergeSolidCells(Grid(room), 10, 5);
    // The four boxes hold 10 + 4 + 4 + 8 = 26 cells, the same as the outline: two rows of 10 and
    // three rows with 2 solid cells.
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0], (CellRect{0, 0, 10, 1}));
    // The sides grow down into the bottom row, which keeps what is left.
    EXPECT_EQ(rects[1], (CellRect{0, 1, 1, 4}));
    EXPECT_EQ(rects[2], (CellRect{9, 1, 1, 4}));
    EXPECT_EQ(rects[3], (CellRect{1, 4, 8, 1}));
    ExpectExactCover(room, rects);
}

TEST(WallMerge, IrregularShapesAreCoveredExactly) {
    const std::vector<std::vector<std::string>> cases = {
        {"#"},
        {"."},
        {"####", "####", "####"},
        {"#.#.", ".#.#", "#.#."},
        {"###.", "#...", "####", "..##"},
        {"..##..", ".####.", "######", ".####.", "..##.."},
    };
    // Only the coverage is checked for these shapes, so a change in how they are split does not
    // fail the loop.
    for (const auto& rows : cases) {
        int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
        auto rects = MergeSolidCells(Grid(rows), w, h);
        ExpectExactCover(rows, rects);
    }
    // A solid block is a single box.
    EXPECT_EQ(MergeSolidCells(Grid({"####", "####", "####"}), 4, 3).size(), 1u);
}

TEST(WallMerge, BadSizesGiveNothing) {
    // A width of zero is refused even though flags were passed; the next call needs 2 * 2 = 4
    // flags and gets two.
    EXPECT_TRUE(MergeSolidCells({1, 1}, 0, 2).empty());
    EXPECT_TRUE(MergeSolidCells({1, 1}, 2, 2).empty());  // too few cells
}

}  // namespace
}  // namespace engine::maps
