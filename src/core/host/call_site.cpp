/*
 * Keeps the current record private until KeepCallSiteIn points it elsewhere.
 */
#include "call_site.h"

namespace formicor {

namespace {

CallSite privateRecord;

} // namespace

constinit CallSite *currentCallSite = &privateRecord;

void KeepCallSiteIn(CallSite &shared) {
    currentCallSite = &shared;
}

} // namespace formicor
