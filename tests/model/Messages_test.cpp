// Every refusal and failure message of the model layer, reached the way a user reaches it,
// with its title and its whole text: the mesh and the model file when reading and when
// saving. The messages of the canvas clicks are in tests/view/ClickMessages_test.cpp.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "MessageCases.h"
#include "model/DomainSetup.h"
#include "model/ModelFile.h"

namespace vost {
namespace {

namespace fs = std::filesystem;

// The lines that open the expected texts below. They are plain pointers, so each use wraps them in
// std::string before adding the reason with +.
constexpr const char* kSetup = "設計領域を作成できません。\n";
constexpr const char* kFile =
    "ファイルを開くときにエラーが発生しました。\nファイルを選んでください。\n";

// A 6 x 3 domain of 100 mm at the origin, all design cells.
ModelState Domain() {
    ModelState m;
    // A message converts to true, so EXPECT_FALSE means the domain was accepted. ASSERT_FALSE
    // cannot stand here, because it returns without a value and this function returns a model.
    EXPECT_FALSE(SetDomainCorners(m, {0, 0}, {6, 3}));
    for (int r = 1; r <= m.rowCount; ++r)
        for (int c = 1; c <= m.colCount; ++c)
            m.cellState(r, c) = cell::kDesign;
    return m;
}

// The process id in the name keeps test processes that run at the same time out of each other's
// folder. The folder lives as long as the object and is removed with all it holds, also when a
// test returns early.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("vost-messages-" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};

// Reads the text as a file on disk and returns the reader's message, or nothing if the text was
// accepted. The model starts with a mesh of its own. The folder is gone when the function returns,
// so only the message outlives the call.
std::optional<Message> ReadText(const std::string& text) {
    TempFolder folder;
    const fs::path file = folder.path / "damaged.model";
    // The stream is a temporary that is closed at the end of this statement, so the bytes are on
    // file before ReadModelFile opens it. Binary mode keeps the CR LF of the cases as written.
    std::ofstream(file, std::ios::binary) << text;
    ModelState m = Domain();
    return ReadModelFile(m, file.string());
}

using testing::MessageCase;

class MessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageTest, ShowsItsTitleAndText) {
    testing::ExpectTitleAndText(GetParam());
}

// Each row holds a name, a function that provokes the message, the title and the whole text. The
// name becomes part of the test's name through the last lambda, so it has to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Model, MessageTest,
    ::testing::Values(
        MessageCase{"MeshWithoutElementSize",
                    [] {
                        ModelState m;
                        // The corner passed to GenerateMesh is a usable one, so the element size
                        // is the one thing left to refuse.
                        m.elementSize = 0;
                        return GenerateMesh(m, 100, 100);
                    },
                    "警告", std::string(kSetup) + "要素サイズが正ではありません。"},
        MessageCase{"ReadMissingFile",
                    [] {
                        ModelState m;
                        return ReadModelFile(m, "/nonexistent/none.model");
                    },
                    "データ読込",
                    std::string(kFile) + "ファイルがありません: /nonexistent/none.model"},
        MessageCase{
            "ReadDirectory",
            [] {
                // The temporary directory itself serves as the path that exists but is no regular
                // file. The expected text asks for it again, since its name differs between
                // machines.
                ModelState m;
                return ReadModelFile(m, fs::temp_directory_path().string());
            },
            "データ読込",
            std::string(kFile) + "ファイルではありません: " + fs::temp_directory_path().string()},
        MessageCase{"ReadFileEndingEarly", [] { return ReadText("2000, 100, 0.5\r\n"); },
                    "データ読込",
                    std::string(kFile) + "ファイルが第1レコードの途中で終わっています。"},
        MessageCase{"ReadIntegerOutOfRange",
                    [] {
                        return ReadText(
                            "2000,100,0.5,0.5\r\n1,1\r\n0,0\r\n100,100\r\n210000,0.3,1\r\n"
                            "4,1\r\n40000\r\n");
                    },
                    "データ読込",
                    std::string(kFile) + "第7レコード (7行目)の値 40000 は整数の範囲 "
                                         "(-32768..32767) を超えています。"},
        MessageCase{"ReadCountBeyondNineDigits",
                    [] { return ReadText("2000,100,0.5,0.5\r\n1000000000,1\r\n"); }, "データ読込",
                    std::string(kFile) + "第2レコード (2行目)の値 1000000000 は整数の範囲 "
                                         "(-999999999..999999999) を超えています。"},
        MessageCase{"ReadMoreCellsThanTheLimit",
                    [] {
                        // The counts agree with each other, so only the limit can refuse them:
                        // 1025 * 1024 = 1049600 cells, 1024 more than 1048576, and 1026 * 1025 =
                        // 1051650 nodes.
                        return ReadText(
                            "2000,100,0.5,0.5\r\n1025,1024\r\n0,0\r\n100,100\r\n"
                            "210000,0.3,1\r\n1051650,1049600\r\n");
                    },
                    "データ読込",
                    std::string(kFile) + "行数 1025、列数 1024 のモデルは読み込めません。"
                                         "セル数は1048576までです。"},
        MessageCase{"ReadWordForANumber", [] { return ReadText("2000,100,half,0.5\r\n"); },
                    "データ読込",
                    std::string(kFile) + "第1レコード (1行目)の値 \"half\" は数値ではありません。"},
        MessageCase{"SaveIntoMissingFolder",
                    [] { return WriteModelFile(Domain(), "/nonexistent/folder/a.model"); },
                    "データ読込",
                    std::string(kFile) + "ファイルを作成できません: /nonexistent/folder/a.model"},
        MessageCase{
            "SaveOverADirectory",
            [] { return WriteModelFile(Domain(), fs::temp_directory_path().string()); },
            "データ読込",
            std::string(kFile) + "ファイルではありません: " + fs::temp_directory_path().string()},
        MessageCase{"SaveNonFiniteLoad",
                    [] {
                        ModelState m = Domain();
                        // The folder in the path does not exist, yet the expected message is about
                        // the number: the values are checked before the file is created. The next
                        // case relies on the same order.
                        m.nodeLoad(3, 2) = std::numeric_limits<double>::infinity();
                        return WriteModelFile(m, "/nonexistent/never-written.model");
                    },
                    "データ読込",
                    std::string(kFile) + "有限でない数値を含むモデルは保存できません。"},
        MessageCase{
            "SaveArraysOffTheirCounts",
            [] {
                ModelState m = Domain();
                // Only nodeFix changes its size. The counts and the other arrays stay as Domain()
                // made them, so the model contradicts itself.
                m.nodeFix.resize(0, 3, 1, 2);
                return WriteModelFile(m, "/nonexistent/never-written.model");
            },
            "データ読込",
            std::string(kFile) + "モデルの配列の大きさが行数・列数・節点数・要素数と合いません。"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vost
