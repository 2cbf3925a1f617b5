#!/usr/bin/env python3
"""Figures of the score table server, in one run, side by side:
- the table page under wrk (keep-alive, 100 connections) against nginx serving the same bytes
  as a static file: requests per second as a ratio (goal at least 0.5) and p99;
- submissions a second into SQLite (answered after commit) and into PostgreSQL;
- resident memory with 1000 open connections (goal under 30 MB);
- the table page with 1,000,000 nicknames against 100, and a submission's page with its rank at
  1,000,000 (goal under 10 ms).

Run as root (the server runs as nobody) from the repository after building vantu-scores:
    bench/scores/scores_bench.py [build/vantu-scores/vantu-scores] [seconds per wrk run]"""

import os
import re
import resource
import shutil
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "vantu-scores", "tests", "http"))
from scores_harness import (PostgresCluster, Server, free_port, private_folder,  # noqa: E402
                            request, submission)

PROGRAM = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                          os.path.join(ROOT, "build", "vantu-scores", "vantu-scores"))
SECONDS = int(sys.argv[2]) if len(sys.argv) > 2 else 10


def wrk(port, path="/", connections=100, script=None):
    command = ["wrk", "-t2", f"-c{connections}", f"-d{SECONDS}s", "--latency"]
    if script:
        command += ["-s", script]
    out = subprocess.run(command + [f"http://127.0.0.1:{port}{path}"], capture_output=True,
                         text=True, check=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    p99 = re.search(r"99%\s+([\d.]+\w+)", out).group(1)
    bad = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    return rate, p99, int(bad.group(1)) if bad else 0


def nginx(body):
    folder = tempfile.mkdtemp(prefix="vantu-nginx-")
    os.chmod(folder, 0o755)
    with open(os.path.join(folder, "index.html"), "wb") as f:
        f.write(body)
    port = free_port()
    conf = os.path.join(folder, "nginx.conf")
    with open(conf, "w") as f:
        f.write(f"""worker_processes 1;
user nobody nogroup;
pid {folder}/nginx.pid;
error_log {folder}/error.log;
events {{ worker_connections 4096; }}
http {{
    access_log off;
    keepalive_requests 1000000;
    server {{
        listen 127.0.0.1:{port};
        root {folder};
        location / {{ index index.html; }}
    }}
}}
""")
    process = subprocess.Popen(["nginx", "-c", conf, "-g", "daemon off;"])
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port)).close()
            break
        except OSError:
            time.sleep(0.05)
    return process, port, folder


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        return int(re.search(r"VmRSS:\s+(\d+)", status.read()).group(1))


def fill(database, count):
    """Rows straight into the file the server made, in its schema."""
    with sqlite3.connect(database) as db:
        db.executemany("INSERT INTO scores (nickname, score, reached_at) VALUES (?, ?, ?)",
                       ((f"n{i}", (i * 7919) % 1_000_000, 1_797_588_000 + i)
                        for i in range(count)))


def submission_ms(port, count=50):
    times = []
    for i in range(count):
        start = time.perf_counter()
        reply = request(port, submission(f"late{i}x{time.time_ns() % 1000}", 3 + i))
        times.append((time.perf_counter() - start) * 1000)
        assert reply.status == 200, reply.status
    return statistics.median(times), sorted(times)[int(len(times) * 0.99) - 1]


def main():
    hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    folder = private_folder("vantu-bench-")
    results = []
    try:
        small = os.path.join(folder, "small", "scores.sqlite")
        server = Server(PROGRAM, small, "--submissions-per-minute", "0")
        for i in range(100):
            request(server.port, submission(f"p{i}", i * 10))
        body = request(server.port, "/").body
        ngx, ngx_port, ngx_folder = nginx(body)
        try:
            ours = wrk(server.port)
            theirs = wrk(ngx_port)
        finally:
            ngx.terminate()
            ngx.wait()
            shutil.rmtree(ngx_folder, ignore_errors=True)
        results.append(("table page, 100 connections: vantu-scores req/s", f"{ours[0]:.0f}"))
        results.append(("table page, 100 connections: nginx req/s", f"{theirs[0]:.0f}"))
        results.append(("ratio to nginx (goal >= 0.5)", f"{ours[0] / theirs[0]:.2f}"))
        results.append(("p99 vantu-scores / nginx", f"{ours[1]} / {theirs[1]}"))

        sqlite_rate = wrk(server.port, "/", script=os.path.join(HERE, "submit.lua"))
        results.append(("submissions/s into SQLite (goal >= 2000)",
                        f"{sqlite_rate[0]:.0f} (non-2xx {sqlite_rate[2]}, p99 {sqlite_rate[1]})"))

        # 1000 open keep-alive connections, each having asked for the page once.
        before = resident_kb(server.process.pid)
        held = []
        for _ in range(1000):
            s = socket.create_connection(("127.0.0.1", server.port))
            s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n\r\n")
            held.append(s)
        time.sleep(1)
        for s in held:
            s.recv(65536)
        during = resident_kb(server.process.pid)
        for s in held:
            s.close()
        results.append(("resident memory, idle / 1000 connections (goal < 30 MB)",
                        f"{before / 1024:.1f} MB / {during / 1024:.1f} MB"))
        server.stop()
        server.close()

        cluster = PostgresCluster()
        try:
            pg = Server(PROGRAM, cluster.new_database(), "--submissions-per-minute", "0")
            pg_rate = wrk(pg.port, "/", script=os.path.join(HERE, "submit.lua"))
            pg.stop()
            pg.close()
        finally:
            cluster.close()
        results.append(("submissions/s into PostgreSQL",
                        f"{pg_rate[0]:.0f} (non-2xx {pg_rate[2]}, p99 {pg_rate[1]})"))

        big = os.path.join(folder, "big", "scores.sqlite")
        Server(PROGRAM, big).stop()
        fill(big, 1_000_000)
        server = Server(PROGRAM, big, "--submissions-per-minute", "0")
        big_page = wrk(server.port)
        median, p99 = submission_ms(server.port)
        server.stop()
        server.close()
        small100 = os.path.join(folder, "hundred", "scores.sqlite")
        Server(PROGRAM, small100).stop()
        fill(small100, 100)
        server = Server(PROGRAM, small100, "--submissions-per-minute", "0")
        hundred = wrk(server.port)
        median100, _ = submission_ms(server.port)
        server.stop()
        server.close()
        results.append(("table page req/s, 1,000,000 / 100 nicknames",
                        f"{big_page[0]:.0f} / {hundred[0]:.0f} "
                        f"(ratio {big_page[0] / hundred[0]:.2f})"))
        results.append(("submission page with rank at 1,000,000: median / p99 (goal < 10 ms)",
                        f"{median:.2f} ms / {p99:.2f} ms (at 100: {median100:.2f} ms)"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    width = max(len(name) for name, _ in results)
    for name, value in results:
        print(f"{name:<{width}}  {value}")


if __name__ == "__main__":
    main()
