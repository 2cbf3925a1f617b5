"""What the score table's system tests share: a PostgreSQL cluster of their own, the real
server started as an unprivileged user on a free loopback port, and plain HTTP requests."""

import glob
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time

NOBODY = pwd.getpwnam("nobody")
AS_ROOT = os.geteuid() == 0


def unprivileged(command):
    """The command run as nobody when the test runs as root, as it is otherwise."""
    if not AS_ROOT:
        return command
    return ["setpriv", f"--reuid={NOBODY.pw_uid}", f"--regid={NOBODY.pw_gid}",
            "--clear-groups", "--inh-caps=-all", "--no-new-privs", "--"] + command


def private_folder(prefix):
    folder = tempfile.mkdtemp(prefix=prefix)
    if AS_ROOT:
        os.chown(folder, NOBODY.pw_uid, NOBODY.pw_gid)
    return folder


def check_value(label, value, expected):
    """A stand-in for expectations: fails with what was seen."""
    if value != expected:
        raise AssertionError(f"{label}: expected {expected!r}, got {value!r}")


def check(label, condition, detail=""):
    if not condition:
        raise AssertionError(f"{label} {detail}")


class PostgresCluster:
    """initdb and pg_ctl in a temporary folder, as nobody, on a Unix socket only."""

    def __init__(self):
        bins = sorted(glob.glob("/usr/lib/postgresql/*/bin"))
        if not bins:
            raise RuntimeError("PostgreSQL's server is not installed (package postgresql)")
        self.bin = bins[-1]
        self.folder = private_folder("vantu-pg-")
        self.data = os.path.join(self.folder, "data")
        self._run(["initdb", "-D", self.data, "-U", "vantu", "--auth=trust", "-E", "UTF8",
                   "--no-locale", "--no-sync", "-N"])
        self.start()
        self.count = 0

    def _run(self, command):
        program = [os.path.join(self.bin, command[0])] + command[1:]
        subprocess.run(unprivileged(["env", "HOME=" + self.folder] + program), check=True,
                       stdout=subprocess.DEVNULL)

    def start(self):
        options = (f"-c listen_addresses='' -c unix_socket_directories='{self.folder}' "
                   "-c fsync=off")
        self._run(["pg_ctl", "-D", self.data, "-l", os.path.join(self.folder, "log"), "-o",
                   options, "-w", "-s", "start"])

    def stop(self):
        self._run(["pg_ctl", "-D", self.data, "-m", "fast", "-w", "-s", "stop"])

    def new_database(self):
        self.count += 1
        name = f"t{self.count}"
        subprocess.run(unprivileged([os.path.join(self.bin, "psql"), "-q", "-h", self.folder,
                                     "-U", "vantu", "-d", "postgres", "-c",
                                     f"CREATE DATABASE {name}"]), check=True)
        return f"postgresql://vantu@/{name}?host={self.folder}"

    def close(self):
        subprocess.run(unprivileged([os.path.join(self.bin, "pg_ctl"), "-D", self.data, "-m",
                                     "immediate", "-w", "-s", "stop"]),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.folder, ignore_errors=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """The real vantu-scores on a free loopback port, its request log kept."""

    def __init__(self, program, database, *options, env=None):
        self.port = free_port()
        self.log_path = tempfile.mktemp(prefix="vantu-scores-log-")
        self.log = open(self.log_path, "wb")
        environment = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}
        environment.update(env or {})
        self.process = subprocess.Popen(
            unprivileged([program, "--listen", f"127.0.0.1:{self.port}", "--db", database,
                          *options]),
            stdout=subprocess.DEVNULL, stderr=self.log, env=environment)
        deadline = time.time() + 20
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("the server ended at start: " + self.log_text())
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("the server did not start listening")

    def log_text(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def stop(self, sig=signal.SIGTERM):
        if self.process.poll() is None:
            self.process.send_signal(sig)
        code = self.process.wait(timeout=20)
        self.log.close()
        return code

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()
        os.unlink(self.log_path)


class Reply:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers
        self.body = body
        self.text = body.decode("utf-8", errors="replace")

    def message(self):
        found = re.search(r'<p class="[a-z]+" role="status">(.*?)</p>', self.text)
        return found.group(1) if found else None


def request(port, target, headers=(), method=b"GET", timeout=10):
    """One request on a fresh connection, written byte for byte as given, so that hostile
    addresses reach the server exactly as an attacker would send them."""
    if isinstance(target, str):
        target = target.encode("latin-1")
    raw = method + b" " + target + b" HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
    for name, value in headers:
        raw += name.encode() + b": " + value.encode("latin-1") + b"\r\n"
    raw += b"\r\n"
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(raw)
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1])
    fields = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        fields[name.strip().lower()] = value.strip()
    return Reply(status, fields, body)


def check_number(nickname, score, m1=65521, m2=32749, k=1000):
    """The game's check number, worked out here apart from its code."""
    length = len(nickname)
    return (length * ((length + score) % m1)) % m2 + k


def submission(nickname, score, check=None):
    return (f"/vantu1_top20.php?{nickname}&{score}&"
            f"{check_number(nickname, score) if check is None else check}")
