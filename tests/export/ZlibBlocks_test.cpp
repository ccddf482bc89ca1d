// The block layout that VTK's readers expect, decoded here with zlib through Qt: block
// count, sizes and contents, at and around the block boundaries.
#include "export/ZlibBlocks.h"

#include <gtest/gtest.h>
#include <QByteArray>

#include <cstdint>
#include <string>

namespace vost {
namespace {

// Reads the 64-bit count at the given position, lowest byte first: bytes 5, 1 and six zeros give
// 256 + 5 = 261. A header that is too short makes the checked access throw.
std::uint64_t CountAt(const std::string& s, std::size_t index) {
    std::uint64_t value = 0;
    for (int k = 7; k >= 0; --k) {
        value =
            value << 8 | static_cast<unsigned char>(s.at(8 * index + static_cast<std::size_t>(k)));
    }
    return value;
}

std::string Unpack(const std::string& packed) {
    const std::uint64_t count = CountAt(packed, 0);
    // Three counts come first (number of blocks, full block size, size of a partial last block),
    // then one packed size for each block, so the data starts at 8 * (3 + count).
    std::size_t at = 8 * (3 + count);
    std::string data;
    for (std::uint64_t k = 0; k < count; ++k) {
        const std::uint64_t size = CountAt(packed, 3 + k);
        // A partial size of 0 means that the last block is a full one, not an empty one.
        const bool last = k + 1 == count && CountAt(packed, 2) != 0;
        const std::uint64_t expected = last ? CountAt(packed, 2) : CountAt(packed, 1);
        QByteArray stream;
        // qUncompress wants the unpacked length in front of the zlib stream, as four bytes with
        // the highest first.
        for (int b = 3; b >= 0; --b) {
            stream += static_cast<char>(expected >> (8 * b) & 0xFFU);
        }
        stream += QByteArray(packed.data() + at, static_cast<qsizetype>(size));
        const QByteArray block = qUncompress(stream);
        EXPECT_EQ(static_cast<std::uint64_t>(block.size()), expected) << "block " << k;
        data += block.toStdString();
        at += size;
    }
    // Nothing may follow the last block.
    EXPECT_EQ(at, packed.size());
    return data;
}

class ZlibBlocks : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ZlibBlocks, HeaderAndBlocksGiveTheDataBack) {
    std::string data(GetParam(), '\0');
    std::uint32_t seed = 1;
    for (char& ch : data) {
        seed = seed * 1664525U + 1013904223U;
        ch = static_cast<char>(seed >> 29);  // few values: compressible, not trivially
    }
    const std::string packed = CompressInBlocks(data);
    // Rounded up: no data gives 0 blocks, exactly one block size gives 1 with partial size 0, and
    // three block sizes plus 5 give 4 with partial size 5.
    EXPECT_EQ(CountAt(packed, 0), (data.size() + kZlibBlockSize - 1) / kZlibBlockSize);
    EXPECT_EQ(CountAt(packed, 1), kZlibBlockSize);
    EXPECT_EQ(CountAt(packed, 2), data.size() % kZlibBlockSize);
    EXPECT_EQ(Unpack(packed), data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZlibBlocks,
                         ::testing::Values(0, 1, kZlibBlockSize - 1, kZlibBlockSize,
                                           kZlibBlockSize + 1, 3 * kZlibBlockSize + 5));

}  // namespace
}  // namespace vost
