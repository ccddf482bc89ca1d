#include "export/ZlibBlocks.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <future>
#include <new>
#include <thread>
#include <vector>

namespace vost {

namespace {

// qCompress puts the uncompressed size before the zlib stream in 4 big-endian bytes.
constexpr qsizetype kQtSizePrefix = 4;
// Within 0.2 % of zlib's default level 6 in size, in two thirds of its time.
constexpr int kCompressionLevel = 5;

// Blocks compress independently, so a large array is shared out among threads, each taking
// a run of consecutive blocks; the bytes are the same as one thread's.
constexpr std::size_t kBlocksPerThread = 16;
constexpr unsigned kMostThreads = 8;

QByteArray CompressBlock(const std::string& data, std::size_t index) {
    const std::size_t start = index * kZlibBlockSize;
    const std::size_t size = std::min(kZlibBlockSize, data.size() - start);
    QByteArray block = qCompress(reinterpret_cast<const uchar*>(data.data() + start),
                                 static_cast<qsizetype>(size), kCompressionLevel);
    if (block.size() <= kQtSizePrefix) {
        throw std::bad_alloc();  // zlib fails for want of memory only
    }
    return block.sliced(kQtSizePrefix);
}

std::vector<QByteArray> CompressAll(const std::string& data, std::size_t count) {
    std::vector<QByteArray> blocks(count);
    const unsigned cores =
        std::max(1U, std::min(kMostThreads, std::thread::hardware_concurrency()));
    const std::size_t threads = std::min<std::size_t>(cores, count / kBlocksPerThread + 1);
    const std::size_t share = (count + threads - 1) / threads;
    const auto run = [&](std::size_t first) {
        for (std::size_t k = first; k < std::min(count, first + share); ++k) {
            blocks[k] = CompressBlock(data, k);
        }
    };
    std::vector<std::future<void>> others;
    for (std::size_t t = 1; t < threads; ++t) {
        others.push_back(std::async(std::launch::async, run, t * share));
    }
    run(0);
    for (auto& other : others) {
        other.get();  // rethrows a failure of that thread
    }
    return blocks;
}

void AppendCount(std::string& out, std::uint64_t value) {
    for (int k = 0; k < 8; ++k, value >>= 8) {
        out += static_cast<char>(value & 0xFFU);
    }
}

}  // namespace

std::string CompressInBlocks(const std::string& data) {
    const std::size_t count = (data.size() + kZlibBlockSize - 1) / kZlibBlockSize;
    const std::vector<QByteArray> blocks = CompressAll(data, count);
    std::string out;
    AppendCount(out, count);
    AppendCount(out, kZlibBlockSize);
    AppendCount(out, data.size() % kZlibBlockSize);
    for (const QByteArray& block : blocks) {
        AppendCount(out, static_cast<std::uint64_t>(block.size()));
    }
    for (const QByteArray& block : blocks) {
        out.append(block.constData(), static_cast<std::size_t>(block.size()));
    }
    return out;
}

}  // namespace vost
