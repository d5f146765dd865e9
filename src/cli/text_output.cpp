/*
 * Writes a run as plain text: each log line as its frame, a tab and the escaped line, and each
 * standings report as a heading and one aligned row per colony. Every text from a colony passes
 * through VisibleText first, so widths are measured on what is shown, and each write is flushed at
 * once.
 */
#include "run_output.h"
#include "visible_text.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace formicor::cli {

namespace {

// Characters, not bytes, so that names with letters beyond ASCII line up.
size_t CharacterCount(std::string_view utf8) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx); "é" is the two bytes
    // 0xC3 0xA9 and counts as one.
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
    }));
}

std::string PaddedRight(std::string text, size_t width) {
    const size_t length = CharacterCount(text);
    if (length < width) {
        text.append(width - length, ' ');
    }
    return text;
}

std::string PaddedLeft(const std::string &text, size_t width) {
    // Pads by bytes, which matches characters for the ASCII numbers and headings it is given here.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// A remark after a disqualified colony's figures; nothing for the others.
std::string Disqualification(const ColonyStanding &colony) {
    // A disqualifiedAt of 0 stands for a colony that was not disqualified.
    return colony.disqualifiedAt == 0
               ? std::string()
               : "  disqualified at frame " + std::to_string(colony.disqualifiedAt);
}

class TextOutput : public RunOutput {
  public:
    // The frame column is as wide as the last frame's digits, but never narrower than the heading
    // "frame": a lastFrame of 1234567 gives 7, one of 200 gives 5.
    TextOutput(std::FILE *out, int32_t lastFrame)
        : out_(out), frameWidth_(std::max<size_t>(5, std::to_string(lastFrame).size())) {}

    void Begin(uint64_t, const std::vector<PluginEntry> &) override {}

    void LogLine(int32_t frame, std::string_view line) override {
        Write(std::to_string(frame) + '\t' + VisibleText(line) + '\n');
        std::fflush(out_);
    }

    void Standings(int32_t frame, const std::vector<ColonyStanding> &colonies) override {
        std::vector<std::string> names;
        // 6 is the width of the heading "colony"; the longest shown name widens the column.
        size_t nameWidth = 6;
        for (const ColonyStanding &colony : colonies) {
            names.push_back(VisibleText(colony.name));
            nameWidth = std::max(nameWidth, CharacterCount(names.back()));
        }
        Write(PaddedLeft("frame", frameWidth_) + "  team  " + PaddedRight("colony", nameWidth) +
              "  " + PaddedLeft("count", kCountWidth) + "  " + PaddedLeft("energy", kEnergyWidth) +
              '\n');
        for (size_t i = 0; i < colonies.size(); ++i) {
            Write(PaddedLeft(std::to_string(frame), frameWidth_) + "  " +
                  PaddedLeft(std::to_string(colonies[i].team), 4) + "  " +
                  PaddedRight(names[i], nameWidth) + "  " +
                  PaddedLeft(std::to_string(colonies[i].count), kCountWidth) + "  " +
                  PaddedLeft(std::to_string(colonies[i].energy), kEnergyWidth) +
                  Disqualification(colonies[i]) + '\n');
        }
        std::fflush(out_);
    }

    // Faults go to standard error only; the text stays a log and standings.
    void Fault(int32_t, std::string_view) override {}

  private:
    static constexpr size_t kCountWidth = 7;
    static constexpr size_t kEnergyWidth = 11;

    // Byte for byte: a text may hold a zero byte.
    void Write(const std::string &text) { std::fwrite(text.data(), 1, text.size(), out_); }

    std::FILE *out_;
    size_t frameWidth_;
};

} // namespace

std::unique_ptr<RunOutput> MakeTextOutput(std::FILE *out, int32_t lastFrame) {
    return std::make_unique<TextOutput>(out, lastFrame);
}

} // namespace formicor::cli
