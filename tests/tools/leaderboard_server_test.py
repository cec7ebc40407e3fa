#!/usr/bin/env python3
"""The reference leaderboard server on loopback, with stub_sprout.py as its verifier."""
import http.client
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "leaderboard_server"))
import server  # noqa: E402

STUB = os.path.join(HERE, "stub_sprout.py")
VERSION = "9.9.9-test"
BOARD = "DAILY_2026_3_7"


def player(n):
    return "%032x" % (0xabc000 + n)


def honest_record(who, value, board=BOARD):
    return ("# build: version %s arch testarch platform steam\n# daily: board %s seed 1\n"
            "claims kills %d\nrun %d\n" % (VERSION, board, value, who))


class ServerTest(unittest.TestCase):
    def setUp(self):
        os.chmod(STUB, 0o755)
        self.folder = tempfile.TemporaryDirectory()
        self.db = os.path.join(self.folder.name, "boards.sqlite")
        self.server = server.make_server(self.db, STUB, port=0, max_body=64 * 1024, verify_timeout=1.5,
                                         quiet=True)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.port = self.server.server_address[1]
        self.assertEqual(self.call("POST", "/v1/boards", {"board": BOARD}), (200, {"board": BOARD}))

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        self.folder.cleanup()

    def call(self, method, path, body=None, raw=None, headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        data = raw if raw is not None else (json.dumps(body).encode() if body is not None else None)
        conn.request(method, path, body=data, headers=headers or {"Content-Type": "application/json"})
        response = conn.getresponse()
        text = response.read()
        conn.close()
        return response.status, json.loads(text)

    def score(self, who, value, record=None, name=None, version=VERSION, board=BOARD):
        body = {"board": board, "player": {"id": player(who), "name": name or "P%d" % who}, "value": value,
                "gameVersion": version}
        if record is None:
            record = honest_record(who, value, board)
        if record:
            body["record"] = record
        return self.call("POST", "/v1/scores", body)

    def view(self, view, who, amount=5, friends=()):
        status, body = self.call("POST", "/v1/entries", {"board": BOARD, "view": view, "amount": amount,
                                                         "player": player(who), "friends": [player(f) for f in friends]})
        self.assertEqual(status, 200, body)
        return [(e["rank"], e["name"], e["you"], e["value"]) for e in body["entries"]]

    def test_verified_scores_are_ranked_best_kept_and_the_three_views(self):
        for who, value in [(1, 10), (2, 30), (3, 20), (4, 40), (5, 5), (6, 20)]:
            self.assertEqual(self.score(who, value)[0], 200)
        self.assertEqual(self.score(7, 25), (200, {"status": "ranked", "rank": 3}))
        # A lower score keeps the best; a higher one replaces it.
        self.assertEqual(self.score(2, 1, record="claims kills 1\nsecond run\n"), (200, {"status": "ranked", "rank": 2}))
        self.assertEqual(self.score(5, 35), (200, {"status": "ranked", "rank": 2}))

        self.assertEqual(self.view("global", 1, 3), [(1, "P4", False, 40), (2, "P5", False, 35), (3, "P2", False, 30)])
        # Ties: the earlier post ranks higher (3 before 6).
        self.assertEqual(self.view("near_you", 6, 3), [(5, "P3", False, 20), (6, "P6", True, 20), (7, "P1", False, 10)])
        self.assertEqual(self.view("near_you", 4, 4), [(1, "P4", True, 40), (2, "P5", False, 35),
                                                       (3, "P2", False, 30), (4, "P7", False, 25)])
        self.assertEqual(self.view("near_you", 99, 3), [], "no window without an entry")
        self.assertEqual(self.view("friends", 1, 5, friends=[3, 99]), [(5, "P3", False, 20), (7, "P1", True, 10)])
        # Nothing about a player's id is kept in the clear.
        with sqlite3.connect(self.db) as db:
            stored = [row[0] for row in db.execute("SELECT id_hash FROM players")]
        self.assertNotIn(player(1), stored)

    def test_scores_that_cannot_be_trusted_stay_off_the_board(self):
        self.assertEqual(self.score(1, 12)[0], 200)
        cases = [
            ("forged", dict(who=2, value=99, record="FORGED claims kills 99"), 403, "refused"),
            ("kills raised over the verified run", dict(who=2, value=50, record="claims kills 5"), 403, "refused"),
            ("verified on another board", dict(who=2, value=5, record="claims kills 5\nboard DAILY_2026_3_8"), 403,
             "refused"),
            ("record naming another board", dict(who=2, value=5, record="# daily: board DAILY_2026_3_8\nclaims kills 5"),
             403, "refused"),
            ("no record", dict(who=2, value=50, record=""), 422, "unranked"),
            ("another build's game", dict(who=2, value=5, version="0.1.0"), 409, "unverifiable"),
            ("record naming another build", dict(who=2, value=5, record="# build: version 0.1.0 arch testarch\n"
                                                 "claims kills 5"), 409, "unverifiable"),
            ("record of another architecture", dict(who=2, value=5, record="# build: version %s arch arm64\n"
                                                    "claims kills 5" % VERSION), 409, "unverifiable"),
            ("verifier says another build", dict(who=2, value=5, record="OTHERBUILD claims kills 5"), 409,
             "unverifiable"),
            ("someone else's record", dict(who=2, value=12, record=honest_record(1, 12)), 409, "refused"),
            ("verifier too slow", dict(who=2, value=5, record="SLOW claims kills 5"), 503, "unverifiable"),
            ("unknown board", dict(who=2, value=5, board="NO_SUCH"), 404, "error"),
        ]
        for what, args, status, state in cases:
            with self.subTest(what):
                got_status, body = self.score(**args)
                self.assertEqual((got_status, body["status"]), (status, state), body)
                self.assertTrue(body["reason"])
        self.assertEqual(self.view("global", 1), [(1, "P1", True, 12)])

    def test_hostile_input_is_refused_or_stored_as_plain_text(self):
        for what, raw, headers, status in [
            ("not JSON", b"{nope", None, 400),
            ("not an object", b"[1, 2]", None, 400),
            ("deep but small", b"[" * 30000 + b"]" * 30000, None, 400),
            ("bad UTF-8", b'{"board": "\xff"}', None, 400),
            ("body declared over the cap", b"{}", {"Content-Length": str(1 << 30)}, 413),
            ("negative length", b"", {"Content-Length": "-5"}, 400),
        ]:
            with self.subTest(what):
                got, body = self.call("POST", "/v1/scores", raw=raw, headers=headers)
                self.assertEqual(got, status, body)
        bad_fields = [
            {"board": "x'; DROP TABLE boards;--", "player": {"id": player(1), "name": "a"}, "value": 1},
            {"board": BOARD, "player": {"id": "1 OR 1=1", "name": "a"}, "value": 1},
            {"board": BOARD, "player": {"id": player(1), "name": "a"}, "value": True},
            {"board": BOARD, "player": {"id": player(1), "name": "a"}, "value": 2 ** 40},
            {"board": BOARD, "player": {"id": player(1), "name": "a"}, "value": 1.5},
            {"board": BOARD, "player": "me", "value": 1},
        ]
        for body in bad_fields:
            with self.subTest(body=body):
                self.assertEqual(self.call("POST", "/v1/scores", body)[0], 400)
        self.assertEqual(self.call("POST", "/v1/entries", {"board": BOARD, "view": "all", "amount": 5,
                                                           "player": player(1)})[0], 400)
        self.assertEqual(self.call("POST", "/v1/entries", {"board": BOARD, "view": "global", "amount": 10 ** 6,
                                                           "player": player(1)})[0], 400)

        sql = "Robert'); DROP TABLE scores;--"
        self.assertEqual(self.score(1, 7, name=sql)[0], 200)
        self.assertEqual(self.score(2, 6, name="\x1b[31mred\u202e\x00" + "x" * 40)[0], 200)
        self.assertEqual(self.score(3, 5, name="\x07\x08")[0], 200)
        self.assertEqual(self.view("global", 1), [(1, sql[:32], True, 7), (2, "[31mred" + "x" * 25, False, 6),
                                                  (3, "Player", False, 5)])

    def test_hello_names_the_verifiers_version_and_unknown_addresses_are_404(self):
        self.assertEqual(self.call("GET", "/v1/hello"), (200, {"protocol": 1, "gameVersion": VERSION,
                                                                "arch": "testarch"}))
        self.assertEqual(self.call("GET", "/etc/passwd")[0], 404)
        self.assertEqual(self.call("POST", "/v1/nothing", {})[0], 404)


class RealVerifierTest(unittest.TestCase):
    """The game itself as the verifier, on the committed daily run's record."""
    FIXTURE = os.path.join(ROOT, "tests", "fixtures", "daily_runs", "daily.txt")

    def test_the_game_names_its_build_as_the_server_reads_it(self):
        sprout = os.environ.get("SPROUT_BINARY", "")
        if not os.access(sprout, os.X_OK):
            self.skipTest("needs SPROUT_BINARY")
        version, arch = server.ask_version(sprout)
        self.assertRegex(version, r"^\d+\.\d+")
        self.assertTrue(arch)

    def test_a_real_daily_run_is_ranked_and_its_kills_raised_by_one_refused(self):
        sprout = os.environ.get("SPROUT_BINARY", "")
        if not (os.access(sprout, os.X_OK) and os.path.exists(self.FIXTURE)):
            self.skipTest("needs SPROUT_BINARY and tests/fixtures/daily_runs/daily.txt")
        with open(self.FIXTURE, encoding="utf-8") as f:
            record = f.read()
        board = server.RECORD_BOARD.search(record).group(1)
        version = server.RECORD_BUILD.search(record).group(1)
        kills = int(server.re.search(r"^#\s*claim:.*\bkills\s+(\d+)", record, server.re.M).group(1))
        with tempfile.TemporaryDirectory() as folder:
            real = server.make_server(os.path.join(folder, "b.sqlite"), sprout, port=0, quiet=True)
            threading.Thread(target=real.serve_forever, daemon=True).start()
            try:
                def post(path, body):
                    conn = http.client.HTTPConnection("127.0.0.1", real.server_address[1], timeout=300)
                    conn.request("POST", path, body=json.dumps(body), headers={"Content-Type": "application/json"})
                    response = conn.getresponse()
                    answer = (response.status, json.loads(response.read()))
                    conn.close()
                    return answer
                self.assertEqual(post("/v1/boards", {"board": board})[0], 200)
                score = {"board": board, "player": {"id": player(1), "name": "Ann"}, "gameVersion": version,
                         "record": record}
                self.assertEqual(post("/v1/scores", dict(score, value=kills + 1))[1]["status"], "refused")
                self.assertEqual(post("/v1/scores", dict(score, value=kills)), (200, {"status": "ranked", "rank": 1}))
            finally:
                real.shutdown()
                real.server_close()


class CommandLineTest(unittest.TestCase):
    def test_the_documented_command_serves(self):
        with tempfile.TemporaryDirectory() as folder:
            process = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "leaderboard_server", "server.py"),
                                        "--db", os.path.join(folder, "b.sqlite"), "--sprout", STUB, "--port", "0",
                                        "--quiet"], stdout=subprocess.PIPE, text=True)
            try:
                line = process.stdout.readline()
                self.assertTrue(line.startswith("listening on http://127.0.0.1:"), line)
                port = int(line.rsplit(":", 1)[1])
                conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
                conn.request("GET", "/v1/hello")
                self.assertEqual(json.loads(conn.getresponse().read())["gameVersion"], VERSION)
                conn.close()
            finally:
                process.terminate()
                process.wait(10)
                process.stdout.close()


if __name__ == "__main__":
    unittest.main()
