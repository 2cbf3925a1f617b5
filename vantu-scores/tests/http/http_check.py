#!/usr/bin/env python3
"""The score table over HTTP, against the real server run as nobody on a free loopback port,
once with its SQLite file and once with a PostgreSQL cluster of the test's own.

Usage: http_check.py PROGRAM [sqlite|postgresql]..."""

import json
import os
import re
import shutil
import socket
import subprocess
import sys
import threading
import time

from scores_harness import (AS_ROOT, PostgresCluster, Server, check, check_value,
                            private_folder, request, submission, unprivileged)

PROGRAM = os.path.abspath(sys.argv[1])


def submissions_and_page(port):
    """The game's address records, keeps the best, and says so in French."""
    steps = [
        (submission("abc", 250), 200, "Score enregistré : 250. Ton rang : 1er."),
        (submission("abc", 250), 200,
         "Meilleur score gardé : 250 ; ce score de 250 ne le dépasse pas. Ton rang : 1er."),
        (submission("abc", 100), 200,
         "Meilleur score gardé : 250 ; ce score de 100 ne le dépasse pas. Ton rang : 1er."),
        (submission("abc", 300), 200,
         "Nouveau meilleur score : 300 (le précédent était 250). Ton rang : 1er."),
        (submission("Zed", 0), 200, "Score enregistré : 0. Ton rang : 2e."),
    ]
    for target, status, line in steps:
        reply = request(port, target)
        check_value(target, reply.status, status)
        check_value(target + " line", reply.message(), line)
    page = reply.text
    check("the player's row is marked",
          re.search(r'<tr class="toi"><td>2</td><th scope="row">Zed <strong>\(toi\)</strong>',
                    page) is not None, page)
    for header, value in [("content-security-policy", "default-src 'none'"),
                          ("x-content-type-options", "nosniff"),
                          ("referrer-policy", "no-referrer"),
                          ("content-type", "text/html; charset=utf-8")]:
        check(f"header {header}", reply.headers.get(header, "").startswith(value), reply.headers)
    check("no cookie", "set-cookie" not in reply.headers)
    table = request(port, "/top20")
    check_value("/top20", table.status, 200)
    check("the plain table marks nobody", 'class="toi"' not in table.text)
    check_value("/ and /top20 are the same page", request(port, "/").body, table.body)
    data = request(port, "/top20.json")
    check_value("JSON origin", data.headers.get("access-control-allow-origin"), "*")
    entries = json.loads(data.body)["entries"]
    check_value("JSON rows", [(e["rank"], e["nickname"], e["score"]) for e in entries],
                [(1, "abc", 300), (2, "Zed", 0)])
    check("JSON date", re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", entries[0]["date"]))
    check_value("JSON key order", list(entries[0]), ["rank", "nickname", "score", "date"])
    head = request(port, "/top20", method=b"HEAD")
    check_value("HEAD", (head.status, head.body, head.headers.get("content-length")),
                (200, b"", str(len(table.body))))
    check_value("style sheet", request(port, "/style.css").status, 200)
    check_value("health", request(port, "/health").status, 200)
    check_value("unknown page", request(port, "/admin").status, 404)
    check_value("POST", request(port, "/", method=b"POST").status, 405)


def ranks_below_the_top(port):
    for i in range(22):
        check_value("fill", request(port, submission(f"p{i:02d}", 1000 - i)).status, 200)
    reply = request(port, submission("low", 5))
    check_value("below the top: line", reply.message(), "Score enregistré : 5. Ton rang : 23e.")
    check("below the top: its row under the table",
          '<tbody class="plus-bas">\n<tr class="toi"><td>23</td>' in reply.text)
    check_value("at most 20 rows", len(json.loads(request(port, "/top20.json").body)["entries"]),
                20)
    # Equal scores share a rank, the earlier first.
    request(port, submission("same", 1000))
    entries = json.loads(request(port, "/top20.json").body)["entries"]
    check_value("tie", [(e["rank"], e["nickname"]) for e in entries[:3]],
                [(1, "p00"), (1, "same"), (3, "p01")])


def hostile_addresses(port):
    """Every hostile address is refused for its reason, records nothing and shows nothing of
    itself unescaped."""
    cases = [
        ("/vantu1_top20.php", 400, "trois valeurs"),
        ("/vantu1_top20.php?abc&250", 400, "trois valeurs"),
        ("/vantu1_top20.php?abc&250&1759&1", 400, "trois valeurs"),
        ("/vantu1_top20.php?abc&25x&1759", 400, "trois valeurs"),
        ("/vantu1_top20.php?abc&&1759", 400, "trois valeurs"),
        ("/vantu1_top20.php?<script>alert(1)</script>&1&1", 422, "le pseudo"),
        ("/vantu1_top20.php?%3Cb%3E&1&1", 422, "le pseudo"),
        ("/vantu1_top20.php?a'b\"c&1&1", 422, "le pseudo"),
        ("/vantu1_top20.php?ab%00&1&1", 422, "le pseudo"),
        (b"/vantu1_top20.php?\xff\xfe&1&1", 422, "le pseudo"),
        (b"/vantu1_top20.php?\xc3\xa9t\xc3\xa9&1&1", 422, "le pseudo"),
        ("/vantu1_top20.php?" + "a" * 41 + "&1&1", 422, "le pseudo"),
        (submission("abc", -1), 422, "de 0 à 2147483647"),
        (submission("abc", 2147483648), 422, "de 0 à 2147483647"),
        ("/vantu1_top20.php?abc&" + "9" * 300 + "&1", 422, "de 0 à 2147483647"),
        (submission("abc", 250, check=1758), 422, "numéro de contrôle"),
    ]
    before = request(port, "/top20.json").body
    for target, status, words in cases:
        reply = request(port, target)
        check_value(repr(target), reply.status, status)
        check(f"{target!r} says why", words in (reply.message() or ""), reply.message())
        check(f"{target!r} escapes", "<script>" not in reply.text and "<b>" not in reply.text)
    check_value("nothing recorded by refusals", request(port, "/top20.json").body, before)
    check_value("overlong address", request(port, "/vantu1_top20.php?" + "a" * 5000).status, 414)
    check_value("overlong headers",
                request(port, "/", headers=[("X-Filler", "x" * 9000)]).status, 431)


def rate_limit_and_proxy(program, database):
    server = Server(program, database, "--submissions-per-minute", "2", "--trusted-proxy",
                    "127.0.0.1")
    try:
        port = server.port
        for _ in range(2):
            check_value("within the limit", request(port, submission("rl", 1)).status, 200)
        reply = request(port, submission("rl", 1))
        check_value("past the limit", reply.status, 429)
        check("Retry-After", 1 <= int(reply.headers.get("retry-after", "0")) <= 60, reply.headers)
        check("429 in French", "trop de scores" in (reply.message() or ""))
        check_value("the table still reads", request(port, "/top20").status, 200)
        # Behind the named proxy each client has its own count, taken from the last address
        # the proxy added.
        forwarded = [("X-Forwarded-For", "198.51.100.7, 203.0.113.5")]
        check_value("another client", request(port, submission("rl", 2), forwarded).status, 200)
        check("log shows the forwarded client", " 203.0.113.5 200 /vantu1_top20.php" in
              server.log_text())
    finally:
        server.close()
    server = Server(program, database, "--submissions-per-minute", "1")
    try:
        request(server.port, submission("rl", 1))
        forwarded = [("X-Forwarded-For", "203.0.113.9")]
        check_value("no proxy named: the header is not believed",
                    request(server.port, submission("rl", 1), forwarded).status, 429)
    finally:
        server.close()


def connection_limit(program, database):
    server = Server(program, database, "--max-connections", "3")
    held = []
    try:
        for _ in range(3):
            held.append(socket.create_connection(("127.0.0.1", server.port)))
        time.sleep(0.3)
        reply = request(server.port, "/")
        check_value("past the connections", reply.status, 503)
        for s in held:
            s.close()
        time.sleep(0.3)
        check_value("room again", request(server.port, "/").status, 200)
    finally:
        for s in held:
            s.close()
        server.close()


def operator_commands(program, database, port):
    def run(*args, stdin=None):
        return subprocess.run(unprivileged([program, *args, "--db", database]), input=stdin,
                              capture_output=True, env={"PATH": "/usr/bin:/bin"})

    request(port, submission("keep", 40))
    request(port, submission("cheat", 9999))
    request(port, submission("oldname", 30))
    check_value("ban", run("admin", "ban", "cheat").returncode, 0)
    check_value("rename", run("admin", "rename", "oldname", "newname").returncode, 0)
    check_value("rename onto a row", run("admin", "rename", "newname", "keep").returncode, 1)
    check_value("delete a missing row", run("admin", "delete", "ghost").returncode, 1)
    time.sleep(1.1)  # the page keeps its rows for a second
    reply = request(port, submission("cheat", 10000))
    check_value("banned", reply.status, 403)
    check("banned in French", "pas admis" in (reply.message() or ""))
    names = [e["nickname"] for e in json.loads(request(port, "/top20.json").body)["entries"]]
    check("ban and rename show", "cheat" not in names and "newname" in names and
          "oldname" not in names, names)
    exported = run("export")
    check_value("export", exported.returncode, 0)
    table = json.loads(exported.stdout)
    check_value("export banned", table["banned"], ["cheat"])
    check_value("import refuses a bad file", run("import", "-", stdin=b"{\"entries\":[{}]}")
                .returncode, 1)
    imported = run("import", "-", stdin=exported.stdout)
    check_value("import", imported.returncode, 0)
    check_value("import changes nothing it had", json.loads(run("export").stdout), table)
    check_value("unknown command", run("serve").returncode, 1)


def clean_end_and_root(program, database):
    server = Server(program, database)
    request(server.port, submission("end", 1))
    request(server.port, "/top20?secret=1")
    request(server.port, "/top20?secret=2", headers=[("X-Filler", "x" * 9000)])
    code = server.stop()
    log = server.log_text()
    server.close()
    check_value("SIGTERM ends cleanly", code, 0)
    check("stopped is logged", "vantu-scores: stopped" in log, log)
    check("one line per request, no query",
          re.search(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ 127\.0\.0\.1 200 /top20$", log, re.M),
          log)
    check("the query never reaches the log", "secret" not in log and "&" not in log, log)
    check("refusals of the connection itself are logged too",
          re.search(r"^\S+ 127\.0\.0\.1 431 /top20$", log, re.M), log)
    if AS_ROOT:
        refused = subprocess.run([program, "--db", database], capture_output=True, timeout=10)
        check_value("root refused", refused.returncode, 1)
        check("root refused says why", b"refusing to run as root" in refused.stderr)
    version = subprocess.run([program, "--version"], capture_output=True)
    check("--version", version.stdout.startswith(b"vantu-scores "))
    usage = subprocess.run([program, "--help"], capture_output=True)
    check("--help", b"--submissions-per-minute" in usage.stdout)


class SlowClient(threading.Thread):
    """A client that sends its headers a line every two seconds and never ends them: the
    server must close the connection once the 15 seconds a request has are over."""

    def __init__(self, program, database):
        super().__init__()
        self.server = Server(program, database)
        self.closed_after = None
        self.start()

    def run(self):
        started = time.time()
        with socket.create_connection(("127.0.0.1", self.server.port)) as s:
            s.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n")
            s.settimeout(2)
            while time.time() - started < 40:
                try:
                    if s.recv(1024) == b"":
                        self.closed_after = time.time() - started
                        return
                except socket.timeout:
                    pass
                try:
                    s.sendall(b"X-Slow: 1\r\n")
                except OSError:
                    self.closed_after = time.time() - started
                    return

    def finish(self):
        self.join()
        self.server.close()
        check("a slow client is cut off after 15 s",
              self.closed_after is not None and 14 <= self.closed_after <= 25, self.closed_after)


def run_store(kind, cluster):
    folder = private_folder("vantu-scores-http-")
    try:
        def fresh():
            if kind == "postgresql":
                return cluster.new_database()
            fresh.count = getattr(fresh, "count", 0) + 1
            return os.path.join(folder, f"t{fresh.count}", "scores.sqlite")

        # Runs beside the other cases, which take about as long as it waits.
        slow = SlowClient(PROGRAM, fresh()) if kind == "sqlite" else None
        for name, scenario in [("submissions and page", submissions_and_page),
                               ("ranks below the top", ranks_below_the_top),
                               ("hostile addresses", hostile_addresses)]:
            server = Server(PROGRAM, fresh())
            try:
                scenario(server.port)
            finally:
                server.close()
            print(f"ok {kind}: {name}", flush=True)
        rate_limit_and_proxy(PROGRAM, fresh())
        print(f"ok {kind}: rate limit and trusted proxy", flush=True)
        connection_limit(PROGRAM, fresh())
        print(f"ok {kind}: connection limit", flush=True)
        database = fresh()
        server = Server(PROGRAM, database)
        try:
            operator_commands(PROGRAM, database, server.port)
        finally:
            server.close()
        print(f"ok {kind}: operator commands", flush=True)
        clean_end_and_root(PROGRAM, fresh())
        print(f"ok {kind}: clean end, log, root refused", flush=True)
        if slow:
            slow.finish()
            print(f"ok {kind}: slow client cut off after {slow.closed_after:.1f} s", flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    kinds = sys.argv[2:] or ["sqlite", "postgresql"]
    cluster = PostgresCluster() if "postgresql" in kinds else None
    try:
        for kind in kinds:
            run_store(kind, cluster)
    finally:
        if cluster:
            cluster.close()
    print("all HTTP checks passed")


if __name__ == "__main__":
    main()
