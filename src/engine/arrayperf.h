#pragma once
// Array output for one hour of a month's average day: the ambient temperature profile, the
// array efficiency with its cell temperature rise, the utilizability of the array output above
// the load (averaged over the load's day-to-day spread), and the monthly storage correction of
// battery systems. Temperatures in deg C, irradiances in W/m^2, energies in kW-hrs.
#include "model/casedata.h"

#include <cmath>

namespace pvz::arrayperf {

// ---- Temperature -----------------------------------------------------------------------------

// Daily profile of the ambient temperature [-] at hour h = 1..24 (Erbs, Klein and Beckman,
// 1983: four harmonics of the day): hour 1 is phase 0, the coldest hour is 6 (-0.4513) and the
// warmest 15 (0.5245).
inline double erbsAmbientProfile(int h) {
    const double t = (h - 1) * 6.2831854 / 24;
    return 0.4632 * std::cos(t - 3.805) + 0.0984 * std::cos(2 * t - 0.36) + 0.0168 * std::cos(3 * t - 0.822) +
           0.0138 * std::cos(4 * t - 3.513);
}

// Daily swing amplitude of the ambient temperature [deg C] for a clearness index KT (Erbs, Klein
// and Beckman).
inline double erbsAmbientSwing(double KT) {
    return 25.8 * KT - 5.21;
}

// Ambient temperature [deg C] from the monthly mean Tm [deg C], the profile value and the swing.
inline double ambientTemperature(double Tm, double profile, double swing) {
    return Tm + profile * swing;
}

// ---- Efficiency ------------------------------------------------------------------------------

// NOCT factor U [W/m^2 per deg C]: irradiance at nominal operating conditions (600 C + 200) per
// cell temperature rise there, from the cell temperature tNoct [deg C] at those conditions.
inline double noctFactor(double C, double tNoct) {
    return (600 * C + 200) / (tNoct - NOCTAmbientTemperature);
}

// Array efficiency [-] including the radiation-weighted cell temperature rise (S / U) x
// (1 - eta_ref x eta_mp). beta [1/C], Ta and Tref [C], S [W/m^2], U [W/m^2-C], Tr [-].
inline double arrayEfficiency(double etaRef, double etaMp, double Tr, double beta, double Ta, double Tref,
                              double U, double S) {
    return etaRef * etaMp * Tr * (1 - beta * (Ta - Tref) - (beta / U) * (1 - etaRef * etaMp) * S);
}

// Critical level [W/m^2]: the irradiance on the array whose conditioned output equals the load
// [W]. area [m^2].
inline double criticalLevel(double load, double C, double area, double etaPc, double eta) {
    return load / (C * area * etaPc * eta);
}

// ---- Utilizability ---------------------------------------------------------------------------

// Shape of the hour's utilizability curve (Clark, Klein and Beckman, 1983): the maximum ratio
// Xm [-] and the factor g [-]. The curve describes a spread of the hour's radiation about its
// mean, so the largest ratio to the mean is at least 1; from Xm = 1 on, the utilizability starts
// at 1 for a critical level of 0 and never lets the output below the load exceed the load. The
// correlation for Xm falls below 1 in very clear hours (noon with a clearness index near 0.87,
// or a surface that sees mostly sky and ground): Xm is held at 1 there, the curve of days that
// are all alike.
struct UtilizabilityShape {
    double Xm = 0, g = 0;
};
inline UtilizabilityShape clarkUtilizabilityShape(double Rf, double cosBeta, double kt, double cosDecl) {
    UtilizabilityShape s;
    s.Xm = 1.85 + (0.169 * Rf + (-0.0696) * cosBeta) / (kt * kt) - 0.981 * kt / (cosDecl * cosDecl);
    if (!(s.Xm >= 1)) s.Xm = 1;
    s.g = (s.Xm - 1) / (2 - s.Xm);
    return s;
}

// The hour's radiation split at a critical level: the fraction above it (the utilizability,
// output the load of the hour cannot take) and the fraction below it (output that goes to the
// load). They add up to 1, but each is worked out on its own: an array far larger than its load
// meets the load from a tiny fraction below, which taking the utilizability from 1 would lose.
struct UtilizabilitySplit {
    double above = 0, below = 1; // [-]
};

// The split at the critical level Ic [W/m^2] (Clark, Klein and Beckman). I0 [W/m^2], kt [-], R
// the tilt factor [-]. With q = 1 - Xc / Xm and A = (2g + 1) q^2 + g^2 the utilizability is
// | |g| - sqrt(A) |, which is 1 at Xc = 0 (q = 1, A = (g + 1)^2), and the rest is
// |2g + 1| (1 - q^2) / (sqrt(A) + |g + 1|), with 1 - q^2 = (Xc / Xm) (1 + q).
inline UtilizabilitySplit clarkUtilizabilitySplit(const UtilizabilityShape& s, double Ic, double I0,
                                                  double kt, double R) {
    const double Xc = Ic / (I0 * kt * R);
    if (Xc < 0) return {1, 0};
    if (s.Xm <= Xc) return {0, 1};
    const double q = 1 - Xc / s.Xm;
    const double rootA = std::sqrt((2 * s.g + 1) * (q * q) + s.g * s.g);
    const double above = std::fabs(std::fabs(s.g) - rootA);
    const double below = std::fabs(2 * s.g + 1) * (Xc / s.Xm) * (1 + q) / (rootA + std::fabs(s.g + 1));
    // 1 at most; above only by rounding
    return {above > 1 ? 1 : above, below > 1 ? 1 : below};
}

// Utilizability [-] at the critical level Ic [W/m^2]: the fraction of the hour's radiation above
// Ic.
inline double clarkUtilizability(const UtilizabilityShape& s, double Ic, double I0, double kt, double R) {
    return clarkUtilizabilitySplit(s, Ic, I0, kt, R).above;
}

// The split averaged over seven load levels: the mean and +-1/3, 2/3 and 3/3 of the load's
// standard deviation sigma [%], weighted 1/6, 1/6, 1/6, 1/12 on each side. A negative sigma
// takes the mean level alone.
inline UtilizabilitySplit averageUtilizability(const UtilizabilityShape& s, double Ic, double sigma,
                                               double I0, double kt, double R) {
    constexpr double w0 = 1.0 / 6, w[4] = {0, 1.0 / 6, 1.0 / 6, 1.0 / 12};
    const UtilizabilitySplit at0 = clarkUtilizabilitySplit(s, Ic, I0, kt, R);
    if (sigma < 0) return at0;
    UtilizabilitySplit sum{at0.above * w0, at0.below * w0};
    const auto add = [&sum](const UtilizabilitySplit& at, double weight) {
        sum.above = sum.above + at.above * weight;
        sum.below = sum.below + at.below * weight;
    };
    if (sigma == 0) { // the seven levels coincide (Ic x 1 is Ic): the same sum, one evaluation
        for (int i = 1; i <= 3; ++i) {
            add(at0, w[i]);
            add(at0, w[i]);
        }
        return sum;
    }
    for (int i = 1; i <= 3; ++i) {
        add(clarkUtilizabilitySplit(s, Ic * (1 + i * sigma / 300), I0, kt, R), w[i]);
        add(clarkUtilizabilitySplit(s, Ic * (1 - i * sigma / 300), I0, kt, R), w[i]);
    }
    return sum;
}

// ---- Storage ---------------------------------------------------------------------------------

struct StorageResult {
    double monthFraction = 1; // fraction of the month's load met [-]
    double Excess = 0;        // energy left over [kW-hrs]
};

// Storage correction of a battery month. fm: fraction of the load met directly [-]; loadM:
// the month's load [kW-hrs]; excess: energy left over [kW-hrs]; etaPc, etaB [-]; capacity
// [W-hr]; d: days of the month / 1000; KT: monthly clearness index [-]. The extra fraction met
// from storage is the smaller root of Y df^2 - (E + Dm) df + E Dm = 0.
inline StorageResult storageCorrection(double fm, double loadM, double excess, double etaPc, double capacity,
                                       double d, double KT, double etaB) {
    StorageResult r;
    double df = 0;
    if (loadM > 0) {
        double Dm = 1 - fm;
        const double Sr = etaPc * capacity * d / loadM;
        if (Sr < Dm) Dm = Sr;
        double Y = 1.315 - 0.1059 * fm / Sr - 0.1847 / KT;
        Y = (1 - std::exp(-0.1 * (Sr * Sr))) * (1 - Y) + Y;
        const double E = etaB * excess / loadM;
        double Q = (E + Dm) * (E + Dm) - 4 * Y * E * Dm;
        if (Q < 0) Q = 0;
        // The smaller root as the product of the roots (E Dm / Y) over the larger one: taking
        // sqrt(Q) from E + Dm would lose the root when E is far larger than Dm (a large array).
        // Where Q had to be raised to 0 the two roots meet at (E + Dm) / 2Y.
        df = Q > 0 ? 2 * E * Dm / ((E + Dm) + std::sqrt(Q)) : (E + Dm) * (0.5 / Y);
        // Up to Y = 1 the smaller root lies within 0 .. the smaller of E and Dm: the battery
        // returns no more than it took in and meets no more than the shortfall. Clear months with
        // a small battery give Y above 1, where the root exceeds both, and rounding can move it
        // out when E is tiny beside Dm: it is held there, at the root that Y = 1 gives.
        if (df < 0) df = 0;
        if (df > E) df = E;
        if (df > Dm) df = Dm;
        r.monthFraction = fm + df;
        if (r.monthFraction > 1) r.monthFraction = 1; // above only by rounding
    }
    r.Excess = excess - df * loadM;
    if (r.Excess < 0) r.Excess = 0;
    return r;
}

} // namespace pvz::arrayperf
