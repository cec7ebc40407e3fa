#!/usr/bin/env python3
"""Reference leaderboard server for Sprout (docs/leaderboard-protocol.md).

Keeps named boards in one SQLite file and ranks a score only when the run
record posted with it verifies: the record is written to a private temporary
file and checked by `sprout verify-run FILE` (run with an argument list, never
a shell, under a time limit). Python's standard library only.

    python3 tools/leaderboard_server/server.py --db boards.sqlite \
        --sprout build/src/app/sprout --port 8765
"""

import argparse
import hashlib
import http.server
import json
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import threading
import unicodedata

PROTOCOL = 1
MAX_NAME_CODE_POINTS = 32
MAX_AMOUNT = 100
MAX_FRIENDS = 100
INT32_MIN, INT32_MAX = -(2 ** 31), 2 ** 31 - 1
BOARD_NAME = re.compile(r"[A-Za-z0-9_.\-]{1,64}")
PLAYER_ID = re.compile(r"[0-9a-f]{32}")
# The record's header lines (docs/daily.md): "# build: version V arch A ..." and "# daily: board B ...".
RECORD_BUILD = re.compile(r"^#\s*build:\s*version\s+(\S+)(?:\s+arch\s+(\S+))?", re.MULTILINE)
RECORD_BOARD = re.compile(r"^#\s*daily:\s*board\s+(\S+)", re.MULTILINE)
# What verify-run prints: "loop L car C kills K" (and maybe "board B").
VERIFIED_KILLS = re.compile(r"\bkills\s*[:=]?\s*(-?\d+)", re.IGNORECASE)
VERIFIED_BOARD = re.compile(r"\bboard\s*[:=]?\s*([A-Za-z0-9_.\-]+)", re.IGNORECASE)
VERIFY_OTHER_BUILD = 3  # verify-run's exit status for a record of another build
HEADER_BYTES = 64 * 1024  # the header lines are at the record's start
VIEWS = ("global", "near_you", "friends")

SCHEMA = """
CREATE TABLE IF NOT EXISTS boards (name TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS players (id_hash TEXT PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS scores (
    board TEXT NOT NULL REFERENCES boards(name),
    player TEXT NOT NULL REFERENCES players(id_hash),
    value INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY (board, player));
CREATE TABLE IF NOT EXISTS records (hash TEXT PRIMARY KEY, player TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS scores_rank ON scores (board, value DESC, seq ASC);
"""


class Refusal(Exception):
    """An answer other than 200: the HTTP status and the JSON body's fields."""

    def __init__(self, status, state, reason):
        super().__init__(reason)
        self.status, self.state, self.reason = status, state, reason


def id_hash(player_id):
    # Only a hash of the player's id is stored: the id is what lets a player post.
    return hashlib.sha256(player_id.encode("ascii")).hexdigest()


def clean_name(name):
    """Display name as stored: control and format characters dropped, at most
    MAX_NAME_CODE_POINTS code points, "Player" when nothing is left."""
    if not isinstance(name, str):
        return "Player"
    kept = "".join(ch for ch in name if not unicodedata.category(ch).startswith("C"))
    kept = kept.strip()[:MAX_NAME_CODE_POINTS].strip()
    return kept or "Player"


def ask_version(sprout, timeout=30):
    """(version, architecture or None) of the verifier, from `sprout --version`
    ("sprout 0.9.0 x86_64"); None when it does not answer."""
    try:
        done = subprocess.run([sprout, "--version"], stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout, check=False)
    except (OSError, subprocess.SubprocessError):
        return None
    lines = done.stdout.decode("utf-8", "replace").strip().splitlines()
    words = lines[0].split() if lines else []
    if done.returncode != 0 or len(words) < 2:
        return None
    return words[1], (words[2] if len(words) > 2 else None)


class Boards:
    """The boards in SQLite. Every statement is parameterised."""

    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        with self._connect() as db:
            db.executescript(SCHEMA)

    def _connect(self):
        db = sqlite3.connect(self.path, timeout=30)
        db.execute("PRAGMA foreign_keys = ON")
        return db

    def create(self, board):
        with self.lock, self._connect() as db:
            db.execute("INSERT OR IGNORE INTO boards (name) VALUES (?)", (board,))

    def exists(self, board):
        with self._connect() as db:
            return db.execute("SELECT 1 FROM boards WHERE name = ?", (board,)).fetchone() is not None

    def record_owner(self, record_hash):
        with self._connect() as db:
            row = db.execute("SELECT player FROM records WHERE hash = ?", (record_hash,)).fetchone()
            return row[0] if row else None

    def post(self, board, player, name, value, record_hash):
        """Keeps the player's best score; returns the player's rank."""
        with self.lock, self._connect() as db:
            db.execute("INSERT INTO players (id_hash, name) VALUES (?, ?) "
                       "ON CONFLICT(id_hash) DO UPDATE SET name = excluded.name", (player, name))
            db.execute("INSERT OR IGNORE INTO records (hash, player) VALUES (?, ?)", (record_hash, player))
            seq = db.execute("SELECT COALESCE(MAX(seq), 0) + 1 FROM scores").fetchone()[0]
            db.execute("INSERT INTO scores (board, player, value, seq) VALUES (?, ?, ?, ?) "
                       "ON CONFLICT(board, player) DO UPDATE SET value = excluded.value, seq = excluded.seq "
                       "WHERE excluded.value > scores.value", (board, player, value, seq))
        return self._rank_of(board, player)

    def _ranked(self, db, board):
        return db.execute(
            "SELECT ROW_NUMBER() OVER (ORDER BY s.value DESC, s.seq ASC), p.name, s.value, s.player "
            "FROM scores s JOIN players p ON p.id_hash = s.player WHERE s.board = ? "
            "ORDER BY s.value DESC, s.seq ASC", (board,)).fetchall()

    def _rank_of(self, board, player):
        with self._connect() as db:
            for rank, _, _, who in self._ranked(db, board):
                if who == player:
                    return rank
        return None

    def view(self, board, view, amount, player, friends):
        with self._connect() as db:
            rows = self._ranked(db, board)
        if view == "global":
            chosen = rows[:amount]
        elif view == "near_you":
            mine = next((i for i, row in enumerate(rows) if row[3] == player), None)
            if mine is None:
                chosen = []
            else:
                # The player in the middle (one more below for an even amount),
                # the window kept inside the board.
                first = max(0, mine - (amount - 1) // 2)
                first = max(0, min(first, len(rows) - amount))
                chosen = rows[first:first + amount]
        else:
            circle = set(friends) | {player}
            chosen = [row for row in rows if row[3] in circle][:amount]
        return [{"rank": rank, "name": name, "you": who == player, "value": value}
                for rank, name, value, who in chosen]


class LeaderboardServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, boards, sprout, version, max_body, verify_timeout, max_verifiers, quiet=False,
                 game_data=None):
        super().__init__(address, Handler)
        self.boards = boards
        self.sprout = sprout
        self.game_data = game_data
        self.version = version
        self.max_body = max_body
        self.verify_timeout = verify_timeout
        self.verifiers = threading.BoundedSemaphore(max_verifiers)
        self.quiet = quiet

    def verify(self, record, board, value):
        """Runs the verifier on the record; returns nothing when it confirms
        `value` on `board`, else raises a Refusal."""
        with self.verifiers, tempfile.TemporaryDirectory(prefix="sprout-verify-") as folder:
            path = os.path.join(folder, "run.txt")
            fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
            with os.fdopen(fd, "w", encoding="utf-8", newline="") as out:
                out.write(record)
            env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=folder, TMPDIR=folder)
            try:
                command = [self.sprout, "verify-run", path]
                if self.game_data:
                    command += ["--game-data", self.game_data]
                done = subprocess.run(command, stdin=subprocess.DEVNULL,
                                      capture_output=True, timeout=self.verify_timeout, check=False,
                                      cwd=folder, env=env)
            except subprocess.TimeoutExpired:
                raise Refusal(503, "unverifiable", "the verifier did not finish in time")
            except OSError as error:
                raise Refusal(503, "unverifiable", "the verifier could not start: %s" % error.strerror)
        said = done.stdout.decode("utf-8", "replace")
        if done.returncode == VERIFY_OTHER_BUILD:
            raise Refusal(409, "unverifiable", "the verifier says the run comes from another build")
        if done.returncode != 0:
            raise Refusal(403, "refused", "the run record does not verify")
        kills = VERIFIED_KILLS.findall(said)
        if not kills or int(kills[-1]) != value:
            raise Refusal(403, "refused", "the verified run's kills differ from the score")
        boards = VERIFIED_BOARD.findall(said)
        if boards and boards[-1] != board:
            raise Refusal(403, "refused", "the run record belongs to another board")


def expect(condition, reason):
    if not condition:
        raise Refusal(400, "error", reason)


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "SproutBoards/1"
    protocol_version = "HTTP/1.1"
    timeout = 30  # a client that stops sending is dropped

    def log_message(self, form, *args):
        if not self.server.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), form % args))

    def answer(self, status, body):
        data = json.dumps(body).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path.split("?", 1)[0] == "/v1/hello":
            version, arch = self.server.version or ("", None)
            self.answer(200, {"protocol": PROTOCOL, "gameVersion": version, "arch": arch or ""})
        else:
            self.answer(404, {"status": "error", "reason": "no such address"})

    def do_POST(self):
        routes = {"/v1/boards": self.create_board, "/v1/scores": self.post_score, "/v1/entries": self.entries}
        try:
            route = routes.get(self.path)
            if route is None:
                raise Refusal(404, "error", "no such address")
            self.answer(200, route(self.read_json()))
        except Refusal as refusal:
            # A body left unread (unknown address, no length, too big) must not be
            # taken for the next request: the connection ends with this answer.
            self.close_connection = True
            self.answer(refusal.status, {"status": refusal.state, "reason": refusal.reason})

    def read_json(self):
        length = self.headers.get("Content-Length")
        if length is None:
            raise Refusal(411, "error", "a body needs a Content-Length")
        try:
            size = int(length)
        except ValueError:
            raise Refusal(400, "error", "bad Content-Length")
        if size < 0:
            raise Refusal(400, "error", "bad Content-Length")
        if size > self.server.max_body:
            raise Refusal(413, "error", "the body is over %d bytes" % self.server.max_body)
        raw = self.rfile.read(size)
        try:
            body = json.loads(raw.decode("utf-8"))
        except (UnicodeDecodeError, ValueError, RecursionError):
            raise Refusal(400, "error", "the body is not JSON")
        expect(isinstance(body, dict), "the body is not a JSON object")
        return body

    def board_of(self, body):
        board = body.get("board")
        expect(isinstance(board, str) and BOARD_NAME.fullmatch(board), "bad board name")
        return board

    def create_board(self, body):
        board = self.board_of(body)
        self.server.boards.create(board)
        return {"board": board}

    def post_score(self, body):
        board = self.board_of(body)
        player = body.get("player")
        expect(isinstance(player, dict), "no player")
        player_id = player.get("id")
        expect(isinstance(player_id, str) and PLAYER_ID.fullmatch(player_id), "bad player id")
        value = body.get("value")
        expect(is_int(value) and INT32_MIN <= value <= INT32_MAX, "bad value")
        record = body.get("record", "")
        expect(isinstance(record, str), "bad record")
        if not self.server.boards.exists(board):
            raise Refusal(404, "error", "no such board")
        if not record:
            raise Refusal(422, "unranked", "a score is ranked only with its run record")
        version, arch = self.server.version or (None, None)
        header = record[:HEADER_BYTES]
        build = RECORD_BUILD.search(header)
        other = (version is None or body.get("gameVersion") != version or
                 (build is not None and build.group(1) != version) or
                 (build is not None and arch and build.group(2) and build.group(2) != arch))
        if other:
            raise Refusal(409, "unverifiable",
                          "the run comes from another game version than this server's (%s)" % (version or "none"))
        named = RECORD_BOARD.search(header)
        if named is not None and named.group(1) != board:
            raise Refusal(403, "refused", "the run record belongs to another board")
        who = id_hash(player_id)
        record_hash = hashlib.sha256(record.encode("utf-8", "replace")).hexdigest()
        owner = self.server.boards.record_owner(record_hash)
        if owner is not None and owner != who:
            raise Refusal(409, "refused", "this run record was already posted by another player")
        self.server.verify(record, board, value)
        rank = self.server.boards.post(board, who, clean_name(player.get("name")), value, record_hash)
        return {"status": "ranked", "rank": rank}

    def entries(self, body):
        board = self.board_of(body)
        view = body.get("view")
        expect(view in VIEWS, "bad view")
        amount = body.get("amount")
        expect(is_int(amount) and 0 <= amount <= MAX_AMOUNT, "bad amount")
        player_id = body.get("player")
        expect(isinstance(player_id, str) and PLAYER_ID.fullmatch(player_id), "bad player id")
        friends = body.get("friends", [])
        expect(isinstance(friends, list) and len(friends) <= MAX_FRIENDS and
               all(isinstance(f, str) and PLAYER_ID.fullmatch(f) for f in friends), "bad friends")
        if not self.server.boards.exists(board):
            raise Refusal(404, "error", "no such board")
        rows = self.server.boards.view(board, view, amount, id_hash(player_id), [id_hash(f) for f in friends])
        return {"entries": rows}


def make_server(db, sprout, host="127.0.0.1", port=8765, max_body=8 << 20, verify_timeout=120.0,
                max_verifiers=2, quiet=False, game_data="data"):
    # the verifier runs in its own temporary folder, so both paths are made absolute
    sprout = os.path.abspath(sprout)
    game_data = os.path.abspath(game_data) if game_data else None
    version = ask_version(sprout)
    if version is None:
        sys.stderr.write("leaderboard server: %s --version gave no version; every run will be "
                         "unverifiable\n" % sprout)
    return LeaderboardServer((host, port), Boards(db), sprout, version, max_body, verify_timeout,
                             max_verifiers, quiet, game_data)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Sprout's reference leaderboard server")
    parser.add_argument("--db", required=True, help="the SQLite file of the boards (created when missing)")
    parser.add_argument("--sprout", required=True, help="the game's executable that verifies run records")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8765, help="port (0 = any free one)")
    parser.add_argument("--max-body", type=int, default=8 << 20, help="largest request body in bytes")
    parser.add_argument("--verify-timeout", type=float, default=120.0, help="seconds one verification may take")
    parser.add_argument("--max-verifiers", type=int, default=2, help="verifications running at once")
    parser.add_argument("--game-data", default="data",
                        help="the game's data folder the verifier plays with (default ./data)")
    parser.add_argument("--quiet", action="store_true", help="no request log")
    args = parser.parse_args(argv)
    server = make_server(args.db, args.sprout, args.host, args.port, args.max_body, args.verify_timeout,
                         max(1, args.max_verifiers), args.quiet, args.game_data)
    host, port = server.server_address[:2]
    print("listening on http://%s:%d" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
