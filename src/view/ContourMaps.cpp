/*
 * Colours mesh cells by a value per cell and draws the matching colour bar. DrawStressMap and
 * DrawNeuronMap follow one path: check the range, draw the bar, compute and label the levels,
 * colour the cells, then add loads and supports. Fine meshes are coloured through a raster in
 * DrawValuePicture, others box by box in DrawValueCell, and both follow the colour rule of
 * ColorIndex. Helpers report trouble by throwing; the two map functions turn that into the
 * returned message, and nullopt means the map was completed.
 */
#include "view/ContourMaps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/NumberText.h"
#include "view/CellResolution.h"
#include "view/DrawingParts.h"
#include "view/ModelDrawing.h"
#include "view/UnheldMarks.h"

namespace vost {

namespace {

using drawing::DrawFailure;

// The table is indexed from 1 as the colours are, and at() throws for an index beyond 16.
Rgb TableColor(int k) {
    const auto& entry = kColorTable.at(static_cast<std::size_t>(k));
    return Rgb{entry[0], entry[1], entry[2]};
}

// Levels and their labels at the top edge of each band; the colour bar's foreground is
// palette 1 already.
std::array<Single, 16> LevelsWithLabels(DrawingSurface& colorBar, double max, double min) {
    const auto levels = LevelValues(max, min);
    for (const Single level : levels) {
        // A range that is finite in double can still overflow Single: 1e39 becomes infinity. All
        // levels are checked before the first label is printed.
        if (!std::isfinite(level)) {
            throw DrawFailure(MessageCode::DrawRangeBeyondSingle);
        }
    }
    for (int k = 1; k <= 15; ++k) {
        colorBar.MoveTo(2, static_cast<Single>(k));
        colorBar.Print(FormatScientific(levels[static_cast<std::size_t>(k - 1)]));
    }
    colorBar.MoveTo(2, 16);
    colorBar.Print(FormatScientific(levels[15]));
    return levels;
}

void DrawValueCell(const ModelState& m, DrawingSurface& canvas,
                   const std::array<Single, 16>& levels, int r, int c, double value) {
    const int k = ColorIndex(levels, value);
    // Index 0 is ColorIndex's sign for NaN; throwing here ends the whole map, not just this cell.
    if (k == 0) {
        throw DrawFailure(MessageCode::DrawCellValueNotANumber);
    }
    const Rgb color = TableColor(k);
    canvas.SetForeColor(color);
    drawing::DrawCellBox(m, canvas, r, c, color);
}

// ColorIndex by bisection when the levels rise, as they do unless max < min: the smallest c
// with value <= level(c - 1) is then the first level not below the value.
class ColorLookup {
  public:
    // Sortedness is tested once for the whole map, since bisection is valid only on rising levels.
    // Equal levels count as rising.
    explicit ColorLookup(const std::array<Single, 16>& levels)
        : levels_(levels), rising_(std::is_sorted(levels.begin(), levels.end())) {}

    // 1..16; a value that is not a number is refused.
    int operator()(double value) const {
        // Rounded to Single as in ColorIndex, so that a value close to a level gets the same
        // colour by either route.
        const auto v = static_cast<Single>(value);
        if (std::isnan(v)) {
            throw DrawFailure(MessageCode::DrawCellValueNotANumber);
        }
        if (!rising_) {
            return ColorIndex(levels_, value);
        }
        // With levels 0, 1, ... 15 the value 2.5 finds level 3 at position 3 and gets colour 4,
        // while 2 lies on its level and gets colour 3.
        const auto first = std::lower_bound(levels_.begin(), levels_.end(), v);
        return first == levels_.end() ? 16 : static_cast<int>(first - levels_.begin()) + 1;
    }

  private:
    std::array<Single, 16> levels_;
    bool rising_;
};

// The map one pixel per cell: the cells whose state `drawn` accepts in the colour of their value,
// the others white, loose cells in the colour of their cross.
template <class Drawn>
void DrawValuePicture(const ModelState& m, DrawingSurface& canvas,
                      const std::array<Single, 16>& levels, const Array2<Double>& values,
                      Drawn drawn) {
    // The 16 colours are packed once, so that the loop over the cells only looks them up; entry 0
    // is unused.
    std::array<PackedRgb, 17> colors{};
    for (int k = 1; k <= 16; ++k) {
        colors[static_cast<std::size_t>(k)] = Pack(TableColor(k));
    }
    const ColorLookup colorOf(levels);
    drawing::MeshRaster picture(m, PaletteColor(15));
    for (int r = 1; r <= m.rowCount; ++r) {
        const Double* value = drawing::RowFrom(values, r, 1, m.colCount);
        const Integer* state = drawing::RowFrom(m.cellState, r, 1, m.colCount);
        for (int c = 1; c <= m.colCount; ++c) {
            // The state is tested before the value is looked up, so a NaN in a cell that is not
            // drawn does not stop the map.
            if (drawn(state[c - 1])) {
                picture.Set(r, c, colors[static_cast<std::size_t>(colorOf(value[c - 1]))]);
            }
        }
    }
    // Must follow the colouring, which would overwrite the marks, and precede CellPicture, which
    // hands the raster to the canvas.
    MarkUnheldCells(m, picture);
    canvas.CellPicture(picture.raster());
}

}  // namespace

// Band k fills y from k - 1 to k, so the bands end at 16 and the caption starts above them at
// 16.8. The loop changes the foreground colour, so a caller that prints afterwards has to set its
// own.
void DrawColorBar(DrawingSurface& colorBar, const std::string& caption) {
    colorBar.Clear();
    colorBar.SetScale(-0.5F, 17, 5, -1);
    colorBar.MoveTo(0, 16.8F);
    colorBar.SetForeColor(PaletteColor(1));
    colorBar.Print(caption);
    for (int k = 1; k <= 16; ++k) {
        const Rgb color = TableColor(k);
        colorBar.SetForeColor(color);
        const auto top = static_cast<Single>(k);
        colorBar.FilledBox(0, top - 1, 1.5F, top, color);
        colorBar.Box(0, top - 1, 1.5F, top, PaletteColor(1));
    }
}

// For max 30 and min 0 the step is 2 and the levels are 0, 2, ... 28, 30. When max equals min all
// 16 levels are equal.
std::array<Single, 16> LevelValues(double max, double min) {
    std::array<Single, 16> levels{};
    const auto step = static_cast<Single>((max - min) / 15);
    for (int k = 1; k <= 15; ++k) {
        levels[static_cast<std::size_t>(k - 1)] =
            static_cast<Single>(static_cast<double>(k - 1) * step + min);
    }
    // Taken from max directly, so that the rounding of the step cannot shift the top level away
    // from it.
    levels[15] = static_cast<Single>(max);
    return levels;
}

int ColorIndex(const std::array<Single, 16>& levels, double value) {
    const auto v = static_cast<Single>(value);
    // Each comparison with NaN is false; without this test it would run through the loop and come
    // out as colour 16.
    if (std::isnan(v)) {
        return 0;
    }
    // Scans from the first level and needs no order among them, which is why ColorLookup falls
    // back to it for falling levels.
    for (int c = 1; c <= 16; ++c) {
        if (v <= levels[static_cast<std::size_t>(c - 1)]) {
            return c;
        }
    }
    return 16;
}

// The range comes from the caller and is not checked against the stresses: one above max is drawn
// in colour 16, one below min in colour 1. A bad range is refused before anything is drawn. A NaN
// stress is found later, with the bar already drawn: box by box the earlier cells are then on the
// canvas, whereas the raster is not handed over at all.
std::optional<Message> DrawStressMap(const ModelState& m, DrawingSurface& canvas,
                                     DrawingSurface& colorBar, double max, double min,
                                     const Array2<Double>& stress) {
    try {
        if (!std::isfinite(max) || !std::isfinite(min)) {
            throw DrawFailure(MessageCode::DrawStressRangeNotFinite);
        }
        canvas.SetBackColor(PaletteColor(15));
        DrawColorBar(colorBar, "stress(MPa)");
        // DrawColorBar leaves another foreground colour behind, and LevelsWithLabels prints in the
        // current one.
        colorBar.SetForeColor(PaletteColor(1));
        const auto levels = LevelsWithLabels(colorBar, max, min);
        if (drawing::DrawsAtCellResolution(m, canvas)) {
            DrawValuePicture(m, canvas, levels, stress,
                             [](Integer state) { return IsActiveCell(state); });
        } else {
            for (int r = 1; r <= m.rowCount; ++r) {
                for (int c = 1; c <= m.colCount; ++c) {
                    if (IsActiveCell(drawing::At(m.cellState, r, c))) {
                        DrawValueCell(m, canvas, levels, r, c, drawing::At(stress, r, c));
                    }
                }
            }
            // Only this branch marks loose cells here; DrawValuePicture has already put them into
            // its raster.
            DrawUnheldMarks(m, canvas);
        }
        drawing::DrawLoadsAndSupports(m, canvas);
        return std::nullopt;
    } catch (const std::exception& failure) {
        return drawing::FailureMessage(failure);
    }
}

std::optional<Message> DrawNeuronMap(const ModelState& m, DrawingSurface& canvas,
                                     DrawingSurface& colorBar, const Array2<Double>& potential) {
    try {
        // Starting both at 0 keeps 0 in the range: potentials from 2 to 5 give 0 to 5, and those
        // from -3 to -1 give -3 to 0.
        double pMin = 0;
        double pMax = 0;
        for (int r = 1; r <= m.rowCount; ++r) {
            for (int c = 1; c <= m.colCount; ++c) {
                const double p = drawing::At(potential, r, c);
                // NaN fails both comparisons and leaves the range as it is; it is refused when its
                // cell is coloured. An infinite potential does enter the range and is caught by
                // the check after the loops.
                if (p < pMin) {
                    pMin = p;
                }
                if (p > pMax) {
                    pMax = p;
                }
            }
        }
        if (!std::isfinite(pMax) || !std::isfinite(pMin)) {
            throw DrawFailure(MessageCode::DrawPotentialNotFinite);
        }
        canvas.SetBackColor(PaletteColor(15));
        DrawColorBar(colorBar, "Potential");
        colorBar.SetForeColor(PaletteColor(1));
        const auto levels = LevelsWithLabels(colorBar, pMax, pMin);
        if (drawing::DrawsAtCellResolution(m, canvas)) {
            DrawValuePicture(m, canvas, levels, potential, [](Integer) { return true; });
        } else {
            for (int r = 1; r <= m.rowCount; ++r) {
                for (int c = 1; c <= m.colCount; ++c) {
                    DrawValueCell(m, canvas, levels, r, c, drawing::At(potential, r, c));
                }
            }
            DrawUnheldMarks(m, canvas);
        }
        drawing::DrawLoadsAndSupports(m, canvas);
        return std::nullopt;
    } catch (const std::exception& failure) {
        return drawing::FailureMessage(failure);
    }
}

}  // namespace vost
