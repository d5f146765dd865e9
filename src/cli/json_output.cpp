/*
 * Writes a run's events as JSON Lines. Each RunOutput callback builds one JSON object as a string
 * and writes it as a line of its own, flushed at once. Every text field passes through DisplayText
 * and then JsonString. Array joins what a per-item renderer makes, and PluginObject and
 * ColonyObject are those renderers. MakeJsonOutput is the one way to reach the class from outside
 * the anonymous namespace.
 */
#include "core/host/display_text.h"
#include "json_text.h"
#include "run_output.h"

#include <cstdio>
#include <string>

namespace formicor::cli {

namespace {

// DisplayText runs first because JsonString's contract asks for valid UTF-8; names and log lines
// come from plug-ins and may hold any bytes.
std::string Text(std::string_view bytes) {
    return JsonString(DisplayText(bytes));
}

// A file that did not load also tells why, where the run knows it (a replay
// does not keep it).
std::string PluginObject(const PluginEntry &plugin) {
    std::string object =
        "{\"team\": " + std::to_string(plugin.team) + ", \"file\": " + Text(plugin.file) +
        ", \"loaded\": " + (plugin.loaded ? "true" : "false") + ", \"name\": " + Text(plugin.name);
    // A file that did load never gets a reason field, and neither does a failed one with an empty
    // reason. This is the case for a replay, which keeps no reason.
    if (!plugin.loaded && !plugin.reason.empty()) {
        object += ", \"reason\": " + Text(plugin.reason);
    }
    return object + "}";
}

// Only a disqualified colony has these fields, so that runs without
// --disqualify-on-fault print what they always printed.
std::string Disqualification(const ColonyStanding &colony) {
    // Frame 0 here stands for "not disqualified", so both fields are left out and the record keeps
    // its old shape.
    if (colony.disqualifiedAt == 0) {
        return {};
    }
    return ", \"disqualified\": " + std::to_string(colony.disqualifiedAt) +
           ", \"fault\": " + Text(colony.fault);
}

std::string ColonyObject(const ColonyStanding &colony) {
    const ColonyStatistics &counted = colony.statistics;
    return "{\"team\": " + std::to_string(colony.team) + ", \"name\": " + Text(colony.name) +
           ", \"count\": " + std::to_string(colony.count) +
           ", \"energy\": " + std::to_string(colony.energy) +
           ", \"born\": " + std::to_string(counted.AntsBorn) +
           ", \"eggs_lost\": " + std::to_string(counted.EggsLost) +
           ", \"starved\": " + std::to_string(counted.Starved) +
           ", \"killed\": " + std::to_string(counted.Killed) +
           ", \"fights_won\": " + std::to_string(counted.FightsWon) +
           ", \"fights_lost\": " + std::to_string(counted.FightsLost) + Disqualification(colony) +
           "}";
}

// Joins the rendered items with ", " inside brackets. Two items a and b give "[a, b]"; an empty
// vector gives "[]".
template <typename Item, typename Render>
std::string Array(const std::vector<Item> &items, Render render) {
    std::string array = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        array += (i == 0 ? "" : ", ") + render(items[i]);
    }
    return array + "]";
}

class JsonOutput : public RunOutput {
  public:
    explicit JsonOutput(std::FILE *out) : out_(out) {}

    void Begin(uint64_t seed, const std::vector<PluginEntry> &plugins) override {
        Line("{\"seed\": " + std::to_string(seed) +
             ", \"plugins\": " + Array(plugins, PluginObject) + "}");
    }

    void LogLine(int32_t frame, std::string_view line) override {
        Line("{\"frame\": " + std::to_string(frame) + ", \"log\": " + Text(line) + "}");
    }

    void Standings(int32_t frame, const std::vector<ColonyStanding> &colonies) override {
        Line("{\"frame\": " + std::to_string(frame) +
             ", \"colonies\": " + Array(colonies, ColonyObject) + "}");
    }

    // The same object as Standings with "final": true added, for standings that end the run before
    // its last frame.
    void FinalStandings(int32_t frame, const std::vector<ColonyStanding> &colonies) override {
        Line("{\"frame\": " + std::to_string(frame) +
             ", \"colonies\": " + Array(colonies, ColonyObject) + ", \"final\": true}");
    }

    void Fault(int32_t frame, std::string_view message) override {
        Line("{\"frame\": " + std::to_string(frame) + ", \"fault\": " + Text(message) + "}");
    }

  private:
    // Flushes after every line so that an interrupted run keeps each line already printed. out_ is
    // only written to here and is never closed by this class.
    void Line(const std::string &object) {
        std::fputs(object.c_str(), out_);
        std::fputc('\n', out_);
        std::fflush(out_);
    }

    std::FILE *out_;
};

} // namespace

std::unique_ptr<RunOutput> MakeJsonOutput(std::FILE *out) {
    return std::make_unique<JsonOutput>(out);
}

} // namespace formicor::cli
