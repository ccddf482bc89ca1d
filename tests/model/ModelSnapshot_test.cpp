/*
 * Checks that a captured model can be put back, compared and shared. A helper solves a small
 * cantilever so that the arrays hold real values; the tests capture it, change a model, and then
 * restore into that model or compare two captures. A capture may be handed an earlier one, whose
 * unchanged arrays it then shares, and the byte counts make that sharing visible. The window's own
 * fields stay outside: a restore leaves them as the target has them, and a comparison ignores
 * them.
 */
#include "model/ModelSnapshot.h"

#include <gtest/gtest.h>

#include <limits>

#include "fea/ActiveMesh.h"
#include "model/CellEditing.h"
#include "model/DomainSetup.h"
#include "model/SupportsAndLoads.h"
#include "optimize/OptimizationStep.h"

namespace vost {
namespace {

// A cantilever of 6 x 3 cells, held at its left edge and loaded at the right, analysed: every
// kind of field holds something.
ModelState Analysed() {
    ModelState m;
    EXPECT_FALSE(SetDomainCorners(m, {0, 0}, {6, 3}));
    EXPECT_FALSE(SetCellRectangle(m, {1, 1, 3, 6}, cell::kDesign));
    // Nodes are numbered from 1 row by row, seven to a row for six cells, so 1, 8, 15 and 22 form
    // the left edge and 14 ends the second row at the right.
    for (int node : {1, 8, 15, 22})
        EXPECT_FALSE(SetNodeSupport(m, node, Support{1, 1}));
    m.loadY = -1000;
    EXPECT_FALSE(SetNodeLoad(m, 14, m.loadX, m.loadY));
    ActivateNodes(m);  // as the redraw after every edit does
    const auto failure = RunAnalysisCommand(m).message();
    EXPECT_FALSE(failure.has_value()) << failure->text;
    return m;
}

// The model with the window's own fields set as `like` has them: what a restore must give.
ModelState WithWindowStateOf(ModelState m, const ModelState& like) {
    m.mouseMode = like.mouseMode;
    // Expected to be zero whatever `like` holds, unlike its neighbours, which are copied.
    m.clickStage = 0;
    m.pickCol1 = like.pickCol1;
    m.pickRow1 = like.pickRow1;
    m.pickCol2 = like.pickCol2;
    m.pickRow2 = like.pickRow2;
    m.setupPreviousXMin = like.setupPreviousXMin;
    m.setupPreviousYMin = like.setupPreviousYMin;
    m.imageMode = like.imageMode;
    m.areaHeight = like.areaHeight;
    m.originX = like.originX;
    m.originY = like.originY;
    m.originRatioX = like.originRatioX;
    m.originRatioY = like.originRatioY;
    m.autoRun = like.autoRun;
    m.historyOn = like.historyOn;
    m.modelFilePath = like.modelFilePath;
    // The solver arrays are not restored either: the target keeps its own.
    m.system = like.system;
    return m;
}

TEST(ModelSnapshot, RestoresEveryFieldOfTheModelWithItsResults) {
    ModelState model = Analysed();
    // Copied before the capture, so that an array which was lent out and not given back shows up
    // as a difference.
    const ModelState before = model;
    const auto snapshot = ModelSnapshot::Capture(model);
    EXPECT_TRUE(model == before) << "capture lends the arrays out and gives them back";

    // Everything the user can change, changed.
    ModelState other;
    // Eight by five cells against six by three, so the restore has to replace arrays of another
    // size and not just their values.
    ASSERT_FALSE(SetDomainCorners(other, {-3, -3}, {5, 2}));
    other.youngModulus = 70000;
    other.stressTarget = 12;
    other.areaWidth = 3000;
    other.elementSize = 50;
    other.stepCount = 7;
    other.volume = 1;
    other.mouseMode = mode::kLoad;
    other.imageMode = 2;
    other.originRatioX = 0.25F;
    other.modelFilePath = "elsewhere.model";
    other.historyOn = kTrue;
    snapshot->RestoreInto(other);

    // The window fields are taken from `other` after the restore, so here they are compared with
    // themselves; the checks below pin some of them to the values set above.
    EXPECT_TRUE(other == WithWindowStateOf(before, other));
    EXPECT_EQ(other.mouseMode, mode::kLoad);
    EXPECT_EQ(other.imageMode, 2);
    EXPECT_EQ(other.originRatioX, 0.25F);
    EXPECT_EQ(other.modelFilePath, "elsewhere.model");
    EXPECT_EQ(other.historyOn, kTrue);
}

TEST(ModelSnapshot, SharesTheArraysThatDidNotChange) {
    ModelState model = Analysed();
    const auto first = ModelSnapshot::Capture(model);
    const auto same = ModelSnapshot::Capture(model, first.get());
    EXPECT_TRUE(same->SameAs(*first));
    EXPECT_EQ(same->BytesBeyond(first.get()), sizeof(ModelSnapshot));

    // One cell, row 2 and column 3, yet the whole array of 3 x 6 states is stored anew: sharing
    // works by array, not by element.
    ASSERT_FALSE(SetCellRectangle(model, {2, 3, 2, 3}, cell::kEmpty));
    const auto edited = ModelSnapshot::Capture(model, first.get());
    EXPECT_FALSE(edited->SameAs(*first));
    // Only the cell states are new: 18 Integers.
    EXPECT_EQ(edited->BytesBeyond(first.get()), sizeof(ModelSnapshot) + 18 * sizeof(Integer));
}

TEST(ModelSnapshot, WindowStateIsNoChange) {
    ModelState model = Analysed();
    const auto first = ModelSnapshot::Capture(model);
    model.mouseMode = mode::kMoveOrigin;
    model.imageMode = 2;
    model.originRatioX = 0.1F;
    model.originX = 123;
    model.modelFilePath = "saved.model";
    model.historyOn = kTrue;
    model.system.allocate(4);
    EXPECT_TRUE(ModelSnapshot::Capture(model, first.get())->SameAs(*first));
}

TEST(ModelSnapshot, StoredModelIgnoresResultsButNotWhatAFileHolds) {
    ModelState model = Analysed();
    const auto analysed = ModelSnapshot::Capture(model);
    ModelState fresh = model;
    fresh.cellStress.fill(0.0);
    fresh.nodeDisp.fill(0.0);
    fresh.volume = 0;
    fresh.stepCount = 3;
    // loadX is the value handed to SetNodeLoad, not a load in force. Those live in nodeLoad, which
    // the cases below do count.
    fresh.loadX = 5;
    const auto unanalysed = ModelSnapshot::Capture(fresh);
    EXPECT_FALSE(unanalysed->SameAs(*analysed));
    EXPECT_TRUE(unanalysed->SameStoredModel(*analysed));

    struct Case {
        const char* name;
        void (*change)(ModelState&);
    };
    const Case cases[] = {
        {"cell", [](ModelState& m) { m.cellState(2, 2) = cell::kNonDesign; }},
        {"support", [](ModelState& m) { m.nodeFix(5, 1) = 1; }},
        {"load", [](ModelState& m) { m.nodeLoad(5, 2) = 1; }},
        {"modulus", [](ModelState& m) { m.youngModulus = 1; }},
        {"lambda", [](ModelState& m) { m.lambda = 0.5F; }},
        {"element size", [](ModelState& m) { m.elementSize = 10; }},
        {"width", [](ModelState& m) { m.areaWidth = 10; }},
    };
    for (const Case& c : cases) {
        // Starts from the analysed model again, so each case differs from it in one field and a
        // failure names that field.
        ModelState changed = model;
        c.change(changed);
        EXPECT_FALSE(ModelSnapshot::Capture(changed)->SameStoredModel(*analysed)) << c.name;
    }
}

// NaN is unequal to itself under ==, so a comparison by value would take an untouched array for a
// changed one. The captures are made with and without an earlier one to share from, and both have
// to compare equal.
TEST(ModelSnapshot, NaNInAnArrayIsTheSameNaN) {
    ModelState model = Analysed();
    model.cellStress(1, 1) = std::numeric_limits<double>::quiet_NaN();
    const auto first = ModelSnapshot::Capture(model);
    EXPECT_TRUE(ModelSnapshot::Capture(model, first.get())->SameAs(*first));
    EXPECT_TRUE(ModelSnapshot::Capture(model)->SameAs(*first));
}

}  // namespace
}  // namespace vost
