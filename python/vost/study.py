"""Parameter studies on Dask: every combination of models and parameter values, one run each.

    python3 -m vost.study MODEL... [--target T...] [--epsilon E...] [--lambda L...]
                          --steps N [--until-stable K] [--workers W | --scheduler ADDRESS]
                          --out results.csv [--images DIR [--map stress|potential]]
                          [--models DIR]

A run reads its model, sets the parameters it is given (the others stay as the file has
them), analyses it as the FEA command does and runs the steps as vost-batch --steps N
--until-stable K does. The runs go to W threads of this process (default: the CPUs this
process may run on), which run the analyses in parallel (the analysis releases the GIL) and
listen on no port; or to the workers of an existing Dask scheduler, which must be able to
import vost and read the model files. Each
finished run adds its row to RESULTS.partial beside the CSV file at once; a run that fails
gives its row with the reason and the others go on. At the end the CSV file is replaced by
the rows in the order of the runs (a symbolic link stays a link and points to the new
rows) and the partial file is removed.
"""

import argparse
import csv
import itertools
import math
import os
import stat
import sys
import tempfile
import time
from dataclasses import dataclass
from typing import Any, Dict, Iterable, List, Optional, Sequence, TextIO, Tuple

import numpy as np

COLUMNS = ["run", "model", "target", "epsilon", "lambda", "steps_run", "volume", "max", "avg",
           "min", "unreliable_steps", "stable_step", "fixed_point", "end", "error",
           "error_code"]
# Single-precision fields, written in their shortest text as float.
_SINGLES = ("target", "lambda")
_INTS = ("run", "epsilon", "steps_run", "unreliable_steps", "stable_step", "fixed_point")
_FLOATS = ("target", "lambda", "volume", "max", "avg", "min")

Row = Dict[str, Any]


class StudyError(Exception):
    """The study could not go on (its scheduler was lost); the rows so far are kept."""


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


def plan(models: Iterable["os.PathLike[str] | str"], targets: Iterable[float] = (),
         epsilons: Iterable[int] = (), lambdas: Iterable[float] = (),
         steps: Optional[int] = None, until_stable: Optional[int] = None,
         images: Optional[str] = None, map: str = "stress",
         saved_models: Optional[str] = None) -> List[PlannedRun]:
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


def _row(planned: PlannedRun, m: Any = None) -> Row:
    row: Row = dict.fromkeys(COLUMNS)
    row.update(run=planned.run, model=planned.model, target=planned.target,
               epsilon=planned.epsilon, error="", error_code="")
    row["lambda"] = planned.lambda_
    if m is not None:  # the values the run used, as the model holds them (shortest text)
        row.update(target=float(str(np.float32(m.target))),
                   epsilon=int(m.epsilon))
        row["lambda"] = float(str(np.float32(m.lambda_)))
    return row


def _failure(row: Row, failure: BaseException) -> None:
    row["end"] = row["end"] or "failed"
    row["error"] = _flat(f"{type(failure).__name__}: {failure}")
    row["error_code"] = getattr(failure, "code", "") or ""


def run_one(planned: PlannedRun) -> Row:
    """Runs one study run in this process and returns its row; never raises."""
    import vost

    row = _row(planned)
    m = None
    try:
        m = vost.Model.read(planned.model)
        m.set_parameters(target=planned.target, epsilon=planned.epsilon, lambda_=planned.lambda_)
        row = _row(planned, m)
        analysis = m.analyse()
        if not analysis.completed:
            row.update(steps_run=0, end="failed", error=_flat(analysis.message),
                       error_code=analysis.failure)
            return row
        r = m.run(steps=planned.steps, until_stable=planned.until_stable)
        row.update(volume=m.volume, max=m.stress_max, avg=m.stress_avg, min=m.stress_min,
                   steps_run=r.steps_run, unreliable_steps=r.unreliable_steps, end=r.end,
                   fixed_point=r.fixed_point)
        if r.end == "stable":
            # The first step of the stretch that switched no cell: the design was final there.
            row["stable_step"] = r.last_step - r.unchanged + 1
        if r.failed_step is not None:
            row.update(error=_flat(r.failed_step.message), error_code=r.failed_step.failure)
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
                if row[column] is None:
                    row[column] = model_values[column]
        _failure(row, failure)
    return row


def usable_cpus() -> int:
    """The CPUs this process may run on (its affinity), at least 1."""
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


def _flat(text: Any) -> str:
    return " ".join(str(text).split())


def _text(column: str, value: Any) -> str:
    """A row's value as the CSV file has it."""
    if value is None:
        return ""
    if column in _SINGLES:
        return str(np.float32(value))
    if isinstance(value, float):
        return repr(value)  # the shortest text that reads back to the same double
    return str(value)


def _texts(row: Row) -> Dict[str, str]:
    return {column: _text(column, row[column]) for column in COLUMNS}


def typed(row: Dict[str, str]) -> Row:
    """A row of the CSV file (column texts) as run_study returns it: ints, floats, None for
    an empty cell, texts."""
    out: Row = {}
    for column in COLUMNS:
        text = row.get(column, "")
        if text == "" and column not in ("error", "error_code"):
            out[column] = None
        elif column in _INTS:
            out[column] = int(text)
        elif column in _FLOATS:
            out[column] = float(text)
        else:
            out[column] = text
    return out


def _lost(failure: BaseException, client: Any) -> bool:
    """The Dask future failed because the scheduler went away, not because of its run."""
    from concurrent.futures import CancelledError

    return isinstance(failure, CancelledError) or client.status not in ("running", "connecting")


def run_study(runs: List[PlannedRun], out: "os.PathLike[str] | str",
              workers: Optional[int] = None, scheduler: Optional[str] = None,
              progress: Optional[TextIO] = sys.stderr, client: Any = None,
              as_frame: bool = False) -> Any:
    """Runs the study and writes the CSV file `out`; returns its rows in run order, as
    dictionaries of typed values (ints, floats, None where the CSV cell is empty), or as a
    pandas DataFrame with `as_frame`.

    The runs go to the Dask scheduler at `scheduler`, or to a Dask client of one's own, or
    else to `workers` threads of this process (default: the usable CPUs). A lost scheduler
    raises StudyError once, with the rows so far kept in OUT.partial.
    """
    out = os.fspath(out)
    check_out(out)
    partial = out + ".partial"
    own = client is None and scheduler is not None
    pool = None
    if client is None and scheduler is None:
        # Threads of this process: the analyses release the GIL and each run has a model of
        # its own, so nothing is gained by starting processes or a scheduler, and nothing
        # listens on any port.
        from concurrent.futures import ThreadPoolExecutor
        from concurrent.futures import as_completed as completed

        pool = ThreadPoolExecutor(max_workers=workers or usable_cpus(),
                                  thread_name_prefix="vost-run")
        futures = {pool.submit(run_one, planned): planned for planned in runs}
    else:
        from dask.distributed import Client
        from dask.distributed import as_completed as completed

        if own:
            client = Client(scheduler)
        futures = {client.submit(run_one, planned, pure=False, key=f"vost-run-{planned.run}-"
                                 f"{os.getpid()}-{time.time_ns()}"): planned for planned in runs}
    rows: Dict[int, Row] = {}
    start = time.monotonic()
    try:
        with open(partial, "w", newline="") as file:
            writer = csv.DictWriter(file, fieldnames=COLUMNS)
            writer.writeheader()
            for future in completed(futures):
                planned = futures[future]
                try:
                    row = future.result()
                except Exception as failure:
                    if client is not None and _lost(failure, client):
                        raise StudyError(
                            f"the Dask scheduler was lost after {len(rows)} of {len(runs)} "
                            f"runs; their rows are in {partial}") from None
                    row = _row(planned)  # the worker itself was lost
                    _failure(row, failure)
                rows[planned.run] = row
                writer.writerow(_texts(row))
                file.flush()
                if progress:
                    _report(progress, len(rows), len(runs), row, time.monotonic() - start)
        ordered = [rows[planned.run] for planned in runs]
        write_rows(out, ordered)
        os.unlink(partial)
    finally:
        if pool is not None:
            pool.shutdown(cancel_futures=True)
        if own:
            client.close()
    if as_frame:
        return frame(ordered)
    return ordered


def frame(rows: Sequence[Row]) -> Any:
    """The rows as a pandas DataFrame, one row a run, nullable ints where a cell may be
    empty."""
    import pandas as pd

    table = pd.DataFrame(list(rows), columns=COLUMNS)
    for column in _INTS:
        table[column] = table[column].astype("Int64")
    for column in _FLOATS:
        table[column] = table[column].astype("float64")
    return table


def _report(stream: TextIO, done: int, total: int, row: Row, seconds: float) -> None:
    text = _texts(row)
    outcome = text["error"] or \
        f"{text['end']} after {text['steps_run']} steps, volume {text['volume']}"
    print(f"[{done}/{total} {seconds:.1f} s] run {text['run']} "
          f"{os.path.basename(text['model'])} target={text['target']} "
          f"epsilon={text['epsilon']} lambda={text['lambda']}: {outcome}",
          file=stream, flush=True)


def check_out(out: str) -> None:
    """Refuses (OSError) a CSV file that cannot be written, before any run."""
    target = os.path.realpath(out)
    folder = os.path.dirname(target) or "."
    if os.path.isdir(target):
        raise IsADirectoryError(21, "is a folder", out)
    if not os.path.isdir(folder):
        raise FileNotFoundError(2, "its folder does not exist", out)
    if not os.access(folder, os.W_OK) or (os.path.exists(target) and
                                          not os.access(target, os.W_OK)):
        raise PermissionError(13, "not writable", out)


def write_rows(out: str, rows: Sequence[Row]) -> None:
    """Replaces the CSV file by the rows: a temporary file beside the file a symbolic link
    names, renamed over it once complete, with the old file's permissions. A failure leaves
    the old file and raises OSError."""
    target = os.path.realpath(out)
    folder = os.path.dirname(target) or "."
    descriptor, temporary = tempfile.mkstemp(dir=folder, prefix=os.path.basename(target) + ".")
    try:
        with os.fdopen(descriptor, "w", newline="") as file:
            writer = csv.DictWriter(file, fieldnames=COLUMNS)
            writer.writeheader()
            writer.writerows(_texts(row) for row in rows)
            file.flush()
            os.fsync(file.fileno())
        if os.path.exists(target):
            os.chmod(temporary, stat.S_IMODE(os.stat(target).st_mode))
        else:
            umask = os.umask(0)
            os.umask(umask)
            os.chmod(temporary, 0o666 & ~umask)
        os.replace(temporary, target)
    except BaseException:
        os.unlink(temporary)
        raise


def _step_count(text: str) -> int:
    value = int(text)
    if not 0 <= value <= 32767:
        raise argparse.ArgumentTypeError("a whole number 0..32767")
    return value


def _positive(text: str) -> int:
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError("a whole number of at least 1")
    return value


def _finite(text: str) -> float:
    value = float(text)
    if not math.isfinite(value):
        raise argparse.ArgumentTypeError("a finite number")
    return value


def parse(argv: Optional[Sequence[str]] = None) -> argparse.Namespace:
    """The command line, checked before anything runs (argparse's exit 2 with one line)."""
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
                       help="runs at a time, threads of this process (default: the usable CPUs)")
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
    try:
        check_out(args.out)
    except OSError as refused:
        p.error(f"--out {args.out}: {refused.strerror}")
    return args


def main(argv: Optional[Sequence[str]] = None) -> int:
    """The study of the command line; 0 when every run is done, 1 when one failed or the
    scheduler was lost, 2 for bad arguments or a results file that cannot be written."""
    args = parse(argv)
    runs = plan(args.models, args.target, args.epsilon, args.lambdas, args.steps,
                args.until_stable, args.images, args.map, args.saved_models)
    print(f"vost.study: {len(runs)} runs", file=sys.stderr, flush=True)
    try:
        rows = run_study(runs, args.out, workers=args.workers, scheduler=args.scheduler)
    except StudyError as lost:
        print(f"vost.study: {lost}", file=sys.stderr)
        return 1
    except OSError as failure:
        print(f"vost.study: {args.out}: {failure}", file=sys.stderr)
        return 2
    failed = sum(1 for row in rows if row["error"])
    print(f"vost.study: {len(rows) - failed} runs done, {failed} failed; results in {args.out}",
          file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
