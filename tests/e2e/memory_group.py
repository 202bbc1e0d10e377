"""A fresh memory control group for a test to run a program in, v2 or v1,
whichever the machine mounts: below the test's own group, or else at the top
of the hierarchy (a v2 group that holds processes cannot hand memory to a
child). Tests exit with SKIP, and say why, where the machine has no memory
controller or does not let them make a group."""

import os
import time

SKIP = 77


class NoMemoryGroup(Exception):
    pass


def memory_mounts():
    """{"cgroup2" or "cgroup": (the group shown at the mount's top, mount point)}"""
    mounts = {}
    for line in open("/proc/self/mountinfo"):
        fields = line.split()
        dash = fields.index("-")
        kind, options = fields[dash + 1], fields[dash + 3].split(",")
        if kind == "cgroup2" or (kind == "cgroup" and "memory" in options):
            mounts[kind] = (fields[3], fields[4])
    if "cgroup2" in mounts:
        controllers = os.path.join(mounts["cgroup2"][1], "cgroup.controllers")
        try:
            if "memory" not in open(controllers).read().split():
                del mounts["cgroup2"]
        except OSError:
            del mounts["cgroup2"]
    return mounts


class MemoryGroup:
    """Raises NoMemoryGroup with the reason where none can be made."""

    def __init__(self):
        self.folder = None
        mounts = memory_mounts()
        if not mounts:
            raise NoMemoryGroup("no memory controller")
        for line in open("/proc/self/cgroup"):
            number, controllers, path = line.rstrip("\n").split(":", 2)
            if number == "0" and controllers == "" and "cgroup2" in mounts:
                self.v2 = True
                self.try_make(mounts["cgroup2"], path)
            elif "memory" in controllers.split(",") and "cgroup" in mounts:
                self.v2 = False
                self.try_make(mounts["cgroup"], path)
            if self.folder:
                return
        raise NoMemoryGroup("no memory control group this test may make")

    def try_make(self, mount, path):
        root, point = mount
        limit_name = "memory.max" if self.v2 else "memory.limit_in_bytes"
        places = [point]
        if root == "/" or path.startswith(root):
            places.insert(0, os.path.join(point, os.path.relpath(path, root)))
        for place in places:
            folder = os.path.join(place, f"vitrell-e2e-{os.getpid()}")
            try:
                os.mkdir(folder)
            except OSError:
                continue
            if os.path.exists(os.path.join(folder, limit_name)):
                self.folder = folder
                return
            os.rmdir(folder)  # a v2 group whose parent does not hand out memory

    def name(self, v1, v2):
        return os.path.join(self.folder, v2 if self.v2 else v1)

    def set_limit(self, limit):
        with open(self.name("memory.limit_in_bytes", "memory.max"), "w") as out:
            out.write(str(limit))

    def usage(self):
        with open(self.name("memory.usage_in_bytes", "memory.current")) as source:
            return int(source.read())

    def stat(self, v1, v2):
        """One figure of memory.stat, in bytes."""
        key = v2 if self.v2 else v1
        for line in open(os.path.join(self.folder, "memory.stat")):
            name, value = line.split()
            if name == key:
                return int(value)
        return 0

    def command(self, argv):
        """argv run inside the group: a shell moves itself in, then execs it."""
        quoted = " ".join("'" + arg.replace("'", "'\\''") + "'" for arg in argv)
        procs = os.path.join(self.folder, "cgroup.procs")
        return ["/bin/sh", "-c", f"echo $$ > '{procs}' && exec {quoted}"]

    def remove(self):
        # The programs have ended; the group empties a moment later.
        deadline = time.monotonic() + 10
        while True:
            try:
                os.rmdir(self.folder)
                return
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)
