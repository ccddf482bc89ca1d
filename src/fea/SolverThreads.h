#pragma once
// Thread settings for the libraries under the direct solver, applied before each
// factorisation. The supernodal factorisation asks its BLAS and its OpenMP loops for teams of
// threads on every large supernode; on a machine whose cores are busy those teams wait for
// each other far longer than the work takes (a factorisation of seconds grows to minutes),
// so the BLAS runs on one thread unless its own environment variable asks for more, and the
// library's OpenMP regions run on the calling thread. The cores serve the ordering instead.
namespace vost {

void SettleSolverThreads();

}  // namespace vost
