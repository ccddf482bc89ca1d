"""vost.study on two local threads and on Dask: one row per run, failures as rows, the numbers
of the module, kept files, typed rows, a CSV file that is replaced safely."""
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
                             "fixed_point", "end", "error", "error_code"]
    assert not (tmp_path / "results.csv.partial").exists()
    for row in rows:
        if row["model"].endswith("missing.model"):
            assert row["end"] == "failed" and row["error"].startswith("FileNotFoundError")
        elif row["lambda"] == "1.5":
            assert row["error"].startswith("InvalidValueError") and "Lambda" in row["error"]
            assert row["error_code"] == "lambda_range"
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
        # Models travel between processes: read on a worker, stepped there and here alike.
        from dask.distributed import Client

        def stepped(m):
            m.step()
            return m

        with Client(cluster.scheduler_address) as client:
            read = client.submit(vost.Model.read, example("cantilever"))
            analysed = client.submit(lambda m: (m.analyse(), m)[1], read)
            remote = client.submit(stepped, analysed).result()
        local = vost.Model.read(example("cantilever"))
        local.analyse()
        local.step()
        assert remote.step_count == 1 and remote.stress_max == local.stress_max
    assert status == 0
    first, second = read_rows(tmp_path / "r.csv")
    _, r = direct(settling, steps=200, until_stable=12)
    assert (first["end"], first["stable_step"]) == ("stable", "0") and r.end == "stable"
    assert int(first["steps_run"]) == r.steps_run == 12
    assert first["fixed_point"] == ("" if r.fixed_point is None else str(r.fixed_point))
    assert (second["end"], second["stable_step"]) == ("steps", "")


def test_arguments_and_the_results_file_are_checked_before_anything_runs(tmp_path, capsys):
    from vost import study

    out = str(tmp_path / "x.csv")
    locked = tmp_path / "locked"
    locked.mkdir(mode=0o500)
    for argv, says in (([example("cantilever"), "--out", out], "--steps N"),
                       ([example("cantilever"), "--steps", "-1", "--out", out], "--steps"),
                       ([example("cantilever"), "--steps", "5", "--workers", "2",
                         "--scheduler", "tcp://127.0.0.1:1", "--out", out], "--scheduler"),
                       ([example("cantilever"), "--steps", "5", "--out",
                         str(tmp_path / "no" / "x.csv")], "folder does not exist"),
                       ([example("cantilever"), "--steps", "5", "--out", str(tmp_path)],
                        "is a folder")) + ((([example("cantilever"), "--steps", "5", "--out",
                                             str(locked / "x.csv")], "not writable"),)
                                           if os.geteuid() != 0 else ()):
        with pytest.raises(SystemExit) as exit_:
            study.main(argv)
        assert exit_.value.code == 2
        assert says in capsys.readouterr().err
    assert not os.path.exists(out)


def test_rows_are_typed_and_the_results_file_is_replaced_through_its_link(tmp_path):
    from vost import study

    real = tmp_path / "kept" / "results.csv"
    real.parent.mkdir()
    real.write_text("old\n")
    real.chmod(0o640)
    link = tmp_path / "results.csv"
    link.symlink_to(real)
    runs = study.plan([example("cantilever")], targets=[20, 30], steps=5)
    rows = study.run_study(runs, link, workers=2, progress=None)
    assert link.is_symlink() and oct(real.stat().st_mode & 0o777) == "0o640"
    assert [row["run"] for row in read_rows(real)] == ["1", "2"]
    first = rows[0]
    assert (type(first["run"]), type(first["steps_run"]), type(first["volume"])) == \
        (int, int, float)
    assert first["stable_step"] is None and first["target"] == 20.0 and first["error"] == ""
    assert study.typed(read_rows(real)[0]) == first

    table = study.frame(rows)
    assert list(table["run"]) == [1, 2] and table["volume"].dtype == "float64"
    assert table["stable_step"].isna().all()


def listening_addresses():
    """The IPv4 and IPv6 addresses this process listens on (hex, as /proc shows them)."""
    sockets = set()
    for fd in os.listdir("/proc/self/fd"):
        try:
            link = os.readlink(f"/proc/self/fd/{fd}")
        except OSError:
            continue
        if link.startswith("socket:["):
            sockets.add(link[8:-1])
    found = []
    for table in ("tcp", "tcp6"):
        with open(f"/proc/self/net/{table}") as file:
            for line in list(file)[1:]:
                fields = line.split()
                if fields[3] == "0A" and fields[9] in sockets:  # LISTEN
                    found.append(fields[1].split(":")[0])
    return found


class Watch:
    """A progress stream that notes, at each finished run, the sockets the process listens
    on and the threads that run studies."""

    def __init__(self):
        self.listening, self.threads = [], 0

    def write(self, text):
        import threading

        self.listening += listening_addresses()
        self.threads = max(self.threads, sum(t.name.startswith("vost-run")
                                             for t in threading.enumerate()))

    def flush(self):
        pass


def test_a_local_study_listens_on_no_port_and_sizes_by_affinity(tmp_path):
    from vost import study

    watch = Watch()
    runs = study.plan([example("cantilever")], targets=[10, 15, 20, 25, 30, 35, 40, 45],
                      lambdas=[0.05, 0.1], steps=20)
    study.run_study(runs, tmp_path / "r.csv", progress=watch)
    assert watch.listening == []
    assert 1 <= watch.threads <= len(os.sched_getaffinity(0)) == study.usable_cpus()


def test_a_lost_scheduler_ends_the_study_with_one_message(tmp_path):
    from dask.distributed import LocalCluster

    from vost import study

    slow = study.plan([example("plate-with-hole")] * 6, steps=4000)
    cluster = LocalCluster(n_workers=1, threads_per_worker=1, processes=False,
                           dashboard_address=None)
    import threading
    threading.Timer(1.0, cluster.close).start()
    with pytest.raises(study.StudyError, match="scheduler was lost"):
        study.run_study(slow, tmp_path / "r.csv", scheduler=cluster.scheduler_address,
                        progress=None)


def test_a_study_runs_a_model_past_the_16_bit_mesh(tmp_path):
    from test_module import large_cantilever
    large_cantilever().save(tmp_path / "large.model")
    out, images = tmp_path / "results.csv", tmp_path / "img"
    done = subprocess.run([sys.executable, "-m", "vost.study", str(tmp_path / "large.model"),
                           "--target", "10", "12", "--steps", "2", "--workers", "2", "--out",
                           str(out), "--images", str(images)],
                          capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    rows = read_rows(out)
    assert [row["end"] for row in rows] == ["steps", "steps"]
    assert all(row["error"] == "" and row["unreliable_steps"] == "0" for row in rows)
    assert float(rows[0]["volume"]) < 200 * 200 and float(rows[1]["volume"]) < 200 * 200
    assert all((images / f"run-{k:04d}.png").stat().st_size > 0 for k in (1, 2))
