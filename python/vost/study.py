"""Parameter studies on Dask: every combination of models and parameter values, one run each.

    python3 -m vost.study MODEL... [--target T...] [--epsilon E...] [--lambda L...]
                          --steps N [--until-stable K] [--workers W | --scheduler ADDRESS]
                          --out results.csv [--images DIR [--map stress|potential]]
                          [--models DIR]

A run reads its model, sets the parameters it is given (the others stay as the file has
them), analyses it as the FEA command does and runs the steps as vost-batch --steps N
--until-stable K does. The runs go to a LocalCluster of W worker processes (default: the
number of cores), or to the workers of an existing scheduler, which must be able to import
vost and read the model files. Each finished run adds its row to the CSV file at once; a run
that fails gives its row with the reason and the others go on. At the end the file is
rewritten in the order of the runs.
"""

import argparse
import csv
import itertools
import math
import os
import sys
import time
from dataclasses import dataclass
from typing import List, Optional

import numpy as np

COLUMNS = ["run", "model", "target", "epsilon", "lambda", "steps_run", "volume", "max", "avg",
           "min", "unreliable_steps", "stable_step", "end", "error"]


@dataclass
class PlannedRun:
    """One run of a study; None keeps the model file's value."""
    run: int
    model: str
    target: Optional[float] = None
    epsilon: Optional[int] = None
    lambda_: Optional[float] = None
    steps: Optional[int] = None
    until_stable: Optional[int] = None
    image: Optional[str] = None  # where to write the final map
    map: str = "stress"
    saved_model: Optional[str] = None  # where to save the final model


def plan(models, targets=(), epsilons=(), lambdas=(), steps=None, until_stable=None,
         images=None, map="stress", saved_models=None) -> List[PlannedRun]:
    """Every combination of models and values, numbered from 1 in that order."""
    runs = []
    combinations = itertools.product(models, list(targets) or [None], list(epsilons) or [None],
                                     list(lambdas) or [None])
    for number, (model, target, epsilon, lam) in enumerate(combinations, start=1):
        stem = f"run-{number:04d}"
        runs.append(PlannedRun(
            run=number, model=os.path.abspath(model), target=target, epsilon=epsilon,
            lambda_=lam, steps=steps, until_stable=until_stable,
            image=os.path.join(images, stem + ".png") if images else None, map=map,
            saved_model=os.path.join(saved_models, stem + ".model") if saved_models else None))
    return runs


def _single(value):
    """A Single field's value in its shortest text."""
    return str(np.float32(value))


def _number(value):
    """A double in the shortest text that reads back to the same value."""
    return repr(float(value))


def _row(planned: PlannedRun, m=None):
    row = dict.fromkeys(COLUMNS, "")
    row["run"] = planned.run
    row["model"] = planned.model
    row["target"] = "" if planned.target is None else planned.target
    row["epsilon"] = "" if planned.epsilon is None else planned.epsilon
    row["lambda"] = "" if planned.lambda_ is None else planned.lambda_
    if m is not None:
        row.update(target=_single(m.target), epsilon=m.epsilon, **{"lambda": _single(m.lambda_)})
    return row


def _results(row, m):
    row.update(volume=_number(m.volume), max=_number(m.stress_max), avg=_number(m.stress_avg),
               min=_number(m.stress_min))


def run_one(planned: PlannedRun) -> dict:
    """Runs one study run in this process and returns its CSV row; never raises."""
    import vost

    row = _row(planned)
    m = None
    try:
        m = vost.Model.read(planned.model)
        m.set_parameters(target=planned.target, epsilon=planned.epsilon, lambda_=planned.lambda_)
        row = _row(planned, m)
        analysis = m.analyse()
        if not analysis.completed:
            row.update(steps_run=0, end="failed", error=analysis.message)
            return row
        r = m.run(steps=planned.steps, until_stable=planned.until_stable)
        _results(row, m)
        row.update(steps_run=r.steps_run, unreliable_steps=r.unreliable_steps, end=r.end)
        if r.end == "stable":
            # The first step of the stretch that switched no cell: the design was final there.
            row["stable_step"] = r.last_step - r.unchanged + 1
        if r.failed_step is not None:
            row["error"] = r.failed_step.message
        if planned.image:
            os.makedirs(os.path.dirname(planned.image), exist_ok=True)
            m.write_image(planned.image, map=planned.map)
        if planned.saved_model:
            os.makedirs(os.path.dirname(planned.saved_model), exist_ok=True)
            m.save(planned.saved_model)
    except Exception as failure:  # a run's failure is its row, never the study's end
        if m is not None:  # a refused value: the others as the model has them
            model_values = _row(planned, m)
            for column in ("target", "epsilon", "lambda"):
                row[column] = row[column] if row[column] != "" else model_values[column]
        row["end"] = row["end"] or "failed"
        row["error"] = f"{type(failure).__name__}: {failure}"
    return row


def _client(workers=None, scheduler=None):
    from dask.distributed import Client, LocalCluster

    if scheduler:
        return Client(scheduler), None
    cluster = LocalCluster(n_workers=workers or os.cpu_count() or 1, threads_per_worker=1,
                           processes=True, dashboard_address=None)
    return Client(cluster), cluster


def _flat(text):
    return " ".join(str(text).split())


def run_study(runs: List[PlannedRun], out, workers=None, scheduler=None, progress=sys.stderr,
              client=None):
    """Runs the study on Dask and writes the CSV file `out`; returns its rows in run order
    (dictionaries of the column texts).

    A client of one's own may be passed; otherwise one is made (a LocalCluster of `workers`
    processes, or the scheduler at `scheduler`) and closed at the end.
    """
    from dask.distributed import as_completed

    own = client is None
    cluster = None
    if own:
        client, cluster = _client(workers, scheduler)
    rows = {}
    start = time.monotonic()
    try:
        futures = {client.submit(run_one, planned, pure=False, key=f"vost-run-{planned.run}-"
                                 f"{os.getpid()}-{time.time_ns()}"): planned for planned in runs}
        with open(out, "w", newline="") as file:
            writer = csv.DictWriter(file, fieldnames=COLUMNS)
            writer.writeheader()
            for future in as_completed(futures):
                planned = futures[future]
                try:
                    row = future.result()
                except Exception as failure:  # the worker itself was lost
                    row = _row(planned)
                    row.update(end="failed", error=f"{type(failure).__name__}: {failure}")
                row["error"] = _flat(row["error"])
                row = {key: str(value) for key, value in row.items()}  # as the file has it
                rows[planned.run] = row
                writer.writerow(row)
                file.flush()
                if progress:
                    _report(progress, len(rows), len(runs), row, time.monotonic() - start)
        ordered = [rows[planned.run] for planned in runs]
        _write(out, ordered)
        return ordered
    finally:
        if own:
            client.close()
            if cluster is not None:
                cluster.close()


def _report(stream, done, total, row, seconds):
    outcome = row["error"] or f"{row['end']} after {row['steps_run']} steps, volume {row['volume']}"
    print(f"[{done}/{total} {seconds:.1f} s] run {row['run']} {os.path.basename(row['model'])} "
          f"target={row['target']} epsilon={row['epsilon']} lambda={row['lambda']}: {outcome}",
          file=stream, flush=True)


def _write(out, rows):
    temporary = out + ".tmp"
    with open(temporary, "w", newline="") as file:
        writer = csv.DictWriter(file, fieldnames=COLUMNS)
        writer.writeheader()
        writer.writerows(rows)
    os.replace(temporary, out)


def _step_count(text):
    value = int(text)
    if not 0 <= value <= 32767:
        raise argparse.ArgumentTypeError("a whole number 0..32767")
    return value


def _positive(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError("a whole number of at least 1")
    return value


def _finite(text):
    value = float(text)
    if not math.isfinite(value):
        raise argparse.ArgumentTypeError("a finite number")
    return value


def parse(argv=None):
    p = argparse.ArgumentParser(prog="python3 -m vost.study",
                                description="A parameter study of VOST models on Dask.")
    p.add_argument("models", nargs="+", metavar="MODEL", help="model files (*.model)")
    p.add_argument("--target", nargs="+", type=_finite, default=[], metavar="T",
                   help="target von Mises stresses (MPa)")
    p.add_argument("--epsilon", nargs="+", type=int, default=[], metavar="E",
                   help="thresholds Epsilon")
    p.add_argument("--lambda", dest="lambdas", nargs="+", type=_finite, default=[],
                   metavar="L", help="forget coefficients Lambda")
    p.add_argument("--steps", type=_step_count, help="steps of each run")
    p.add_argument("--until-stable", type=_positive, metavar="K",
                   help="end a run once K steps in a row switched no cell")
    where = p.add_mutually_exclusive_group()
    where.add_argument("--workers", type=_positive, metavar="W",
                       help="worker processes of the local cluster (default: the cores)")
    where.add_argument("--scheduler", metavar="ADDRESS",
                       help="an existing Dask scheduler, e.g. tcp://host:8786")
    p.add_argument("--out", required=True, help="the CSV file of the results")
    p.add_argument("--images", metavar="DIR", help="keep each run's final map as DIR/run-N.png")
    p.add_argument("--map", choices=["stress", "potential"], default="stress",
                   help="the map the images show")
    p.add_argument("--models", dest="saved_models", metavar="DIR",
                   help="keep each run's final model as DIR/run-N.model")
    args = p.parse_args(argv)
    if args.steps is None and args.until_stable is None:
        p.error("--steps N or --until-stable K is needed")
    return args


def main(argv=None):
    args = parse(argv)
    runs = plan(args.models, args.target, args.epsilon, args.lambdas, args.steps,
                args.until_stable, args.images, args.map, args.saved_models)
    print(f"vost.study: {len(runs)} runs", file=sys.stderr, flush=True)
    rows = run_study(runs, args.out, workers=args.workers, scheduler=args.scheduler)
    failed = sum(1 for row in rows if row["error"])
    print(f"vost.study: {len(rows) - failed} runs done, {failed} failed; results in {args.out}",
          file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
