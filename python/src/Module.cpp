// The Python module vost._core: the model, its NumPy views and the refusals as exceptions.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <memory>
#include <string>

#include "PyModel.h"
#include "model/FailureText.h"
#include "model/ModelFile.h"

namespace py = pybind11;

namespace vost::python {

namespace {

// A view of the inclusive block (r0..r1, c0..c1) of an array, shape (r1 - r0 + 1, c1 - c0 + 1).
// Its base is a capsule holding a share of the state, so the storage outlives the view.
// A block that the array does not hold gives an empty view.
template <class T>
py::array BlockView(const std::shared_ptr<ModelState>& state, const Array2<T>& array, int r0,
                    int r1, int c0, int c1, bool writable) {
    const bool inside = r1 >= r0 && c1 >= c0 && array.contains(r0, c0) && array.contains(r1, c1);
    const auto rows = static_cast<py::ssize_t>(inside ? r1 - r0 + 1 : 0);
    const auto cols = static_cast<py::ssize_t>(inside ? c1 - c0 + 1 : 0);
    if (!inside) {
        return py::array_t<T>(std::array<py::ssize_t, 2>{rows, cols});
    }
    const auto rowStride = static_cast<py::ssize_t>(array.hi2() - array.lo2() + 1) *
                           static_cast<py::ssize_t>(sizeof(T));
    auto* keep = new std::shared_ptr<ModelState>(state);
    py::capsule base(keep, [](void* p) { delete static_cast<std::shared_ptr<ModelState>*>(p); });
    py::array view(py::dtype::of<T>(), std::array<py::ssize_t, 2>{rows, cols},
                   std::array<py::ssize_t, 2>{rowStride, static_cast<py::ssize_t>(sizeof(T))},
                   &array(r0, c0), base);
    if (!writable) {
        py::detail::array_proxy(view.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    }
    return view;
}

py::array CellView(const PyModel& m, const Array2<Double>& a, bool writable) {
    const ModelState& s = m.model();
    return BlockView(m.state(), a, 1, s.rowCount, 1, s.colCount, writable);
}

template <class T>
py::array NodeView(const PyModel& m, const Array2<T>& a) {
    return BlockView(m.state(), a, 1, m.model().nodeCount, 1, 2, false);
}

struct ErrorTag {};
struct FileErrorTag {};
struct RefusalTag {};

py::object MessageText(const std::optional<Message>& message) {
    return message ? py::object(py::str(message->text)) : py::object(py::none());
}

}  // namespace

}  // namespace vost::python

using vost::ModelState;

PYBIND11_MODULE(_core, mod) {
    using namespace vost::python;
    mod.doc() = "VOST: stress-driven topology optimisation of plates (compiled core)";

    static py::exception<ErrorTag> error(mod, "Error");
    static py::exception<FileErrorTag> fileError(mod, "ModelFileError", error.ptr());
    static py::exception<RefusalTag> refusal(mod, "RefusalError", error.ptr());
    fileError.attr("title") = vost::kModelFileTitle;
    refusal.attr("title") = vost::kWarningTitle;
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) {
                std::rethrow_exception(p);
            }
        } catch (const vost::python::ModelFileFailure& f) {
            fileError(f.message.text.c_str());
        } catch (const vost::python::Refusal& r) {
            // The text as the window shows it, without the line break some texts start with.
            std::string text = r.message.text;
            text.erase(0, text.find_first_not_of('\n'));
            refusal(text.c_str());
        } catch (const std::invalid_argument& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const std::runtime_error& e) {
            error(e.what());
        } catch (const std::exception& e) {
            // An unexpected failure of the core, described as the window describes it.
            error(vost::FailureDescription(e).c_str());
        }
    });

    py::class_<Outcome>(
        mod, "Outcome",
        "What an analysis or an optimisation step did. `completed` is true when "
        "the results were updated; `message` is the text the window would show "
        "(a failure, a refusal, or what makes a completed one unreliable: an iteration "
        "that did not converge, cells that no support holds).")
        .def_readonly("completed", &Outcome::completed)
        .def_readonly("refused", &Outcome::refused)
        .def_readonly("converged", &Outcome::converged)
        .def_readonly("reliable", &Outcome::reliable)
        .def_readonly("iterations", &Outcome::iterations)
        .def_readonly("residual", &Outcome::residual)
        .def_readonly("unheld", &Outcome::unheld)
        .def_readonly("step", &Outcome::step)
        .def_readonly("changed_cells", &Outcome::changedCells)
        .def_readonly("fixed_point", &Outcome::fixedPoint)
        .def_readonly("reused", &Outcome::reused)
        .def_readonly("failure", &Outcome::failure)
        .def_property_readonly("message", [](const Outcome& o) { return MessageText(o.message); })
        .def("__bool__", [](const Outcome& o) { return o.completed; })
        .def("__repr__", [](const Outcome& o) {
            const auto yes = [](bool b) { return b ? "True" : "False"; };
            return std::string("<vost.Outcome completed=") + yes(o.completed) +
                   " converged=" + yes(o.converged) +
                   " iterations=" + std::to_string(o.iterations) +
                   " unheld=" + std::to_string(o.unheld) + ">";
        });

    py::class_<RunResult>(mod, "RunResult",
                          "What Model.run did. `end` names the rule that ended it as vost-batch's "
                          "closing line does ('steps', 'stable', 'limit'), or 'failed' with the "
                          "outcome of the step that could not be completed in `failed_step`.")
        .def_readonly("end", &RunResult::end)
        .def_readonly("steps_run", &RunResult::stepsRun)
        .def_readonly("last_step", &RunResult::lastStep)
        .def_readonly("unchanged", &RunResult::unchanged)
        .def_readonly("fixed_point", &RunResult::fixedPoint)
        .def_readonly("unreliable_steps", &RunResult::unreliableSteps)
        .def_readonly("failed_step", &RunResult::failedStep)
        .def("__repr__", [](const RunResult& r) {
            return "<vost.RunResult end=" + r.end + " steps_run=" + std::to_string(r.stepsRun) +
                   " last_step=" + std::to_string(r.lastStep) + ">";
        });

    const auto get = [](auto field) {
        return [field](const PyModel& m) { return m.model().*field; };
    };
    const auto release = py::call_guard<py::gil_scoped_release>();

    py::class_<PyModel>(mod, "Model")
        .def(py::init<>(), "An empty model with the start values of the window.")
        .def_static("read", &PyModel::Read, py::arg("path"),
                    "Reads a model file; a refused file raises ModelFileError(text).")
        .def("copy", &PyModel::Copy, "An independent copy (without the history file).")
        .def("__copy__", &PyModel::Copy)
        .def("__deepcopy__", [](const PyModel& m, py::object) { return m.Copy(); })
        .def("save", &PyModel::Save, py::arg("path"))
        .def("analyse", &PyModel::Analyse, release,
             "What the FEA command does: the analysis, then step counter 0 and potentials 10.")
        .def("step", &PyModel::Step, release, "One optimisation step, as the window's.")
        .def("run", &PyModel::Run, release, py::kw_only(), py::arg("steps") = py::none(),
             py::arg("until_stable") = py::none(),
             "Steps as vost-batch --steps N --until-stable K runs them: at most `steps` (as "
             "many as the step counter allows when only until_stable is given), ending once "
             "`until_stable` steps in a row switched no cell.")
        .def("record_history", &PyModel::RecordHistory, py::arg("path"),
             "What 'Record history' starts, on a file of any name.")
        .def("stop_history", &PyModel::StopHistory)
        .def_property_readonly("history_path", &PyModel::HistoryPath)
        .def("write_image", &PyModel::WriteImage, py::arg("path"), py::kw_only(),
             py::arg("map") = "stress", py::arg("colorbar") = "",
             "The stress or potential map on the window's first canvas, as PNG, or as SVG with "
             "its colour scale when the name ends in .svg; `colorbar` names a PNG for the scale.")
        .def(
            "write_vtu",
            [](const PyModel& m, const std::string& path) {
                m.WriteExport(PyModel::Export::Vtu, path);
            },
            py::arg("path"),
            "The analysed structure as a VTK unstructured grid (.vtu): cells with state, stress "
            "and potential, points with displacement, fixity and load.")
        .def(
            "write_dxf",
            [](const PyModel& m, const std::string& path) {
                m.WriteExport(PyModel::Export::Dxf, path);
            },
            py::arg("path"), "The material outline as closed polylines in a DXF drawing (mm).")
        .def(
            "write_svg_outline",
            [](const PyModel& m, const std::string& path) {
                m.WriteExport(PyModel::Export::SvgOutline, path);
            },
            py::arg("path"), "The material outline as an SVG picture sized in millimetres.")
        .def_property("reuse_analyses", &PyModel::reuseEnabled, &PyModel::SetReuseEnabled,
                      "Exact reuse of an unchanged analysis (on, as in the window): a step whose "
                      "rule switched no cell takes the kept results, bit for bit what solving "
                      "would give. Off: every step solves.")
        .def_property_readonly("has_results", &PyModel::hasResults,
                               "A completed analysis gave the present results.")
        // Building a model, as the dialogs and canvas clicks do; positions in model mm.
        .def("set_view", &PyModel::SetView, py::arg("width"), py::arg("element_size"),
             "Width and Mesh Density: the shown width and the cell size (mm).")
        .def("setup_domain", &PyModel::SetupDomain, py::arg("x1"), py::arg("y1"), py::arg("x2"),
             py::arg("y2"), "Setup Design Domain: two opposite corners, snapped to the grid.")
        .def(
            "add_design",
            [](PyModel& m, vost::Single x1, vost::Single y1, vost::Single x2, vost::Single y2) {
                m.EditCells(CellTool::AddDesign, x1, y1, x2, y2);
            },
            py::arg("x1"), py::arg("y1"), py::arg("x2"), py::arg("y2"),
            "Add Design Structural Elements: the cells from the one holding (x1, y1) to the one "
            "holding (x2, y2).")
        .def(
            "add_non_design",
            [](PyModel& m, vost::Single x1, vost::Single y1, vost::Single x2, vost::Single y2) {
                m.EditCells(CellTool::AddNonDesign, x1, y1, x2, y2);
            },
            py::arg("x1"), py::arg("y1"), py::arg("x2"), py::arg("y2"),
            "Add Non-Design Structural Elements over the rectangle of cells.")
        .def(
            "remove_elements",
            [](PyModel& m, vost::Single x1, vost::Single y1, vost::Single x2, vost::Single y2) {
                m.EditCells(CellTool::RemoveElements, x1, y1, x2, y2);
            },
            py::arg("x1"), py::arg("y1"), py::arg("x2"), py::arg("y2"),
            "Delete Structural Elements: the rectangle of cells becomes empty.")
        .def(
            "delete_domain",
            [](PyModel& m, vost::Single x1, vost::Single y1, vost::Single x2, vost::Single y2) {
                m.EditCells(CellTool::DeleteDomain, x1, y1, x2, y2);
            },
            py::arg("x1"), py::arg("y1"), py::arg("x2"), py::arg("y2"),
            "Delete Design Domain: the rectangle of cells leaves the domain for good.")
        .def(
            "cell_centre",
            [](const PyModel& m, int row, int col) {
                const ModelState& s = m.model();
                return py::make_tuple(s.domainXMin + (col - 0.5) * s.elementSize,
                                      s.domainYMin + (row - 0.5) * s.elementSize);
            },
            py::arg("row"), py::arg("col"), "The centre (x, y) of cell (row, col), in mm.")
        .def(
            "fix",
            [](PyModel& m, vost::Single x, vost::Single y, const std::string& directions) {
                SupportKind kind = SupportKind::FixXY;
                if (directions == "x") {
                    kind = SupportKind::FixX;
                } else if (directions == "y") {
                    kind = SupportKind::FixY;
                } else if (directions == "free") {
                    kind = SupportKind::Free;
                } else if (directions != "xy") {
                    throw std::invalid_argument("directions are 'x', 'y', 'xy' or 'free', not '" +
                                                directions + "'");
                }
                m.SetSupport(kind, x, y);
            },
            py::arg("x"), py::arg("y"), py::arg("directions") = "xy",
            "Freedom Conditions on the node nearest to (x, y).")
        .def("load", &PyModel::SetLoad, py::arg("x"), py::arg("y"), py::arg("fx"), py::arg("fy"),
             "Applied Load: the force (fx, fy) in N on the node nearest to (x, y).")
        .def(
            "set_material",
            [](PyModel& m, std::optional<double> modulus, std::optional<double> thickness,
               std::optional<double> poisson) {
                const ModelState& s = m.model();
                m.SetMaterial(modulus.value_or(s.youngModulus), thickness.value_or(s.thickness),
                              poisson.value_or(s.poissonRatio));
            },
            py::kw_only(), py::arg("young_modulus") = py::none(), py::arg("thickness") = py::none(),
            py::arg("poisson_ratio") = py::none(),
            "Design Property: Young's modulus (MPa), thickness (mm), Poisson's ratio; the "
            "values not given stay.")
        .def(
            "set_parameters",
            [](PyModel& m, std::optional<double> target, std::optional<double> epsilon,
               std::optional<double> lambda) {
                const ModelState& s = m.model();
                m.SetParameters(target.value_or(s.stressTarget), epsilon.value_or(s.epsilon),
                                lambda.value_or(s.lambda));
            },
            py::kw_only(), py::arg("target") = py::none(), py::arg("epsilon") = py::none(),
            py::arg("lambda_") = py::none(),
            "Optimization Parameter: target von Mises stress (MPa), threshold Epsilon and "
            "forget coefficient Lambda; the values not given stay.")
        // Arrays: views onto the model's storage (see PyModel.h). [r - 1, c - 1] is cell (r, c).
        .def_property_readonly(
            "cell_state",
            [](const PyModel& m) {
                const ModelState& s = m.model();
                return vost::python::BlockView(m.state(), s.cellState, 1, s.rowCount, 1, s.colCount,
                                               false);
            },
            "int16 (rows, cols), read-only: the cell tools change it.")
        .def_property_readonly(
            "cell_stress",
            [](const PyModel& m) { return CellView(m, m.model().cellStress, false); },
            "float64 (rows, cols), read-only: von Mises stress of the last analysis (MPa).")
        .def_property_readonly(
            "cell_potential",
            [](const PyModel& m) { return CellView(m, m.model().cellPotential, true); },
            "float64 (rows, cols), writable: the potential the next step starts from.")
        .def_property_readonly(
            "cell_unheld",
            [](const PyModel& m) {
                const ModelState& s = m.model();
                return vost::python::BlockView(m.state(), s.cellUnheld, 1, s.rowCount, 1,
                                               s.colCount, false);
            },
            "int16 (rows, cols), read-only: -1 for a material cell of a part that no support "
            "held in the last analysis, else 0.")
        .def_property_readonly(
            "node_xy", [](const PyModel& m) { return NodeView(m, m.model().nodeXY); },
            "float64 (nodeCount, 2), read-only: node coordinates (mm).")
        .def_property_readonly(
            "node_displacement", [](const PyModel& m) { return NodeView(m, m.model().nodeDisp); },
            "float64 (nodeCount, 2), read-only: displacements of the last analysis (mm).")
        .def_property_readonly(
            "node_fix", [](const PyModel& m) { return NodeView(m, m.model().nodeFix); },
            "int16 (nodeCount, 2), read-only: 1 where a direction is fixed.")
        .def_property_readonly(
            "node_load", [](const PyModel& m) { return NodeView(m, m.model().nodeLoad); },
            "float64 (nodeCount, 2), read-only: nodal forces (N).")
        // Numbers.
        .def_property_readonly("volume", get(&ModelState::volume))
        .def_property_readonly("stress_max", get(&ModelState::stressMax))
        .def_property_readonly("stress_avg", get(&ModelState::stressAvg))
        .def_property_readonly("stress_min", get(&ModelState::stressMin))
        .def_property_readonly("step_count", get(&ModelState::stepCount))
        .def_property_readonly("row_count", get(&ModelState::rowCount))
        .def_property_readonly("col_count", get(&ModelState::colCount))
        .def_property_readonly("node_count", get(&ModelState::nodeCount))
        .def_property_readonly("element_count", get(&ModelState::elementCount))
        .def_property_readonly("dof_count", get(&ModelState::dofCount))
        .def_property_readonly("domain_defined",
                               [](const PyModel& m) { return m.model().domainDefined != 0; })
        .def_property_readonly("domain",
                               [](const PyModel& m) {
                                   const ModelState& s = m.model();
                                   return py::make_tuple(s.domainXMin, s.domainYMin, s.domainXMax,
                                                         s.domainYMax);
                               })
        .def_property_readonly("area_width", get(&ModelState::areaWidth))
        .def_property_readonly("element_size", get(&ModelState::elementSize))
        .def_property_readonly("young_modulus", get(&ModelState::youngModulus))
        .def_property_readonly("thickness", get(&ModelState::thickness))
        .def_property_readonly("poisson_ratio", get(&ModelState::poissonRatio))
        .def_property_readonly("target", get(&ModelState::stressTarget))
        .def_property_readonly("epsilon", get(&ModelState::epsilon))
        .def_property_readonly("lambda_", get(&ModelState::lambda));
}
