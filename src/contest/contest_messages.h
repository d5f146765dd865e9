#pragma once

#include "core/frame.h"
#include "core/world/teams.h"
#include "match/sandbox.h"
#include "replay/replay_header.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What a window's contest controller and its match process say to each
// other. The controller sends commands; the match answers each command that
// asks for an answer with exactly one closing reply, after any number of
// messages for the user.
namespace formicor {

enum class ContestCommandKind : uint8_t {
    // The match's first command: its seed, the time limits of a plug-in
    // call and of a library's trial load, where it keeps its private copies of libraries, the arena
    // it
    // starts from (a snapshot), and its sandbox with the colony files and
    // folders it may read. No answer.
    Open = 1,
    // Fill the slots from files of a folder. Answered by Loaded.
    Load,
    // Seed the arena's random source. No answer.
    Seed,
    // A new arena with the loaded colonies. Answered by RecordingBegun.
    Restart,
    // A recording that starts with the arena as it stands. Answered by
    // RecordingBegun.
    Record,
    // One frame. Answered by FrameRun.
    Step,
    // Unload the colonies and end. No answer.
    Quit,
};

struct ContestCommand {
    // A command of its kind alone: {ContestCommandKind::Step}.
    ContestCommand(ContestCommandKind kind = ContestCommandKind::Step) : Kind(kind) {}

    ContestCommandKind Kind;
    uint64_t Seed = 0;                        // Open, Seed
    int32_t CallLimitMs = 0;                  // Open
    int32_t LoadLimitMs = 0;                  // Open
    std::string CopiesFolder;                 // Open
    std::vector<uint8_t> Snapshot;            // Open
    match::SandboxChoice Sandbox;             // Open
    std::vector<std::string> ReadableFiles;   // Open
    std::vector<std::string> ReadableFolders; // Open
    std::string Folder;                       // Load
    std::vector<std::string> Files;           // Load
};

std::vector<uint8_t> EncodeContestCommand(const ContestCommand &command);
// Throws FormatError for bytes that are no command of a contest.
ContestCommand DecodeContestCommand(std::span<const uint8_t> bytes);

// How the teams stand after a Load: which slots hold a colony, and the
// colonies' names.
struct TeamsLoaded {
    std::array<bool, kTeamCount> Playing{};
    std::array<std::string, kTeamCount> Names{};
};

enum class ContestReplyKind : uint8_t {
    // A text for the user (a file that failed to load), shown in a box.
    Message = 1,
    // Closes Load: the teams, and the fault that ended the Load, if one did.
    Loaded,
    // Closes Restart and Record: the recording's header and its first
    // record; Fresh when the arena was generated anew.
    RecordingBegun,
    // Closes Step: the frame's report and its record.
    FrameRun,
};

struct ContestReply {
    ContestReplyKind Kind = ContestReplyKind::Message;
    std::string Text;            // Message; Loaded: the fault, if any
    TeamsLoaded Teams;           // Loaded
    bool Fresh = false;          // RecordingBegun
    replay::ReplayHeader Header; // RecordingBegun
    FrameReport Report;          // FrameRun
    std::vector<uint8_t> Record; // RecordingBegun, FrameRun

    bool Closes() const { return Kind != ContestReplyKind::Message; }
};

std::vector<uint8_t> EncodeContestReply(const ContestReply &reply);
// Throws FormatError for a damaged reply.
ContestReply DecodeContestReply(std::span<const uint8_t> bytes);

} // namespace formicor
