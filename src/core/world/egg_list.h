#pragma once

#include "egg.h"

#include <memory>
#include <vector>

namespace formicor {

// The owning list of all eggs, in the order of laying.
class TEggList {
  public:
    int32_t Count() const { return static_cast<int32_t>(eggs_.size()); }
    TEgg &operator[](int32_t index) { return *eggs_[static_cast<size_t>(index)]; }
    const TEgg &operator[](int32_t index) const { return *eggs_[static_cast<size_t>(index)]; }

    // Appends an egg and returns its index.
    int32_t Add(std::unique_ptr<TEgg> egg);
    // Destroys every expired egg; the others keep their order.
    void DeleteExpired();
    void Clear() { eggs_.clear(); }

    auto begin() const { return eggs_.begin(); }
    auto end() const { return eggs_.end(); }

  private:
    std::vector<std::unique_ptr<TEgg>> eggs_;
};

} // namespace formicor
