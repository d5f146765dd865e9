#pragma once

#include "contest_messages.h"

#include "match/match_end.h"
#include "match/match_process.h"

#include <functional>
#include <memory>
#include <string>

namespace formicor {

// A window's match process seen from its contest controller: started from
// formicor-match beside the program, sent commands, waited on for each
// answer under a watchdog. When the match ends or stops answering, the link
// says where it was and why.
class ContestLink {
  public:
    // nullptr with the reason in error when the match cannot be started.
    static std::unique_ptr<ContestLink> Start(std::string &error);
    // Asks the match to end, waits a moment for its colonies' shutdown code,
    // then stops it.
    ~ContestLink();
    ContestLink(const ContestLink &) = delete;
    ContestLink &operator=(const ContestLink &) = delete;

    // The folder the match keeps its private copies of libraries in.
    std::string CopiesFolder() const { return process_->CopiesFolder().string(); }

    // A command that wants no answer; false when the match has gone.
    bool Tell(const ContestCommand &command);
    // Sends command and hands each reply to take, up to and with the one
    // that closes it; false when the match ended, stopped answering or sent
    // something damaged first (the match is then stopped: EndText says
    // why).
    bool Ask(const ContestCommand &command, const std::function<void(const ContestReply &)> &take);
    // Waits for the replies to a command told earlier, as Ask does.
    bool Await(const std::function<void(const ContestReply &)> &take);
    // A reply taken later made no sense: the match is stopped for it.
    void Reject(const std::string &why);
    // One line naming where the match was and why it ended.
    std::string EndText(const match::TeamLabel &label);

  private:
    explicit ContestLink(std::unique_ptr<match::MatchProcess> process);

    std::unique_ptr<match::MatchProcess> process_;
    bool noAnswer_ = false;
    int32_t noAnswerMs_ = 0;
    std::string damaged_;
};

} // namespace formicor
