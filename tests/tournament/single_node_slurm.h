#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace formicor::test {

// Slurm's programs as the build found them (empty: not installed).
struct SlurmPrograms {
    std::string munged;
    std::string slurmctld;
    std::string slurmd;
    std::string sbatch;
    std::string sinfo;
};

// A Slurm controller and one compute node, "localhost", on this machine,
// with a munge daemon of their own: every file (configuration, munge key and
// socket, state, spool, logs) in the given folder, ports chosen free, the
// daemons run as the current user in the foreground, each in a process
// group of its own. They are stopped with this object (SIGTERM to each
// group, SIGKILL after a few seconds), and die with the test's process.
class SingleNodeSlurm {
  public:
    SingleNodeSlurm(const SlurmPrograms &programs, const std::filesystem::path &folder);
    ~SingleNodeSlurm();
    SingleNodeSlurm(const SingleNodeSlurm &) = delete;
    SingleNodeSlurm &operator=(const SingleNodeSlurm &) = delete;

    // Empty once the node is up and idle; otherwise why it is not, with the
    // end of the daemons' logs.
    const std::string &Failure() const { return failure_; }
    // The configuration file Slurm's commands need in SLURM_CONF.
    std::string ConfigFile() const { return (folder_ / "slurm.conf").string(); }

  private:
    void Start(const std::vector<std::string> &arguments, const std::string &log);
    bool NodeIdle() const;
    std::string LogTails() const;

    SlurmPrograms programs_;
    std::filesystem::path folder_;
    std::vector<pid_t> daemons_;
    std::string failure_;
};

} // namespace formicor::test
