#!/usr/bin/env python3
"""Runs seeded random rule texts through this zo-lisp and earlier builds of it.

usage: lisp_differential.py [--shared] --seed N --count N NEW OLD [OLD...]

Each text builds and reads numbers, strings and lists with loops, assignments
and user functions, some of them big. With --shared, texts also build lists
of lists that share them, and copy, reverse, map and hand them back. A text an earlier build answered that
this one refuses or answers differently is reported, with the text; the
counts close the run. The exit status is 1 when any such text was found.
"""

import argparse
import random
import subprocess
import sys

NUMBERS = ["i", "n", "(length l)", "(strlen s)", "(car l)", "(nth 1 l)"]


def number(rng, depth=0):
    if depth > 2 or rng.random() < 0.4:
        return rng.choice(NUMBERS + [str(rng.randint(-50, 50))])
    op = rng.choice(["+", "-", "*", "max", "min", "abs", "1+"])
    if op in ("abs", "1+"):
        return f"({op} {number(rng, depth + 1)})"
    return f"({op} {number(rng, depth + 1)} {number(rng, depth + 1)})"


def text(rng):
    return rng.choice(['"ab"', "s", "(itoa i)", '(substr s 1 3)', '(strcat s "x")', '"é"'])


def a_list(rng):
    return rng.choice(["l", "(reverse l)", "(append l l)", "(cdr l)", "(mapcar '1+ l)", "(list i n)",
                       "(cons i l)", "(append l (list n))"])


def statement(rng, depth=0):
    kind = rng.randrange(9)
    # Big loops only at the top: a loop inside one stays small.
    size = rng.choice([3, 10, 100, 1000, 20000] if depth == 0 else [3, 10, 50])
    if kind == 0:
        return f"(setq l {a_list(rng)})"
    if kind == 1:
        return f"(setq s (strcat s {text(rng)}))"
    if kind == 2:
        return f"(setq n {number(rng)})"
    if kind == 3 and depth < 2:
        body = " ".join(statement(rng, depth + 1) for _ in range(rng.randint(1, 3)))
        # Each pass keeps the list and the string small, so that no loop runs away.
        bound = '(if (> (length l) 2000) (setq l (list 1 2 3))) (if (> (strlen s) 20000) (setq s "s"))'
        return f"(repeat {size} {body} {bound} (setq i (1+ i)))"
    if kind == 4:
        return f"(if (> {number(rng)} {number(rng)}) {statement(rng, depth + 1)} {statement(rng, depth + 1)})"
    if kind == 5:
        return f"(setq l (f {a_list(rng)}))"
    if kind == 6:
        return f"(setq s (g s {text(rng)}))"
    if kind == 7:
        return "(if (> (length l) 50000) (setq l (list 1 2 3)))"
    return "(if (> (strlen s) 100000) (setq s \"s\"))"


def shared_statement(rng):
    """A statement over m, a list of lists that share l and each other."""
    size = rng.choice([3, 10, 100, 2000])
    kind = rng.randrange(10)
    if kind == 0:
        return f"(repeat {size} (setq m (cons l m)))"
    if kind == 1:
        return f"(repeat {rng.choice([3, 10])} (setq m (cons (car m) m)))"
    if kind == 2:
        return "(setq m (list m l (car m)))"
    copy = rng.choice(["(reverse m)", "(append m nil)", "(append m m)", "(mapcar '(lambda (e) e) m)",
                       "(mapcar 'h m)", "(h m)", "(subst l (car m) m)", "(k m)"])
    if kind < 8:
        return f"(setq m {copy})"
    return f"(foreach e {copy} (setq t2 (cons e t2)))"


def program(rng, shared=False):
    head = ('(setq i 0 n 1 s "s" l (list 1 2 3)) '
            "(defun f (x) (if (> (length x) 3) (cdr x) (cons 7 x))) "
            "(defun g (a b) (strcat a b)) ")
    if shared:
        head += ("(setq m (list l l) t2 nil) (defun h (x) (eval nil) x) "
                 "(defun k (x / y) (eval nil) (setq y (list (car x) (car x))) (append (reverse y) x)) ")
    statements = [statement(rng) for _ in range(rng.randint(2, 6))]
    if shared:
        # Each keeps m and t2 of a size that copies and prints in a moment.
        bound = "(if (> (length m) 5000) (setq m (list l))) (if (> (length t2) 5000) (setq t2 nil))"
        statements += [f"{shared_statement(rng)} {bound}" for _ in range(rng.randint(2, 6))]
        rng.shuffle(statements)
    body = " ".join(statements)
    tail = ' (list i n (strlen s) (length l) (car l) (substr s 1 5))'
    if shared:
        tail = (" (list i n (strlen s) (length l) (car l) (substr s 1 5) (length m) (car m) (last m)"
                " (length t2) (equal m (reverse (reverse m))) (eq (car m) (last m)))")
    return head + body + tail


def run(binary, source):
    try:
        done = subprocess.run([binary], input=source.encode(), capture_output=True, timeout=20)
    except subprocess.TimeoutExpired:
        return None
    return done.stdout.decode(errors="replace").strip(), done.stderr.decode(errors="replace").strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=500)
    parser.add_argument("--shared", action="store_true")
    parser.add_argument("new")
    parser.add_argument("old", nargs="+")
    options = parser.parse_args()
    rng = random.Random(options.seed)
    failures = 0
    counts = {old: {"same": 0, "old refused": 0, "differ": 0} for old in options.old}
    for index in range(options.count):
        source = program(rng, options.shared)
        new = run(options.new, source)
        for old in options.old:
            before = run(old, source)
            if before is None or before[0].endswith("<void>"):
                counts[old]["old refused"] += 1
            elif new == before:
                counts[old]["same"] += 1
            else:
                counts[old]["differ"] += 1
                failures += 1
                print(f"text {index} against {old}:\n  {source}\n  old: {before}\n  new: {new}", flush=True)
        if (index + 1) % 50 == 0 or index + 1 == options.count:
            print(f"after {index + 1} texts:", flush=True)
            for old, count in counts.items():
                print(f"  {old}: {count['same']} alike, {count['differ']} differ, {count['old refused']} refused before",
                      flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
