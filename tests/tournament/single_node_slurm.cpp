/*
 * Runs a private Slurm cluster for tests: a munge daemon, a controller and one node, all started
 * from this process, with their files kept in one folder. The constructor writes a random munge
 * key and a slurm.conf with two ports picked by FreePorts. It starts munged and waits for its
 * socket, then starts slurmctld and slurmd and polls sinfo through NodeIdle until the node reports
 * idle. Any step that gives up sets failure_ with the end of each log (LogTails) and skips the
 * later steps. Start records each daemon's pid in daemons_, and the destructor stops them in
 * reverse order of starting, each through its process group.
 */
#include "single_node_slurm.h"

#include "tournament/child_processes.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <random>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace formicor::test {

namespace {

// Two different TCP ports of the loopback address that nothing listens on
// now: both are held while the second is chosen.
std::pair<int, int> FreePorts() {
    // Zero stays in place of any port whose socket, bind or getsockname fails.
    int ports[2] = {0, 0};
    int sockets[2] = {-1, -1};
    // Port 0 in the bind lets the kernel pick a free port, and getsockname then reads which one it
    // is. The first socket is still bound when the second binds, so the two numbers cannot be
    // equal.
    for (int k = 0; k < 2; ++k) {
        sockets[k] = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (sockets[k] >= 0 &&
            bind(sockets[k], reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            getsockname(sockets[k], reinterpret_cast<sockaddr *>(&address), &length) == 0) {
            ports[k] = ntohs(address.sin_port);
        }
    }
    // Closed only after both ports are read, which frees them for slurmctld and slurmd to bind.
    for (const int fd : sockets) {
        if (fd >= 0) {
            close(fd);
        }
    }
    return {ports[0], ports[1]};
}

std::string UserName() {
    // Without a passwd entry for the uid, the number itself serves as the name.
    const passwd *user = getpwuid(getuid());
    return user != nullptr ? user->pw_name : std::to_string(getuid());
}

// Keeps a sliding window of the last lines lines, each indented by two spaces. A missing or
// unreadable file gives an empty string, and so does lines = 0.
std::string Tail(const std::filesystem::path &file, size_t lines) {
    std::ifstream in(file);
    std::vector<std::string> last;
    std::string line;
    while (std::getline(in, line)) {
        last.push_back(line);
        if (last.size() > lines) {
            last.erase(last.begin());
        }
    }
    std::string text;
    for (const std::string &kept : last) {
        text += "  " + kept + "\n";
    }
    return text;
}

// Polls condition every 200 ms and returns true once it holds, or false when a failed check finds
// the deadline passed. The condition is evaluated at least once, even for zero seconds, and a
// check just after the deadline can still return true.
template <typename Condition> bool WithinSeconds(int seconds, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return true;
}

} // namespace

SingleNodeSlurm::SingleNodeSlurm(const SlurmPrograms &programs, const std::filesystem::path &folder)
    : programs_(programs), folder_(folder) {
    // Nothing is created if any of the five programs is missing: the failure is set and the
    // constructor returns with no daemons to stop.
    for (const std::string *program : {&programs.munged, &programs.slurmctld, &programs.slurmd,
                                       &programs.sbatch, &programs.sinfo}) {
        if (program->empty()) {
            failure_ = "Slurm or munge is not installed (Debian: slurm-wlm, munge)";
            return;
        }
    }
    for (const char *sub : {"state", "spool", "log"}) {
        std::filesystem::create_directories(folder_ / sub);
    }
    // munged wants every folder above its socket searchable by all.
    chmod(folder_.c_str(), 0755);
    {
        // 256 bytes from random_device. The enclosing scope closes the stream, so the key is fully
        // on disk before the chmod and before munged reads it.
        std::random_device entropy;
        std::ofstream key(folder_ / "munge.key", std::ios::binary);
        for (int k = 0; k < 256; ++k) {
            key.put(static_cast<char>(entropy() & 0xff));
        }
    }
    // Readable by the owner only.
    chmod((folder_ / "munge.key").c_str(), 0400);
    const std::string socket = (folder_ / "munge.socket").string();
    const std::string user = UserName();
    // The controller and the node listen on the same host, so their ports must differ.
    const auto [controllerPort, nodePort] = FreePorts();
    // A temporary stream, flushed and closed at the end of this statement, before any daemon reads
    // the file. Both daemons run as the current user and reach munged through the socket path
    // named in AuthInfo.
    std::ofstream(folder_ / "slurm.conf")
        << "ClusterName=formicor\n"
        << "SlurmctldHost=localhost\n"
        << "SlurmUser=" << user << "\nSlurmdUser=" << user << "\n"
        << "SlurmctldPort=" << controllerPort << "\nSlurmdPort=" << nodePort << "\n"
        << "AuthType=auth/munge\nCredType=cred/munge\n"
        << "AuthInfo=socket=" << socket << "\n"
        << "StateSaveLocation=" << (folder_ / "state").string() << "\n"
        << "SlurmdSpoolDir=" << (folder_ / "spool").string() << "\n"
        << "SlurmctldPidFile=" << (folder_ / "slurmctld.pid").string() << "\n"
        << "SlurmdPidFile=" << (folder_ / "slurmd.pid").string() << "\n"
        << "SlurmctldLogFile=" << (folder_ / "log/slurmctld.log").string() << "\n"
        << "SlurmdLogFile=" << (folder_ / "log/slurmd.log").string() << "\n"
        << "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\n"
        << "JobAcctGatherType=jobacct_gather/none\n"
        << "AccountingStorageType=accounting_storage/none\n"
        << "SchedulerType=sched/builtin\nSelectType=select/cons_tres\n"
        << "SelectTypeParameters=CR_CPU\nMpiDefault=none\nMailProg=/bin/true\n"
        << "ReturnToService=2\n"
        << "NodeName=localhost CPUs=1 State=UNKNOWN\n"
        << "PartitionName=formicor Nodes=localhost Default=YES MaxTime=INFINITE State=UP\n";

    // munged starts first because the configuration makes the Slurm daemons authenticate through
    // munge's socket.
    Start({programs.munged, "--foreground", "--socket=" + socket,
           "--key-file=" + (folder_ / "munge.key").string(),
           "--pid-file=" + (folder_ / "munged.pid").string(),
           "--seed-file=" + (folder_ / "munged.seed").string(),
           "--log-file=" + (folder_ / "log/munged.log").string()},
          "log/munged.out");
    // Slurm is started only after the socket file exists.
    if (!WithinSeconds(10, [&] { return std::filesystem::exists(socket); })) {
        failure_ = "munged did not open its socket within 10 s:\n" + LogTails();
        return;
    }
    // -D keeps each daemon in the foreground, so the pid that Start records is the daemon itself
    // and its exit can be waited for.
    Start({programs.slurmctld, "-D", "-f", ConfigFile()}, "log/slurmctld.out");
    Start({programs.slurmd, "-D", "-N", "localhost", "-f", ConfigFile()}, "log/slurmd.out");
    // Each check runs sinfo as a fresh process, every 200 ms for up to 30 s.
    if (!WithinSeconds(30, [&] { return NodeIdle(); })) {
        failure_ = "the Slurm node did not come up idle within 30 s:\n" + LogTails();
    }
}

// Runs whether or not the constructor succeeded; daemons_ holds only the processes that were
// actually forked.
SingleNodeSlurm::~SingleNodeSlurm() {
    // The node first, the controller, then munge.
    for (auto daemon = daemons_.rbegin(); daemon != daemons_.rend(); ++daemon) {
        // The negative pid signals the whole process group that Start gave the daemon, so its
        // children get the signal too.
        kill(-*daemon, SIGTERM);
        siginfo_t ended{};
        // Waits up to 5 s for the daemon to exit. WNOWAIT looks without reaping, and a waitid
        // error also ends the wait, since there is then nothing to wait for.
        WithinSeconds(5, [&] {
            ended.si_pid = 0;
            return waitid(P_PID, static_cast<id_t>(*daemon), &ended, WEXITED | WNOHANG | WNOWAIT) !=
                       0 ||
                   ended.si_pid != 0;
        });
        // Whatever is left in the group goes now; the daemon, not yet
        // reaped, keeps the group's number from being reused meanwhile.
        kill(-*daemon, SIGKILL);
        int status = 0;
        // Reaps the daemon, blocking until the SIGKILL has taken effect.
        waitpid(*daemon, &status, 0);
    }
}

// Forks and execs one daemon with stdout and stderr going to the given file under folder_, in a
// process group of its own. If opening the log or the exec fails, the child ends with status 127,
// and the parent has still recorded its pid.
void SingleNodeSlurm::Start(const std::vector<std::string> &arguments, const std::string &log) {
    // O_CLOEXEC keeps this descriptor out of the exec'd program. The dup2 copies onto 1 and 2 do
    // not carry the flag and so survive the exec.
    const int out = open((folder_ / log).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // argv is built before the fork, so the child only reads it. Its pointers refer to arguments,
    // which exists in the child's copy of memory too.
    std::vector<char *> argv;
    for (const std::string &argument : arguments) {
        argv.push_back(const_cast<char *>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // Taken before the fork so the child can tell whether its parent has already died.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        // Kills the daemon if this test process dies. If the parent ended before this call,
        // getppid no longer matches and the child exits instead of running on unwatched.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent || out < 0 || dup2(out, STDOUT_FILENO) < 0 ||
            dup2(out, STDERR_FILENO) < 0) {
            _exit(127);
        }
        // execv does not search PATH, so arguments[0] must be a path to the program.
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (out >= 0) {
        close(out);
    }
    // A failed fork (pid < 0) records nothing.
    if (pid > 0) {
        // Also here, so that the group exists before anyone signals it.
        setpgid(pid, pid);
        daemons_.push_back(pid);
    }
}

// Runs sinfo once for node localhost and reads its state column with no header. SLURM_CONF is set
// through /usr/bin/env so that sinfo reads this folder's configuration.
bool SingleNodeSlurm::NodeIdle() const {
    tournament::ChildProcesses sinfo(10);
    sinfo.Start(0, {"/usr/bin/env", "SLURM_CONF=" + ConfigFile(), programs_.sinfo, "--noheader",
                    "--nodes=localhost", "--format=%T"});
    const tournament::ProcessResult result = sinfo.WaitOne().second;
    // rfind at position 0 is a prefix test: the node counts as idle when sinfo exited normally
    // with status 0 and its output begins with "idle".
    return result.exited && result.exitStatus == 0 && result.out.rfind("idle", 0) == 0;
}

// Collects the last five lines of each log that exists, munge first, then controller, then node;
// logs not yet created are skipped.
std::string SingleNodeSlurm::LogTails() const {
    std::string text;
    for (const char *log : {"log/munged.out", "log/munged.log", "log/slurmctld.out",
                            "log/slurmctld.log", "log/slurmd.out", "log/slurmd.log"}) {
        if (std::filesystem::exists(folder_ / log)) {
            text += std::string(log) + ":\n" + Tail(folder_ / log, 5);
        }
    }
    return text;
}

} // namespace formicor::test
