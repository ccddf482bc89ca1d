#include "fea/CompactFactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vost {
namespace {

// A factor of order 8 in three supernodes as a supernodal library stores them: each column
// over all its supernode's rows, the diagonal block's upper triangle holding what it may
// (never read), zeros merged in below: a column with nothing below its diagonal, runs broken
// by zeros, a run of zeros at a column's end.
struct Stored {
    std::vector<double> values;
    std::vector<int> rows;
    int count, first, width;
};

const double kNever = std::nan("");  // above a diagonal: a sweep that read it would show

std::vector<Stored> Factor() {
    return {
        {{2.0, 0.5, 0.0, 0.0, 0.25, 0.0,    //
          kNever, 3.0, 0.0, 0.0, 0.0, 0.0,  //
          kNever, kNever, 1.5, -0.5, 0.0, 0.75},
         {0, 1, 2, 4, 5, 7},
         6,
         0,
         3},
        {{4.0, 0.0, -1.25}, {3, 4, 6}, 3, 3, 1},
        {{2.5, 0.0, 0.5, 0.0,          //
          kNever, 1.75, 0.0, 0.0,      //
          kNever, kNever, 3.5, -0.25,  //
          kNever, kNever, kNever, 1.0},
         {4, 5, 6, 7},
         4,
         4,
         4},
    };
}

void Take(CompactFactor& compact, const std::vector<Stored>& stored) {
    compact.Take(8, [&](auto f) {
        for (const Stored& s : stored) {
            f(Supernode{s.values.data(), s.rows.data(), s.count, s.first, s.width});
        }
    });
}

CompactFactor Compact(const std::vector<Stored>& stored) {
    CompactFactor compact;
    Take(compact, stored);
    return compact;
}

// The sweeps as they run over the stored blocks, zeros and all.
void DenseLower(const std::vector<Stored>& stored, std::vector<double>& b) {
    for (const Stored& s : stored) {
        for (int j = 0; j < s.width; ++j) {
            const double* column = s.values.data() + j * s.count;
            const double y = b[static_cast<std::size_t>(s.first + j)] / column[j];
            b[static_cast<std::size_t>(s.first + j)] = y;
            for (int i = j + 1; i < s.count; ++i) {
                b[static_cast<std::size_t>(s.rows[static_cast<std::size_t>(i)])] -= column[i] * y;
            }
        }
    }
}

void DenseUpper(const std::vector<Stored>& stored, std::vector<double>& b) {
    for (auto s = stored.rbegin(); s != stored.rend(); ++s) {
        for (int j = s->width - 1; j >= 0; --j) {
            const double* column = s->values.data() + j * s->count;
            double sum = b[static_cast<std::size_t>(s->first + j)];
            for (int i = j + 1; i < s->count; ++i) {
                sum -=
                    column[i] * b[static_cast<std::size_t>(s->rows[static_cast<std::size_t>(i)])];
            }
            b[static_cast<std::size_t>(s->first + j)] = sum / column[j];
        }
    }
}

TEST(CompactFactor, KeepsTheValuesThatAreNotZeroAndTheDiagonal) {
    // 6 + 5 + 4 stored from the diagonals down in the first supernode, 3 in the second, 10 in
    // the third; of them, 7 + 2 + 6 are neither zero nor above a diagonal
    EXPECT_EQ(Compact(Factor()).entries(), 15U);
}

TEST(CompactFactor, SweepsGiveTheBitsOfTheStoredBlocks) {
    const auto stored = Factor();
    const CompactFactor compact = Compact(stored);
    const std::vector<double> load{1.0, -2.0, 0.3, 7.0, -0.1, 1e-3, 5.0, -4.5};

    std::vector<double> dense = load, kept = load;
    DenseLower(stored, dense);
    compact.SolveLower(kept);
    EXPECT_EQ(kept, dense);

    DenseUpper(stored, dense);
    compact.SolveUpper(kept);
    EXPECT_EQ(kept, dense);
}

TEST(CompactFactor, ATakenFactorReplacesTheOneBefore) {
    // The factor of an earlier analysis, with values where the one after has zeros: a factor
    // kept between analyses is taken again into the same object.
    auto before = Factor();
    before[0].values[2] = 9.0;
    before[1].values[1] = -8.0;
    CompactFactor compact;
    Take(compact, before);
    Take(compact, Factor());
    EXPECT_EQ(compact.entries(), 15U);

    const CompactFactor fresh = Compact(Factor());
    std::vector<double> again{1.0, -2.0, 0.3, 7.0, -0.1, 1e-3, 5.0, -4.5}, first = again;
    compact.SolveLower(again);
    fresh.SolveLower(first);
    compact.SolveUpper(again);
    fresh.SolveUpper(first);
    EXPECT_EQ(again, first);
}

TEST(CompactFactor, MultipliesByItsTrailingColumns) {
    const CompactFactor compact = Compact(Factor());
    // Columns 4..7 of L, rows 4..7: the last supernode's lower triangle and the first
    // supernode's rows 4, 5 and 7 are outside them.
    const std::vector<double> in{1.0, 2.0, -1.0, 0.5};
    std::vector<double> product(4, 0.0), transposed(4, 0.0);
    compact.MultiplyTrailing(4, false, in.data(), product.data());
    compact.MultiplyTrailing(4, true, in.data(), transposed.data());
    EXPECT_EQ(product, (std::vector<double>{2.5, 3.5, -3.5 + 0.5, -0.25 * -1.0 + 1.0 * 0.5}));
    EXPECT_EQ(transposed,
              (std::vector<double>{2.5 + 0.5 * -1.0, 1.75 * 2.0, 3.5 * -1.0 + -0.25 * 0.5, 0.5}));
}

}  // namespace
}  // namespace vost
