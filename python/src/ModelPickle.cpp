/*
 * Packs a model into one byte string and rebuilds it. The string holds a version and a layout
 * word, then the model file text and path, then raw fields and arrays. Reading first parses the
 * text into a fresh state and then overwrites fields with the stored values. Nothing in the bytes
 * names a field, so PickleModel and UnpickleModel must keep the same order and types.
 */
#include "ModelPickle.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "model/ModelFile.h"

namespace vost::python {

namespace {

// A changed order or set of fields needs a new number, or older bytes would be read into the wrong
// fields.
constexpr std::uint32_t kVersion = 1;
// The sizes of the number types: bytes of another layout are refused, not misread.
constexpr std::uint32_t kLayout =
    sizeof(Integer) | sizeof(Single) << 8 | sizeof(Double) << 16 | sizeof(Flag) << 24;

class ByteWriter {
  public:
    explicit ByteWriter(std::string& out) : out_(out) {}

    template <class T>
    void Put(const T& value) {
        // Copying raw memory is only meaningful for types without owned storage; text and arrays
        // have their own writers.
        static_assert(std::is_trivially_copyable_v<T>);
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void PutText(const std::string& text) {
        // The length has a fixed 64-bit width, so it does not depend on size_t.
        Put(static_cast<std::uint64_t>(text.size()));
        out_ += text;
    }
    template <class T>
    void PutArray(const Array2<T>& a) {
        // The bounds go first because the reader needs them to size the array before copying.
        // Bounds 0..3 and 1..2 are followed by 4 * 2 = 8 elements.
        Put(a.lo1()), Put(a.hi1()), Put(a.lo2()), Put(a.hi2());
        PutBytes(a.data(), a.size() * sizeof(T));
    }
    template <class T>
    void PutArray(const Array1<T>& a) {
        Put(a.lo()), Put(a.hi());
        PutBytes(a.data(), a.size() * sizeof(T));
    }

  private:
    void PutBytes(const void* from, std::size_t size) {
        if (size > 0) {
            out_.append(static_cast<const char*>(from), size);
        }
    }

    // Held by reference, so the string must outlive the writer.
    std::string& out_;
};

// Every read is checked against the end; a short or damaged string sets failed().
class ByteReader {
  public:
    explicit ByteReader(const std::string& in) : in_(in) {}

    template <class T>
    T Get() {
        // Zero-initialised because Copy leaves the target alone on failure; a failed read
        // therefore yields zero, and callers can test failed() after a whole run of reads.
        T value{};
        Copy(&value, sizeof value);
        return value;
    }
    template <class T>
    void Take(T& field) {
        field = Get<T>();
    }
    std::string GetText() {
        const auto size = Get<std::uint64_t>();
        // Compared with the bytes left, since pos_ + size could wrap round for a huge damaged
        // length.
        if (failed_ || size > in_.size() - pos_) {
            failed_ = true;
            return {};
        }
        std::string text = in_.substr(pos_, size);
        pos_ += size;
        return text;
    }
    template <class T>
    void GetArray(Array2<T>& a) {
        // Declarators in one declaration are initialised left to right, which matches the order
        // written; function arguments would give no such guarantee.
        const int lo1 = Get<int>(), hi1 = Get<int>(), lo2 = Get<int>(), hi2 = Get<int>();
        if (failed_ || !Plausible(lo1, hi1) || !Plausible(lo2, hi2)) {
            failed_ = true;
            return;
        }
        a.resize(lo1, hi1, lo2, hi2);
        Copy(a.data(), a.size() * sizeof(T));
    }
    template <class T>
    void GetArray(Array1<T>& a) {
        const int lo = Get<int>(), hi = Get<int>();
        if (failed_ || !Plausible(lo, hi)) {
            failed_ = true;
            return;
        }
        a.resize(lo, hi);
        Copy(a.data(), a.size() * sizeof(T));
    }
    bool failed() const { return failed_; }
    bool atEnd() const { return pos_ == in_.size(); }

  private:
    // An empty array is stored as lo > hi; a real one no larger than the bytes left.
    bool Plausible(int lo, int hi) const {
        // Computed in long long because hi - lo can overflow int on damaged bounds. Bounds 1..5
        // need at least 5 bytes left, 1..0 is empty and passes, and 1..-1 is refused.
        return static_cast<long long>(hi) - lo + 1 <= static_cast<long long>(in_.size() - pos_) &&
               static_cast<long long>(hi) - lo >= -1;
    }
    void Copy(void* to, std::size_t size) {
        if (size == 0) {
            return;  // an empty array has no storage to copy to
        }
        // Failure sticks: after the first short read nothing more is copied and the position stays
        // put.
        if (failed_ || size > in_.size() - pos_) {
            failed_ = true;
            return;
        }
        std::memcpy(to, in_.data() + pos_, size);
        pos_ += size;
    }

    const std::string& in_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace

std::optional<Message> PickleModel(const ModelState& m, bool hasResults, bool reuse,
                                   std::string& bytes) {
    std::string text;
    // Formatting comes before the clear, so a refused model leaves the caller's string as it was.
    if (auto failure = FormatModelFile(m, text)) {
        return failure;
    }
    bytes.clear();
    ByteWriter w(bytes);
    w.Put(kVersion), w.Put(kLayout);
    w.PutText(text);
    w.PutText(m.modelFilePath);
    w.Put(m.domainDefined), w.Put(static_cast<std::uint8_t>(hasResults)),
        w.Put(static_cast<std::uint8_t>(reuse));
    w.Put(m.areaHeight), w.Put(m.originX), w.Put(m.originY), w.Put(m.loadX), w.Put(m.loadY);
    w.Put(m.stepCount), w.Put(m.potentialIncrement);
    w.Put(m.stressMax), w.Put(m.stressMin), w.Put(m.stressAvg), w.Put(m.volume), w.Put(m.dofCount);
    w.PutArray(m.cellPotential), w.PutArray(m.cellStress), w.PutArray(m.cellUnheld);
    w.PutArray(m.nodeActive), w.PutArray(m.nodeDof), w.PutArray(m.elementDof);
    w.PutArray(m.nodeDisp);
    return std::nullopt;
}

std::optional<PickledModel> UnpickleModel(const std::string& bytes) {
    ByteReader r(bytes);
    // A string too short for the version reads as 0, which differs from kVersion, so empty input
    // is refused here.
    if (r.Get<std::uint32_t>() != kVersion || r.Get<std::uint32_t>() != kLayout) {
        return std::nullopt;
    }
    PickledModel p;
    ModelState& m = p.state;
    const std::string text = r.GetText();
    const std::string path = r.GetText();
    // A returned message means the text was refused. Parsing precedes the raw fields so that the
    // stored values have the last word.
    if (r.failed() || ParseModelFile(m, text, path)) {
        return std::nullopt;
    }
    r.Take(m.domainDefined);
    p.hasResults = r.Get<std::uint8_t>() != 0;
    p.reuse = r.Get<std::uint8_t>() != 0;
    r.Take(m.areaHeight), r.Take(m.originX), r.Take(m.originY), r.Take(m.loadX), r.Take(m.loadY);
    r.Take(m.stepCount), r.Take(m.potentialIncrement);
    r.Take(m.stressMax), r.Take(m.stressMin), r.Take(m.stressAvg), r.Take(m.volume);
    r.Take(m.dofCount);
    r.GetArray(m.cellPotential), r.GetArray(m.cellStress), r.GetArray(m.cellUnheld);
    r.GetArray(m.nodeActive), r.GetArray(m.nodeDof), r.GetArray(m.elementDof);
    r.GetArray(m.nodeDisp);
    // One test covers all the reads above, and leftover bytes are refused too, as a sign that the
    // string does not match this field list.
    if (r.failed() || !r.atEnd()) {
        return std::nullopt;
    }
    return p;
}

}  // namespace vost::python
