"""vost.study on a two-worker LocalCluster: one row per run, failures as rows, the numbers
of the module, kept files."""
import csv
import os
import subprocess
import sys

import pytest

import vost
from conftest import example
from test_module import settling_model

STEPS = 30


def read_rows(path):
    with open(path, newline="") as file:
        return list(csv.DictReader(file))


def direct(model, target=None, lambda_=None, steps=STEPS, until_stable=None):
    m = vost.Model.read(model)
    m.set_parameters(target=target, lambda_=lambda_)
    m.analyse()
    return m, m.run(steps=steps, until_stable=until_stable)


def test_a_study_on_two_local_workers_gives_every_run_its_row(tmp_path):
    out, images, models = tmp_path / "results.csv", tmp_path / "img", tmp_path / "models"
    command = [sys.executable, "-m", "vost.study", example("cantilever"),
               example("simply-supported-beam"), str(tmp_path / "missing.model"),
               "--target", "20", "40", "--lambda", "0.05", "1.5", "--steps", str(STEPS),
               "--workers", "2", "--out", str(out), "--images", str(images),
               "--models", str(models)]
    done = subprocess.run(command, capture_output=True, text=True, timeout=300)
    assert done.returncode == 1  # some runs failed, and the study still finished
    assert "[12/12" in done.stderr

    rows = read_rows(out)
    assert [int(row["run"]) for row in rows] == list(range(1, 13))
    assert list(rows[0]) == ["run", "model", "target", "epsilon", "lambda", "steps_run",
                             "volume", "max", "avg", "min", "unreliable_steps", "stable_step",
                             "end", "error"]
    for row in rows:
        if row["model"].endswith("missing.model"):
            assert row["end"] == "failed" and row["error"].startswith("ModelFileError")
        elif row["lambda"] == "1.5":
            assert row["error"].startswith("RefusalError") and "Lambda" in row["error"]
            assert row["epsilon"] == "3"  # the model's own value, as the run would have used
        else:
            assert row["error"] == "" and row["end"] == "steps"
            m, r = direct(row["model"], float(row["target"]), 0.05)
            assert (float(row["volume"]), float(row["max"]), float(row["avg"]),
                    float(row["min"])) == (m.volume, m.stress_max, m.stress_avg, m.stress_min)
            assert (int(row["steps_run"]), int(row["unreliable_steps"])) == \
                (STEPS, r.unreliable_steps)
            stem = f"run-{int(row['run']):04d}"
            assert (images / f"{stem}.png").stat().st_size > 0
            kept = vost.Model.read(str(models / f"{stem}.model"))
            assert (kept.cell_state == m.cell_state).all()


def test_an_existing_scheduler_runs_the_study_and_reports_the_stable_step(tmp_path):
    from dask.distributed import LocalCluster

    from vost import study

    settling = settling_model(tmp_path / "settling.model")
    with LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None) as cluster:
        status = study.main([settling, example("cantilever"), "--until-stable", "12",
                             "--steps", "200", "--scheduler", cluster.scheduler_address,
                             "--out", str(tmp_path / "r.csv")])
    assert status == 0
    first, second = read_rows(tmp_path / "r.csv")
    _, r = direct(settling, steps=200, until_stable=12)
    assert (first["end"], first["stable_step"]) == ("stable", "0") and r.end == "stable"
    assert int(first["steps_run"]) == r.steps_run == 12
    assert (second["end"], second["stable_step"]) == ("steps", "")


def test_arguments_are_checked_before_anything_runs(tmp_path, capsys):
    from vost import study

    out = str(tmp_path / "x.csv")
    for argv in ([example("cantilever"), "--out", out],
                 [example("cantilever"), "--steps", "-1", "--out", out],
                 [example("cantilever"), "--steps", "5", "--workers", "2",
                  "--scheduler", "tcp://127.0.0.1:1", "--out", out]):
        with pytest.raises(SystemExit) as exit_:
            study.main(argv)
        assert exit_.value.code == 2
    assert not os.path.exists(out)
