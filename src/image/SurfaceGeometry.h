#pragma once
// What the two drawing surfaces (the QImage one and the painter one) share: the colour
// conversion and the clipping of a segment to the drawable area (internal to the view layer).
#include <QColor>

#include "view/DrawingSurface.h"

namespace vost::surface {

inline QColor ToQColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

// Liang-Barsky clip of the segment to [xmin, xmax] x [ymin, ymax]; false when nothing is left.
// A clipped end is put exactly on its clipping edge: with far-away end points the
// interpolation alone would lose that coordinate to cancellation.
inline bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                        double xmax, double ymax) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    int edge0 = -1;
    int edge1 = -1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0 && t > t0) {
            t0 = t;
            edge0 = k;
        } else if (p[k] > 0.0 && t < t1) {
            t1 = t;
            edge1 = k;
        }
        if (t0 > t1) {
            return false;
        }
    }
    const double edges[4] = {xmin, xmax, ymin, ymax};
    const auto place = [&](double t, int edge, double& x, double& y) {
        const double sx = x1 + t * dx;
        const double sy = y1 + t * dy;
        x = edge == 0 || edge == 1 ? edges[edge] : sx;
        y = edge == 2 || edge == 3 ? edges[edge] : sy;
    };
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (edge0 >= 0) {
        place(t0, edge0, ax, ay);
    }
    if (edge1 >= 0) {
        place(t1, edge1, bx, by);
    }
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    return true;
}

}  // namespace vost::surface
