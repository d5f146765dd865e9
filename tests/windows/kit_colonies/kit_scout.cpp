// A colony that leans on the C++ runtime: its looks in a std::vector, its log
// line built in a std::string, and an exception thrown and caught inside
// ExecAI when nothing is in sight. Built for Windows, its DLL must carry that
// runtime (libstdc++ and libgcc's unwinder) itself to load.
#include <formicor/plugin_api.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Look {
    int32_t side;
    int32_t ahead;
};

// The cells an ant weighs; on a tie the first wins.
const std::vector<Look> &Looks() {
    static const std::vector<Look> looks{{0, 1}, {-1, 1}, {1, 1}, {0, 2}, {-1, 2}, {1, 2}};
    return looks;
}

// The look with the most food; throws when none holds any.
const Look &RichestLook(const TAntApi &api) {
    std::vector<int32_t> food;
    for (const Look &look : Looks()) {
        food.push_back(std::max(FoodAt(&api, look.side, look.ahead), 0));
    }
    const auto richest = std::max_element(food.begin(), food.end());
    if (*richest == 0) {
        throw std::runtime_error("no food in sight");
    }
    return Looks()[static_cast<size_t>(richest - food.begin())];
}

enum : size_t { kSteps = 0, kEggs = 1 };

} // namespace

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    uint8_t &steps = memory->Bytes[kSteps];
    uint8_t &eggs = memory->Bytes[kEggs];
    const int32_t here = FoodAt(&api, 0, 0);
    if (here > 0 && GetEnergy(&api) < 1200) {
        EatFood(&api, here);
        return;
    }
    if (GetEnergy(&api) >= 1100 && steps % 4 == 0) {
        ++steps;
        if (eggs < 255) {
            ++eggs;
        }
        if (eggs == 1) {
            const std::string line =
                "Kit Scout lays its first egg with " + std::to_string(GetEnergy(&api)) + " energy";
            LogString(&api, line.c_str());
        }
        LayEgg(&api, 200, memory);
        return;
    }
    ++steps;
    try {
        const Look &look = RichestLook(api);
        if (look.side < 0) {
            TurnLeft(&api);
        } else if (look.side > 0) {
            TurnRight(&api);
        }
    } catch (const std::runtime_error &) {
        if (steps % 8 == 0) {
            TurnLeft(&api);
        }
    }
    MoveForward(&api);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Kit Scout");
}
