#pragma once
// A fault point for tests of interrupted saves: after the given number of steps the next step of
// a save throws SaveInterrupted, which leaves the files as a kill at that moment would. Each byte
// written into a file where it is seen is a step (the whole content of a temporary file is one,
// as no one sees it before it is named), and so is each truncation, naming, renaming and removal
// of a file. nullopt: no stop. With `instead`, the fault point calls it and the save goes on, for
// tests of what is seen while a save is under way.
#include <cstddef>
#include <functional>
#include <optional>

namespace pvz {

struct SaveInterrupted {};
void setSaveFaultPoint(std::optional<std::size_t> steps, std::function<void()> instead = {});

// For the code of a save: `count` steps of a save that changes a file. At the fault point, stops
// the save as a kill would (or calls what the test gave instead).
void takeSaveStep(std::size_t count = 1);

// The steps left before the fault point; none when it is off.
std::optional<std::size_t> saveStepsLeft();

} // namespace pvz
