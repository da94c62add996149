#!/usr/bin/env python3
"""Runs every example of one reference page and compares its output with the page.

    check_doc_examples.py HOST PAGE.md

An example is a fenced block whose info string starts with `tjs`, followed directly (blank
lines aside) by a fenced block whose info string is `output`. Words after `tjs` are runner
options for that example (`tjs --random-bits 0123...`). Each example is written to a file of
its own and run as `HOST --check-leaks --log FILE [options] example.tjs`; it passes when it
exits with 0 and its standard output equals the output block. A page without examples fails,
so a broken page cannot pass by accident.
"""
import os
import shlex
import subprocess
import sys
import tempfile


def fenced_blocks(lines):
    """Yields (line number, info string, body) for every fenced block, in page order."""
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            fence_line = i + 1
            info = line[3:].strip()
            body = []
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                body.append(lines[i])
                i += 1
            if i == len(lines):
                raise SystemExit(f"line {fence_line}: fenced block is not closed")
            yield fence_line, info, "".join(body)
        i += 1


def examples(page):
    with open(page, encoding="utf-8") as f:
        blocks = list(fenced_blocks(f.readlines()))
    found = []
    for index, (line, info, body) in enumerate(blocks):
        words = info.split(maxsplit=1)
        if not words or words[0] != "tjs":
            continue
        following = blocks[index + 1] if index + 1 < len(blocks) else None
        if following is None or following[1] != "output":
            raise SystemExit(f"{page}:{line}: tjs example without an output block after it")
        options = shlex.split(words[1]) if len(words) > 1 else []
        found.append((line, options, body, following[2]))
    return found


def run(launcher, host, line, options, script, expected, workdir):
    path = os.path.join(workdir, f"example_{line}.tjs")
    log = os.path.join(workdir, f"example_{line}.log")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    result = subprocess.run([*launcher, host, "--check-leaks", "--log", log, *options, os.path.basename(path)],
                            cwd=workdir, capture_output=True, timeout=120)
    actual = result.stdout.decode("utf-8", errors="replace")
    if result.returncode == 0 and actual == expected:
        return True
    print(f"example at line {line}: exit status {result.returncode}")
    if actual != expected:
        print("--- expected output\n" + expected + "--- actual output\n" + actual, end="")
    if result.stderr:
        print("--- standard error\n" + result.stderr.decode("utf-8", errors="replace"), end="")
    return False


def main():
    if len(sys.argv) < 3:
        raise SystemExit("usage: check_doc_examples.py HOST PAGE.md [LAUNCHER...]")
    host, page, launcher = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3:]
    found = examples(page)
    if not found:
        raise SystemExit(f"{page}: no examples found")
    with tempfile.TemporaryDirectory(prefix="vornex-doc-") as workdir:
        failures = sum(not run(launcher, host, *example, workdir) for example in found)
    print(f"{page}: {len(found) - failures} of {len(found)} examples pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
