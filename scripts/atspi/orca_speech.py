"""What the Orca screen reader says, read from its debug log, for the accessibility tests: Orca is
started before the program, with a log file of its own written line by line."""
import os
import re
import subprocess
import time

from atspi_tree import check, pump

# Orca logs each utterance as SPEECH OUTPUT: 'text' followed by its voice; the text may hold line
# breaks of its own.
_UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'[ \t]*(?:voice=\S+[ \t]*)?(?:\[?\{[^\n]*)?\n",
                        re.DOTALL)

# Runs Orca with its debug file opened line-buffered, so that each utterance can be read as soon
# as it is said rather than when a buffer fills.
_LAUNCH = """
import builtins, runpy, sys
_open = builtins.open
def _line_buffered(file, mode="r", *args, **kwargs):
    if mode == "w" and str(file) == sys.argv[1].split("=", 1)[1]:
        return _open(file, mode, 1)
    return _open(file, mode, *args, **kwargs)
builtins.open = _line_buffered
sys.argv = ["orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


class OrcaSpeech:
    def __init__(self):
        work = os.environ["ATSPI_TEST_WORK"]
        self.log = os.path.join(work, "orca.log")
        self._out = open(os.path.join(work, "orca.out"), "w")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-c", _LAUNCH, f"--debug-file={self.log}"],
            stdout=self._out, stderr=subprocess.STDOUT)
        self._seen = 0
        end = time.monotonic() + 60
        while not self.said() and time.monotonic() < end:
            if self.process.poll() is not None:
                raise SystemExit(f"Orca ended at start with status {self.process.returncode} "
                                 "(Orca runs once per user: is another one running?)")
            time.sleep(0.2)
        if not self.said():
            raise SystemExit("Orca said nothing within 60 seconds")

    def said(self):
        """Every utterance so far, oldest first."""
        try:
            with open(self.log, errors="replace") as log:
                lines = [m.group(1).strip() for m in _UTTERANCE.finditer(log.read())]
        except FileNotFoundError:
            return []
        return lines

    def mark(self):
        """Later calls of since() and wait_for() read only what is said from now on."""
        self._seen = len(self.said())

    def since(self):
        return self.said()[self._seen:]

    def wait_for(self, wanted, timeout=10.0, what=None):
        """Waits until an utterance since the mark contains `wanted`; returns what was said."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            lines = self.since()
            if any(wanted in line for line in lines):
                return lines
            pump(0.1)
        lines = self.since()
        check(False, f"Orca said {what or repr(wanted)}: heard {lines}")
        return lines

    def hears(self, keys_function, wanted, what=None, timeout=10.0):
        """Marks, runs keys_function, then waits for `wanted`."""
        self.mark()
        keys_function()
        return self.wait_for(wanted, timeout, what)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._out.close()
