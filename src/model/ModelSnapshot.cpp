#include "model/ModelSnapshot.h"

#include <type_traits>
#include <utility>

namespace vost {

namespace {

using Parts = ModelSnapshot::Parts;
template <std::size_t I>
using PartAt = std::tuple_element_t<I, Parts>;
template <std::size_t I>
using Index = std::integral_constant<std::size_t, I>;

// f(Index<I>) for every part the snapshot holds.
template <class F>
void ForEachPart(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(Index<I>{}), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Parts>>{});
}

// f(Index<I>, member, Index<J>) for the J-th large array of the I-th part.
template <class F>
void ForEachArray(F&& f) {
    ForEachPart([&](auto i) {
        constexpr auto members = PartAt<decltype(i)::value>::Arrays();
        [&]<std::size_t... J>(std::index_sequence<J...>) {
            (f(i, std::get<J>(members), Index<J>{}), ...);
        }
        (std::make_index_sequence<std::tuple_size_v<decltype(members)>>{});
    });
}

template <std::size_t I, std::size_t J>
auto& Held(snapshot_detail::Arrays& arrays, Index<I>, Index<J>) {
    return std::get<J>(std::get<I>(arrays));
}
template <std::size_t I, std::size_t J>
const auto& Held(const snapshot_detail::Arrays& arrays, Index<I>, Index<J>) {
    return std::get<J>(std::get<I>(arrays));
}

template <class A>
std::size_t ArrayBytes(const A& a) {
    return a.size() * sizeof(*a.data());
}

template <class A>
bool SameShared(const std::shared_ptr<const A>& a, const std::shared_ptr<const A>& b) {
    return a == b || *a == *b;  // arrays compare bit for bit
}

// The array of the model, shared with `previous` when it is the same.
template <class A>
std::shared_ptr<const A> Share(const A& current, const std::shared_ptr<const A>* previous) {
    if (previous != nullptr && current == **previous)
        return *previous;
    return std::make_shared<const A>(current);
}

// A copy of the part without its large arrays: each is swapped out for an empty one while the
// small fields are copied.
template <class P>
P CopyWithoutArrays(P& part) {
    P lent;
    const auto swapArrays = [&] {
        std::apply([&](auto... m) { (std::swap(part.*m, lent.*m), ...); }, P::Arrays());
    };
    swapArrays();
    try {
        P copy = part;
        swapArrays();
        return copy;
    } catch (...) {
        swapArrays();
        throw;
    }
}

}  // namespace

std::shared_ptr<const ModelSnapshot> ModelSnapshot::Capture(ModelState& model,
                                                            const ModelSnapshot* previous) {
    auto snapshot = std::make_shared<ModelSnapshot>();
    ForEachArray([&](auto i, auto member, auto j) {
        Held(snapshot->arrays_, i, j) =
            Share(model.*member, previous ? &Held(previous->arrays_, i, j) : nullptr);
    });
    ForEachPart([&](auto i) {
        using P = PartAt<decltype(i)::value>;
        std::get<decltype(i)::value>(snapshot->parts_) = CopyWithoutArrays(static_cast<P&>(model));
    });
    if (model.mouseMode == mode::kDesignDomain && model.clickStage == 1) {
        // The first corner of a domain setup is only marked; the domain is as it was.
        auto& design = std::get<ModelDesign>(snapshot->parts_);
        design.domainXMin = model.setupPreviousXMin;
        design.domainYMin = model.setupPreviousYMin;
    }
    return snapshot;
}

void ModelSnapshot::RestoreInto(ModelState& model) const {
    // Copies first, so that a failed allocation leaves the model as it was.
    Parts restored = parts_;
    ForEachArray([&](auto i, auto member, auto j) {
        std::get<decltype(i)::value>(restored).*member = *Held(arrays_, i, j);
    });
    ForEachPart([&](auto i) {
        using P = PartAt<decltype(i)::value>;
        static_cast<P&>(model) = std::move(std::get<decltype(i)::value>(restored));
    });
    model.clickStage = 0;
}

bool ModelSnapshot::SameAs(const ModelSnapshot& other) const {
    bool same = parts_ == other.parts_;
    ForEachArray([&](auto i, auto, auto j) {
        same = same && SameShared(Held(arrays_, i, j), Held(other.arrays_, i, j));
    });
    return same;
}

template <class P>
bool ModelSnapshot::SamePart(const ModelSnapshot& other) const {
    bool same = std::get<P>(parts_) == std::get<P>(other.parts_);
    ForEachArray([&](auto i, auto, auto j) {
        if constexpr (std::is_same_v<PartAt<decltype(i)::value>, P>)
            same = same && SameShared(Held(arrays_, i, j), Held(other.arrays_, i, j));
    });
    return same;
}

bool ModelSnapshot::SameStoredModel(const ModelSnapshot& other) const {
    return SamePart<ModelDesign>(other) && SamePart<ModelMesh>(other);
}

std::size_t ModelSnapshot::BytesBeyond(const ModelSnapshot* previous) const {
    std::size_t bytes = sizeof(ModelSnapshot);
    ForEachArray([&](auto i, auto, auto j) {
        const auto& held = Held(arrays_, i, j);
        if (previous == nullptr || Held(previous->arrays_, i, j) != held)
            bytes += ArrayBytes(*held);
    });
    return bytes;
}

}  // namespace vost
