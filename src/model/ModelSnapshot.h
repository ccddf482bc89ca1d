#pragma once
// A frozen copy of the model as the user sees it, for undo and for telling whether the model
// changed since it was saved: the model's parts (ModelState::ModelParts), not the window's
// (view, click state, run and file flags, solver work arrays). The large arrays that each
// part names (Part::Arrays()) are held by shared pointers: a snapshot taken against the
// previous one shares every array that did not change, so a cell edit costs its cell and
// node-activity arrays, not the whole mesh.
#include <cstddef>
#include <memory>
#include <tuple>

#include "model/ModelState.h"

namespace vost {

namespace snapshot_detail {
template <class M>
struct MemberOf;
template <class A, class P>
struct MemberOf<A P::*> {
    using Array = A;
};
template <class Members>
struct SharedOf;
template <class... M>
struct SharedOf<std::tuple<M...>> {
    using type = std::tuple<std::shared_ptr<const typename MemberOf<M>::Array>...>;
};
// One shared array for each array that the part names.
template <class P>
using SharedArrays = typename SharedOf<decltype(P::Arrays())>::type;
template <class Parts>
struct AllShared;
template <class... P>
struct AllShared<std::tuple<P...>> {
    using type = std::tuple<SharedArrays<P>...>;
};
using Arrays = AllShared<ModelState::ModelParts>::type;
}  // namespace snapshot_detail

class ModelSnapshot {
  public:
    using Parts = ModelState::ModelParts;

    // The model as it is; arrays equal to those of `previous` are shared with it. A domain
    // corner that is waiting for its second click does not count yet. The arrays are lent
    // out of `model` for the copy of the small fields and are back when this returns.
    static std::shared_ptr<const ModelSnapshot> Capture(ModelState& model,
                                                        const ModelSnapshot* previous = nullptr);

    // Puts the snapshot's parts into `model`; the window's parts stay, except that a pick in
    // progress is abandoned (clickStage 0).
    void RestoreInto(ModelState& model) const;

    // Every part the snapshot holds is the same (bit for bit for the arrays).
    bool SameAs(const ModelSnapshot& other) const;
    // The parts a model file stores (ModelDesign and ModelMesh) are the same; the origin, a
    // part of the view, aside.
    bool SameStoredModel(const ModelSnapshot& other) const;

    // Bytes held by the arrays this snapshot does not share with `previous` (all of them
    // without one), and by its own record.
    std::size_t BytesBeyond(const ModelSnapshot* previous) const;

  private:
    template <class P>
    bool SamePart(const ModelSnapshot& other) const;

    Parts parts_;                     // the large arrays empty
    snapshot_detail::Arrays arrays_;  // per part, in the order of its Arrays()
};

}  // namespace vost
