#include "match_process.h"

#include "core/host/windows_exception.h"

#include <windows.h>

#include <new>
#include <vector>

namespace formicor::match {

struct MatchProcess::System {
    HANDLE process = nullptr;
    // Holds the process: closing it (this program ending, however it ends)
    // kills the match.
    HANDLE job = nullptr;
    HANDLE mapping = nullptr;
    HANDLE commands = nullptr; // the writing end
};

namespace {

// The exit code the supervisor gives a match it kills.
constexpr UINT kKilledStatus = 1;

std::string SystemError(const std::string &what) {
    return what + " (system error " + std::to_string(GetLastError()) + ")";
}

// An exit code that is an exception's code: one with a name, or an error
// status of the system (0xC0000000 and up, below the codes that programs
// raise themselves).
bool IsExceptionCode(DWORD code) {
    return WindowsExceptionName(code) != nullptr || (code & 0xF0000000U) == 0xC0000000U;
}

ProcessEnd EndOf(HANDLE process) {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return ProcessEnd{IsExceptionCode(code), static_cast<int>(code)};
}

// A copy of handle that a child may inherit; nullptr when there is none.
HANDLE InheritableCopy(HANDLE handle) {
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    return copy;
}

// A job that kills what it holds once its last handle closes.
HANDLE KillingJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) {
        return nullptr;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

// The handles a child inherits, and those alone: the program's other
// inheritable handles (and those that other threads make inheritable
// meanwhile) stay out of it. The copies are closed when this goes.
class InheritedHandles {
  public:
    InheritedHandles() = default;
    ~InheritedHandles() {
        if (attributes_ != nullptr) {
            DeleteProcThreadAttributeList(attributes_);
        }
        for (HANDLE handle : handles_) {
            CloseHandle(handle);
        }
    }
    InheritedHandles(const InheritedHandles &) = delete;
    InheritedHandles &operator=(const InheritedHandles &) = delete;

    // An inheritable copy of handle, listed; nullptr when there is none.
    HANDLE Add(HANDLE handle) {
        HANDLE copy = InheritableCopy(handle);
        if (copy != nullptr) {
            handles_.push_back(copy);
        }
        return copy;
    }

    // The attribute list that names the handles, for CreateProcess; nullptr
    // when it cannot be made.
    LPPROC_THREAD_ATTRIBUTE_LIST Attributes() {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        auto *list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) {
            return nullptr;
        }
        attributes_ = list;
        if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                       handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
            return nullptr;
        }
        return list;
    }

  private:
    std::vector<HANDLE> handles_;
    std::vector<uint8_t> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST attributes_ = nullptr;
};

} // namespace

MatchProcess::MatchProcess() : system_(std::make_unique<System>()) {}

std::unique_ptr<MatchProcess> MatchProcess::Start(const std::filesystem::path &program,
                                                  std::string &error) {
    const std::wstring path = program.wstring();
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = SystemError(program.string() + ": cannot be found");
        return nullptr;
    }
    std::unique_ptr<MatchProcess> match(new MatchProcess);
    System &system = *match->system_;
    // The page lives in the paging file; nobody else can name it.
    system.mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(MatchPage), nullptr);
    void *mapped = system.mapping != nullptr
                       ? MapViewOfFile(system.mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(MatchPage))
                       : nullptr;
    if (mapped == nullptr) {
        error = SystemError("cannot make the match's shared page");
        return nullptr;
    }
    match->page_ = new (mapped) MatchPage;
    match->ring_.emplace(match->page_->Messages);
    HANDLE commandsRead = nullptr;
    if (!CreatePipe(&commandsRead, &system.commands, nullptr, 1U << 16U)) {
        error = SystemError("cannot make the match's command pipe");
        return nullptr;
    }
    match->sender_ = MessageSender(reinterpret_cast<StreamHandle>(system.commands));

    InheritedHandles inherited;
    HANDLE childCommands = inherited.Add(commandsRead);
    CloseHandle(commandsRead);
    HANDLE childPage = inherited.Add(system.mapping);
    // Whatever the match prints goes where this program's standard error
    // goes, as on POSIX, where the runner's standard output is standard
    // error by the time the match starts.
    HANDLE input = inherited.Add(GetStdHandle(STD_INPUT_HANDLE));
    HANDLE errors = inherited.Add(GetStdHandle(STD_ERROR_HANDLE));
    LPPROC_THREAD_ATTRIBUTE_LIST attributes = inherited.Attributes();
    if (childCommands == nullptr || childPage == nullptr || attributes == nullptr) {
        error = SystemError("cannot hand the match its pipe and page");
        return nullptr;
    }
    // The inherited handles keep their values in the child, which is told
    // them as its two arguments, in decimal: the command pipe's reading end,
    // then the page's mapping.
    std::wstring commandLine = L"\"" + path + L"\" " +
                               std::to_wstring(reinterpret_cast<uintptr_t>(childCommands)) + L" " +
                               std::to_wstring(reinterpret_cast<uintptr_t>(childPage));
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    startup.StartupInfo.hStdOutput = errors;
    startup.StartupInfo.hStdError = errors;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION started{};
    // Started suspended, so that it is in the job before it runs any code.
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                        &startup.StartupInfo, &started)) {
        error = SystemError("cannot start " + program.string());
        return nullptr;
    }
    system.process = started.hProcess;
    system.job = KillingJob();
    if (system.job == nullptr || !AssignProcessToJobObject(system.job, started.hProcess)) {
        error = SystemError("cannot bind the match's life to this program's");
        CloseHandle(started.hThread);
        return nullptr;
    }
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    return match;
}

MatchProcess::~MatchProcess() {
    if (system_->process != nullptr && !end_) {
        Kill();
        Reap(0);
    }
    for (HANDLE handle : {system_->commands, system_->process, system_->job}) {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
    if (page_ != nullptr) {
        UnmapViewOfFile(page_);
    }
    if (system_->mapping != nullptr) {
        CloseHandle(system_->mapping);
    }
}

bool MatchProcess::WaitForEnd(std::chrono::microseconds timeout) {
    // The system waits in whole milliseconds.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout);
    if (WaitForSingleObject(system_->process, static_cast<DWORD>(ms.count())) != WAIT_OBJECT_0) {
        return false;
    }
    end_ = EndOf(system_->process);
    return true;
}

void MatchProcess::Kill() {
    if (system_->process != nullptr && !end_) {
        TerminateProcess(system_->process, kKilledStatus);
    }
}

ProcessEnd MatchProcess::Reap(int timeoutMs) {
    if (end_) {
        return *end_;
    }
    if (WaitForSingleObject(system_->process, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
        TerminateProcess(system_->process, kKilledStatus);
        WaitForSingleObject(system_->process, INFINITE);
    }
    end_ = EndOf(system_->process);
    return *end_;
}

std::filesystem::path MatchProgramBeside(const char *name) {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length == 0) {
            return std::filesystem::path(name).concat(".exe");
        }
        if (length < self.size()) {
            self.resize(length);
            break;
        }
        self.resize(self.size() * 2);
    }
    return std::filesystem::path(self).parent_path() / std::filesystem::path(name).concat(".exe");
}

} // namespace formicor::match
