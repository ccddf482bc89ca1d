"""One model used from several threads: the calls run one after the other and give what
the same calls give in one thread; views handed out stay readable. Also run under the
sanitizer build."""
import threading

import numpy as np

import vost
from conftest import example

THREADS = 4


def in_threads(*work):
    threads = [threading.Thread(target=w) for w in work]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def analysed(name="plate-with-hole"):
    m = vost.Model.read(example(name))
    m.analyse()
    return m


def test_steps_from_several_threads_are_the_steps_of_one_thread():
    shared, alone = analysed(), analysed()
    views = [shared.cell_stress, shared.cell_potential, shared.node_displacement]
    in_threads(*[lambda: [shared.step() for _ in range(10)]] * THREADS)
    for _ in range(10 * THREADS):
        alone.step()
    assert shared.step_count == alone.step_count == 10 * THREADS
    assert (shared.volume, shared.stress_max) == (alone.volume, alone.stress_max)
    assert np.array_equal(shared.cell_state, alone.cell_state)
    for held, now in zip(views, [alone.cell_stress, alone.cell_potential,
                                 alone.node_displacement]):
        assert np.array_equal(held, now)


def test_copies_edits_and_history_during_a_run_wait_for_it(tmp_path):
    m = analysed()
    m.record_history(tmp_path / "h.txt")
    copies, failures = [], []

    def run():
        m.run(steps=60)

    def meddle():
        try:
            for _ in range(20):
                copies.append(m.copy())
                _ = m.cell_stress.sum(), m.volume, repr(m)
                m.set_parameters(target=m.target)
        except Exception as failure:  # collected: an exception in a thread is lost
            failures.append(failure)

    def stop():
        m.stop_history()

    in_threads(run, meddle, stop, meddle)
    assert not failures and m.step_count == 60
    lines = (tmp_path / "h.txt").read_text().splitlines()
    # The history stopped either before the run or after it: never in the middle.
    assert len(lines) in (2, 62)
    for c in copies:
        assert c.step_count in range(61) and c.cell_state.shape == m.cell_state.shape
    last = copies[-1]
    last.step()  # a copy is a model of its own
    assert last.step_count <= 61


def test_models_of_their_own_run_in_parallel_and_match():
    models = [analysed() for _ in range(THREADS)]
    in_threads(*[lambda m=m: m.run(steps=30) for m in models])
    reference = analysed()
    reference.run(steps=30)
    for m in models:
        assert np.array_equal(m.cell_stress, reference.cell_stress)
