#pragma once
// Data compressed as VTK's XML files carry it (compressor="vtkZLibDataCompressor",
// header_type="UInt64"): the data cut into blocks of 32 KiB, each a zlib stream, after a
// header of little-endian 64-bit counts: the number of blocks, the block size, the size of
// the last block when it is shorter (else 0), and the compressed size of every block.
#include <cstddef>
#include <string>

namespace vost {

inline constexpr std::size_t kZlibBlockSize = 32768;

// Throws std::bad_alloc when zlib runs out of memory.
std::string CompressInBlocks(const std::string& data);

}  // namespace vost
