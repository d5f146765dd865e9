#pragma once

// What every test that loads test colonies needs.
#include "core/host/message_sink.h"
#include "core/host/plugin_library.h"

#include <string>
#include <vector>

namespace formicor::test {

// Keeps the loader's messages instead of showing them.
class RecordingSink : public MessageSink {
  public:
    void ShowMessage(const std::string &text) override { Messages.push_back(text); }
    std::vector<std::string> Messages;
};

// A test colony's file name on this platform, e.g. "idle.so".
inline std::string TestColonyFile(const std::string &name) {
    return name + LibrarySuffix();
}

} // namespace formicor::test
