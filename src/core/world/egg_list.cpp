/*
 * Keeps eggs in laying order; Add appends, so the index it returns is always the last.
 */
#include "egg_list.h"

#include <algorithm>

namespace formicor {

int32_t TEggList::Add(std::unique_ptr<TEgg> egg) {
    eggs_.push_back(std::move(egg));
    return Count() - 1;
}

void TEggList::DeleteExpired() {
    std::erase_if(eggs_, [](const std::unique_ptr<TEgg> &egg) { return egg->Expired; });
}

} // namespace formicor
