#!/usr/bin/env python3
"""Frames a second a replay's page draws in Chromium, in real time.

Opens the page in Chromium (a window on the X display of $DISPLAY, so run it
under xvfb-run), sets the speed to Max and plays; a script given to the page
through the DevTools protocol counts the frames shown for SECONDS seconds and
the time each drawing took. Headless Chromium's virtual time would stop the
page's clock, so it is not used.

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/page_frame_rate.py [--profile] match.html [SECONDS]

Prints the frames shown a second, the browser's own frames a second (the
screen's refresh, the ceiling at Max) and the median and longest time
between two browser frames. With --profile, also where the page's script
spent its time while playing (self time by function, from the DevTools
sampling profiler).
"""
import fcntl
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

CHROMIUM = os.environ.get("CHROMIUM", "chromium")

# Plays at Max and, in every browser frame, notes the frame the page shows
# and how long the page's own work took; resolves with the tallies.
MEASURE = """
new Promise((resolve) => {
  const seconds = %f;
  function countFrames(span, each, done) {
    const start = performance.now();
    let frames = 0;
    let last = start;
    const gaps = [];
    function count(now) {
      frames += 1;
      gaps.push(now - last);
      last = now;
      each();
      if (now - start < span * 1000) {
        requestAnimationFrame(count);
      } else {
        gaps.sort((a, b) => a - b);
        done({seconds: (now - start) / 1000, frames, medianGap: gaps[gaps.length >> 1],
              slowestGap: gaps[gaps.length - 1]});
      }
    }
    requestAnimationFrame(count);
  }
  countFrames(1, () => {}, (paused) => {
    const speed = document.getElementById('speed');
    speed.value = '0';
    speed.dispatchEvent(new Event('change'));
    document.getElementById('play').click();
    const shown = new Set();
    countFrames(seconds, () => shown.add(document.body.dataset.frame), (playing) => {
      playing.shown = shown.size;
      playing.pausedFrames = paused.frames / paused.seconds;
      resolve(JSON.stringify(playing));
    });
  });
})
"""


class DevTools:
    """The DevTools protocol over the pipe Chromium opens on fds 3 and 4."""

    def __init__(self, to_browser, from_browser):
        self.to_browser = to_browser
        self.from_browser = from_browser
        self.next_id = 0
        self.buffer = b""

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]

    def read(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed the DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)


def print_profile(profile, frames):
    """The script's time a frame shown (all but the browser's own work and
    idling), then the ten functions with the most self time."""
    nodes = {node["id"]: node for node in profile["nodes"]}
    spent = {}
    for sample, delta in zip(profile["samples"], profile["timeDeltas"]):
        frame = nodes[sample]["callFrame"]
        name = frame["functionName"] or "(anonymous)"
        if frame["lineNumber"] >= 0:
            name += f" line {frame['lineNumber'] + 1}"
        spent[name] = spent.get(name, 0) + delta / 1000
    whole = sum(spent.values())
    script = whole - spent.get("(idle)", 0) - spent.get("(program)", 0)
    print(f"  the page's script: {script / max(1, frames):.2f} ms a frame shown")
    for name, ms in sorted(spent.items(), key=lambda item: -item[1])[:10]:
        print(f"  {ms:8.0f} ms {100 * ms / whole:5.1f}%  {name}")


def move_above_10(fd):
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return moved


def main():
    arguments = sys.argv[1:]
    profiling = bool(arguments) and arguments[0] == "--profile"
    if profiling:
        arguments.pop(0)
    if len(arguments) not in (1, 2):
        sys.exit(__doc__)
    page = pathlib.Path(arguments[0]).resolve()
    seconds = float(arguments[1]) if len(arguments) == 2 else 5.0
    profile = tempfile.mkdtemp(prefix="page-frame-rate-")
    commands_read, commands_write = os.pipe()
    replies_read, replies_write = os.pipe()
    # Chromium's ends go to fds 3 and 4 in the child; moved above 10 first so
    # that putting one in place cannot close the other.
    commands_read, replies_write = (move_above_10(commands_read), move_above_10(replies_write))

    def pipes_on_3_and_4():
        os.dup2(commands_read, 3)
        os.dup2(replies_write, 4)

    browser = subprocess.Popen(
        [CHROMIUM, "--remote-debugging-pipe", "--no-sandbox", "--no-first-run",
         "--no-default-browser-check", "--disable-gpu", "--user-data-dir=" + profile,
         "--window-size=1200,1000", "about:blank"],
        pass_fds=(3, 4), preexec_fn=pipes_on_3_and_4,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(commands_read)
    os.close(replies_write)
    try:
        tools = DevTools(commands_write, replies_read)
        target = tools.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = tools.call("Target.attachToTarget",
                             {"targetId": target, "flatten": True})["sessionId"]
        tools.call("Page.navigate", {"url": page.as_uri()}, session)
        deadline = time.monotonic() + 60
        while True:
            ready = tools.call("Runtime.evaluate",
                               {"expression": "document.body && document.body.dataset.ready",
                                "returnByValue": True}, session)["result"].get("value")
            if ready == "true":
                break
            if time.monotonic() > deadline:
                raise RuntimeError("the page did not get ready within 60 s")
            time.sleep(0.2)
        if profiling:
            tools.call("Profiler.enable", {}, session)
            tools.call("Profiler.start", {}, session)
        result = tools.call("Runtime.evaluate",
                            {"expression": MEASURE % seconds, "awaitPromise": True,
                             "returnByValue": True}, session)["result"]["value"]
        figures = json.loads(result)
        print(f"{page.name}: {figures['shown'] / figures['seconds']:.1f} frames a second shown, "
              f"{figures['frames'] / figures['seconds']:.1f} browser frames a second "
              f"({figures['pausedFrames']:.1f} paused), over {figures['seconds']:.1f} s; "
              "between browser frames "
              f"{figures['medianGap']:.1f} ms median, {figures['slowestGap']:.1f} ms at most")
        if profiling:
            print_profile(tools.call("Profiler.stop", {}, session)["profile"], figures["shown"])
    finally:
        browser.terminate()
        try:
            browser.wait(timeout=10)
        except subprocess.TimeoutExpired:
            browser.kill()
            browser.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
