/*
 * Solves the compressed system by building lower lists and an incomplete factor, then iterating
 * with conjugate gradients. The iteration works in place on the vectors of SolverArrays, indexed
 * from 1, so the solution is left in dispVector whatever the status. Each pass takes a step along
 * p, tests the residual, and only then preconditions it to form the next direction.
 */
#include "fea/ConjugateGradient.h"

#include <cmath>
#include <stdexcept>

#include "fea/IncompleteFactor.h"
#include "fea/MatrixProducts.h"
#include "fea/TransposeRows.h"

namespace vost {

namespace {

using Status = SolverOutcome::Status;

bool Usable(Double step) {
    return std::isfinite(step) && step != 0.0;
}

Double Dot(const Double* a, const Double* b, int n) {
    Double sum = 0.0;
    for (int i = 1; i <= n; ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

}  // namespace

SolverOutcome PreconditionedCG(SolverArrays& sys, Double tolerance) {
    const int n = sys.n;
    const int maxIter = n + 10;
    const Double tol2 = tolerance * tolerance;
    Double* x = sys.dispVector.data();
    const Double* f = sys.loadVector.data();
    Double* r = sys.residual.data();
    Double* p = sys.direction.data();
    Double* z = sys.precondResidual.data();
    Double* q = sys.productVector.data();

    MultiplyMatrix(sys, x, q);
    for (int i = 1; i <= n; ++i) {
        r[i] = f[i] - q[i];
    }
    ApplyPreconditioner(sys, r, z);
    Double rho = 0.0;
    for (int i = 1; i <= n; ++i) {
        p[i] = z[i];
        rho += r[i] * z[i];
    }
    const Double beta0 = Dot(f, f, n);
    // beta0 divides the residual test and rho divides the first beta, so neither may be zero or
    // non-finite.
    if (!Usable(beta0) || !Usable(rho)) {
        return {Status::Breakdown, 0};
    }

    for (int iter = 1; iter <= maxIter; ++iter) {
        // This call must leave K p in q as well as return the dot product, because the residual
        // update below reads q.
        const Double alpha = rho / MultiplyMatrixDot(sys, p, q);
        if (!Usable(alpha)) {
            return {Status::Breakdown, iter};
        }
        Double rr = 0.0;
        for (int i = 1; i <= n; ++i) {
            x[i] = x[i] + alpha * p[i];
            r[i] = r[i] - alpha * q[i];
            rr += r[i] * r[i];
        }
        // Checked before the convergence test, since a NaN would fail that comparison and let the
        // loop go on.
        if (!std::isfinite(rr)) {
            return {Status::NonFinite, iter};
        }
        // Comparing squares avoids a root: a tolerance of 1e-6 means a ratio of at most 1e-12.
        // Stopping here also keeps an exactly zero residual from reaching the rho check as a
        // breakdown.
        if (rr / beta0 <= tol2) {
            return {Status::Converged, iter};
        }
        ApplyPreconditioner(sys, r, z);
        const Double rhoNew = Dot(r, z, n);
        const Double beta = rhoNew / rho;
        rho = rhoNew;
        if (!Usable(rho) || !Usable(beta)) {
            return {Status::Breakdown, iter};
        }
        for (int i = 1; i <= n; ++i) {
            p[i] = z[i] + beta * p[i];
        }
    }
    return {Status::NotConverged, maxIter};
}

SolverOutcome SolveICCG(SolverArrays& sys, Double tolerance) {
    if (!sys.sized()) {
        throw std::invalid_argument("solver arrays not sized for their equation count");
    }
    TransposeRows(sys.n, kRowCapacity, sys.upperCount, sys.lowerCount, sys.upperCol, sys.lowerCol,
                  sys.upperVal, sys.lowerVal, sys.rowFill);
    IncompleteFactor(sys, tolerance);
    // Must follow the factorisation, which supplies factorLower.
    TransposeRows(sys.n, kRowCapacity, sys.lowerCount, sys.upperCount, sys.lowerCol, sys.upperCol,
                  sys.factorLower, sys.factorUpper, sys.rowFill);
    return PreconditionedCG(sys, tolerance);
}

}  // namespace vost
