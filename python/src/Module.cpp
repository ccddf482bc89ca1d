// The Python module vost._core: the compiled model, its NumPy views and the failures as
// exceptions. The package vost wraps the model in a Python class of the same name (for
// signatures, docstrings and pickling); the methods here are what it calls.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModelLock.h"
#include "PyModel.h"
#include "model/FailureText.h"
#include "model/MessageCatalog.h"
#include "model/ModelFile.h"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace vost::python {

namespace {

// A view of the inclusive block (r0..r1, c0..c1) of an array, shape (r1 - r0 + 1, c1 - c0 + 1).
// Its base is a capsule holding a share of the state, so the storage outlives the view.
// A block that the array does not hold gives an empty view.
template <class T>
py::array BlockView(const std::shared_ptr<ModelState>& state, const Array2<T>& array, int r0,
                    int r1, int c0, int c1, bool writable) {
    // Testing two opposite corners is enough, because the block and the array's bounds are both
    // rectangles. The order tests come first in meaning too: a grid with no rows gives r0 = 1 and
    // r1 = 0, which fails here and leads to the empty view.
    const bool inside = r1 >= r0 && c1 >= c0 && array.contains(r0, c0) && array.contains(r1, c1);
    const auto rows = static_cast<py::ssize_t>(inside ? r1 - r0 + 1 : 0);
    const auto cols = static_cast<py::ssize_t>(inside ? c1 - c0 + 1 : 0);
    if (!inside) {
        // This array has the shape (0, 0) whichever test failed, and owns its memory, so it needs
        // no share of the state. `writable` has no effect on it, as there is no element to write.
        return py::array_t<T>(std::array<py::ssize_t, 2>{rows, cols});
    }
    // A step to the next row crosses the whole stored row, the cells outside the block included.
    // With columns 0 to 11 stored and doubles of 8 bytes the stride is 12 * 8 = 96 bytes, even if
    // the view shows just columns 1 to 10. Taking `cols` here instead would shear the picture from
    // the second row on.
    const auto rowStride = static_cast<py::ssize_t>(array.hi2() - array.lo2() + 1) *
                           static_cast<py::ssize_t>(sizeof(T));
    // The capsule can carry one raw pointer, so the share is a shared_ptr on the heap. The
    // capsule's destructor deletes it when the last NumPy array based on it goes, which gives the
    // share back; the model may be gone by then.
    auto* keep = new std::shared_ptr<ModelState>(state);
    py::capsule base(keep, [](void* p) { delete static_cast<std::shared_ptr<ModelState>*>(p); });
    // Passing `base` is what makes this a view: given a data pointer without a base, pybind11
    // copies the elements into an array of its own, and writes from Python would no longer reach
    // the model.
    py::array view(py::dtype::of<T>(), std::array<py::ssize_t, 2>{rows, cols},
                   std::array<py::ssize_t, 2>{rowStride, static_cast<py::ssize_t>(sizeof(T))},
                   &array(r0, c0), base);
    // pybind11 marks an array with a capsule as base writeable, although the storage came in as
    // const. Clearing the flag makes NumPy raise an error on assignment, also through slices taken
    // from this view.
    if (!writable) {
        py::detail::array_proxy(view.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    }
    return view;
}

// The caller holds the model's lock, as the counts and the storage must belong to the same grid.
// `a` must be an array of this model's own state: the view keeps m.state() alive, and that
// protects no other storage.
template <class T>
py::array CellView(const PyModel& m, const Array2<T>& a, bool writable) {
    const ModelState& s = m.model();
    return BlockView(m.state(), a, 1, s.rowCount, 1, s.colCount, writable);
}

// Nodes run from 1 to nodeCount down the rows, with the two components in columns 1 and 2, so
// Python sees the shape (nodes, 2). There is no `writable` choice here: node arrays go out
// read-only. The conditions of CellView on the lock and on `a` hold here as well.
template <class T>
py::array NodeView(const PyModel& m, const Array2<T>& a) {
    return BlockView(m.state(), a, 1, m.model().nodeCount, 1, 2, false);
}

// Methods of the model, with its lock: `Locked` holds the GIL, `Unheld` releases it first.
template <class R, class... A>
auto Locked(R (PyModel::*f)(A...)) {
    // pybind11 reads the Python signature from this lambda's own parameter list, which is why the
    // arguments are spelled out as A... and not taken as a generic pack. The result is made before
    // `lock` is destroyed, and turned into a Python object after that.
    return [f](PyModel& m, A... a) -> R {
        ModelLock lock(m.mutex());
        return (m.*f)(std::forward<A>(a)...);
    };
}
// A pointer to a const method has a type of its own, which the overload above does not match.
// Getters such as HistoryPath or solver come through here.
template <class R, class... A>
auto Locked(R (PyModel::*f)(A...) const) {
    return [f](const PyModel& m, A... a) -> R {
        ModelLock lock(m.mutex());
        return (m.*f)(std::forward<A>(a)...);
    };
}
// For calls that may take long: other Python threads run meanwhile. pybind11 converts the
// arguments before the lambda starts and the result after it returns, both with the GIL held, so R
// and A must be plain C++ types. A py::object among them would be handled without the GIL.
template <class R, class... A>
auto Unheld(R (PyModel::*f)(A...)) {
    return [f](PyModel& m, A... a) -> R {
        ReleasedModelLock lock(m.mutex());
        return (m.*f)(std::forward<A>(a)...);
    };
}

// The strings are the first argument of vost._errors.from_core and have to agree with what it
// expects. Refusal, the default kind of a Failure, leaves the switch for the return at the end.
// With no `default` label, compilers can warn when a new kind is not handled.
const char* KindName(Failure::Kind kind) {
    switch (kind) {
        case Failure::Kind::Value:
            return "value";
        case Failure::Kind::ModelFile:
            return "model_file";
        case Failure::Kind::System:
            return "system";
        case Failure::Kind::Refusal:
            break;
    }
    return "refusal";
}

// Where a model file's reader stopped: the record and line values of the first line whose
// text starts with them, or None.
std::pair<py::object, py::object> RecordAndLine(const Message& message) {
    // The Japanese means "record {0} (line {1})". It is compared with the catalog's template,
    // before values are filled in, so the numbers do not disturb the match. It is tied to the
    // catalog's wording: if those templates are reworded, the match fails without an error and
    // both results become None.
    constexpr std::string_view kWhere = "第{0}レコード ({1}行目)";
    for (const Phrase& line : message.lines) {
        if (Template(line.code, Language::Japanese).substr(0, kWhere.size()) == kWhere &&
            line.values.size() >= 2) {
            return {py::int_(std::stoll(line.values[0])), py::int_(std::stoll(line.values[1]))};
        }
    }
    return {py::none(), py::none()};
}

// Without the line breaks some texts start with.
std::string WithoutLeadingBreaks(std::string text) {
    // For two breaks followed by "abc" the search gives 2, and two characters go. If the text is
    // empty or all breaks the search gives npos, and erase then clears the whole string.
    text.erase(0, text.find_first_not_of('\n'));
    return text;
}

// The message in English on one line, without the lines that speak to the window's user (the
// file dialog's "choose a file", "review the model").
std::string EnglishText(const Message& message) {
    std::string text;
    for (const Phrase& line : message.lines) {
        if (line.code == MessageCode::FileOpenError || line.code == MessageCode::ReviewModel) {
            continue;
        }
        // The separator depends on what has been gathered so far, not on the position in the
        // message, so a skipped first phrase leaves no space at the front. Phrases "A" and "B"
        // give "A B".
        text += (text.empty() ? "" : " ") + WithoutLeadingBreaks(Render(line, Language::English));
    }
    return text;
}

// The exception that vost._errors makes of the failure, with the code, the Japanese text (as
// the window shows it) and the English text of the message catalog.
void RaiseFailure(const Failure& f) {
    // Needs the GIL, since it makes Python objects. It returns with a Python error set and throws
    // nothing for a Python failure: if the import or the call of from_core raises, that error is
    // put in place of the one being reported.
    try {
        const std::string text = WithoutLeadingBreaks(f.message.text);
        const std::string english = EnglishText(f.message);
        // The failure's own code wins over the message's. The translator below uses this to report
        // unexpected exceptions as "internal", whatever message they carry.
        const std::string code = !f.code.empty() ? f.code : std::string(f.message.Code());
        const auto [record, line] = RecordAndLine(f.message);
        const py::object make = py::module_::import("vost._errors").attr("from_core");
        // The arguments go by position, so their order is a contract with from_core in the Python
        // package; change both together. An empty file name goes as None, and `error` is 0 unless
        // the failure carries an errno.
        const py::object error =
            make(KindName(f.kind), code, f.message.title, text,
                 f.filename.empty() ? py::object(py::none()) : py::object(py::str(f.filename)),
                 f.error, english, record, line);
        // The class is taken from the object that from_core returned, so Python alone decides
        // which exception is raised. PyErr_SetObject takes its own references, and `error` may be
        // released at the end of the block.
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
    } catch (py::error_already_set& e) {
        e.restore();
    }
}

// Gives the text as stored, with any leading line breaks, unlike the text that RaiseFailure puts
// into an exception.
py::object MessageText(const std::optional<Message>& message) {
    return message ? py::object(py::str(message->text)) : py::object(py::none());
}

// Title and text are kept, which is enough for the `message` property of a restored Outcome. The
// phrases with their codes and values are not part of the tuple.
py::object MessageState(const std::optional<Message>& message) {
    return message ? py::object(py::make_tuple(message->title, message->text))
                   : py::object(py::none());
}

// The reverse of MessageState: None gives an empty optional, and anything else must be a pair of
// strings, title first.
std::optional<Message> MessageFromState(const py::object& state) {
    if (state.is_none()) {
        return std::nullopt;
    }
    const auto pair = state.cast<std::pair<std::string, std::string>>();
    return Message{pair.first, pair.second};
}

// The position is the only thing that identifies a field. A new field has to be added here, in
// OutcomeFromState at the same index, and in the count tested there. An empty `step` is stored as
// None.
py::tuple OutcomeState(const Outcome& o) {
    return py::make_tuple(o.completed, o.refused, o.converged, o.reliable, o.iterations, o.residual,
                          o.unheld, o.step, o.changedCells, o.fixedPoint, o.reused, o.failure,
                          MessageState(o.message));
}

Outcome OutcomeFromState(const py::tuple& t) {
    // Tested before any index is used, so a tuple of another length gives a ValueError by way of
    // the exception translator and not a half-filled Outcome.
    if (t.size() != 13) {
        throw std::invalid_argument("not the pickled state of a vost.Outcome");
    }
    Outcome o;
    o.completed = t[0].cast<bool>();
    o.refused = t[1].cast<bool>();
    o.converged = t[2].cast<bool>();
    o.reliable = t[3].cast<bool>();
    o.iterations = t[4].cast<int>();
    o.residual = t[5].cast<double>();
    o.unheld = t[6].cast<int>();
    o.step = t[7].cast<std::optional<int>>();
    o.changedCells = t[8].cast<int>();
    o.fixedPoint = t[9].cast<bool>();
    o.reused = t[10].cast<bool>();
    o.failure = t[11].cast<std::string>();
    o.message = MessageFromState(t[12]);
    return o;
}

// The failed step is stored as the nested tuple of OutcomeState, not as an Outcome object, so both
// types share one layout. As there, the order and the count of 7 must agree with
// RunResultFromState.
py::tuple RunResultState(const RunResult& r) {
    return py::make_tuple(
        r.end, r.stepsRun, r.lastStep, r.unchanged, r.fixedPoint, r.unreliableSteps,
        r.failedStep ? py::object(OutcomeState(*r.failedStep)) : py::object(py::none()));
}

RunResult RunResultFromState(const py::tuple& t) {
    if (t.size() != 7) {
        throw std::invalid_argument("not the pickled state of a vost.RunResult");
    }
    RunResult r;
    r.end = t[0].cast<std::string>();
    r.stepsRun = t[1].cast<int>();
    r.lastStep = t[2].cast<int>();
    r.unchanged = t[3].cast<int>();
    r.fixedPoint = t[4].cast<std::optional<int>>();
    r.unreliableSteps = t[5].cast<int>();
    // None leaves the optional empty. Otherwise OutcomeFromState tests the nested tuple's length
    // in its turn.
    if (!t[6].is_none()) {
        r.failedStep = OutcomeFromState(t[6].cast<py::tuple>());
    }
    return r;
}

// The match is exact, including case. The exception reaches Python as a ValueError through the
// translator, and its text lists the accepted names, so extend it along with the tests.
CellTool CellToolNamed(const std::string& name) {
    if (name == "design") {
        return CellTool::AddDesign;
    }
    if (name == "non_design") {
        return CellTool::AddNonDesign;
    }
    if (name == "empty") {
        return CellTool::RemoveElements;
    }
    if (name == "removed") {
        return CellTool::DeleteDomain;
    }
    throw std::invalid_argument("state is 'design', 'non_design', 'empty' or 'removed', not '" +
                                name + "'");
}

SupportKind SupportNamed(const std::string& directions) {
    if (directions == "x") {
        return SupportKind::FixX;
    }
    if (directions == "y") {
        return SupportKind::FixY;
    }
    if (directions == "free") {
        return SupportKind::Free;
    }
    // "xy" is tested by exclusion: whatever else is left is refused here, so the last return is
    // reached for "xy" alone.
    if (directions != "xy") {
        throw std::invalid_argument("directions are 'x', 'y', 'xy' or 'free', not '" + directions +
                                    "'");
    }
    return SupportKind::FixXY;
}

void BindOutcomes(py::module_& mod) {
    // No constructor is bound, so Python gets an Outcome from the core or from a pickle and cannot
    // make one by calling the class. Its truth value follows `completed` alone: a step that
    // completed without converging still counts as true, and code that cares must look at
    // `reliable`.
    py::class_<Outcome>(mod, "Outcome",
                        "What an analysis or an optimisation step did. `completed` is true when "
                        "the results were updated; `message` is the text the window would show "
                        "(a failure, a refusal, or what makes a completed one unreliable: an "
                        "iteration that did not converge, cells that no support holds).")
        .def_readonly("completed", &Outcome::completed, "The results were updated.")
        .def_readonly("refused", &Outcome::refused, "Refused before anything was analysed.")
        .def_readonly("converged", &Outcome::converged, "The solver met its tolerance.")
        .def_readonly("reliable", &Outcome::reliable,
                      "Completed, converged and every part held by a support.")
        .def_readonly("iterations", &Outcome::iterations, "Iterations of the solver.")
        .def_readonly("residual", &Outcome::residual,
                      "True relative residual |F - K u| / |F| of the solution.")
        .def_readonly("unheld", &Outcome::unheld, "Material cells of parts that no support holds.")
        .def_readonly("step", &Outcome::step, "The step's number as the history numbers it.")
        .def_readonly("changed_cells", &Outcome::changedCells, "Cells the step's rule switched.")
        .def_readonly("fixed_point", &Outcome::fixedPoint,
                      "The step changed nothing at all, to the last bit.")
        .def_readonly("reused", &Outcome::reused,
                      "The step took the kept analysis instead of solving again.")
        .def_readonly("failure", &Outcome::failure,
                      "Why the analysis could not be completed ('no_load', ...), else ''.")
        .def_property_readonly(
            "message", [](const Outcome& o) { return MessageText(o.message); },
            "The window's Japanese text for a failure or an unreliable result, else None.")
        .def("__bool__", [](const Outcome& o) { return o.completed; })
        .def("__repr__",
             [](const Outcome& o) {
                 const auto yes = [](bool b) { return b ? "True" : "False"; };
                 return std::string("<vost.Outcome completed=") + yes(o.completed) +
                        " converged=" + yes(o.converged) +
                        " iterations=" + std::to_string(o.iterations) +
                        " unheld=" + std::to_string(o.unheld) + ">";
             })
        .def(py::pickle(&OutcomeState, &OutcomeFromState));

    // Bound after Outcome, so that pybind11 can name the type of `failed_step` in its docstring.
    // With r.end "steps", 5 steps run and 12 as the last, the repr reads <vost.RunResult end=steps
    // steps_run=5 last_step=12>.
    py::class_<RunResult>(mod, "RunResult",
                          "What Model.run did. `end` names the rule that ended it as vost-batch's "
                          "closing line does ('steps', 'stable', 'limit'), or 'failed' with the "
                          "outcome of the step that could not be completed in `failed_step`.")
        .def_readonly("end", &RunResult::end, "'steps', 'stable', 'limit' or 'failed'.")
        .def_readonly("steps_run", &RunResult::stepsRun, "Steps completed by this run.")
        .def_readonly("last_step", &RunResult::lastStep, "Number of the last completed step.")
        .def_readonly("unchanged", &RunResult::unchanged,
                      "Steps in a row at the end that switched no cell.")
        .def_readonly("fixed_point", &RunResult::fixedPoint,
                      "The step from which on nothing changed to the last bit, else None.")
        .def_readonly("unreliable_steps", &RunResult::unreliableSteps,
                      "Steps whose analysis did not converge or left parts unheld.")
        .def_readonly("failed_step", &RunResult::failedStep,
                      "The Outcome of the step that could not be completed, else None.")
        .def("__repr__",
             [](const RunResult& r) {
                 return "<vost.RunResult end=" + r.end +
                        " steps_run=" + std::to_string(r.stepsRun) +
                        " last_step=" + std::to_string(r.lastStep) + ">";
             })
        .def(py::pickle(&RunResultState, &RunResultFromState));
}

}  // namespace

}  // namespace vost::python

using vost::ModelState;

// The name _core must match the file name of the extension, or Python finds no init function in
// it. The body runs at import: first the exception translator, then the result types, the message
// catalog and the model.
PYBIND11_MODULE(_core, mod) {
    using namespace vost::python;
    mod.doc() = "VOST: stress-driven topology optimisation of plates (compiled core)";

    // The order of the handlers matters: invalid_argument derives from std::exception and has to
    // be caught before it, or bad arguments would be reported as internal failures. What none of
    // the handlers catches leaves this function, and pybind11 tries its next translator. By now
    // the locks in the throwing method have been unwound, so Python objects can be made.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) {
                std::rethrow_exception(p);
            }
        } catch (const Failure& f) {
            RaiseFailure(f);
        } catch (const std::invalid_argument& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const std::exception& e) {
            // An unexpected failure of the core, described as the window describes it.
            RaiseFailure(Refused(vost::Warning(vost::FailurePhrase(e)), "internal"));
        }
    });
    // Comes before Model, because pybind11 writes a signature when the method is defined and can
    // give a Python name just to types already registered.
    BindOutcomes(mod);
    mod.def(
        "message_catalog",
        [] {
            // Built anew at each call, so a caller may change the dictionary without affecting
            // others. Each value is a pair with the Japanese template first and the English
            // second.
            py::dict catalog;
            for (const vost::MessageCode code : vost::AllMessageCodes()) {
                catalog[py::str(std::string(vost::CodeId(code)))] =
                    py::make_tuple(std::string(vost::Template(code, vost::Language::Japanese)),
                                   std::string(vost::Template(code, vost::Language::English)));
            }
            return catalog;
        },
        "Every message code, with its Japanese and English text ({0}, {1}, ... stand for "
        "its values).");

    // `field` is a pointer to a member of ModelState. The lambda's deduced return type is a plain
    // value, so the number is copied while the lock is held and converted to a Python object
    // afterwards.
    const auto get = [](auto field) {
        return [field](const PyModel& m) {
            ModelLock lock(m.mutex());
            return m.model().*field;
        };
    };
    // A result of the last analysis, None while there is none.
    const auto result = [](auto field) {
        // The return type is written out because the two returns, nullopt and a number, would not
        // deduce to one type.
        return [field](const PyModel& m) -> std::optional<double> {
            ModelLock lock(m.mutex());
            // Tested under the same lock as the read below, so a result cannot disappear between
            // the two. Without the test, Python would get whatever number the state holds as
            // though an analysis had given it.
            if (!m.hasResults()) {
                return std::nullopt;
            }
            return m.model().*field;
        };
    };
    // The lock covers looking up the array, reading the grid's size and making the view.
    // `writable` is true for cell_potential alone; cell states change through the tools below.
    const auto cells = [](auto field, bool writable) {
        return [field, writable](const PyModel& m) {
            ModelLock lock(m.mutex());
            return CellView(m, m.model().*field, writable);
        };
    };
    const auto nodes = [](auto field) {
        return [field](const PyModel& m) {
            ModelLock lock(m.mutex());
            return NodeView(m, m.model().*field);
        };
    };
    // One lambda serves the four rectangle tools, which differ in `tool` alone. The coordinates
    // are converted to vost::Single on the way in, before EditCells sees them. The bindings give
    // no argument names, so Python has to pass the four by position.
    const auto edit = [](CellTool tool) {
        return
            [tool](PyModel& m, vost::Single x1, vost::Single y1, vost::Single x2, vost::Single y2) {
                ModelLock lock(m.mutex());
                m.EditCells(tool, x1, y1, x2, y2);
            };
    };
    // The three file formats share this lambda. The path is already a C++ value when the GIL is
    // released, so writing the file holds up other users of this model but not other Python
    // threads.
    const auto exporter = [](PyModel::Export kind) {
        return [kind](const PyModel& m, const fs::path& path) {
            ReleasedModelLock lock(m.mutex());
            m.WriteExport(kind, path.string());
        };
    };

    // The methods with a leading underscore are for the Python wrapper. Those that replace a
    // model's content fill one that already exists, made by the constructor without arguments, by
    // means of TakeOver. Work that solves or handles model and export files runs without the GIL;
    // short getters and edits keep it.
    py::class_<PyModel>(mod, "Model", "The compiled model; use vost.Model.")
        .def(py::init<>())
        .def(
            "_read_into",
            [](PyModel& m, const fs::path& path) {
                // Released before the mutex is taken. A thread that waited for the mutex while
                // holding the GIL could block for good against one that has the mutex and wants
                // the GIL. Since the GIL is already released here, a plain lock_guard serves below
                // instead of ReleasedModelLock.
                py::gil_scoped_release unheld;
                // The file is read into a separate model without m's lock, so m stays usable
                // during a long read. If Read throws, m has not been touched.
                PyModel read = PyModel::Read(path.string());
                const std::lock_guard<std::mutex> lock(m.mutex());
                m.TakeOver(std::move(read));
            },
            py::arg("path"))
        .def(
            "_copy_into",
            [](const PyModel& m, PyModel& into) {
                // The inner lambda ends the lock on the source before the target is locked, so the
                // two are not held together. Two threads copying a into b and b into a cannot
                // block each other, and copying a model into itself does not lock one mutex twice.
                PyModel copy = [&] {
                    ModelLock lock(m.mutex());
                    return m.Copy();
                }();
                ModelLock lock(into.mutex());
                into.TakeOver(std::move(copy));
            },
            py::arg("into"))
        .def("_pickle",
             [](const PyModel& m) {
                 // Declared outside the inner block so that it outlives the lock. The block's end
                 // gives the GIL back, which py::bytes needs.
                 std::string bytes;
                 {
                     ReleasedModelLock lock(m.mutex());
                     bytes = m.Pickle();
                 }
                 return py::bytes(bytes);
             })
        .def(
            "_unpickle",
            [](PyModel& m, const py::bytes& state) {
                // Copies the bytes out of the Python object while the GIL is still held; after the
                // next line no Python object may be touched.
                const std::string bytes = state;
                ReleasedModelLock lock(m.mutex());
                // Unpickle makes the whole model before TakeOver starts, so if it throws, m keeps
                // its present content.
                m.TakeOver(PyModel::Unpickle(bytes));
            },
            py::arg("state"))
        .def(
            "save",
            [](const PyModel& m, const fs::path& path) {
                ReleasedModelLock lock(m.mutex());
                m.Save(path.string());
            },
            py::arg("path"))
        .def("analyse", Unheld(&PyModel::Analyse))
        .def("step", Unheld(&PyModel::Step))
        .def("run", Unheld(&PyModel::Run), py::kw_only(), py::arg("steps") = py::none(),
             py::arg("until_stable") = py::none())
        .def(
            "record_history",
            [](PyModel& m, const fs::path& path) {
                ReleasedModelLock lock(m.mutex());
                m.RecordHistory(path.string());
            },
            py::arg("path"))
        .def("stop_history", Unheld(&PyModel::StopHistory))
        .def_property_readonly("history_path", Locked(&PyModel::HistoryPath),
                               "The history file being recorded, else None.")
        .def(
            "write_image",
            [](PyModel& m, const fs::path& path, const std::string& map,
               const std::optional<fs::path>& colorbar) {
                // Runs while the GIL is held and before the model is locked, as the next line
                // releases the GIL. Keep that order unless it is known to need nothing from
                // Python.
                PyModel::PrepareImages();
                ReleasedModelLock lock(m.mutex());
                // A colorbar of None reaches WriteImage as an empty string.
                m.WriteImage(path.string(), map, colorbar ? colorbar->string() : std::string());
            },
            py::arg("path"), py::kw_only(), py::arg("map") = "stress",
            py::arg("colorbar") = py::none())
        .def("write_vtu", exporter(PyModel::Export::Vtu), py::arg("path"))
        .def("write_dxf", exporter(PyModel::Export::Dxf), py::arg("path"))
        .def("write_svg_outline", exporter(PyModel::Export::SvgOutline), py::arg("path"))
        .def_property(
            "reuse_analyses", Locked(&PyModel::reuseEnabled), Locked(&PyModel::SetReuseEnabled),
            "Exact reuse of an unchanged analysis (on, as in the window): a step whose rule "
            "switched no cell takes the kept results, bit for bit what solving would give. "
            "Off: every step solves.")
        .def_property("solver", Locked(&PyModel::solver), Locked(&PyModel::SetSolver),
                      "The solver of the analyses: 'auto' (the ICCG up to 32757 equations, "
                      "the direct sparse Cholesky solver beyond), 'iccg' or 'large'.")
        .def_property_readonly("has_results", Locked(&PyModel::hasResults),
                               "A completed analysis gave the present results.")
        .def("set_view", Locked(&PyModel::SetView), py::arg("width"), py::arg("element_size"))
        .def("setup_domain", Locked(&PyModel::SetupDomain), py::arg("x1"), py::arg("y1"),
             py::arg("x2"), py::arg("y2"))
        .def("add_design", edit(CellTool::AddDesign))
        .def("add_non_design", edit(CellTool::AddNonDesign))
        .def("remove_elements", edit(CellTool::RemoveElements))
        .def("delete_domain", edit(CellTool::DeleteDomain))
        .def(
            "_edit_cells",
            [](PyModel& m, const std::string& state, const py::array_t<int>& rows,
               const py::array_t<int>& cols) {
                // The name is looked up and both arrays are copied before the lock is taken, so
                // bad input raises an error with no cell changed.
                const CellTool tool = CellToolNamed(state);
                std::vector<std::pair<int, int>> list;
                // Throws unless the array has exactly one dimension. Lists and arrays of other
                // number types have by then been converted to int by pybind11.
                const auto r = rows.unchecked<1>();
                const auto c = cols.unchecked<1>();
                // `unchecked` leaves out the bounds test on each access, so this comparison is
                // what keeps c(i) within its array in the loop.
                if (r.shape(0) != c.shape(0)) {
                    throw std::invalid_argument("rows and cols differ in length");
                }
                for (py::ssize_t i = 0; i < r.shape(0); ++i) {
                    // The arrays are paired element by element: rows [1, 2] with cols [5, 6] give
                    // (1, 5) and (2, 6), not the four cells of a block. Numbers and duplicates are
                    // passed on as they are.
                    list.emplace_back(r(i), c(i));
                }
                ModelLock lock(m.mutex());
                m.EditCellList(tool, list);
            },
            py::arg("state"), py::arg("rows"), py::arg("cols"))
        .def(
            "fix",
            [](PyModel& m, vost::Single x, vost::Single y, const std::string& directions) {
                // As in _edit_cells, the word is tested first, so an unknown direction raises a
                // ValueError before the model is locked.
                const SupportKind kind = SupportNamed(directions);
                ModelLock lock(m.mutex());
                m.SetSupport(kind, x, y);
            },
            py::arg("x"), py::arg("y"), py::arg("directions") = "xy")
        .def("load", Locked(&PyModel::SetLoad), py::arg("x"), py::arg("y"), py::arg("fx"),
             py::arg("fy"))
        .def(
            "set_material",
            [](PyModel& m, std::optional<double> modulus, std::optional<double> thickness,
               std::optional<double> poisson) {
                // One lock spans reading the present values and setting the new ones, so a change
                // from another thread cannot fall between and be overwritten by an old value.
                ModelLock lock(m.mutex());
                const ModelState& s = m.model();
                // SetMaterial takes all three values, so an argument left out is filled with the
                // present one. set_material(thickness=2) passes on the present modulus, 2 and the
                // present Poisson's ratio.
                m.SetMaterial(modulus.value_or(s.youngModulus), thickness.value_or(s.thickness),
                              poisson.value_or(s.poissonRatio));
            },
            py::kw_only(), py::arg("young_modulus") = py::none(), py::arg("thickness") = py::none(),
            py::arg("poisson_ratio") = py::none())
        .def(
            "set_parameters",
            [](PyModel& m, std::optional<double> target, std::optional<double> epsilon,
               std::optional<double> lambda) {
                // Works as set_material does, under one lock and with None meaning "keep". The
                // Python argument is `lambda_` because `lambda` is a reserved word there.
                ModelLock lock(m.mutex());
                const ModelState& s = m.model();
                m.SetParameters(target.value_or(s.stressTarget), epsilon.value_or(s.epsilon),
                                lambda.value_or(s.lambda));
            },
            py::kw_only(), py::arg("target") = py::none(), py::arg("epsilon") = py::none(),
            py::arg("lambda_") = py::none())
        // Arrays: views onto the model's storage (see PyModel.h). [r - 1, c - 1] is cell (r, c).
        .def_property_readonly("cell_state", cells(&ModelState::cellState, false),
                               "int16 (rows, cols), read-only: 0 empty, 1 design, 2 non-design, "
                               "-3 outside the domain; the cell tools change it.")
        .def_property_readonly("cell_stress", cells(&ModelState::cellStress, false),
                               "float64 (rows, cols), read-only: von Mises stress of the last "
                               "analysis (MPa), 0 for empty cells and before an analysis. A "
                               "strided view: the storage has the zero border the rule reads.")
        .def_property_readonly("cell_potential", cells(&ModelState::cellPotential, true),
                               "float64 (rows, cols), writable: the potential the next step "
                               "starts from (every cell has one, empty cells too).")
        .def_property_readonly("cell_unheld", cells(&ModelState::cellUnheld, false),
                               "int16 (rows, cols), read-only: -1 for a material cell of a part "
                               "that no support held in the last analysis, else 0.")
        .def_property_readonly("node_xy", nodes(&ModelState::nodeXY),
                               "float64 (nodes, 2), read-only: node coordinates (mm).")
        .def_property_readonly("node_displacement", nodes(&ModelState::nodeDisp),
                               "float64 (nodes, 2), read-only: displacements of the last "
                               "analysis (mm).")
        .def_property_readonly("node_fix", nodes(&ModelState::nodeFix),
                               "int16 (nodes, 2), read-only: 1 where a direction is fixed.")
        .def_property_readonly("node_load", nodes(&ModelState::nodeLoad),
                               "float64 (nodes, 2), read-only: nodal forces (N).")
        // Numbers.
        .def_property_readonly("volume", result(&ModelState::volume),
                               "Material volume of the last analysis (mm^3), None before one.")
        .def_property_readonly("stress_max", result(&ModelState::stressMax),
                               "Largest von Mises stress of the last analysis (MPa), or None.")
        .def_property_readonly("stress_avg", result(&ModelState::stressAvg),
                               "Mean von Mises stress of the material cells (MPa), or None.")
        .def_property_readonly("stress_min", result(&ModelState::stressMin),
                               "Smallest von Mises stress of the material cells (MPa), or None.")
        .def_property_readonly("step_count", get(&ModelState::stepCount),
                               "Steps since the last analysis.")
        .def_property_readonly("row_count", get(&ModelState::rowCount), "Rows of cells.")
        .def_property_readonly("col_count", get(&ModelState::colCount), "Columns of cells.")
        .def_property_readonly("node_count", get(&ModelState::nodeCount), "Nodes of the grid.")
        .def_property_readonly("element_count", get(&ModelState::elementCount),
                               "Elements (cells) of the grid.")
        .def_property_readonly("dof_count", get(&ModelState::dofCount),
                               "Equations of the last analysis.")
        .def_property_readonly(
            "domain_defined",
            [](const PyModel& m) {
                ModelLock lock(m.mutex());
                // The state keeps a number as its flag; the comparison gives Python a real bool.
                return m.model().domainDefined != 0;
            },
            "A design domain is set up.")
        .def_property_readonly(
            "domain",
            [](const PyModel& m) {
                // The four limits are read under one lock, so they belong to the same domain. Four
                // separate getters could mix the limits from before and after a setup_domain call
                // in another thread.
                ModelLock lock(m.mutex());
                const ModelState& s = m.model();
                return std::make_tuple(s.domainXMin, s.domainYMin, s.domainXMax, s.domainYMax);
            },
            "(x_min, y_min, x_max, y_max) of the design domain (mm).")
        .def_property_readonly("area_width", get(&ModelState::areaWidth), "The shown width (mm).")
        .def_property_readonly("element_size", get(&ModelState::elementSize),
                               "Side of a cell (mm).")
        .def_property_readonly("young_modulus", get(&ModelState::youngModulus),
                               "Young's modulus (MPa).")
        .def_property_readonly("thickness", get(&ModelState::thickness), "Plate thickness (mm).")
        .def_property_readonly("poisson_ratio", get(&ModelState::poissonRatio), "Poisson's ratio.")
        .def_property_readonly("target", get(&ModelState::stressTarget),
                               "Target von Mises stress (MPa).")
        .def_property_readonly("epsilon", get(&ModelState::epsilon), "Threshold Epsilon.")
        .def_property_readonly("lambda_", get(&ModelState::lambda), "Forget coefficient Lambda.");
}
