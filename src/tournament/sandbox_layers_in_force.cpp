/*
 * Works out which sandbox layers a match ran under from the runner's standard error, and converts
 * layer lists to and from the comma-joined text stored for a match. LayersInForce gathers the
 * names on the "left out" lines and returns the known layers minus those, LayersMissing returns
 * the complement of a list, and LayersText and LayersOfText undo each other for names without
 * commas.
 */
#include "sandbox_layers_in_force.h"

#include <algorithm>
#include <sstream>

namespace formicor::tournament {

namespace {

// The line the match process writes for each layer it could not set up:
// "formicor-match: the sandbox's network layer is left out: REASON".
constexpr const char *kLeftOutStart = "formicor-match: the sandbox's ";
constexpr const char *kLeftOutEnd = " layer is left out: ";

bool Has(const std::vector<std::string> &layers, const std::string &layer) {
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

} // namespace

std::vector<std::string> LayersInForce(const std::string &runnerErr, bool noSandbox) {
    if (noSandbox) {
        return {};
    }
    std::vector<std::string> leftOut;
    std::istringstream lines(runnerErr);
    std::string line;
    const std::string start = kLeftOutStart;
    while (std::getline(lines, line)) {
        // rfind at position 0 tests only for the prefix, so a line that holds this text anywhere
        // else is skipped.
        if (line.rfind(start, 0) != 0) {
            continue;
        }
        // The name lies between the prefix and the separator: "formicor-match: the sandbox's
        // network layer is left out: X" gives "network"; a line with the prefix but no separator
        // is ignored.
        const size_t end = line.find(kLeftOutEnd, start.size());
        if (end != std::string::npos) {
            leftOut.push_back(line.substr(start.size(), end - start.size()));
        }
    }
    std::vector<std::string> inForce;
    // The result keeps the order of kSandboxLayers whatever order the lines came in; names that
    // are not known layers have no effect, and a layer named twice is left out once.
    for (const char *layer : kSandboxLayers) {
        if (!Has(leftOut, layer)) {
            inForce.emplace_back(layer);
        }
    }
    return inForce;
}

std::vector<std::string> LayersMissing(const std::vector<std::string> &inForce) {
    std::vector<std::string> missing;
    for (const char *layer : kSandboxLayers) {
        if (!Has(inForce, layer)) {
            missing.emplace_back(layer);
        }
    }
    return missing;
}

std::string LayersText(const std::vector<std::string> &layers) {
    std::string text;
    for (const std::string &layer : layers) {
        text += (text.empty() ? "" : ",") + layer;
    }
    return text;
}

std::vector<std::string> LayersOfText(const std::string &text) {
    std::vector<std::string> layers;
    std::istringstream names(text);
    std::string name;
    // Empty pieces are skipped, so "" gives no layers and "a,,b" gives two.
    while (std::getline(names, name, ',')) {
        if (!name.empty()) {
            layers.push_back(name);
        }
    }
    return layers;
}

} // namespace formicor::tournament
