// A static object whose constructor throws as the library loads.
#include <formicor/plugin_api.h>

#include <stdexcept>

namespace {
struct Settings {
    Settings() { throw std::runtime_error("no settings file"); }
};
const Settings settings;
} // namespace

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi, TAntMemory *) {}
