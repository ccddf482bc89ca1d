"""The module against vost-batch, its arrays, and building a model in code with the
refusals the window gives."""
import math
import subprocess

import numpy as np
import pytest

import vost
from conftest import EXAMPLE_NAMES, example, in_catalog_words

STEPS = 400  # the length of the recorded trajectories


def batch_run(batch, model, tmp_path, steps, *extra):
    cells, nodes = tmp_path / "cells.csv", tmp_path / "nodes.csv"
    out = subprocess.run([batch, model, "--steps", str(steps), "--cells", str(cells),
                          "--nodes", str(nodes), *extra],
                         check=True, capture_output=True, text=True).stdout
    lines = [dict(kv.split("=") for kv in line.split()) for line in out.splitlines()]
    steps = [line for line in lines if "end" not in line]
    closing = [line for line in lines if "end" in line]
    return steps, closing, np.genfromtxt(cells, delimiter=",", names=True), \
        np.genfromtxt(nodes, delimiter=",", names=True)


def numbers(m, outcome):
    return {"volume": m.volume, "max": m.stress_max, "avg": m.stress_avg, "min": m.stress_min,
            "iterations": outcome.iterations, "converged": outcome.converged,
            "unheld": outcome.unheld}


def batch_numbers(line):
    # vost-batch writes the shortest text that reads back to the same double.
    return {"volume": float(line["volume"]), "max": float(line["max"]),
            "avg": float(line["avg"]), "min": float(line["min"]),
            "iterations": int(line["iterations"]), "converged": line["converged"] == "yes",
            "unheld": int(line["unheld"])}


@pytest.mark.parametrize("name", EXAMPLE_NAMES)
def test_every_step_and_the_final_fields_are_bit_identical_to_vost_batch(name, batch, tmp_path):
    lines, _, cells, nodes = batch_run(batch, example(name), tmp_path, STEPS)
    m = vost.Model.read(example(name))
    got = [numbers(m, m.analyse())]
    for _ in range(STEPS):
        o = m.step()
        assert o.completed, o.message
        got.append(numbers(m, o))
    assert got == [batch_numbers(line) for line in lines]

    rows, cols = cells["row"].astype(int) - 1, cells["col"].astype(int) - 1
    assert np.array_equal(m.cell_state[rows, cols], cells["state"])
    assert np.array_equal(m.cell_stress[rows, cols], cells["stress"])
    assert np.array_equal(m.cell_potential[rows, cols], cells["potential"])
    assert np.array_equal(m.node_xy, np.column_stack([nodes["x"], nodes["y"]]))
    assert np.array_equal(m.node_displacement, np.column_stack([nodes["u"], nodes["v"]]))


def settling_model(path):
    """The examples' cantilever with a target every cell exceeds: nothing switches."""
    m = vost.Model.read(example("cantilever"))
    m.set_parameters(target=1e-30)
    m.save(str(path))
    return str(path)


RUNS = [("cantilever", 400, 10), ("plate-with-hole", 300, 20),
        ("simply-supported-beam", 5, None), ("settling", None, 12), ("settling", 7, 12)]


@pytest.mark.parametrize("name,steps,stable", RUNS)
def test_runs_end_by_the_rules_of_vost_batch(name, steps, stable, batch, tmp_path):
    model = settling_model(tmp_path / "settling.model") if name == "settling" else example(name)
    rules = (["--steps", str(steps)] if steps is not None else []) + \
        (["--until-stable", str(stable)] if stable else [])
    out = subprocess.run([batch, model, *rules], capture_output=True, text=True).stdout
    lines = [dict(kv.split("=") for kv in line.split()) for line in out.splitlines()]
    closing = lines[-1]
    m = vost.Model.read(model)
    m.analyse()
    r = m.run(steps=steps, until_stable=stable)
    assert r.end == closing["end"]
    assert (r.last_step, r.unchanged) == (int(closing["step"]), int(closing["unchanged"]))
    assert r.fixed_point == (int(closing["fixed-point"]) if "fixed-point" in closing else None)
    assert r.steps_run == len(lines) - 2 and m.step_count == r.steps_run
    assert r.unreliable_steps == sum(line.get("converged") == "no" or line.get("unheld", "0") != "0"
                                     for line in lines[1:-1])
    assert m.stress_max == float(lines[-2]["max"])


@pytest.mark.parametrize("kind,ext", [("stress", "png"), ("potential", "png"), ("stress", "svg")])
def test_images_are_the_files_vost_batch_writes(kind, ext, batch, tmp_path):
    batch_run(batch, example("plate-with-hole"), tmp_path, 5, "--map", kind,
              "--image", str(tmp_path / f"batch.{ext}"), "--colorbar", str(tmp_path / "bbar.png"))
    m = vost.Model.read(example("plate-with-hole"))
    m.analyse()
    for _ in range(5):
        m.step()
    m.write_image(str(tmp_path / f"module.{ext}"), map=kind,
                  colorbar=str(tmp_path / "mbar.png"))
    assert (tmp_path / f"module.{ext}").read_bytes() == (tmp_path / f"batch.{ext}").read_bytes()
    assert (tmp_path / "mbar.png").read_bytes() == (tmp_path / "bbar.png").read_bytes()
    with pytest.raises(ValueError):
        m.write_image(str(tmp_path / "x.png"), map="displacement")


EXPORTS = [("--vtu", "write_vtu", "vtu"), ("--dxf", "write_dxf", "dxf"),
           ("--svg", "write_svg_outline", "svg")]


@pytest.mark.parametrize("option,method,ext", EXPORTS, ids=[e[1] for e in EXPORTS])
def test_exports_are_the_files_vost_batch_writes_and_need_results(option, method, ext, batch,
                                                                  tmp_path):
    batch_run(batch, example("simply-supported-beam"), tmp_path, 40,
              option, str(tmp_path / f"batch.{ext}"))
    m = vost.Model.read(example("simply-supported-beam"))
    with pytest.raises(vost.RefusalError):
        getattr(m, method)(str(tmp_path / f"early.{ext}"))  # no analysis yet
    assert not (tmp_path / f"early.{ext}").exists()
    m.analyse()
    m.run(steps=40)
    getattr(m, method)(str(tmp_path / f"module.{ext}"))
    assert (tmp_path / f"module.{ext}").read_bytes() == (tmp_path / f"batch.{ext}").read_bytes()


def test_arrays_are_views_that_follow_the_model_and_guard_its_invariants():
    m = vost.Model.read(example("cantilever"))
    m.analyse()
    stress, state, xy = m.cell_stress, m.cell_state, m.node_xy
    assert stress.shape == state.shape == (m.row_count, m.col_count)
    assert xy.shape == m.node_displacement.shape == (m.node_count, 2)
    assert (stress.dtype, state.dtype) == (np.float64, np.int16)
    assert np.shares_memory(stress, m.cell_stress) and np.shares_memory(xy, m.node_xy)
    for read_only in (stress, state, xy, m.node_displacement, m.node_fix, m.node_load):
        with pytest.raises(ValueError):
            read_only[0, 0] = 1
    m.set_parameters(target=60)
    before = stress.copy()
    for _ in range(20):
        m.step()
    assert not np.array_equal(before, stress)  # the held view shows the new stresses
    assert np.array_equal(stress, m.cell_stress)

    potential = m.cell_potential
    potential[:] = 0  # writable: the next step starts from it
    assert np.all(m.cell_potential == 0)


def test_reused_analyses_keep_the_views_and_the_numbers():
    m = vost.Model.read(example("cantilever"))
    m.set_parameters(target=1e-30)  # every cell stays: each step's analysis is the kept one
    m.analyse()
    views = [m.cell_stress, m.node_displacement, m.cell_unheld]
    steps = [m.step() for _ in range(3)]
    assert all(o.reused for o in steps)
    for held, now in zip(views, [m.cell_stress, m.node_displacement, m.cell_unheld]):
        assert np.shares_memory(held, now) and np.array_equal(held, now)

    solved = vost.Model.read(example("cantilever"))
    solved.reuse_analyses = False
    solved.set_parameters(target=1e-30)
    solved.analyse()
    assert not any(solved.step().reused for _ in range(3))
    assert np.array_equal(solved.cell_stress, m.cell_stress)


def test_the_solver_may_be_chosen_and_gives_the_same_structure():
    iccg = vost.Model.read(example("cantilever"))
    assert iccg.solver == "auto"
    direct = vost.Model.read(example("cantilever"))
    direct.solver = "large"
    assert direct.solver == "large"
    a, b = iccg.analyse(), direct.analyse()
    assert a.iterations > 0 and b.iterations == 0
    assert np.allclose(direct.node_displacement, iccg.node_displacement, rtol=0, atol=1e-6 *
                       np.abs(iccg.node_displacement).max())
    with pytest.raises(ValueError):
        direct.solver = "cg"


def test_views_outlive_a_new_domain_and_the_model_itself():
    m = vost.Model.read(example("cantilever"))
    state = m.cell_state
    held = state.copy()
    m.setup_domain(0, 0, 500, 300)  # new arrays: the held view keeps the old model
    assert m.cell_state.shape == (30, 50)
    assert np.array_equal(state, held)
    xy = m.node_xy
    del m
    assert xy.shape == (51 * 31, 2) and xy.max(axis=0).tolist() == [500, 300]


def build_cantilever():
    """The 24 x 12 cantilever of the examples, as the window builds it."""
    m = vost.Model()
    m.set_view(width=400, element_size=10)
    m.setup_domain(0, 0, 240, 120)
    m.add_design(*m.cell_centre(1, 1), *m.cell_centre(12, 24))
    for y in range(0, 130, 10):
        m.fix(0, y, "xy")
    m.load(240, 60, 0, -1000)
    m.set_material(young_modulus=210000, thickness=1, poisson_ratio=0.3)
    m.set_parameters(target=20, epsilon=5, lambda_=0.05)
    return m


def test_a_model_built_in_code_saves_reads_back_and_optimises_the_same(tmp_path):
    m = build_cantilever()
    assert (m.row_count, m.col_count, m.node_count) == (12, 24, 325)
    assert np.all(m.cell_state == 1)
    on_left_edge = m.node_xy[:, 0] == 0
    assert np.all(m.node_fix[on_left_edge] == 1) and np.all(m.node_fix[~on_left_edge] == 0)
    assert m.node_load.sum() == -1000
    m.save(str(tmp_path / "built.model"))
    again = vost.Model.read(str(tmp_path / "built.model"))
    for model in (m, again):
        assert model.analyse().completed
        for _ in range(30):
            assert model.step().completed
    assert (m.volume, m.stress_max) == (again.volume, again.stress_max)
    assert np.array_equal(m.cell_state, again.cell_state)
    assert m.volume < 240 * 120


def model_text(m, path):
    m.save(str(path))
    return path.read_bytes()


REFUSALS = [
    ("cells before a domain", lambda m: vost.Model().add_design(5, 5, 15, 15),
     "domain_first", "設計領域をはじめに入力してください。"),
    ("support before a domain", lambda m: vost.Model().fix(0, 0),
     "domain_first", "設計領域をはじめに入力してください。"),
    ("cell outside the domain", lambda m: m.add_non_design(-50, 5, 5, 5),
     "cell_outside_domain", "選ばれた要素は設計領域にありません。"),
    ("node outside the domain", lambda m: m.fix(500, 0, "x"),
     "node_outside_domain", "選ばれた節点は設計領域にありません。"),
    ("load outside the domain", lambda m: m.load(0, -100, 1, 1),
     "node_outside_domain", "選ばれた節点は設計領域にありません。"),
    ("zero width", lambda m: m.set_view(0, 10), "width_range", "表示領域の幅が正しくありません。"),
    ("negative element size", lambda m: m.set_view(400, -1),
     "element_size_range", "要素サイズが正しくありません。"),
    ("infinite modulus", lambda m: m.set_material(young_modulus=math.inf),
     "material_not_finite", "材料定数の値が大きすぎて"),
    ("lambda 0", lambda m: m.set_parameters(lambda_=0), "lambda_range", "忘却係数 Lambda"),
    ("epsilon beyond 16 bits", lambda m: m.set_parameters(epsilon=40000),
     "epsilon_range", "しきい値 Epsilon"),
    ("target beyond a float", lambda m: m.set_parameters(target=1e300),
     "target_not_finite", "目標応力の値が大きすぎます"),
    ("corner too far", lambda m: m.setup_domain(0, 0, 1e7, 10),
     "corner_too_far", "角が原点から32767格子以上"),
    ("domain without a row", lambda m: m.setup_domain(0, 0, 240, 0),
     "domain_too_thin", "二つの角が同じ格子線の上にあります"),
    ("domain beyond the cell limit", lambda m: m.setup_domain(0, 0, 20000, 20000),
     "too_many_cells", "セル数が1048576を超えます"),
    ("export before an analysis", lambda m: m.write_vtu("never-written.vtu"),
     "no_results", "解析結果がありません"),
]


@pytest.mark.parametrize("what,operation,code,text", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_refusals_raise_the_windows_text_and_change_nothing(what, operation, code, text,
                                                            tmp_path):
    m = build_cantilever()
    before = model_text(m, tmp_path / "before.model")
    with pytest.raises(vost.RefusalError) as refused:
        operation(m)
    assert text in refused.value.text_ja and refused.value.code == code
    # Both texts are the core's: the catalog's words for the code.
    assert in_catalog_words(code, "ja", refused.value.text_ja)
    english = str(refused.value)
    assert in_catalog_words(code, "en", english) and english.replace("×", "x").isascii()
    assert refused.value.title == "警告" and isinstance(refused.value, vost.Error)
    assert model_text(m, tmp_path / "after.model") == before


def test_model_files_that_cannot_be_read_or_written_raise_model_file_error(tmp_path):
    bad = tmp_path / "bad.model"
    bad.write_text("not a model\r\n")
    with pytest.raises(vost.ModelFileError) as failure:
        vost.Model.read(bad)
    error = failure.value
    assert error.title == "データ読込" and error.filename == str(bad)
    assert (error.record, error.line, error.code) == (1, 1, "model_file.not_a_number")
    assert "Record 1 (line 1)" in str(error) and "数値ではありません" in error.text_ja
    with pytest.raises(FileNotFoundError) as missing:
        vost.Model.read(tmp_path / "missing.model")
    assert missing.value.filename == str(tmp_path / "missing.model")
    assert isinstance(missing.value, vost.Error) and missing.value.text_ja
    with pytest.raises(IsADirectoryError):
        vost.Model.read(tmp_path)
    with pytest.raises(FileNotFoundError):
        build_cantilever().save(tmp_path / "no" / "such" / "dir.model")


def test_an_analysis_that_cannot_be_done_says_why_and_keeps_the_last_results():
    m = build_cantilever()
    assert m.analyse().completed
    volume, stress = m.volume, m.cell_stress.copy()
    m.delete_domain(*m.cell_centre(1, 1), *m.cell_centre(12, 24))  # nothing can grow back
    o = m.step()
    assert not o.completed and not o
    assert o.failure == "no_equations" and o.message
    assert m.volume == volume and np.array_equal(m.cell_stress, stress)

    unloaded = vost.Model()
    unloaded.set_view(400, 10)
    unloaded.setup_domain(0, 0, 100, 100)
    unloaded.add_design(5, 5, 95, 95)
    unloaded.fix(0, 0)
    o = unloaded.analyse()
    assert (o.completed, o.failure) == (False, "no_load") and o.message


def test_a_part_that_no_support_holds_makes_the_analysis_unreliable():
    m = build_cantilever()
    m.delete_domain(*m.cell_centre(1, 12), *m.cell_centre(12, 12))  # cuts the beam in two
    o = m.analyse()
    right_of_the_cut = m.cell_state.shape[0] * 12
    assert o.completed and not o.reliable
    assert o.unheld == right_of_the_cut and np.count_nonzero(m.cell_unheld) == right_of_the_cut
    assert np.all(m.cell_unheld[:, 12:] != 0) and np.all(m.cell_unheld[:, :12] == 0)
    assert o.message
    assert build_cantilever().analyse().reliable


def test_copies_are_independent_and_history_is_recorded(tmp_path):
    m = build_cantilever()
    m.analyse()
    twin = m.copy()
    m.record_history(str(tmp_path / "history.txt"))
    for _ in range(3):
        m.step()
    m.stop_history()
    assert twin.step_count == 0 and m.step_count == 3
    lines = (tmp_path / "history.txt").read_text().splitlines()
    assert lines[0] == "Iteration, Max, Avg, Min" and len(lines) == 5
    assert lines[-1].startswith("2,")
