"""The module as Python code expects it: pickling, exceptions, results that do not exist,
setters that refuse, paths, signatures, cell masks."""
import copy
import errno
import inspect
import math
import os
import pathlib
import pickle
import subprocess
import sys

import numpy as np
import pytest

import vost
from conftest import example, in_catalog_words
from test_module import build_cantilever, model_text


def trajectory(m, steps):
    """Every number a step gives, as bits."""
    rows = []
    for _ in range(steps):
        o = m.step()
        rows.append((o.completed, o.iterations, o.residual, o.changed_cells, m.volume,
                     m.stress_max, m.stress_avg, m.stress_min, m.cell_stress.tobytes(),
                     m.cell_potential.tobytes(), m.cell_state.tobytes()))
    return rows


@pytest.mark.parametrize("steps_before", [0, 7])
def test_an_unpickled_model_steps_bit_for_bit_as_the_original(steps_before):
    m = vost.Model.read(example("plate-with-hole"))
    m.analyse()
    for _ in range(steps_before):
        m.step()
    again = pickle.loads(pickle.dumps(m))
    assert type(again) is vost.Model and again.step_count == m.step_count
    assert (again.volume, again.has_results) == (m.volume, True)
    assert np.array_equal(again.node_displacement, m.node_displacement)
    twin = copy.deepcopy(m)
    assert trajectory(again, 25) == trajectory(m, 25) == trajectory(twin, 25)
    assert pickle.loads(pickle.dumps(m)).analyse().iterations == m.analyse().iterations


def test_outcomes_run_results_and_fresh_models_pickle():
    m = vost.Model.read(example("cantilever"))
    o = m.analyse()
    r = m.run(steps=3)
    for value in (o, r):
        back = pickle.loads(pickle.dumps(value))
        assert repr(back) == repr(value)
    assert pickle.loads(pickle.dumps(r)).last_step == r.last_step
    failed = vost.Model().analyse()
    assert pickle.loads(pickle.dumps(failed)).message == failed.message
    empty = pickle.loads(pickle.dumps(vost.Model()))
    assert not empty.domain_defined and not empty.has_results


def test_results_that_do_not_exist_are_none_or_nan():
    m = vost.Model.read(example("cantilever"))
    assert not m.has_results
    assert (m.volume, m.stress_max, m.stress_avg, m.stress_min) == (None,) * 4
    assert np.isnan(m.stress_map()).all()
    m.analyse()
    assert m.has_results and m.volume > 0
    stress = m.stress_map()
    assert stress.flags.c_contiguous and stress.dtype == np.float64
    material = m.cell_state > 0
    assert np.array_equal(stress[material], m.cell_stress[material])
    assert np.isnan(stress[~material]).all()
    m.setup_domain(0, 0, 100, 50)  # a new mesh has no results
    assert not m.has_results and m.volume is None


def test_steps_need_an_analysis_first(tmp_path):
    for m in (vost.Model.read(example("cantilever")), build_cantilever()):
        for operation in (m.step, lambda: m.run(steps=3),
                          lambda: m.record_history(tmp_path / "h.txt")):
            with pytest.raises(vost.RefusalError) as refused:
                operation()
            assert refused.value.code == "step.analysis_first" and "FEA" in refused.value.text_ja
        assert m.step_count == 0 and not (tmp_path / "h.txt").exists()


SETTERS = [
    ("zero modulus", lambda m: m.set_material(young_modulus=0), "input.young_modulus_not_positive"),
    ("negative thickness", lambda m: m.set_material(thickness=-1), "input.thickness_not_positive"),
    ("Poisson's ratio 1", lambda m: m.set_material(poisson_ratio=1), "input.poisson_ratio_range"),
    ("modulus not a number", lambda m: m.set_material(young_modulus=math.nan), "input.not_a_number"),
    ("load not a number", lambda m: m.load(0, 0, math.nan, 0), "input.not_a_number"),
    ("zero element size", lambda m: m.set_view(400, 0), "element_size_range"),
    ("zero target", lambda m: m.set_parameters(target=0), "input.target_not_positive"),
    ("negative target", lambda m: m.set_parameters(target=-5), "input.target_not_positive"),
    ("epsilon 2.5", lambda m: m.set_parameters(epsilon=2.5), "input.epsilon_not_whole"),
    ("target not a number", lambda m: m.set_parameters(target=math.nan), "input.not_a_number"),
]


@pytest.mark.parametrize("what,operation,code", SETTERS, ids=[s[0] for s in SETTERS])
def test_setters_refuse_what_the_analysis_would_and_change_nothing(what, operation, code,
                                                                  tmp_path):
    m = build_cantilever()
    before = model_text(m, tmp_path / "before.model")
    with pytest.raises(ValueError) as refused:
        operation(m)
    assert isinstance(refused.value, vost.InvalidValueError) and refused.value.code == code
    assert in_catalog_words(code, "ja", refused.value.text_ja)
    assert in_catalog_words(code, "en", str(refused.value)) and str(refused.value).isascii()
    assert model_text(m, tmp_path / "after.model") == before


def test_counts_given_as_bools_are_refused():
    m = build_cantilever()
    m.analyse()
    with pytest.raises(TypeError):
        m.run(steps=True)
    with pytest.raises(TypeError):
        m.set_parameters(epsilon=True)
    assert m.step_count == 0 and m.epsilon == 5


def test_paths_may_be_path_objects(tmp_path):
    m = vost.Model.read(pathlib.Path(example("cantilever")))
    m.analyse()
    m.save(tmp_path / "m.model")
    m.record_history(tmp_path / "h.txt")
    m.step()
    m.stop_history()
    m.write_image(tmp_path / "m.png", colorbar=tmp_path / "bar.png")
    for write, name in ((m.write_vtu, "m.vtu"), (m.write_dxf, "m.dxf"),
                        (m.write_svg_outline, "m.svg")):
        write(tmp_path / name)
    assert all((tmp_path / n).stat().st_size > 0 for n in
               ("m.model", "h.txt", "m.png", "bar.png", "m.vtu", "m.dxf", "m.svg"))


def test_write_failures_are_os_errors_with_the_systems_reason_and_keep_the_old_file(tmp_path):
    m = build_cantilever()
    m.analyse()
    folder = tmp_path / "missing"
    for write in (m.save, m.write_image, m.write_vtu, m.write_dxf, m.write_svg_outline,
                  m.record_history):
        with pytest.raises(FileNotFoundError) as failure:
            write(folder / "out")
        assert failure.value.filename == str(folder / "out")
        assert failure.value.errno == errno.ENOENT and isinstance(failure.value, vost.Error)
    with pytest.raises(IsADirectoryError):
        m.save(tmp_path)

    # A full disk, as a file-size limit makes it: the old file stays whole.
    old = tmp_path / "old.model"
    old.write_bytes(b"x" * 100)
    script = ("import resource, signal, sys, vost\n"
              "from test_module import build_cantilever\n"
              "signal.signal(signal.SIGXFSZ, signal.SIG_IGN)\n"
              "resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))\n"
              "try:\n"
              f"    build_cantilever().save({str(old)!r})\n"
              "except OSError as e:\n"
              "    print(type(e).__name__, e.errno, e.filename)\n")
    package = os.path.dirname(os.path.dirname(vost.__file__))
    path = os.pathsep.join([package, os.path.dirname(__file__)])
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          env=dict(os.environ, PYTHONPATH=path), check=True)
    assert done.stdout.split() == ["FileError", str(errno.EFBIG), str(old)]
    assert old.read_bytes() == b"x" * 100


def test_exceptions_survive_pickling():
    m = build_cantilever()
    for operation in (lambda: m.set_parameters(lambda_=0),
                      lambda: vost.Model.read("/nonexistent/m.model")):
        with pytest.raises(vost.Error) as caught:
            operation()
        back = pickle.loads(pickle.dumps(caught.value))
        assert type(back) is type(caught.value)
        assert (back.code, back.text_ja, str(back)) == \
            (caught.value.code, caught.value.text_ja, str(caught.value))


# The codes programs already tell refusals apart by.
KNOWN_CODES = ["domain_first", "cell_outside_domain", "node_outside_domain", "width_range",
               "element_size_range", "material_not_finite", "load_not_finite",
               "target_not_finite", "epsilon_range", "lambda_range", "corner_too_far",
               "domain_too_thin", "too_many_cells", "domain_not_made", "history_recording",
               "step_limit", "no_results", "model_file.not_a_number", "step.analysis_first"]


def test_the_core_gives_every_code_both_texts():
    catalog = vost._core.message_catalog()
    assert set(KNOWN_CODES) <= set(catalog)
    for code, (japanese, english) in catalog.items():
        assert japanese.strip() and english.strip(), code
        assert english.replace("×", "x").isascii(), code


def test_a_second_history_is_refused_in_the_cores_words(tmp_path):
    m = build_cantilever()
    m.analyse()
    m.record_history(tmp_path / "h.txt")
    with pytest.raises(vost.RefusalError) as refused:
        m.record_history(tmp_path / "other.txt")
    m.stop_history()
    assert refused.value.code == "history_recording"
    assert in_catalog_words("history_recording", "en", str(refused.value))
    assert refused.value.text_ja == "すでに履歴を記録しています。"


def test_the_module_explains_itself():
    m = build_cantilever()
    assert repr(m) == "<vost.Model 24×12 cells, 288 material, not analysed, step 0>"
    m.analyse()
    m.step()
    assert repr(m) == "<vost.Model 24×12 cells, 288 material, analysed, step 1>"
    assert repr(vost.Model()) == "<vost.Model without a domain>"
    assert list(inspect.signature(vost.Model.run).parameters) == ["self", "steps", "until_stable"]
    assert list(inspect.signature(vost.Model.set_cells).parameters) == ["self", "mask", "state"]
    for name, member in inspect.getmembers(vost.Model):
        if not name.startswith("_") or name in ("_repr_png_",):
            assert member.__doc__, name
    assert "MPa" in vost.Model.stress_max.__doc__ and "mm" in vost.Model.set_view.__doc__


def test_cells_set_from_a_mask_are_one_edit_with_rows_from_the_bottom():
    m = build_cantilever()
    mask = np.zeros((m.row_count, m.col_count), dtype=bool)
    mask[0, :3] = True  # the bottom row, at the left
    m.set_cells(mask, state="empty")
    assert np.count_nonzero(m.cell_state == 0) == 3 and np.all(m.cell_state[0, :3] == 0)
    x, y = m.cell_centre(1, 1)
    assert y < m.domain[1] + m.element_size  # row 1 (index 0) is at the bottom
    m.set_cells(mask, state="removed")
    assert np.all(m.cell_state[0, :3] == -3)
    with pytest.raises(ValueError):
        m.set_cells(mask[:, :5])
    with pytest.raises(TypeError):
        m.set_cells(mask.astype(int))
    assert m.cell_state.flags.c_contiguous and m.cell_potential.flags.c_contiguous
    assert m.node_xy.flags.c_contiguous
