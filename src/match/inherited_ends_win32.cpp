#include "inherited_ends.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>

namespace formicor::match {

namespace {

MatchPage *reportedPage = nullptr;

// The C runtime's abort() raises SIGABRT, then ends the process with exit
// status 3. Status 3 stays; the page tells that it was abort().
void OnAbort(int) {
    reportedPage->Ending.store(static_cast<int32_t>(MatchEnding::Aborted),
                               std::memory_order_release);
    std::_Exit(3);
}

// The handle whose value is text, as MatchProcess::Start wrote it.
HANDLE HandleFrom(const char *text) {
    char *end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end != text && *end == '\0' ? reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value))
                                       : nullptr;
}

} // namespace

std::optional<InheritedEnds> TakeInheritedEnds(int argc, char **argv) {
    if (argc != 3) {
        return std::nullopt;
    }
    const HANDLE commands = HandleFrom(argv[1]);
    const HANDLE mapping = HandleFrom(argv[2]);
    if (commands == nullptr || mapping == nullptr) {
        return std::nullopt;
    }
    void *mapped = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(MatchPage));
    if (mapped == nullptr) {
        return std::nullopt;
    }
    CloseHandle(mapping);
    // Nothing that a plug-in starts inherits the pipe.
    SetHandleInformation(commands, HANDLE_FLAG_INHERIT, 0);
    return InheritedEnds{static_cast<MatchPage *>(mapped),
                         reinterpret_cast<StreamHandle>(commands)};
}

void ReportEndingsIn(MatchPage &page) {
    reportedPage = &page;
    std::signal(SIGABRT, OnAbort);
    // A crash ends the process with its exception's code at once, with no
    // dialog box left waiting for a click.
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

} // namespace formicor::match
