#include "message_pipe.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace formicor::match {

namespace {

HANDLE PipeOf(StreamHandle stream) {
    return reinterpret_cast<HANDLE>(stream);
}

} // namespace

bool MessageSender::WriteAll(std::span<const uint8_t> bytes) {
    // An anonymous pipe whose reader is gone fails the write
    // (ERROR_NO_DATA); a full one blocks the write until there is room.
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1U << 20U));
        DWORD count = 0;
        if (!WriteFile(PipeOf(stream_), bytes.data(), chunk, &count, nullptr) || count == 0) {
            return false;
        }
        bytes = bytes.subspan(count);
    }
    return true;
}

int64_t MessageReceiver::ReadSome(std::span<uint8_t> bytes, int timeoutMs) {
    const HANDLE pipe = PipeOf(stream_);
    if (timeoutMs >= 0) {
        // An anonymous pipe cannot be waited on: it is looked at until bytes
        // are there or the time is up.
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            DWORD available = 0;
            if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
                return -1;
            }
            if (available > 0) {
                break;
            }
            if (Clock::now() >= deadline) {
                return 0;
            }
            Sleep(1);
        }
    }
    DWORD count = 0;
    const DWORD room = static_cast<DWORD>(bytes.size());
    if (!ReadFile(pipe, bytes.data(), room, &count, nullptr) || count == 0) {
        return -1;
    }
    return count;
}

} // namespace formicor::match
