#include "plot/core/rangerounding.h"

#include "model/calcmath.h"

#include <cmath>

namespace pvz::plot {

RoundedRange roundRangeOutward(Extended minimum, Extended maximum, bool finerSteps) {
    RoundedRange r;
    const Extended range = maximum - minimum;
    r.exponent = static_cast<int>(std::trunc(Log10(range)));
    r.step = integerPower(r.exponent, 10);
    if (finerSteps) {
        if (r.step / 5 > range)
            r.step /= 5;
        else if (r.step / 2 > range)
            r.step /= 2;
    }
    const Extended step = r.step;
    r.minimum = std::trunc(minimum / step) * step;
    if (r.minimum > minimum) r.minimum -= std::ceil((r.minimum - minimum) / step) * step;
    r.maximum = std::trunc((0.99L * maximum + step) / step) * step;
    if (r.maximum < maximum) r.maximum += std::ceil((maximum - r.maximum) / step) * step;
    // The whole-step corrections above can miss by a rounding error; a step closes the gap.
    // Bounded: with a step below the values' precision no step changes them.
    for (int i = 0; i < 2 && r.minimum > minimum; ++i) r.minimum -= step;
    for (int i = 0; i < 2 && r.maximum < maximum; ++i) r.maximum += step;
    return r;
}

} // namespace pvz::plot
