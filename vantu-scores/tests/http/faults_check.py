#!/usr/bin/env python3
"""The score table under faults, against the real server run as nobody:
- killed (SIGKILL) during a burst of submissions: every answered submission is in the table
  after a restart, and SQLite's integrity check says ok;
- a full disk (a small tmpfs in a private mount namespace, when run as root): 503 pages, nothing
  recorded lost, and submissions recorded again once there is room, without a restart;
- PostgreSQL stopped and started again under load: 503 while it is down, every answered
  submission kept, and the server going on by itself.

Usage: faults_check.py PROGRAM"""

import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import threading
import time

from scores_harness import (AS_ROOT, NOBODY, PostgresCluster, Server, check, check_value,
                            private_folder, request, submission, unprivileged)

PROGRAM = os.path.abspath(sys.argv[1])


def export(database):
    done = subprocess.run(unprivileged([PROGRAM, "export", "--db", database]),
                          capture_output=True, check=True, env={"PATH": "/usr/bin:/bin"})
    return {e["nickname"]: e["score"] for e in json.loads(done.stdout)["entries"]}


class Load:
    """Threads submitting new nicknames without pause; keeps what got a 200 answer."""

    def __init__(self, port, prefix, threads=6):
        self.port = port
        self.answered = {}
        self.statuses = {}
        self.stopping = False
        self.lock = threading.Lock()
        self.threads = [threading.Thread(target=self._run, args=(f"{prefix}{t}x",))
                        for t in range(threads)]
        for thread in self.threads:
            thread.start()

    def _run(self, prefix):
        i = 0
        while not self.stopping:
            i += 1
            nickname = f"{prefix}{i}"
            try:
                status = request(self.port, submission(nickname, i), timeout=5).status
            except (OSError, ValueError, IndexError):
                status = None
            with self.lock:
                self.statuses[status] = self.statuses.get(status, 0) + 1
                if status == 200:
                    self.answered[nickname] = i

    def count(self, status):
        with self.lock:
            return self.statuses.get(status, 0)

    def stop(self):
        self.stopping = True
        for thread in self.threads:
            thread.join()


def killed_during_a_burst(folder):
    database = os.path.join(folder, "kill", "scores.sqlite")
    server = Server(PROGRAM, database, "--submissions-per-minute", "0")
    load = Load(server.port, "k")
    time.sleep(1.5)
    server.process.send_signal(signal.SIGKILL)
    server.process.wait()
    load.stop()
    server.close()
    answered = load.answered
    check("the burst got answers", len(answered) > 20, len(answered))
    # The next start opens the table again as it was at the last commit.
    again = Server(PROGRAM, database)
    check_value("health after the kill", request(again.port, "/health").status, 200)
    again.stop()
    again.close()
    table = export(database)
    lost = [n for n, s in answered.items() if table.get(n) != s]
    check_value("answered submissions lost", lost, [])
    with sqlite3.connect(database) as db:
        check_value("integrity", db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
    print(f"ok killed during a burst: {len(answered)} answered, all kept, integrity ok",
          flush=True)


def full_disk():
    """Runs inside a private mount namespace (see main)."""
    mount = private_folder("vantu-full-")
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m,mode=0755", "tmpfs", mount],
                   check=True)
    try:
        os.chown(mount, NOBODY.pw_uid, NOBODY.pw_gid)
        database = os.path.join(mount, "scores.sqlite")
        server = Server(PROGRAM, database, "--submissions-per-minute", "0")
        try:
            for i in range(20):
                check_value("before", request(server.port, submission(f"early{i}", i)).status, 200)
            filler = os.path.join(mount, "filler")
            fd = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o600)
            try:
                while os.write(fd, b"\0" * 4096) > 0:
                    pass
            except OSError:
                pass
            os.close(fd)
            statuses = set()
            for i in range(300):
                reply = request(server.port, submission(f"late{i:03d}", 5000 + i))
                statuses.add(reply.status)
                if reply.status == 503:
                    check("503 in French", "ne répond pas" in (reply.message() or ""))
                    break
            check("a full disk gives 503", 503 in statuses, statuses)
            os.unlink(filler)
            check_value("room again, no restart",
                        request(server.port, submission("after", 7)).status, 200)
            check_value("health", request(server.port, "/health").status, 200)
        finally:
            server.stop()
            server.close()
        table = export(database)
        check("nothing recorded before is lost",
              all(table.get(f"early{i}") == i for i in range(20)) and table.get("after") == 7,
              table)
        with sqlite3.connect(database) as db:
            check_value("integrity", db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
    finally:
        subprocess.run(["umount", "-l", mount])
        os.rmdir(mount)
    print("ok full disk: 503, nothing lost, recovered without a restart", flush=True)


def postgres_stopped_under_load():
    cluster = PostgresCluster()
    try:
        database = cluster.new_database()
        server = Server(PROGRAM, database, "--submissions-per-minute", "0")
        try:
            load = Load(server.port, "pg", threads=4)
            time.sleep(1)
            cluster.stop()
            time.sleep(1)
            check_value("health while down", request(server.port, "/health").status, 503)
            refused = load.count(503)
            cluster.start()
            deadline = time.time() + 20
            while time.time() < deadline and request(server.port, "/health").status != 200:
                time.sleep(0.2)
            before = load.count(200)
            time.sleep(1)
            load.stop()
            check("503 while down", refused > 0, load.statuses)
            check("recorded again once back", load.count(200) > before, load.statuses)
        finally:
            server.stop()
            server.close()
        table = export(database)
        lost = [n for n, s in load.answered.items() if table.get(n) != s]
        check_value("answered submissions lost", lost, [])
    finally:
        cluster.close()
    print(f"ok PostgreSQL stopped and started: {len(load.answered)} answered, all kept, "
          f"statuses {load.statuses}", flush=True)


def main():
    if len(sys.argv) > 2 and sys.argv[2] == "--full-disk":
        full_disk()
        return
    folder = private_folder("vantu-faults-")
    try:
        killed_during_a_burst(folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if AS_ROOT and shutil.which("unshare"):
        # The tmpfs is mounted in a namespace of its own, seen by nothing else.
        subprocess.run(["unshare", "--mount", "--propagation", "private", sys.executable,
                        __file__, PROGRAM, "--full-disk"], check=True)
    else:
        print("skipped full disk: mounting a small tmpfs needs root")
    postgres_stopped_under_load()
    print("all fault checks passed")


if __name__ == "__main__":
    main()
