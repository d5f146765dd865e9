// Runs the program its test writes into each ant's memory block, in C++.
#include "c_probe_interpreter.h"

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    ProbeRun(&api, memory);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "C++ Probe");
}
