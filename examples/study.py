"""How the target stress and Lambda shape the cantilever: a small study on Dask, then the
results read back with the module itself.

    PYTHONPATH=build/python /usr/bin/python3 examples/study.py [--workers 2]
"""
import argparse
import math
import os
import tempfile

import vost
from vost import study

HERE = os.path.dirname(os.path.abspath(__file__))


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--workers", type=int, default=2)
    args = parser.parse_args()

    out = tempfile.mkdtemp(prefix="vost-study-")
    runs = study.plan([os.path.join(HERE, "cantilever.model")], targets=[10, 20, 30],
                      lambdas=[0.05, 0.1], steps=200,
                      saved_models=os.path.join(out, "models"))
    rows = study.run_study(runs, os.path.join(out, "results.csv"), workers=args.workers)

    print(f"{'target':>7} {'lambda':>7} {'steps':>6} {'volume':>9} {'max':>10} {'unreliable':>10}")
    for row in rows:
        stress = row["max"] if row["max"] is not None else math.nan
        print(f"{row['target']:>7} {row['lambda']:>7} {row['steps_run']:>6} {row['volume']:>9} "
              f"{stress:>10.3f} {row['unreliable_steps']:>10}")

    # The lightest design of a run whose every analysis could be trusted, opened again: its
    # cells and stresses as NumPy arrays.
    trusted = [row for row in rows if not row["error"] and row["unreliable_steps"] == 0]
    best = min(trusted, key=lambda row: float(row["volume"]))
    m = vost.Model.read(os.path.join(out, "models", f"run-{best['run']:04d}.model"))
    m.analyse()
    print(f"lightest: run {best['run']}, {int((m.cell_state > 0).sum())} of {m.cell_state.size} "
          f"cells hold material, stress {m.cell_stress.max():.3f} MPa at most")
    print(f"results in {out}")


# The runs are threads of this process; a script that starts Dask worker processes (a
# LocalCluster of its own) keeps its work under this guard, since they import it.
if __name__ == "__main__":
    main()
