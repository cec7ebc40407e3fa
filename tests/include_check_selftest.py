#!/usr/bin/env python3
"""Self-test of scripts/check-includes on the small trees in
tests/fixtures/include_check/: each case's output and exit code must be the
expected ones, so the check is shown to catch what it should (run from the
project root)."""
import os
import subprocess
import sys

FIXTURES = "tests/fixtures/include_check"
CASES = [("good", 0), ("bad", 1)]  # folder, exit code

failed = 0
for case, code in CASES:
    folder = os.path.join(FIXTURES, case)
    cmd = [sys.executable, "scripts/check-includes", "--src", os.path.join(folder, "src")]
    allow = os.path.join(folder, "allow")
    cmd += ["--allow", allow] if os.path.exists(allow) else ["--no-allow"]
    run = subprocess.run(cmd, capture_output=True, text=True)
    with open(os.path.join(folder, "expected.txt"), encoding="utf-8") as f:
        expected = f.read()
    if run.returncode != code or run.stdout != expected:
        failed += 1
        print(f"{case}: exit {run.returncode} (expected {code}); output:\n{run.stdout}{run.stderr}"
              f"expected output:\n{expected}")
    else:
        print(f"{case}: ok")
print(f"{len(CASES) - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
