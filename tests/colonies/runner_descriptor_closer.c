/* Closes every file descriptor from 0 to 63 in its ant's third step (counted
 * in its memory block), standard output and standard error among them, and
 * plays on: the runner's output must not depend on any of them. */
#include <formicor/plugin_api.h>

#ifndef _WIN32
#include <unistd.h>
#endif

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    if (++memory->Bytes[0] == 3) {
#ifndef _WIN32
        for (int descriptor = 0; descriptor < 64; ++descriptor) {
            close(descriptor);
        }
#endif
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "DescriptorCloser");
}
