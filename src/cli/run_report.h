#pragma once

#include "run_output.h"

#include "replay/replay_header.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace formicor::cli {

// How a run ended.
enum class RunEnd : uint8_t {
    Completed,
    // --strict: a plug-in file failed to load; no frame ran.
    LoadFailed,
    // --stop-on-fault: a plug-in fault ended the run.
    StoppedOnFault,
    // A fork's frame could not be restored; no colony was loaded.
    ForkRefused,
    // The match process ended or stopped answering before the run was over.
    MatchEnded,
    // --require-sandbox: a layer of the match's sandbox could not be set up;
    // no colony was loaded.
    SandboxRefused,
};

// Everything a run tells, in the order it happens: the output, messages for
// the user, each frame done and the recording. The runner prints it as it
// comes (RunPrinter); a match process sends it to the runner that supervises
// it, which prints it the same way.
class RunReport : public RunOutput {
  public:
    // A line for the user; a loading message keeps the line breaks it is
    // built of, any other text is shown with its control characters escaped.
    virtual void Message(std::string_view text, bool keepLineBreaks) = 0;
    // With --disqualify-on-fault, every frame's standings, told before the
    // frame is done whether they are printed or not: what the others stood
    // at should the match process end in a colony's call.
    virtual void Tally(int32_t frame, const std::vector<ColonyStanding> &colonies) = 0;
    // The frame is over, with the ant steps it made; its output has been
    // told.
    virtual void FrameDone(int32_t frame, int64_t antSteps) = 0;
    // The recording's header, then one record for each frame, the arena the
    // frames start from first.
    virtual void RecordingBegun(const replay::ReplayHeader &header) = 0;
    virtual void FrameRecorded(int32_t frame, std::span<const uint8_t> record) = 0;
    // The last thing a run tells.
    virtual void Ended(RunEnd end) = 0;
};

} // namespace formicor::cli
