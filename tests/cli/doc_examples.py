#!/usr/bin/python3
"""Every example of the README and of the manual pages runs as written, each
in an empty folder of its own, under the locale given: it ends with status 0
and nothing on standard error, each file it names is written, and the output
the document shows after it is how its standard output ends.

The commands are taken from the documents' own text, never copied here:

- README.md: an example is an indented code block (a run of lines indented by
  four spaces) whose first word is vitrell-cli, parallel or sort; a line
  ending in a backslash goes on in the next. An indented block right after
  an example, with only a blank line between, that starts with none of these
  words is the end of that example's standard output. The other indented
  blocks are the build's instructions, run inside the repository (bash
  scripts/..., cmake), or formulas, and are not examples.
- man/*.1.in: every line of an .EX/.EE block is an example, its roff escapes
  (\\- \\e \\(dq \\(aq) read as the page shows them; a line there that starts
  with none of the words above fails the test, so none is passed over.

An example that needs a Slurm cluster (its text, or the paragraph that brings
it in, names sbatch) is skipped with that reason: scripts/test-slurm.sh runs
those on a cluster of its own. vitrell(1) and the README show the window's
program only as started from the menu or by scripts/start.sh, which needs a
display and builds the program, so it has no example here.

Usage: doc_examples.py SOURCE_DIR VITRELL_CLI LOCALE"""

import os
import shlex
import subprocess
import sys
import tempfile
import time

COMMANDS = ("vitrell-cli", "parallel", "sort")
# The options whose text names a file the run writes; --plots names a folder.
FILE_OPTIONS = ("--trajectory", "--diagram", "--map", "--section", "--maxima", "--return-maps",
                "--lyapunov-trace")
PLOT_FILES = ("time.png", "xy.png", "zy.png")
# Longer than any example may take; each is meant to end within seconds.
TIMEOUT = 60
ROFF_ESCAPES = {"\\-": "-", "\\e": "\\", "\\(dq": '"', "\\(aq": "'"}


class Example:
    def __init__(self, where, command, shown_output=None, slurm=False):
        self.where = where
        self.command = command
        self.shown_output = shown_output
        self.slurm = slurm


def first_word(text):
    words = text.split()
    return words[0] if words else ""


def readme_examples(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    examples = []
    paragraph, before = [], ""  # the paragraph being read, the last one read
    example_end = None  # the line after the last example, while only blanks follow
    i = 0
    while i < len(lines):
        if not lines[i].startswith("    "):
            if lines[i].strip():
                paragraph.append(lines[i])
                example_end = None
            elif paragraph:
                before, paragraph = " ".join(paragraph), []
            i += 1
            continue
        start = i
        while i < len(lines) and lines[i].startswith("    "):
            i += 1
        block = [line[4:] for line in lines[start:i]]
        if first_word(block[0]) in COMMANDS or block[0].startswith("#!"):
            text = "\n".join(block)
            slurm = any("sbatch" in t.lower() for t in (text, before))
            examples.append(Example(f"{path}:{start + 1}", text, slurm=slurm))
            example_end = i
        elif example_end == start - 1:
            examples[-1].shown_output = block
            example_end = None
        before = ""
    return examples


def unescape_roff(line, where):
    unknown = line
    for escape in ROFF_ESCAPES:
        unknown = unknown.replace(escape, "")
    if "\\" in unknown:
        raise AssertionError(f"{where}: a roff escape this test does not read: {line}")
    for escape, text in ROFF_ESCAPES.items():
        line = line.replace(escape, text)
    return line


def man_examples(path):
    examples, inside = [], False
    for number, line in enumerate(open(path, encoding="utf-8").read().split("\n"), 1):
        if line.startswith(".EX"):
            inside = True
        elif line.startswith(".EE"):
            inside = False
        elif inside:
            where = f"{path}:{number}"
            command = unescape_roff(line, where)
            if first_word(command) not in COMMANDS:
                raise AssertionError(f"{where}: an example that does not start with "
                                     f"{', '.join(COMMANDS)}: {command}")
            examples.append(Example(where, command, slurm="sbatch" in command))
    return examples


def written_files(command):
    """The files an example's command line names for writing."""
    words = shlex.split(command.replace("\\\n", " "), comments=True)
    files = []
    for i, word in enumerate(words[:-1]):
        following = words[i + 1]
        if word == ">" or (word in FILE_OPTIONS and following != "-"):
            files.append(following)
        elif word == "--plots":
            # --format names the pictures' extension; --view3d adds the 3D view.
            extension = words[words.index("--format") + 1] if "--format" in words else "png"
            names = PLOT_FILES + (("xyz.png",) if "--view3d" in words else ())
            files += [os.path.join(following, name[:-len("png")] + extension) for name in names]
    return files


def failure(example, environment):
    """What went wrong with the example, or None; the seconds it took."""
    with tempfile.TemporaryDirectory(prefix="vitrell-doc-example-") as folder:
        started = time.monotonic()
        try:
            result = subprocess.run(["/bin/sh", "-c", example.command], cwd=folder,
                                    env=environment, capture_output=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return f"still running after {TIMEOUT} s", TIMEOUT
        seconds = time.monotonic() - started
        err = result.stderr.decode("utf-8", "replace").split("\n")
        # The end of standard error says why; a sweep's lines before it, which.
        err_end = "\n".join(err[-6:])
        if result.returncode != 0:
            return f"status {result.returncode}:\n{err_end}", seconds
        if err != [""]:
            return f"standard error is not empty:\n{err_end}", seconds
        for name in written_files(example.command):
            path = os.path.join(folder, name)
            if not (os.path.isfile(path) and os.path.getsize(path) > 0):
                return f"{name} not written; the folder holds {os.listdir(folder)}", seconds
        if example.shown_output:
            out = result.stdout.decode("utf-8").split("\n")
            tail = out[-1 - len(example.shown_output):-1]
            if tail != example.shown_output:
                return f"standard output ends in {tail}, not as shown", seconds
    return None, seconds


def main(source, cli, locale):
    readme = readme_examples(os.path.join(source, "README.md"))
    manual = man_examples(os.path.join(source, "man", "vitrell-cli.1.in"))
    window_manual = man_examples(os.path.join(source, "man", "vitrell.1.in"))
    # Each document that has examples yields some: a change in their form
    # must not leave this test with nothing to run.
    assert readme, "README.md: no example found"
    assert manual, "man/vitrell-cli.1.in: no example found"
    print(f"vitrell.1: {len(window_manual)} examples (the window's page shows none)")
    with tempfile.TemporaryDirectory(prefix="vitrell-doc-bin-") as bin_folder:
        os.symlink(os.path.abspath(cli), os.path.join(bin_folder, "vitrell-cli"))
        environment = {k: v for k, v in os.environ.items()
                       if not k.startswith("LC_") and k not in ("DISPLAY", "QT_QPA_PLATFORM")}
        environment.update(PATH=bin_folder + os.pathsep + os.environ.get("PATH", ""),
                           LC_ALL=locale, LANG=locale, HOME=bin_folder)
        failed = 0
        for example in readme + manual + window_manual:
            where = os.path.relpath(example.where, source)
            if example.slurm:
                print(f"{where}: skipped, needs a Slurm cluster (scripts/test-slurm.sh runs it)")
                continue
            problem, seconds = failure(example, environment)
            if problem:
                failed += 1
                print(f"{where}: FAILED after {seconds:.1f} s under {locale}: {example.command}\n"
                      f"{problem}", flush=True)
            else:
                print(f"{where}: ran as written in {seconds:.1f} s", flush=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
