// formicor-run: a Formicor contest without a window.
#include "console.h"
#include "progress_line.h"
#include "run_loop.h"
#include "run_options.h"
#include "run_output.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kUsageError = 2;

constexpr const char *kHelp = R"(Usage: formicor-run [OPTION]... [PLUGIN]...
Runs a Formicor contest without a window and prints what happens.

The plug-in files are loaded into slots 0, 1, 2 ... in the order given; the
slot is the colony's team, which fixes its home and colour. A path is taken as
given, relative to the current folder, and never looked up in the system's
library folders. A file that fails to load leaves its slot empty and the run
goes on. Only the first 12 files are used. With no file the arena holds ground
only.

The arena is then generated and frames 1 to N run; frame 1 is the frame that
Restart runs at once in the window.

Options:
  --frames N   run N frames in all, N >= 1 (default 1000)
  --seed S     seed the arena's random source with S (0 to 18446744073709551615);
               without it the seed is taken from the clock
  --log        print every event-log line as it is written
  --every K    print the standings after every K-th frame too (K >= 1)
  --json       print JSON Lines instead of text
  -h, --help   show this help and exit
An option's value may also be attached with '=' (--frames=200); "--" ends the
options.

Standard output, text: with --log, each event-log line as the frame number, a
tab and the line. After the last frame (and every K-th frame with --every) the
standings: a header line, then one line per loaded colony in team order with
the frame, the team, the colony name, its count (ants and eggs) and its energy
(their energy sum), the figures of the window's colony panel.

Standard output, --json: one object per line.
  {"seed": S, "plugins": [{"team": T, "file": "...", "loaded": B, "name": "..."}, ...]}
  {"frame": F, "log": "..."}       each event-log line, with --log only
  {"frame": F, "colonies": [{"team": T, "name": "...", "count": C, "energy": E,
    "born": B, "eggs_lost": L, "starved": S, "killed": K,
    "fights_won": W, "fights_lost": X}, ...]}
  {"frame": F, "fault": "..."}     a plug-in fault; frame 0 while loading
A colony's record also counts what happened to it since the arena was built:
eggs hatched (born) and eggs that could not hatch (eggs_lost), ants that
starved, ants killed by other ants or hatching eggs, fights won and lost.
Every text is valid UTF-8; bytes that are not become U+FFFD.

A fault inside a plug-in ends its frame where it happens, as in the window: the
rest of that frame is skipped, the fault is reported and the run goes on with
the next frame. Standings due after such a frame show the totals of the last
frame that completed (zeros if none has). A fault inside a plug-in's AIInfo
leaves that file's slot empty.

Standard error: loading messages, the seed in use, plug-in faults and, at the
end, the frames run, the wall time, frames per second and ant steps per second
(ants on the field at the start of each frame). On a terminal a progress line
shows how far a long run is. The same seed and the same plug-in files give the
same standard output, byte for byte.

Exit status: 0 after a run (also with failed loads or plug-in faults), 2 for a
bad command line.
)";

void PrintSummary(const formicor::cli::RunSummary &summary) {
    const double seconds = summary.seconds > 0 ? summary.seconds : 1e-9;
    std::fprintf(stderr,
                 "formicor-run: %d frames in %.3f s: %.0f frames/s, %.0f ant steps/s "
                 "(seed %s",
                 summary.frames, summary.seconds, summary.frames / seconds,
                 static_cast<double>(summary.antSteps) / seconds,
                 std::to_string(summary.seed).c_str());
    if (summary.faults > 0) {
        std::fprintf(stderr, "; plug-in faults: %d", summary.faults);
    }
    std::fputs(")\n", stderr);
}

} // namespace

int main(int argc, char **argv) {
    using namespace formicor::cli;
    const ParsedOptions parsed = ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "formicor-run: %s (see formicor-run --help)\n", parsed.error.c_str());
        return kUsageError;
    }
    const RunOptions &options = parsed.options;
    if (options.help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    UseBinaryMode(stdout);
    const auto output =
        options.json ? MakeJsonOutput(stdout) : MakeTextOutput(stdout, options.frames);
    ProgressLine progress(stderr, IsTerminal(stderr), options.frames);
    const RunSummary summary = RunContest(options, {*output, stderr, progress, IsTerminal(stdout)});
    std::fflush(stdout);
    PrintSummary(summary);
    return 0;
}
