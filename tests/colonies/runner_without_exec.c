/* A library that names a colony but lacks ExecAI, so it cannot be loaded as
 * one. */
#include <formicor/plugin_api.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "WithoutExecAI");
}
