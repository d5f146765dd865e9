#include "bench_colonies.h"

#include "message_sink.h"

#include <iostream>

namespace formicor::bench {

namespace {
class PrintingSink : public MessageSink {
  public:
    void ShowMessage(const std::string &text) override { std::cerr << text << '\n'; }
};
} // namespace

std::string BenchColonyFile(const std::string &baseName) {
#ifdef _WIN32
    return baseName + ".dll";
#else
    return baseName + ".so";
#endif
}

bool LoadBenchColony(TAISlot &slot, const std::string &baseName) {
    PrintingSink sink;
    return LoadAI(slot, FORMICOR_BENCH_COLONY_DIR, BenchColonyFile(baseName), sink);
}

} // namespace formicor::bench
