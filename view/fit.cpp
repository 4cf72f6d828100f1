// Fitting the flat view to a box of cells.
#include "view/view.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest zoom at which `cells` fit `pixels`: a whole number from 1
// up, else the largest of 1/2, 1/4, ... at which they do.
float fittingZoom(long long cells, long long pixels) {
    if (cells <= pixels)
        return float(pixels / cells);
    float zoom = 1.0f;
    while (double(cells) * zoom > double(pixels))
        zoom /= 2.0f;
    return zoom;
}

// The offset along one axis that puts the middle of the cells from `first`
// on, `cells` of them, at the middle of a window `pixels` wide. The view
// turns and zooms about the integer half M of the window and puts world
// point p at M + zoom (p + offset - M): cell edges stay on pixel edges
// when zoom x offset is whole from zoom 1 up, and below 1 when the offset
// is whole, so that every pixel covers its own square of cells.
float centringOffset(int first, int cells, int pixels, float zoom) {
    const double middle = first + cells / 2.0;
    const double half = pixels / 2;
    const double exact = half - middle + (pixels / 2.0 - half) / zoom;
    if (zoom >= 1.0f)
        return float(std::round(exact * zoom) / zoom);
    return float(std::round(exact));
}

}  // namespace

FittedView fitView(const CellBox& box, int windowWidth, int windowHeight) {
    const long long across = std::max(windowWidth - 2 * fitMargin, 1);
    const long long up = std::max(windowHeight - 2 * fitMargin, 1);
    const float zoom = std::min(fittingZoom(box.width, across), fittingZoom(box.height, up));
    return {zoom, centringOffset(box.x, box.width, windowWidth, zoom),
            centringOffset(box.y, box.height, windowHeight, zoom)};
}
