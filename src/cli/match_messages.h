#pragma once

#include "run_options.h"
#include "run_report.h"

#include "match/shared_ring.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What the runner and its match process say to each other: one command that
// starts the run, then the run told message by message.
namespace formicor {
class ByteWriter;
}

namespace formicor::cli {

struct StartCommand {
    RunOptions options;
    uint64_t seed = 0;
    // Where the match keeps its private copies of the libraries.
    std::string copiesFolder;
};

std::vector<uint8_t> EncodeStart(const StartCommand &command);
// Throws FormatError for bytes that are not a start command.
StartCommand DecodeStart(std::span<const uint8_t> bytes);

// Tells a run to the supervisor through the shared ring. The messages of a
// frame become visible together when it is done; a message for the user, the
// start and the end at once.
class StreamedReport : public RunReport {
  public:
    explicit StreamedReport(match::RingWriter &ring) : ring_(ring) {}

    void Begin(uint64_t seed, const std::vector<PluginEntry> &plugins) override;
    void LogLine(int32_t frame, std::string_view line) override;
    void Standings(int32_t frame, const std::vector<ColonyStanding> &colonies) override;
    void Tally(int32_t frame, const std::vector<ColonyStanding> &colonies) override;
    void FinalStandings(int32_t frame, const std::vector<ColonyStanding> &colonies) override;
    void Fault(int32_t frame, std::string_view message) override;
    void Message(std::string_view text, bool keepLineBreaks) override;
    void FrameDone(int32_t frame, int64_t antSteps) override;
    void RecordingBegun(const replay::ReplayHeader &header) override;
    void FrameRecorded(int32_t frame, std::span<const uint8_t> record) override;
    void Ended(RunEnd end) override;

  private:
    void Queue(const ByteWriter &message);

    match::RingWriter &ring_;
};

// Tells report what one message of a StreamedReport says. Throws
// FormatError for a damaged message.
void TellReport(std::span<const uint8_t> message, RunReport &report);

} // namespace formicor::cli
