#pragma once

#include <stdexcept>

namespace formicor {

// A world state that no arena could have reached: a cell off the field, an
// unknown team or ground kind, ants out of cell order.
class InvalidWorld : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace formicor
