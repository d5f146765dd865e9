/* A library a colony links against, built into a folder the loader does not
   search, so that the colony fails to load for want of it. */
__declspec(dllexport) int WinPartnerSteps(void) {
    return 1;
}
