#pragma once
// A frozen copy of the model as the user sees it, for undo and for telling whether the model
// changed since it was saved. The large arrays are held by shared pointers: a snapshot taken
// against the previous one shares every array that did not change, so a cell edit costs its
// cell and node-activity arrays, not the whole mesh.
//
// What a snapshot leaves out is the state of the window rather than the model: the click
// mode and a pick in progress, the run and recording flags, which map is chosen, the place of
// the origin and the derived view (which every redraw refines), the file path, and the
// solver's work arrays (re-created by every analysis).
#include <cstddef>
#include <memory>

#include "model/ModelState.h"

namespace vost {

class ModelSnapshot {
  public:
    // The model as it is; arrays equal to those of `previous` are shared with it. A domain
    // corner that is waiting for its second click does not count yet. The arrays are lent
    // out of `model` for the copy of the small fields and are back when this returns.
    static std::shared_ptr<const ModelSnapshot> Capture(ModelState& model,
                                                        const ModelSnapshot* previous = nullptr);

    // Puts the snapshot's fields into `model`; what the snapshot leaves out stays, except
    // that a pick in progress is abandoned (clickStage 0).
    void RestoreInto(ModelState& model) const;

    // Every field the snapshot holds is the same (bit for bit for the real arrays).
    bool SameAs(const ModelSnapshot& other) const;
    // The fields a model file stores are the same (the origin, which every redraw refines,
    // aside).
    bool SameStoredModel(const ModelSnapshot& other) const;

    // Bytes held by the arrays this snapshot does not share with `previous` (all of them
    // without one), and by its own record.
    std::size_t BytesBeyond(const ModelSnapshot* previous) const;

    const ModelState& fields() const { return fields_; }

  private:
    template <class T>
    using Shared = std::shared_ptr<const T>;
    template <class Visit>
    static void VisitArrays(Visit&& visit);

    ModelState fields_;  // every field; the shared arrays and the solver arrays empty
    Shared<Array2<Integer>> cellState_, cellUnheld_, nodeFix_;
    Shared<Array2<Index>> elementNode_, nodeDof_, elementDof_;
    Shared<Array2<Double>> cellPotential_, cellStress_, nodeXY_, nodeLoad_, nodeDisp_;
    Shared<Array1<Integer>> nodeActive_;
};

}  // namespace vost
