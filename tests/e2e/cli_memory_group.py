#!/usr/bin/python3
"""vitrell-cli in a memory control group of its own with a limit, as a
container or a systemd slice gives it; the kernel must never kill it.

usage: cli_memory_group.py VITRELL_CLI CASE SCRATCH_FOLDER

sweep_jobs_killed_by_the_kernel: sweeps whose runs each fit alone but not all
together, on several jobs at once; every value must get its line (a run
waits for the others' memory), and nothing may be killed.
page_cache_taken_for_used_memory: the group's usage filled with the page cache
of a file read in it; a run that fits once the kernel takes the cache back
must run, not be refused with "Out of memory.".
dirty_page_cache_taken_for_used_memory: the same with the page cache of a
file just written in the group, not yet written back to the disk.

Exits 77 (skipped), saying why, where the machine has no memory controller or
does not let the test make a group."""

import os
import subprocess
import sys
import time

from memory_group import SKIP, MemoryGroup, NoMemoryGroup

MB = 1024 * 1024
SAMPLE_BYTES = 48  # three arrays of two doubles per step
BASE = ["--separator", ".", "--h", "0.007", "--x0", "0.1", "--y0", "0.1", "--z0", "0.1"]


def run_in(group, argv, timeout=300):
    start = time.monotonic()
    done = subprocess.run(group.command(argv), capture_output=True, text=True, timeout=timeout)
    print(f"{' '.join(argv[1:])}: exit {done.returncode} in {time.monotonic() - start:.1f} s, "
          f"group peak {peak(group) // MB} MB")
    return done


def peak(group):
    try:
        with open(group.name("memory.max_usage_in_bytes", "memory.peak")) as source:
            return int(source.read())
    except OSError:
        return 0


def check_not_killed(done):
    # A kill by the kernel shows as a signal (negative) or, through the
    # shell that moved the program into the group, as 128 + the signal.
    assert done.returncode in (0, 1), (done.returncode, done.stderr[-2000:])


def sweep_jobs_killed_by_the_kernel(program, group):
    limit = 512 * MB
    group.set_limit(limit)
    # Two runs each taking 55 % of the group, asked for at once.
    steps = int(0.55 * limit) // SAMPLE_BYTES
    # Eight runs of 96 MB on eight jobs: 768 MB in 512.
    sweeps = [
        ["--sweep", f"steps={steps}:{steps + 1}:1", "--jobs", "2"],
        ["--steps", "2000000", "--sweep", "r=20:21.75:0.25", "--jobs", "8"],
    ]
    for sweep in sweeps:
        done = run_in(group, [program] + BASE + sweep)
        check_not_killed(done)
        lines = done.stdout.splitlines()
        print("\n".join(line[:60] for line in lines))
        assert len(lines) in (2, 8), lines
        # Each run fits alone: each gets its final state.
        for line in lines:
            assert "Out of memory" not in line and len(line.split("\t")) == 4, line
        assert done.returncode == 0, done.stderr


def page_cache_taken_for_used_memory(program, group, scratch):
    limit = 512 * MB
    cached = 400 * MB
    group.set_limit(limit)
    path = os.path.join(scratch, f"vitrell-page-cache-{os.getpid()}.bin")
    try:
        # Written here, its pages dropped, then read inside the group: the
        # group's usage is then mostly clean page cache.
        with open(path, "wb") as out:
            block = b"\x5a" * MB
            for _ in range(cached // MB):
                out.write(block)
            out.flush()
            os.fsync(out.fileno())
            os.posix_fadvise(out.fileno(), 0, 0, os.POSIX_FADV_DONTNEED)
        subprocess.run(group.command(["cat", path]), stdout=subprocess.DEVNULL, check=True)
        inactive = group.stat("total_inactive_file", "inactive_file")
        print(f"usage {group.usage() // MB} MB, of it inactive file pages {inactive // MB} MB")
        if inactive < cached // 2:
            print(f"SKIPPED: the file's pages are not page cache here ({scratch})")
            return SKIP
        # 288 MB of arrays: beside the cache the room was 112 MB.
        done = run_in(group, [program] + BASE + ["--steps", "6000000"])
        check_not_killed(done)
        assert done.returncode == 0, done.stderr
        assert "Out of memory" not in done.stderr, done.stderr
    finally:
        os.remove(path)
    return 0


def dirty_page_cache_taken_for_used_memory(program, group, scratch):
    limit = 512 * MB
    written = 400 * MB
    group.set_limit(limit)
    path = os.path.join(scratch, f"vitrell-dirty-cache-{os.getpid()}.bin")
    try:
        # Written inside the group and not synced: its pages stay dirty until
        # the kernel's flusher gets to them, half a minute by default.
        writer = (f"with open({path!r}, 'wb') as out:\n"
                  f"    for _ in range({written // MB}):\n"
                  f"        out.write(b'\\x5a' * {MB})\n")
        subprocess.run(group.command([sys.executable, "-c", writer]), check=True)
        dirty = group.stat("total_dirty", "file_dirty") + group.stat(
            "total_writeback", "file_writeback")
        print(f"usage {group.usage() // MB} MB, of it dirty or under writeback {dirty // MB} MB")
        if dirty < written // 2:
            print(f"SKIPPED: the file's pages were written back at once here ({scratch})")
            return SKIP
        # 288 MB of arrays: beside the dirty cache the room was 112 MB.
        done = run_in(group, [program] + BASE + ["--steps", "6000000"])
        check_not_killed(done)
        assert done.returncode == 0, done.stderr
        assert "Out of memory" not in done.stderr, done.stderr
    finally:
        os.remove(path)
    return 0


def main(program, case, scratch):
    try:
        group = MemoryGroup()
    except (NoMemoryGroup, OSError) as error:
        print(f"skipped, {error}")
        return SKIP
    try:
        if case == "sweep_jobs_killed_by_the_kernel":
            sweep_jobs_killed_by_the_kernel(program, group)
            return 0
        if case == "page_cache_taken_for_used_memory":
            return page_cache_taken_for_used_memory(program, group, scratch)
        if case == "dirty_page_cache_taken_for_used_memory":
            return dirty_page_cache_taken_for_used_memory(program, group, scratch)
        raise ValueError(f"no case {case}")
    finally:
        group.remove()


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
