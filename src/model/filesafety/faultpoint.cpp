#include "model/filesafety/faultpoint.h"

#include <utility>

namespace pvz {
namespace {

// Steps left before the test fault point stops a save; none when it is off.
std::optional<std::size_t> stepsUntilStop;
// What the fault point does instead of stopping the save, when a test asks for it.
std::function<void()> atFaultPoint;

} // namespace

void setSaveFaultPoint(std::optional<std::size_t> steps, std::function<void()> instead) {
    stepsUntilStop = steps;
    atFaultPoint = std::move(instead);
}

void takeSaveStep(std::size_t count) {
    if (!stepsUntilStop) return;
    if (*stepsUntilStop < count) {
        if (!atFaultPoint) throw SaveInterrupted{};
        stepsUntilStop.reset();
        std::exchange(atFaultPoint, {})();
        return;
    }
    *stepsUntilStop -= count;
}

std::optional<std::size_t> saveStepsLeft() {
    return stepsUntilStop;
}

} // namespace pvz
