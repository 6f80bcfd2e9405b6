#pragma once
// The outward rounding of a value range to whole steps, with which the plot set-ups suggest the
// limits of a Y axis: the step is a power of ten no larger than the range (or, for ranges below
// 1, a fifth or a half of the power of ten above them).
#include "model/appstate.h"

namespace pvz::plot {

struct RoundedRange {
    Extended minimum = 0, maximum = 0;
    Extended step = 1; // the limits lie on whole multiples of it (up to rounding)
    int exponent = 0;  // k of the power of ten 10^k that the step came from
};

// Rounds minimum < maximum outward. k = log10(maximum - minimum) truncated toward zero and the
// step is 10^k; with finerSteps it becomes a fifth of that when the fifth still exceeds the
// range, else a half when the half does. The minimum drops to a whole step at or below it; the
// maximum becomes the whole step below 0.99 x maximum + step, raised by whole steps until it
// is at or above the maximum.
RoundedRange roundRangeOutward(Extended minimum, Extended maximum, bool finerSteps);

} // namespace pvz::plot
