#!/usr/bin/env python3
"""Stands in for `sprout` in the leaderboard server's tests: `--version`, and
`verify-run FILE` that decides by the file's text instead of playing it.
  "FORGED"          -> exit 1 (the replay does not give what it claims)
  "OTHERBUILD"      -> exit 3 (a record of another build)
  "SLOW"            -> takes far too long
  "claims kills N"  -> prints the run's loop, car and kills N, exit 0
  "board NAME"      -> also prints that board
"""
import re
import sys
import time

if sys.argv[1:] == ["--version"]:
    print("sprout 9.9.9-test testarch")
    sys.exit(0)
if len(sys.argv) not in (3, 5) or sys.argv[1] != "verify-run":
    sys.exit(2)
with open(sys.argv[2], encoding="utf-8") as f:
    text = f.read()
if "SLOW" in text:
    time.sleep(30)
if "OTHERBUILD" in text:
    sys.exit(3)
if "FORGED" in text:
    print("loop 1 car 2 kills 3")
    sys.exit(1)
kills = re.search(r"claims kills (-?\d+)", text)
board = re.search(r"board (\S+)", text)
print("loop 1 car 2 kills %s" % (kills.group(1) if kills else "0"))
if board:
    print("board: %s" % board.group(1))
sys.exit(0)
