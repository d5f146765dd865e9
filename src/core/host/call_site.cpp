#include "call_site.h"

namespace formicor {

namespace {

CallSite privateRecord;
CallSite *record = &privateRecord;

} // namespace

CallSite &CurrentCallSite() {
    return *record;
}

void KeepCallSiteIn(CallSite &shared) {
    record = &shared;
}

} // namespace formicor
