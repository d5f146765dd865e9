/* Prints to standard output in every step, as a colony in development does. */
#include <formicor/plugin_api.h>

#include <stdio.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)memory;
    printf("debug: facing %d\n", (int)GetDirection(&api));
    MoveForward(&api);
}
