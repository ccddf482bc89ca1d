#include "model/ModelFile.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include "model/FileReplacement.h"
#include "model/NumberText.h"

namespace vost {

namespace {

namespace fs = std::filesystem;

constexpr char kEndOfFileMark = '\x1A';  // old editors end text files with Ctrl-Z

Message FileMessage(Phrase detail) {
    return Message{MessageCode::TitleModelFile,
                   {Phrase{MessageCode::FileOpenError, {}}, std::move(detail)}};
}

// ---- writing ---------------------------------------------------------------------------

// Appends records to the file text in place; no text is built per value.
class RecordWriter {
  public:
    explicit RecordWriter(std::string& out) : out_(out) {}

    template <class... Values>
    void Record(const Values&... values) {
        lineStart_ = out_.size();
        int k = 0;
        (Value(++k, values), ...);
        out_ += "\r\n";
    }

  private:
    // The k-th value starts at column 10 * k; a value too wide for its gap pushes the next
    // one to one blank after its comma.
    template <class T>
    void Value(int k, T value) {
        if (k > 1) {
            out_ += ',';
        }
        const std::size_t column = static_cast<std::size_t>(10 * k - 1);
        const std::size_t used = out_.size() - lineStart_;
        if (used < column) {
            out_.append(column - used, ' ');
        } else if (k > 1) {
            out_ += ' ';
        }
        char buffer[64];
        char* end = buffer;
        if constexpr (std::is_integral_v<T>) {
            end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        } else if (value == 0) {
            *end++ = '0';  // also for -0, as ShortestText writes it
        } else {
            // The shortest text that reads back to the same value, exponent with "E".
            end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
            std::replace(buffer, end, 'e', 'E');
        }
        out_.append(buffer, end);
    }

    std::string& out_;
    std::size_t lineStart_ = 0;
};

bool AllFinite(const Array2<Double>& a) {
    const std::size_t n = static_cast<std::size_t>(a.hi1() - a.lo1() + 1) *
                          static_cast<std::size_t>(a.hi2() - a.lo2() + 1);
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(a.data()[i])) {
            return false;
        }
    }
    return true;
}

// ---- reading ---------------------------------------------------------------------------

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}
bool IsDelimiter(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == kEndOfFileMark;
}

// Failure while reading; carried out of the nested loops to the one place that reports it.
struct ReadFailure {
    Phrase detail;
};

class ValueReader {
  public:
    explicit ValueReader(std::string_view text) : text_(text) {}

    void StartRecord(std::int64_t record) { record_ = record; }

    // A count or a node or element number: a whole number of at most nine digits, the most
    // that a field of the record holds.
    Index ReadIndex() {
        Next();
        constexpr long kMost = 999999999;
        std::size_t i = token_[0] == '-' || token_[0] == '+' ? 1 : 0;
        if (i < token_.size() && token_.size() - i <= 9) {
            long v = 0;
            for (; i < token_.size() && IsDigit(token_[i]); ++i) {
                v = v * 10 + (token_[i] - '0');
            }
            if (i == token_.size()) {
                return static_cast<Index>(token_[0] == '-' ? -v : v);
            }
        }
        const double v = RoundHalfEven(Convert());
        if (!(std::fabs(v) <= static_cast<double>(kMost))) {
            Fail(MessageCode::FileIndexRange, std::string(token_));
        }
        return static_cast<Index>(v);
    }

    Integer ReadInteger() {
        Next();
        // Most values are whole numbers: read them without the general conversion.
        std::size_t i = token_[0] == '-' || token_[0] == '+' ? 1 : 0;
        if (i < token_.size() && token_.size() - i <= 6) {
            long v = 0;
            for (; i < token_.size() && IsDigit(token_[i]); ++i) {
                v = v * 10 + (token_[i] - '0');
            }
            if (i == token_.size()) {
                v = token_[0] == '-' ? -v : v;
                if (v < kIntegerMin || v > kIntegerMax) {
                    FailRange();
                }
                return static_cast<Integer>(v);
            }
        }
        const auto v = ToInteger(Convert());
        if (!v) {
            FailRange();
        }
        return *v;
    }

    // Rounded once, text to single, so that every text that rounds to a finite single (the
    // shortest text of FLT_MAX, 3.4028235E+38, too) is read.
    Single ReadSingle() {
        Next();
        const float v = ConvertSingle();
        if (!std::isfinite(v)) {
            Fail(MessageCode::FileSingleRange, std::string(token_));
        }
        return v;
    }

    // Whether the last value's text was above 0 (it may still have rounded to 0).
    bool LastTextPositive() const { return token_[0] != '-' && NumericValue(token_) > 0; }

    Double ReadDouble() {
        Next();
        const double v = Convert();
        if (!std::isfinite(v)) {
            Fail(MessageCode::FileDoubleRange, std::string(token_));
        }
        // The writer writes every zero as "0", so a "-0" reads as the +0 that a save and a
        // read of this model give: what the file holds reads back to the same bits.
        return v == 0 ? 0.0 : v;
    }

    // A node coordinate: a single value in every mesh the program makes (the grid is laid
    // out in single precision), and the view maps it as one; a larger one is refused here
    // rather than when it is first drawn.
    Double ReadCoordinate(int node) {
        const Double v = ReadDouble();
        if (std::fabs(v) > static_cast<Double>(FLT_MAX)) {
            Fail(MessageCode::FileNodeCoordinateRange, std::to_string(node), std::string(token_));
        }
        return v;
    }

    // True when only blanks (or the end-of-file mark) follow.
    bool AtEnd() {
        SkipBlanks();
        return pos_ >= text_.size() || text_[pos_] == kEndOfFileMark;
    }

    // A failure at the current record: the code's first two values are the record and the
    // line, the given ones follow.
    template <class... Values>
    [[noreturn]] void Fail(MessageCode code, Values&&... values) const {
        throw ReadFailure{Phrase{code,
                                 {std::to_string(record_), std::to_string(line_),
                                  std::string(std::forward<Values>(values))...}}};
    }

  private:
    [[noreturn]] void FailRange() const {
        Fail(MessageCode::FileIntegerRange, std::string(token_));
    }

    void SkipBlanks() {
        // Locals, so that the scan runs in registers; the padding runs are skipped in
        // blocks of eight spaces.
        const char* p = text_.data() + pos_;
        const char* const end = text_.data() + text_.size();
        std::int64_t line = line_;
        constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
        while (p < end) {
            if (end - p >= 8) {
                std::uint64_t block = 0;
                std::memcpy(&block, p, 8);
                if (block == kSpaces) {
                    p += 8;
                    continue;
                }
            }
            const char c = *p;
            if (c == '\n') {
                ++line;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                break;
            }
            ++p;
        }
        pos_ = static_cast<std::size_t>(p - text_.data());
        line_ = line;
    }

    // The next value's text into token_, checked to be a number; its separator consumed.
    void Next() {
        if (AtEnd()) {
            throw ReadFailure{Phrase{MessageCode::FileEndsInRecord, {std::to_string(record_)}}};
        }
        if (text_[pos_] == ',') {
            Fail(MessageCode::FileEmptyValue);
        }
        const std::size_t size = text_.size();
        const std::size_t start = pos_;
        std::size_t pos = pos_;
        while (pos < size && !IsDelimiter(text_[pos])) {
            ++pos;
        }
        token_ = text_.substr(start, pos - start);
        // One comma after the value, with blanks around it, separates it from the next.
        while (pos < size && IsSpace(text_[pos])) {
            ++pos;
        }
        if (pos < size && text_[pos] == ',') {
            ++pos;
        }
        pos_ = pos;
    }

    // The value of the token; beyond the double range +-infinity, below it 0. The fast
    // conversion is taken only when it used the whole token and the token starts like a
    // number (so no "inf" or "nan"); everything else goes through the strict check.
    double Convert() const {
        std::string_view digits = token_;
        const bool negative = digits[0] == '-';
        if (digits[0] == '-' || digits[0] == '+') {
            digits.remove_prefix(1);
        }
        if (!digits.empty() && (IsDigit(digits[0]) || digits[0] == '.')) {
            double v = 0;
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            if (result.ec == std::errc{} && result.ptr == digits.data() + digits.size()) {
                return negative ? -v : v;
            }
        }
        const auto value = DecimalValue(token_);
        if (!value) {
            Fail(MessageCode::FileNotNumber, std::string(token_));
        }
        return *value;
    }

    float ConvertSingle() const {
        std::string_view digits = token_;
        const bool negative = digits[0] == '-';
        if (digits[0] == '-' || digits[0] == '+') {
            digits.remove_prefix(1);
        }
        if (!digits.empty() && IsDigit(digits[0])) {
            float v = 0;
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            if (result.ec == std::errc{} && result.ptr == digits.data() + digits.size()) {
                return negative ? -v : v;
            }
        }
        const auto value = DecimalSingleValue(token_);
        if (!value) {
            Fail(MessageCode::FileNotNumber, std::string(token_));
        }
        return *value;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::int64_t line_ = 1;
    std::int64_t record_ = 0;
    std::string_view token_;
};

// Element e is cell e of the grid, row by row: its corners are the grid's nodes around that
// cell, counter-clockwise from the lower left. Any other table would pair stiffness and
// stresses with the wrong cells.
void ExpectGridCell(const ValueReader& in, long cols, int e, const Index* corners) {
    const long row = (e - 1) / cols + 1;
    const long col = (e - 1) % cols + 1;
    const long n1 = (cols + 1) * (row - 1) + col;
    const long expected[4] = {n1, n1 + 1, cols + n1 + 2, cols + n1 + 1};
    if (std::equal(expected, expected + 4, corners)) {
        return;
    }
    const auto list = [](const auto* values) {
        std::string out;
        for (int k = 0; k < 4; ++k) {
            out += (k > 0 ? ", " : "") + std::to_string(values[k]);
        }
        return out;
    };
    in.Fail(MessageCode::FileElementNotGridCell, std::to_string(e), list(corners), list(expected));
}

// Reads the whole file into `staged` (a fresh record holding only what the file stores).
void ParseInto(ModelState& staged, std::string_view text) {
    // A byte-order mark is an editor's, not part of the first value.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    ValueReader in(text);
    std::int64_t record = 0;
    const auto next = [&] { in.StartRecord(++record); };

    next();
    staged.areaWidth = in.ReadSingle();
    staged.elementSize = in.ReadSingle();
    const bool sizeTextPositive = in.LastTextPositive();
    staged.originRatioX = in.ReadSingle();
    staged.originRatioY = in.ReadSingle();
    if (!(staged.areaWidth > 0)) {
        in.Fail(MessageCode::FileWidthNotPositive);
    }
    if (!(staged.elementSize > 0)) {
        if (sizeTextPositive) {
            in.Fail(MessageCode::FileElementSizeTooSmall);
        }
        in.Fail(MessageCode::FileElementSizeNotPositive);
    }
    next();
    staged.rowCount = in.ReadIndex();
    staged.colCount = in.ReadIndex();
    next();
    staged.domainXMin = in.ReadSingle();
    staged.domainYMin = in.ReadSingle();
    next();
    staged.domainXMax = in.ReadSingle();
    staged.domainYMax = in.ReadSingle();
    next();
    staged.youngModulus = in.ReadDouble();
    staged.poissonRatio = in.ReadDouble();
    staged.thickness = in.ReadDouble();
    next();
    staged.nodeCount = in.ReadIndex();
    staged.elementCount = in.ReadIndex();

    const long rows = staged.rowCount;
    const long cols = staged.colCount;
    const bool empty = rows == 0 && cols == 0 && staged.nodeCount == 0 && staged.elementCount == 0;
    const bool grid = rows >= 1 && cols >= 1 && staged.nodeCount == (cols + 1) * (rows + 1) &&
                      staged.elementCount == rows * cols;
    if (!empty && !grid) {
        throw ReadFailure{
            Phrase{MessageCode::FileCountsMismatch,
                   {std::to_string(rows), std::to_string(cols), std::to_string(staged.nodeCount),
                    std::to_string(staged.elementCount)}}};
    }
    if (rows * cols > kMaxCells) {
        throw ReadFailure{
            Phrase{MessageCode::FileTooManyCells, {std::to_string(rows), std::to_string(cols)}}};
    }
    staged.AllocateMeshArrays();

    // The arrays were just created with these shapes, so the loops fill their storage in
    // order: cells row by row, node and element tables node (element) by node.
    Integer* state = staged.cellState.data();
    for (int k = 0; k < staged.rowCount * staged.colCount; ++k) {
        next();
        const Integer s = in.ReadInteger();
        if (s != cell::kEmpty && s != cell::kDesign && s != cell::kNonDesign &&
            s != cell::kRemoved) {
            in.Fail(MessageCode::FileCellState, std::to_string(s));
        }
        state[k] = s;
    }
    Double* xy = staged.nodeXY.data();
    for (int n = 1; n <= staged.nodeCount; ++n) {
        next();
        in.ReadIndex();  // the node number is there for the reader's eye
        xy[2 * n] = in.ReadCoordinate(n);
        xy[2 * n + 1] = in.ReadCoordinate(n);
    }
    Index* corners = staged.elementNode.data();
    for (int e = 1; e <= staged.elementCount; ++e) {
        next();
        in.ReadIndex();
        for (int k = 0; k < 4; ++k) {
            const Index node = in.ReadIndex();
            if (node < 1 || node > staged.nodeCount) {
                in.Fail(MessageCode::FileNodeNumberRange, std::to_string(e), std::to_string(node),
                        std::to_string(staged.nodeCount));
            }
            corners[4 * e + k] = node;
        }
        ExpectGridCell(in, staged.colCount, e, corners + 4 * e);
    }
    Integer* fix = staged.nodeFix.data();
    for (int n = 1; n <= staged.nodeCount; ++n) {
        next();
        in.ReadIndex();
        fix[2 * n] = in.ReadInteger();
        fix[2 * n + 1] = in.ReadInteger();
    }
    Double* load = staged.nodeLoad.data();
    for (int n = 1; n <= staged.nodeCount; ++n) {
        next();
        in.ReadIndex();
        load[2 * n] = in.ReadDouble();
        load[2 * n + 1] = in.ReadDouble();
    }
    next();
    staged.stressTarget = in.ReadSingle();
    staged.epsilon = in.ReadInteger();
    staged.lambda = in.ReadSingle();
    staged.domainDefined = kTrue;
    // Whatever follows the last record is not read: the file holds nothing more that the
    // model needs.
}

// Puts the model that `staged` holds into `model`; cannot fail. The file holds the design and
// the mesh whole; the new model has no numbering, results or potentials yet, and of the view
// the file holds the origin.
void Commit(ModelState& model, ModelState&& staged, const std::string& path) {
    Part<ModelDesign>(model) = std::move(staged);
    Part<ModelMesh>(model) = std::move(staged);
    Part<ModelNumbering>(model) = std::move(staged);
    Part<AnalysisResults>(model) = std::move(staged);
    Part<OptimizationProgress>(model) = std::move(staged);
    model.originRatioX = staged.originRatioX;
    model.originRatioY = staged.originRatioY;
    model.modelFilePath = path;
}

}  // namespace

std::string BuildModelFilePath(const std::string& directory, const std::string& fileName) {
    constexpr char separator = static_cast<char>(fs::path::preferred_separator);
    if (fs::path(fileName).is_absolute()) {
        return fileName;
    }
    if (!directory.empty() && (directory.back() == separator || directory.back() == '/')) {
        return directory + fileName;
    }
    return directory + separator + fileName;
}

std::optional<Message> FormatModelFile(const ModelState& m, std::string& text) {
    if (!std::isfinite(m.areaWidth) || !std::isfinite(m.elementSize) ||
        !std::isfinite(m.originRatioX) || !std::isfinite(m.originRatioY) ||
        !std::isfinite(m.domainXMin) || !std::isfinite(m.domainXMax) ||
        !std::isfinite(m.domainYMin) || !std::isfinite(m.domainYMax) ||
        !std::isfinite(m.youngModulus) || !std::isfinite(m.poissonRatio) ||
        !std::isfinite(m.thickness) || !std::isfinite(m.stressTarget) || !std::isfinite(m.lambda) ||
        !AllFinite(m.nodeXY) || !AllFinite(m.nodeLoad)) {
        return FileMessage(Phrase{MessageCode::FileNonFiniteModel, {}});
    }
    std::string out;
    out.reserve(64 + static_cast<std::size_t>(m.elementCount) * 64 +
                static_cast<std::size_t>(m.nodeCount) * 150);
    RecordWriter w(out);
    try {
        w.Record(m.areaWidth, m.elementSize, m.originRatioX, m.originRatioY);
        w.Record(m.rowCount, m.colCount);
        w.Record(m.domainXMin, m.domainYMin);
        w.Record(m.domainXMax, m.domainYMax);
        w.Record(m.youngModulus, m.poissonRatio, m.thickness);
        w.Record(m.nodeCount, m.elementCount);
        for (int r = 1; r <= m.rowCount; ++r) {
            for (int c = 1; c <= m.colCount; ++c) {
                w.Record(m.cellState(r, c));
            }
        }
        for (int n = 1; n <= m.nodeCount; ++n) {
            w.Record(static_cast<Index>(n), m.nodeXY(n, 1), m.nodeXY(n, 2));
        }
        for (int e = 1; e <= m.elementCount; ++e) {
            w.Record(static_cast<Index>(e), m.elementNode(e, 1), m.elementNode(e, 2),
                     m.elementNode(e, 3), m.elementNode(e, 4));
        }
        for (int n = 1; n <= m.nodeCount; ++n) {
            w.Record(static_cast<Index>(n), m.nodeFix(n, 1), m.nodeFix(n, 2));
        }
        for (int n = 1; n <= m.nodeCount; ++n) {
            w.Record(static_cast<Index>(n), m.nodeLoad(n, 1), m.nodeLoad(n, 2));
        }
        w.Record(m.stressTarget, m.epsilon, m.lambda);
    } catch (const IndexError&) {
        return FileMessage(Phrase{MessageCode::FileArraysMismatch, {}});
    }
    text = std::move(out);
    return std::nullopt;
}

std::optional<Message> WriteModelFile(const ModelState& model, const std::string& path) {
    // The whole text first: a model that cannot be written fails before the file is touched.
    std::string text;
    if (auto failure = FormatModelFile(model, text)) {
        return failure;
    }
    const ReplaceResult result = ReplaceFileContents(path, text);
    if (!result.failure) {
        return std::nullopt;
    }
    if (*result.failure == ReplaceFailure::LeftIncomplete) {
        return FileMessage(Phrase{MessageCode::FileWriteIncomplete, {path}});
    }
    return FileMessage(ReplaceFailurePhrase(*result.failure, path));
}

std::optional<Message> ParseModelFile(ModelState& model, const std::string& text,
                                      const std::string& path) {
    ModelState staged;
    try {
        ParseInto(staged, text);
    } catch (const ReadFailure& failure) {
        return FileMessage(failure.detail);
    } catch (const std::bad_alloc&) {
        return FileMessage(Phrase{MessageCode::FileOutOfMemory, {}});
    }
    Commit(model, std::move(staged), path);
    return std::nullopt;
}

std::optional<Message> ReadModelFile(ModelState& model, const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(fs::path(path), ec);
    if (!fs::exists(status)) {
        return FileMessage(Phrase{MessageCode::FileMissing, {path}});
    }
    if (!fs::is_regular_file(status)) {
        return FileMessage(Phrase{MessageCode::FileNotRegular, {path}});
    }
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return FileMessage(Phrase{MessageCode::FileCannotOpen, {path}});
    }
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        text.append(chunk, got);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);  // closed before the model is touched
    if (failed) {
        return FileMessage(Phrase{MessageCode::FileCannotRead, {path}});
    }
    return ParseModelFile(model, text, path);
}

}  // namespace vost
