/*
 * Turns nodal displacements into one von Mises stress per active cell, and separately measures the
 * volume those cells fill. The strain matrix and the elasticity matrix are built once per call,
 * since the cells share one square shape and one material. Each active cell then gathers its eight
 * displacements, which pass through strain and stress to a single scalar that also feeds the
 * running minimum, maximum and sum. The displacements must already be solved; the model is only
 * read.
 */
#include "fea/Stresses.h"
#include "model/GridIndex.h"

#include <cmath>

namespace vost {

namespace {

using StrainMatrix = std::array<std::array<Double, 8>, 3>;
using ElasticityMatrix = std::array<std::array<Double, 3>, 3>;

// Derivatives of the bilinear shape functions at the centre of the square of edge a.
StrainMatrix CentreStrainMatrix(Single a) {
    const Single half = a / 2;
    const Double ad = a;
    const Double h = static_cast<Double>(half) / ad;  // x / a = y / a at the centre
    const Double dFar = (1.0 - h) / ad;               // |dN/dx| of the corners at x = 0
    const Double dNear = h / ad;                      // |dN/dx| of the corners at x = a
    // Node order 1 (0, 0), 2 (a, 0), 3 (a, a), 4 (0, a).
    const Double dNdx[4] = {-dFar, dFar, dNear, -dNear};
    // Nodes 2 and 4 swap roles between the x and y derivatives. Each set of four sums to zero, so
    // moving the whole cell rigidly gives no strain. With a = 2, h is 0.5 and every magnitude is
    // 0.25.
    const Double dNdy[4] = {-dFar, -dNear, dNear, dFar};
    StrainMatrix b{};
    for (std::size_t k = 0; k < 4; ++k) {
        b[0][2 * k] = dNdx[k];
        b[1][2 * k + 1] = dNdy[k];
        // This row gives the engineering shear du/dy + dv/dx, not half of it, which is what the
        // shear term of PlaneStress expects.
        b[2][2 * k] = dNdy[k];
        b[2][2 * k + 1] = dNdx[k];
    }
    return b;
}

// Needs nu other than 1 or -1, where the divisor vanishes. The shear term reduces to e / (2 (1 +
// nu)): with nu = 0.25 it is 0.4 e.
ElasticityMatrix PlaneStress(Double e, Double nu) {
    const Double d1 = e / (1.0 - nu * nu);
    ElasticityMatrix d{};
    d[0][0] = d1;
    d[0][1] = d1 * nu;
    d[1][0] = d1 * nu;
    d[1][1] = d1;
    d[2][2] = d1 * (1.0 - nu) / 2.0;
    return d;
}

Double VonMises(const StrainMatrix& b, const ElasticityMatrix& d, const Double (&ue)[8]) {
    Double strain[3];
    for (std::size_t i = 0; i < 3; ++i) {
        strain[i] = 0.0;
        for (std::size_t j = 0; j < 8; ++j) {
            strain[i] += b[i][j] * ue[j];
        }
    }
    Double stress[3];
    for (std::size_t i = 0; i < 3; ++i) {
        stress[i] = 0.0;
        for (std::size_t j = 0; j < 3; ++j) {
            stress[i] += d[i][j] * strain[j];
        }
    }
    const Double sx = stress[0];
    const Double sy = stress[1];
    const Double txy = stress[2];
    // Pure shear of 10 gives sqrt(300), about 17.3, while uniaxial 100 gives 100.
    return std::sqrt(sy * sy + sx * sx - sy * sx + 3.0 * (txy * txy));
}

}  // namespace

StressField ComputeStresses(const ModelState& m, const Array2<Double>& nodeDisp,
                            const Single& elementSize, const Double& youngModulus,
                            const Double& poissonRatio) {
    const StrainMatrix b = CentreStrainMatrix(elementSize);
    const ElasticityMatrix d = PlaneStress(youngModulus, poissonRatio);
    StressField out;
    out.cellStress.resize(0, m.rowCount + 1, 0, m.colCount + 1);
    out.stressMax = 0;
    out.stressMin = 1e10;
    Double sum = 0;
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (!IsActiveCell(m.cellState(r, c))) {
                continue;
            }
            const int e = ElementOfCell(m.colCount, r, c);
            Double ue[8];
            for (int k = 1; k <= 4; ++k) {
                const int node = m.elementNode(e, k);
                // Interleaved as x, y per node to match the strain matrix columns: node 3 fills
                // ue[4] and ue[5].
                ue[2 * k - 2] = nodeDisp(node, 1);
                ue[2 * k - 1] = nodeDisp(node, 2);
            }
            const Double stress = VonMises(b, d, ue);
            out.cellStress(r, c) = stress;
            sum = sum + stress;
            ++out.activeCells;
            if (stress < out.stressMin) {
                out.stressMin = stress;
            }
            if (stress > out.stressMax) {
                out.stressMax = stress;
            }
        }
    }
    out.stressAvg = sum / out.activeCells;
    return out;
}

Double ComputeVolume(const ModelState& m) {
    Double volume = 0;
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (IsActiveCell(m.cellState(r, c))) {
                volume = volume + 1;
            }
        }
    }
    // Widened before squaring, so the product is not rounded to Single. Ten active cells of edge 2
    // and thickness 5 give 4 * 50 = 200.
    const Double size = m.elementSize;
    return size * size * (m.thickness * volume);
}

}  // namespace vost
