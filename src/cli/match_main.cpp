// formicor-match: the process that runs formicor-run's contest, or the
// contest behind a window. It loads the colonies and calls them; the program
// that started it supervises it, shows what it tells and says why it ended if
// it ends before its time.
#include "fork_start.h"
#include "match_messages.h"
#include "run_loop.h"

#include "contest/contest_server.h"
#include "core/host/fault_guard.h"
#include "core/host/plugin_library.h"
#include "match/inherited_ends.h"
#include "match/match_kind.h"
#include "match/match_page.h"
#include "match/message_pipe.h"
#include "match/sandbox.h"
#include "replay/byte_stream.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>

namespace {

formicor::match::MatchPage *page = nullptr;

// Ends the process for a reason the supervisor reads from the page.
[[noreturn]] void EndFor(formicor::match::MatchEnding ending) {
    page->Ending.store(static_cast<int32_t>(ending), std::memory_order_release);
    std::_Exit(1);
}

// Enters the sandbox before any colony code runs, saying on standard error
// which layer is left out; ends the process when a layer is missing and the
// user required them all.
void EnterSandboxOrEnd(const formicor::match::SandboxChoice &choice,
                       const formicor::match::SandboxReach &reach) {
    using namespace formicor::match;
    if (!choice.Enabled) {
        return;
    }
    const std::vector<MissingLayer> missing = formicor::match::EnterSandbox(choice, reach);
    if (SystemHasSandbox()) {
        for (const MissingLayer &layer : missing) {
            std::fprintf(stderr, "formicor-match: the sandbox's %s layer is left out: %s\n",
                         LayerName(layer.Layer), layer.Reason.c_str());
        }
    }
    if (choice.Required && !missing.empty()) {
        EndFor(MatchEnding::SandboxRefused);
    }
}

// The colony files of a run, as the loader will name them.
std::vector<std::string> RunFiles(const formicor::cli::RunOptions &options) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    std::vector<std::string> files;
    for (const std::string &plugin : options.plugins) {
        files.push_back(std::filesystem::absolute(folder / plugin, error).string());
    }
    return files;
}

} // namespace

int main(int argc, char **argv) {
    using namespace formicor;
    const std::optional<match::InheritedEnds> ends = match::TakeInheritedEnds(argc, argv);
    if (!ends) {
        std::fputs("formicor-match: runs only when started by formicor-run\n", stderr);
        return 2;
    }
    page = ends->page;
    match::ReportEndingsIn(*page);
    KeepCallSiteIn(page->Site);
    std::set_new_handler([] { EndFor(match::MatchEnding::OutOfMemory); });

    match::MessageReceiver commands(ends->commands);
    std::optional<std::vector<uint8_t>> start;
    while (!(start = commands.Next()) && !commands.Closed()) {
        commands.Wait(-1);
    }
    if (!start) {
        return 0;
    }
    try {
        match::RingWriter messages(page->Messages);
        if (!start->empty() && (*start)[0] == static_cast<uint8_t>(match::MatchKind::Contest)) {
            const ContestCommand open = DecodeContestCommand(*start);
            EnterSandboxOrEnd(open.Sandbox,
                              {open.ReadableFiles, open.ReadableFolders, open.CopiesFolder});
            ServeContest(*start, commands, messages);
            return 0;
        }
        const cli::StartCommand command = cli::DecodeStart(*start);
        const cli::RunOptions &options = command.options;
        SetCallTimeLimit(options.callTimeout);
        SetLoadTimeLimit(options.loadTimeout);
        if (!command.copiesFolder.empty()) {
            KeepPrivateCopiesIn(command.copiesFolder);
        }
        // The replay a run goes on from is read before the sandbox is
        // entered, which leaves it out of reach.
        std::optional<replay::ReplayReader> reader;
        std::optional<cli::ForkStart> fork;
        if (options.from) {
            reader.emplace(replay::ReplayReader::Open(*options.from));
            fork.emplace(cli::ForkStart{*reader, *options.at});
        }
        // A fork may run the recorded libraries again up to its frame.
        std::vector<std::string> readable = RunFiles(options);
        if (reader) {
            const std::vector<std::string> recorded =
                cli::RecordedLibraries(reader->Header(), std::filesystem::current_path());
            readable.insert(readable.end(), recorded.begin(), recorded.end());
        }
        EnterSandboxOrEnd({!options.noSandbox, options.requireSandbox, options.memoryLimitMb},
                          {readable, {}, command.copiesFolder});
        cli::StreamedReport report(messages);
        cli::RunContest(options, report, command.seed, fork ? &*fork : nullptr);
    } catch (const FormatError &error) {
        std::fprintf(stderr, "formicor-match: %s\n", error.what());
        return 2;
    }
    return 0;
}
