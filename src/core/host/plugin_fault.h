#pragma once

#include <stdexcept>
#include <string>

namespace formicor {

// A fault inside a plug-in call (a fault signal or an escaping exception). It
// ends the work in progress: the frame, or the Load.
class PluginFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace formicor
