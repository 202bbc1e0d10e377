#!/usr/bin/python3
"""The program in a memory control group of its own, as a container or a
systemd slice gives it: 10^8 plain steps (4.8 GB of arrays) in 3 GB fail with
"Out of memory." instead of the kernel killing the program, and a default run
works after it; then, with the group's limit brought down to what the program
uses plus the arrays of a detailed run and a little listing, that run fails
mid-way and keeps every line written before it (read back by a copy once
the limit is raised again). The group is made below this
test's own group and removed afterwards; where the machine does not let the
test make one, the test is skipped with the reason (exit status 77)."""

import os
import sys
import tempfile

from error_box import ACCESSIBLE_ENV, start_accessibility_bus, stop_accessibility_bus
from huge_counts import BUDGET_MARGIN, LISTING_ROOM, MB, MID_RUN_STEPS, OPENING, Window, \
    check_step_lines
from memory_group import SKIP, MemoryGroup, NoMemoryGroup
from x_session import XSession, wait_for

GROUP_LIMIT = 3 * 1024 * MB


def main(program):
    group = None
    try:
        group = MemoryGroup()
        group.set_limit(GROUP_LIMIT)
    except (NoMemoryGroup, OSError) as error:
        print(f"SKIPPED: cannot make a memory control group here ({error})")
        if group is not None:
            group.remove()
        return SKIP
    session = XSession(ACCESSIBLE_ENV)
    dbus_pid, launcher = None, None
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        # The program moves itself into the group before it starts, so the
        # X server and the buses stay outside it.
        with tempfile.TemporaryDirectory() as folder:
            starter = os.path.join(folder, "vitrell-in-group")
            with open(starter, "w") as out:
                out.write("#!/bin/sh\n"
                          f"echo $$ > '{group.folder}/cgroup.procs'\n"
                          f"exec '{program}'\n")
            os.chmod(starter, 0o755)
            session.start(starter)
        import pyatspi  # after the bus address is known
        window = Window(session, pyatspi)

        # 4.8 GB of arrays in 3 GB: refused before any line, twice.
        for _ in range(2):
            window.run("100000000", False)
            names = window.box_text(timeout=30)
            assert "Out of memory." in names, names
            window.alive()
            window.default_run_works()

        # A detailed run whose arrays fit and whose listing outgrows the group.
        window.run("1500", True)
        wait_for(lambda: len(session.listing_lines()) > 5, what="a detailed default run")
        group.set_limit(group.usage() + 48 * MID_RUN_STEPS + BUDGET_MARGIN + LISTING_ROOM)
        window.run(str(MID_RUN_STEPS), True)
        names = window.box_text(timeout=90)
        assert "Out of memory." in names, names
        window.alive()
        # The copy that reads the lines back needs room of its own: the group
        # gets its first limit back (the copy under a tight limit is another
        # test's matter).
        group.set_limit(GROUP_LIMIT)
        lines = window.listing()
        assert lines[:3] == OPENING, lines[:10]
        body = lines[3:]
        # Many lines, far fewer than the 50,000,016 of the whole run.
        assert 5_000 < len(body) < 5 * MID_RUN_STEPS, len(body)
        check_step_lines(body)
        print(f"kept {len(lines)} lines")
        window.default_run_works()
    finally:
        session.close()
        stop_accessibility_bus(dbus_pid, launcher)
        group.remove()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
