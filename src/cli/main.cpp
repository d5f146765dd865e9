// formicor-run: a Formicor contest without a window.
#include "console.h"
#include "core/host/fault_guard.h"
#include "progress_line.h"
#include "replay/byte_stream.h"
#include "replay/sha256.h"
#include "replay/whole_file.h"
#include "replay_page/replay_page.h"
#include "replay_playback.h"
#include "run_loop.h"
#include "run_options.h"
#include "run_output.h"
#include "run_printer.h"

#include "core/world/random_source.h"
#include "supervised_run.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The exit statuses main returns. kUsageError and kLoadFailed share the value 2, the status the
// help text gives to both a bad command line and a failed --strict load or sandbox.
constexpr int kWriteFailed = 1;
constexpr int kUsageError = 2;
constexpr int kLoadFailed = 2;
constexpr int kStoppedOnFault = 3;
constexpr int kMatchEnded = 4;

// Printed unchanged on standard output for -h or --help. main's returns below follow the exit
// statuses it lists.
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
  --record FILE
               record the contest into the replay FILE
  --replay FILE
               print the contest recorded in FILE as its run printed it with
               the same --log, --json and --every; loads no plug-in
  --html OUT   with --replay FILE: write OUT, one HTML file that plays the
               recorded contest in a web browser (the field, a timeline, the
               scoreboard; OUT#frame=K opens frame K), instead of printing it;
               it needs no network and no other file. With --record FILE: write
               the page of the recording once the run is over
  --from FILE --at K
               go on from frame K of the replay FILE with the plug-in files
               given (the recorded ones or new versions) in slots 0, 1, 2 ...
               and run frames K+1 to N (--frames N; default: the replay's last
               frame). Each slot whose library differs from the recorded one,
               and each recorded colony given no library, is named on
               standard error
  --call-timeout MS
               end a plug-in call that has not returned after MS milliseconds
               as a plug-in fault (default 2000; 0: no limit). On Windows no
               call is ended: the limit only decides when a match that makes
               no progress is stopped (see The match process)
  --load-timeout MS
               a library whose start-up and shutdown code, tried in a child
               process before it is loaded, has not finished after MS
               milliseconds fails to load (default 10000; 0: no limit). On
               Windows no library is tried: the limit only decides when a
               match stuck in loading is stopped
  --stop-on-fault
               end the run at the first plug-in fault (exit status 3)
  --disqualify-on-fault
               a contest rule: a colony's first fault disqualifies it (see
               Disqualification below); not with --stop-on-fault
  --sha256 HEX the SHA-256 the next plug-in file must have, in the order of
               the files (the first --sha256 for the first file, and so on):
               a file whose contents differ is refused, exit status 2, and no
               frame runs. Command lines made by formicor-tournament carry one
               per file, so that a result is never credited to another version
  --stop-when-decided
               end the run, with the standings of that frame marked final,
               at the first frame after which the colonies' places can no
               longer change: of two or more colonies at most one is neither
               disqualified nor without ants and eggs (and no two colonies
               disqualified at the same frame both have some left)
  --strict     end the run before any frame when a plug-in file fails to load
               (exit status 2)
  --no-guard   call plug-ins unguarded and in this process, for a debugger or
               a core dump: a fault ends the process as it would without the
               runner's guard, and the libraries are loaded in place, untried,
               with no time limit (and no sandbox)
  --no-sandbox run the match process without its sandbox, for debugging
  --require-sandbox
               end the run with exit status 2 before any colony is loaded when
               a layer of the sandbox cannot be set up
  --memory-limit MB
               the match process's address space limit in MiB (default 2048;
               0: none)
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
                                   a file that did not load adds "reason": "...",
                                   what stopped it (a replay keeps no reason)
  {"frame": F, "log": "..."}       each event-log line, with --log only
  {"frame": F, "colonies": [{"team": T, "name": "...", "count": C, "energy": E,
    "born": B, "eggs_lost": L, "starved": S, "killed": K,
    "fights_won": W, "fights_lost": X}, ...]}
  {"frame": F, "fault": "..."}     a plug-in fault; frame 0 while loading
With --disqualify-on-fault, a disqualified colony's record also holds
"disqualified": F (the frame) and "fault": "..." (the fault that did it).
Standings that end the run before its last frame (--stop-when-decided, or a
match process that ends under --disqualify-on-fault, see below) add
"final": true.
A colony's record also counts what happened to it since the arena was built:
eggs hatched (born) and eggs that could not hatch (eggs_lost), ants that
starved, ants killed by other ants or hatching eggs, fights won and lost.
Every text is valid UTF-8; bytes that are not become U+FFFD.

A fault inside a plug-in ends its frame where it happens, as in the window: the
rest of that frame is skipped, the fault is reported and the run goes on with
the next frame. Standings due after such a frame show the totals of the last
frame that completed (zeros if none has). A fault inside a plug-in's AIInfo
leaves that file's slot empty. Faults are: a fault signal (SIGSEGV, SIGBUS,
SIGFPE, SIGILL, SIGABRT from abort or a failed assert), a C++ exception leaving
the plug-in, a call past the time limit, and an operation called through the
table of an ant that is not the one being stepped. A fault is reported as
  The plug-in of NAME (team T) failed in ExecAI at frame F with signal SIGSEGV
  (invalid memory access) at address 0x0, code at FILE+0x1139 (ExecAI+0x19);
  its ant was at cell (X, Y).
  ... failed in ExecAI at frame F with no return within the time limit of
  2000 ms; its ant was at cell (X, Y).
giving the faulting address, the offset of the faulting code in its library
and the exported symbol around it, as far as the system can tell. A library
whose start-up code faults, aborts, exits or hangs (tried first in a child
process), or a file that is not a regular file, fails to load like a missing
one. The libraries are loaded from private copies, so a file may be rebuilt
while it is in use. Loaded libraries are never unloaded: the system releases
them at exit.
On Windows the fault signals are the structured exceptions
(EXCEPTION_ACCESS_VIOLATION and the others); abort(), a failed assert and a
call past the time limit are no plug-in faults there but end the match
process, and libraries are loaded in place, untried: start-up code that
aborts, exits or hangs ends the match process too.

Disqualification (--disqualify-on-fault), the rule for contests: at a
colony's first fault of any kind the colony is out. Its slot plays from then
on as an empty slot does (its ants call no plug-in, pay their upkeep and die
out; its eggs hatch as usual), one log line says it is disqualified instead of
a "No AI available" line for each of its ants, and the frame goes on with the
next ant: the other colonies play on. The faulting ant's step ends at the
fault. Its standings record names the frame; a tournament ranks a disqualified
colony below every other one, a later disqualification above an earlier. When
the match process ends inside a colony's call (see below), that colony is
disqualified at that frame, the others keep the figures of the last frame
done, those standings are printed as the final ones and the exit status is 0;
a match process that ends anywhere else ends the run as without the option.

The match process: the plug-ins are loaded and called only in a process of
their own, formicor-match, which this program starts and supervises; it prints
what the match tells, frame by frame. Whatever a plug-in does to that process
(exit or _exit, a fault the guard cannot catch, signals blocked, a thread of
its own that faults, memory exhausted, a hang inside the C library; on Windows
also abort() and a call that never returns), every frame told before is kept
(output, JSON, recording), one line names where the match was and why it
ended, e.g.
  The match process ended in ExecAI of NAME (team T) at frame F: signal
  SIGSEGV (Segmentation fault).
  (on Windows: ... at frame F: abort() called.)
(with --json also as a fault line), and the run ends with exit status 4. A
match that makes no progress (no plug-in call begun, no frame told) for the
call time limit and as long again, at least 2 s more, is stopped ("no answer
within N ms"); with --call-timeout 0 it is never stopped. While a library is
loaded, the load time limit takes the place of the call time limit (with
--load-timeout 0 a load is never stopped). The match never outlives this
program. On Linux the private copies are kept in a folder of the
runner's, removed however the match ends.

The sandbox (Linux): before any colony code runs, the match process gives up
for good what a colony has no need of. It reads only the plug-in files named,
the system's library folders and its folder of private copies (the one place
it may write); it has a network namespace of its own with no interface up
(or, where namespaces are refused, no socket but a local one); it starts no
process and no program and cannot trace or signal another process, change
namespaces, mounts or limits (such calls fail with EPERM, silently); its core
files are off, its address space (--memory-limit), file size, descriptors and
processes bounded. A layer the system refuses is left out with one line on
standard error naming it ("the sandbox's network layer is left out: ..."),
and the match plays with the others, unless --require-sandbox. Windows has no
sandbox.

Standard error: loading messages, the seed in use, plug-in faults, whatever a
plug-in prints to standard output and, at the end, the frames run, the wall
time, frames per second and ant steps per second (ants on the field at the
start of each frame), and how far a run is ("frame F of N" and the share
done): on a terminal in one line rewritten a few times a second, elsewhere
in a line of its own every 10 seconds once a run has lasted that long. The
same seed and the same plug-in files give the same standard output, byte for
byte. Each standings block and each line is written out as soon as it is
made, so an interrupted run keeps what it printed.
In the text output and on standard error, control characters in names and log
texts are shown escaped (\n, \t, \\, \x1b, \u009b); JSON escapes them itself.

Exit status: 0 after a run (also with failed loads or plug-in faults), 1 when
the recording, the results or the --html page could not be written (a full
disk, say; a recording and a page are written whole or not at all; a folder
that is missing or may not be written is found before the run, which is then
not played), 2 for a
bad command line, a plug-in file whose SHA-256 is not the one --sha256
expects, with --strict a file that failed to load, with
--require-sandbox a layer of the sandbox that could not be set up, or a replay
file that is not a regular file, is damaged (a checksum covers every byte),
truncated, of another format version or not a replay (found before anything
is printed), 3 for a run ended by --stop-on-fault, 4 when the match process
ended or was stopped before the run was over.
)";

// The clamp to 1e-9 s keeps the rates finite for a run that took no measurable time; the unclamped
// time is still what gets printed. For example, 1000 frames in 2 s give 500 frames/s. The uint64_t
// seed goes through std::to_string, so no printf length modifier is needed for it.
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

// The plug-in files whose contents are not the ones --sha256 expects, each
// named with both digests; empty when all agree.
std::string ChangedFiles(const formicor::cli::RunOptions &options) {
    std::string changed;
    // Digest k belongs to plug-in file k, so this needs at least as many files as --sha256 values.
    // A file that cannot be read gets the word "unreadable", which never matches a digest, so the
    // file is refused. The two strings are compared exactly.
    for (size_t k = 0; k < options.sha256.size(); ++k) {
        const std::string &file = options.plugins[k];
        const std::optional<formicor::Sha256Digest> digest = formicor::Sha256OfFile(file);
        const std::string found = digest ? formicor::HexDigest(*digest) : "unreadable";
        if (found != options.sha256[k]) {
            // Every mismatch is gathered, joined with "; ", so a single message names them all.
            changed += (changed.empty() ? "" : "; ") + file + " has SHA-256 " + found +
                       ", not the expected " + options.sha256[k];
        }
    }
    return changed;
}

// The page of the replay the run recorded; false, with a message, when it
// could not be written.
bool WriteRecordedPage(const std::string &replay, const std::string &page) {
    // Reopens the finished recording from its file and renders it. Any std::runtime_error from
    // opening or writing becomes false plus one line on standard error, and main turns that into
    // exit status 1.
    try {
        formicor::replay::ReplayReader reader = formicor::replay::ReplayReader::Open(replay);
        formicor::page::WriteReplayPage(reader, page);
        return true;
    } catch (const std::runtime_error &error) {
        std::fprintf(stderr, "formicor-run: the page was not written: %s\n", error.what());
        return false;
    }
}

// Why the recording or the page of a run that plays could not be written,
// found before the run, so that a long contest is not played for nothing;
// empty when both can be.
std::optional<std::string> OutputFileRefusal(const formicor::cli::RunOptions &options) {
    // With --replay nothing is recorded. The --html page written then is not checked here; a
    // failure to write it is caught in main's try block instead.
    if (options.replay) {
        return std::nullopt;
    }
    // Checks the recording before the page and returns the first refusal found, so only one reason
    // is printed.
    for (const std::optional<std::string> &file : {options.record, options.html}) {
        if (file) {
            if (std::optional<std::string> refusal = formicor::WholeFileRefusal(*file)) {
                return refusal;
            }
        }
    }
    return std::nullopt;
}

// Names the replay file with its problem and gives status 2, the status the help text assigns to a
// damaged or foreign replay.
int ReplayError(const std::string &file, const std::string &problem) {
    std::fprintf(stderr, "formicor-run: %s: %s\n", file.c_str(), problem.c_str());
    return kUsageError;
}

} // namespace

int main(int argc, char **argv) {
    using namespace formicor::cli;
    // argv[0], the program name, is skipped. The parser gets only the arguments, and any error
    // comes back as text instead of an exit.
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
    // The digest check comes before any output, guard setting or loading, so a changed file means
    // no frame runs and nothing is printed on standard output.
    const std::string changed = ChangedFiles(options);
    if (!changed.empty()) {
        std::fprintf(stderr,
                     "formicor-run: refused: %s (the file changed since the command was made)\n",
                     changed.c_str());
        return kUsageError;
    }
    // This runs before the guard is set and before standard output is taken over, so a refused
    // output file leaves the contest unplayed.
    if (const std::optional<std::string> refusal = OutputFileRefusal(options)) {
        std::fprintf(stderr, "formicor-run: %s; nothing was played\n", refusal->c_str());
        return kWriteFailed;
    }
    // These settings are made once, before any replay is read or any plug-in is loaded, and apply
    // to this process's later calls.
    formicor::SetFaultGuardEnabled(!options.noGuard);
    formicor::SetCallTimeLimit(options.callTimeout);
    formicor::SetLoadTimeLimit(options.loadTimeout);
    // From here on, every result line goes to results, the stream this call returns.
    std::FILE *results = TakeOverStandardOutput();
    UseBinaryMode(results);
    // --replay takes precedence; otherwise --from is the replay to read. Both are opened the same
    // way below.
    const std::optional<std::string> replayFile = options.replay ? options.replay : options.from;
    // Declared outside the try block because forkFrame points into what Seek returns from this
    // reader, and that pointer is used until main ends.
    std::optional<formicor::replay::ReplayReader> reader;
    // A copy, so that a fork can change the frame count without touching the parsed options, which
    // still hold what the user gave.
    RunOptions run = options;
    const formicor::replay::ReplayFrame *forkFrame = nullptr;
    try {
        if (replayFile) {
            reader.emplace(formicor::replay::ReplayReader::Open(*replayFile));
        }
        // --replay with --html only writes the page. Nothing is printed on standard output and no
        // contest runs.
        if (options.replay && options.html) {
            formicor::page::WriteReplayPage(*reader, *options.html);
            return 0;
        }
        if (options.replay) {
            // The text output is told the replay's last frame as the run length, the value it
            // would have had when the run was first printed.
            const auto output = options.json ? MakeJsonOutput(results)
                                             : MakeTextOutput(results, reader->LastFrame());
            PlayReplay(options, *reader, *output, stderr);
            std::fflush(results);
            return 0;
        }
        if (options.from) {
            // If the replay's last frame is 1000 and the run has --at 400 without --frames,
            // run.frames becomes 1000 and frames 401 to 1000 are played.
            forkFrame = &reader->Seek(*options.at);
            run.frames = options.framesGiven ? options.frames : reader->LastFrame();
        }
    } catch (const formicor::FormatError &error) {
        // Anything already written to results is flushed before the error line, and the replay
        // file is named in it. replayFile is always set when this can be thrown, because only
        // replay reading and page writing happen in the block.
        std::fflush(results);
        return ReplayError(*replayFile, error.what());
    } catch (const std::runtime_error &error) {
        // Only the page is written in this block without a FormatError.
        std::fprintf(stderr, "formicor-run: the page was not written: %s\n", error.what());
        return kWriteFailed;
    }
    // The fork must run at least one frame past --at. --at 500 with --frames 500 is refused with
    // status 2 before any output object is made.
    if (forkFrame != nullptr && run.frames <= *options.at) {
        std::fprintf(stderr, "formicor-run: --frames %d is not after --at %d\n", run.frames,
                     *options.at);
        return kUsageError;
    }
    // Both outputs and the progress line are built with run.frames, which is the fork-adjusted
    // count.
    const auto output = run.json ? MakeJsonOutput(results) : MakeTextOutput(results, run.frames);
    ProgressLine progress(stderr, IsTerminal(stderr), run.frames);
    RunPrinter printer(run, *output, results, stderr, progress, IsTerminal(results));
    // A fork keeps the recorded seed so the arena it continues is the recorded one. Otherwise the
    // --seed value is used, or a clock seed when none was given.
    const uint64_t seed =
        forkFrame != nullptr ? reader->Header().Seed : run.seed.value_or(formicor::ClockSeed());
    // The colonies run in a match process of their own, unless the user
    // asked for them in this one (for a debugger).
    if (!run.noGuard) {
        // RunSupervised is handed the same printer, so the rest of main treats both paths alike.
        RunSupervised(run, seed, printer);
    } else {
        // The in-process path builds the fork start from the open reader and the --at frame.
        // Without --from it passes null, and the contest then starts from frame 1.
        std::optional<ForkStart> fork;
        if (forkFrame != nullptr) {
            fork.emplace(ForkStart{*reader, *options.at});
        }
        RunContest(run, printer, seed, fork ? &*fork : nullptr);
    }
    // The printer's summary decides both the standard-error report and the exit status below.
    const RunSummary summary = printer.Finish();
    PrintSummary(summary);
    // A run that played no frame recorded no contest to show.
    const bool played = summary.end != RunEnd::LoadFailed && summary.end != RunEnd::SandboxRefused;
    // The page is tried only when --html was given, a contest was played and the recording was
    // written. options.record is dereferenced here, so this path needs --record whenever --html
    // comes without --replay. A failed recording skips the page, and the recordError already makes
    // the status 1.
    const bool pageWritten = !options.html || !played || !summary.recordError.empty() ||
                             WriteRecordedPage(*options.record, *options.html);
    // A load failure and a sandbox refusal give 2, --stop-on-fault gives 3, a match process that
    // ended gives 4, and a refused fork gives 2. Any other end gives 0, unless the recording, the
    // output or the page failed, which gives 1.
    switch (summary.end) {
    case RunEnd::LoadFailed:
    case RunEnd::SandboxRefused:
        return kLoadFailed;
    case RunEnd::StoppedOnFault:
        return kStoppedOnFault;
    case RunEnd::MatchEnded:
        return kMatchEnded;
    case RunEnd::ForkRefused:
        return kUsageError;
    default:
        return summary.recordError.empty() && summary.outputError.empty() && pageWritten
                   ? 0
                   : kWriteFailed;
    }
}
