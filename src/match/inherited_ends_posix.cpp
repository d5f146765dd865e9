/*
 * Maps the shared match page from the fixed page descriptor and hands it over together with the
 * fixed command descriptor.
 */
#include "inherited_ends.h"

#include <sys/mman.h>
#include <unistd.h>

namespace formicor::match {

std::optional<InheritedEnds> TakeInheritedEnds(int, char **) {
    void *mapped =
        mmap(nullptr, sizeof(MatchPage), PROT_READ | PROT_WRITE, MAP_SHARED, kPageDescriptor, 0);
    if (mapped == MAP_FAILED) {
        return std::nullopt;
    }
    // The mapping stays valid after its descriptor is closed.
    close(kPageDescriptor);
    return InheritedEnds{static_cast<MatchPage *>(mapped), kCommandDescriptor};
}

void ReportEndingsIn(MatchPage &) {}

} // namespace formicor::match
