// The radiation, temperature, utilizability and storage correlations against worked values.
#include "engine/arrayperf.h"
#include "engine/solar.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pvz;
using namespace pvz::solar;
using namespace pvz::arrayperf;

namespace {

MonthSun sunAt(double latDeg, int m, double horizontalRadiation) {
    const auto i = static_cast<std::size_t>(m);
    return monthlySolarGeometry(MonthDeclination[i], sinDeclination()[i], cosDeclination()[i],
                                std::sin(latDeg * DegToRad), std::cos(latDeg * DegToRad),
                                horizontalRadiation);
}

} // namespace

TEST(SolarMonth, WorkedExamples) {
    // NaN marks a value the example does not give.
    const double x = NAN;
    struct Case {
        double lat;
        int month;
        double horizontalRadiation, omegaS, E, H0, KT, a, b;
    } cases[] = {
        {40, 6, 25000, 1.93496, 0.96763, 41224, 0.60644, 0.79813, 0.29118},
        {40, 1, 25000, 1.24287, x, 14971, x, x, x},
        // on the equator the sun sets at 1.5708 (clippedArcCos of 0) in every month
        {0, 1, 20000, 1.57080, x, x, x, x, x},
        {0, 6, 20000, 1.57080, x, x, x, x, x},
        {0, 9, 20000, 1.57080, x, x, x, x, x},
        // midnight sun: tan(decl) tan(lat) above 1 is taken as 0.9999
        {80, 6, 20000, clippedArcCos(-0.9999), x, x, x, x, x},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "latitude " << c.lat << " month " << c.month);
        const MonthSun s = sunAt(c.lat, c.month, c.horizontalRadiation);
        ASSERT_TRUE(s.sunRises);
        // each within half a unit of the example's last digit
        const auto near = [](double expected, double got, double halfUnit) {
            if (!std::isnan(expected)) {
                EXPECT_NEAR(got, expected, halfUnit);
            }
        };
        near(c.omegaS, s.omegaS, 5e-6);
        near(c.E, s.E, 5e-6);
        near(c.H0, s.H0, 0.5);
        near(c.KT, s.KT, 5e-6);
        near(c.a, s.a, 5e-6);
        near(c.b, s.b, 5e-6);
    }
}

TEST(SolarMonth, PolarNightHasNoRadiation) {
    const MonthSun s = sunAt(70, 1, 5000);
    EXPECT_FALSE(s.sunRises);
    EXPECT_EQ(s.KT, 0);
    EXPECT_EQ(s.H0, 0.00001);
}

TEST(SolarHour, HorizontalArrayHasBeamRatioOneAndNoGround) {
    for (double cz : {0.1, 0.5, 0.93}) {
        const double sz = std::sin(clippedArcCos(cz));
        const double cosTheta = cosIncidence(cz, sz, std::cos(0.0), std::sin(0.0), 0.3, -0.7);
        EXPECT_DOUBLE_EQ(beamRatio(cosTheta, cz, 1), 1.0);
    }
    EXPECT_EQ(liuJordanGroundTerm(0.7, std::cos(0.0), 1), 0.0);
}

TEST(SolarHour, CPCAcceptance) {
    // an array sloped 35 deg facing south, acceptance half-angle 30 deg
    struct Case {
        double orientation, zenithDeg, sunAzimuthDeg, F;
    } cases[] = {
        {1, 50, 0, 1},  // EW axis: 15 deg north-south from the slope
        {1, 70, 0, 0},  // 35 deg
        {1, 4, 0, 0},   // -31 deg
        {1, 10, 0, 1},  // -25 deg
        {2, 70, 0, 1},  // NS axis: no east-west angle at noon
        {2, 60, 60, 0}, // far in the west
        {2, 20, 60, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "orientation " << c.orientation << " zenith " << c.zenithDeg
                                          << " azimuth " << c.sunAzimuthDeg);
        const double cz = std::cos(c.zenithDeg * DegToRad), sz = std::sin(c.zenithDeg * DegToRad);
        const double gs = c.sunAzimuthDeg * DegToRad;
        const double cosTheta = cosIncidence(cz, sz, std::cos(35 * DegToRad), std::sin(35 * DegToRad), 0, gs);
        EXPECT_EQ(cpcAcceptance(c.orientation, 30, 35, 0, gs, cz, sz, cosTheta), c.F);
    }
}

TEST(SolarHour, IncidenceAngleModifier) {
    struct Case {
        double cosTheta, iam, tol;
    } cases[] = {
        {std::cos(45 * DegToRad), 0.975, 1e-6}, // halfway between 0.986 and 0.964
        {std::cos(10 * DegToRad), 0.999, 1e-6},
        {std::cos(65 * DegToRad), 0.8455, 1e-4}, // halfway between 0.91 and 0.781
        {1.0, 1.0, 1e-7},                        // a two-axis tracker: clippedArcCos(1) is 0.0000041
        {0.0, 0.0, 0},                           // 90 degrees and beyond
        {-0.2, 0.0, 0},
        {1.2, 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cosTheta);
        EXPECT_NEAR(incidenceAngleModifier(c.cosTheta), c.iam, c.tol);
    }
    EXPECT_LT(incidenceAngleModifier(1.0), 1.0);
}

TEST(SolarHour, DiffuseFractionPolynomial) {
    EXPECT_NEAR(erbsDiffuseFraction(0.5), 1.317 - 3.023 * 0.5 + 3.372 * 0.25 - 1.76 * 0.125, 1e-15);
    EXPECT_NEAR(erbsDiffuseFraction(0.2), 1.317 - 3.023 * 0.2 + 3.372 * 0.04 - 1.76 * 0.008, 1e-15);
    // outside about 0.13 .. 0.93 the cubic leaves 0..1 (1.317 at 0, -0.094 at 1): held at the bound
    EXPECT_EQ(erbsDiffuseFraction(0), 1);
    EXPECT_EQ(erbsDiffuseFraction(0.1), 1);
    EXPECT_EQ(erbsDiffuseFraction(1.0), 0);
    EXPECT_EQ(erbsDiffuseFraction(1.5), 0);
    EXPECT_GT(erbsDiffuseFraction(0.92), 0);
}

TEST(AmbientTemperature, DailyProfile) {
    // KT = 0.5 gives a swing of 7.69 C; a monthly mean of 20 C, or 68 F in English units.
    EXPECT_NEAR(erbsAmbientSwing(0.5), 7.69, 1e-12);
    EXPECT_NEAR(erbsAmbientProfile(6), -0.4513, 5e-5);
    EXPECT_NEAR(erbsAmbientProfile(15), 0.5245, 5e-5);
    struct Case {
        int hour;
        double ta;
    } cases[] = {{1, 17.89}, {6, 16.53}, {15, 24.03}};
    for (double tm : {20.0, (68.0 - 32) / 1.8}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.hour);
            EXPECT_NEAR(ambientTemperature(tm, erbsAmbientProfile(c.hour), erbsAmbientSwing(0.5)), c.ta,
                        0.005);
        }
    }
    // hour 6 is the coldest, hour 15 the warmest of the profile
    for (int h = 1; h <= 24; ++h) {
        EXPECT_GE(erbsAmbientProfile(h), erbsAmbientProfile(6));
        EXPECT_LE(erbsAmbientProfile(h), erbsAmbientProfile(15));
    }
}

TEST(Efficiency, NoctFactorAndTemperatureRise) {
    // 800 W/m^2 raise the cells 25 C above 20 C ambient: 32 W/m^2 per C
    EXPECT_DOUBLE_EQ(noctFactor(1, 45), 32.0);
    EXPECT_DOUBLE_EQ(noctFactor(2, 45), 56.0);
    // at the reference temperature without irradiance the efficiency is the reference product
    EXPECT_DOUBLE_EQ(arrayEfficiency(0.12, 0.9, 1, 0.004, 25, 25, 32, 0), 0.12 * 0.9);
    EXPECT_LT(arrayEfficiency(0.12, 0.9, 1, 0.004, 25, 25, 32, 800), 0.12 * 0.9);
}

TEST(Utilizability, LimitingCases) {
    const UtilizabilityShape s = clarkUtilizabilityShape(1.1, 0.8, 0.55, std::cos(10 * DegToRad));
    ASSERT_GE(s.Xm, 1);
    const double I0 = 1000, kt = 0.55, R = 1.1;
    // no load: the whole output is above the critical level
    EXPECT_DOUBLE_EQ(clarkUtilizability(s, 0, I0, kt, R), 1.0);
    EXPECT_DOUBLE_EQ(clarkUtilizability(s, -50, I0, kt, R), 1.0);
    // a critical level at or above Xm: nothing is above it
    EXPECT_EQ(clarkUtilizability(s, s.Xm * I0 * kt * R, I0, kt, R), 0.0);
    EXPECT_EQ(clarkUtilizability(s, 2 * s.Xm * I0 * kt * R, I0, kt, R), 0.0);
    // in between it falls with the level
    EXPECT_GT(clarkUtilizability(s, 100, I0, kt, R), clarkUtilizability(s, 300, I0, kt, R));
    // sigma 0: the seven levels coincide and the weights sum to 1
    for (double Ic : {0.0, 120.0, 400.0})
        EXPECT_NEAR(averageUtilizability(s, Ic, 0, I0, kt, R).above, clarkUtilizability(s, Ic, I0, kt, R),
                    1e-15);
    // a negative sigma takes the mean level alone
    EXPECT_EQ(averageUtilizability(s, 200, -1, I0, kt, R).above, clarkUtilizability(s, 200, I0, kt, R));
}

// The fraction below the critical level is what the load gets. It is worked out on its own, so
// that it stays exact where it is tiny beside the fraction above (a critical level near 0, an
// array far larger than its load), and grows with the level as the load's share should.
TEST(Utilizability, FractionBelowTheLevel) {
    const double I0 = 1000, kt = 0.55, R = 1.1;
    // Xm between 1 and 2 (g >= 0), and above 2 (g < -1)
    for (const UtilizabilityShape s : {UtilizabilityShape{1.5, 1}, UtilizabilityShape{3, -2}}) {
        SCOPED_TRACE(s.Xm);
        for (double Ic : {-50.0, 0.0, 1e-3, 50.0, 300.0, 600.0, 1e4}) {
            const UtilizabilitySplit at = clarkUtilizabilitySplit(s, Ic, I0, kt, R);
            EXPECT_NEAR(at.above + at.below, 1, 1e-14) << Ic;
        }
        // Near 0 the fraction below is Xc (2g + 1) / ((g + 1) Xm) = Xc: the load's own share.
        for (double Ic : {1e-9, 1e-20, 1e-290}) {
            const double Xc = Ic / (I0 * kt * R);
            EXPECT_NEAR(clarkUtilizabilitySplit(s, Ic, I0, kt, R).below / Xc, 1, 1e-9) << Ic;
        }
        double last = 0;
        for (double Ic = 1e-30; Ic < 1e4; Ic *= 3) {
            const double below = averageUtilizability(s, Ic, 30, I0, kt, R).below;
            EXPECT_GE(below, last) << Ic;
            last = below;
        }
    }
}

TEST(Storage, Correction) {
    // no load: nothing to correct
    StorageResult r = storageCorrection(0.4, 0, 30, 0.9, 10000, 0.031, 0.5, 0.75);
    EXPECT_EQ(r.monthFraction, 1);
    EXPECT_EQ(r.Excess, 30);
    // nothing left over: the fraction met stays
    r = storageCorrection(0.4, 500, 0, 0.9, 10000, 0.031, 0.5, 0.75);
    EXPECT_DOUBLE_EQ(r.monthFraction, 0.4);
    EXPECT_EQ(r.Excess, 0);
    // a very large battery: df tends to the smaller of E and 1 - fm
    const double fm = 0.4, load = 500, excess = 200, etaB = 0.75;
    r = storageCorrection(fm, load, excess, 0.9, 1e7, 0.031, 0.5, etaB);
    const double E = etaB * excess / load; // 0.3 < 1 - fm
    EXPECT_NEAR(r.monthFraction - fm, E, 2e-3);
    EXPECT_NEAR(r.Excess, excess - (r.monthFraction - fm) * load, 1e-9);
    r = storageCorrection(0.9, load, excess, 0.9, 1e7, 0.031, 0.5, etaB);
    EXPECT_NEAR(r.monthFraction, 1.0, 2e-3);
    // far more left over than the load (a huge array): the battery makes up the shortfall, as
    // far as its capacity goes, however large the excess
    for (double huge : {1e6, 1e12, 1e20, 1e32}) {
        r = storageCorrection(fm, load, huge, 0.9, 1e7, 0.031, 0.5, etaB);
        EXPECT_NEAR(r.monthFraction, 1.0, 1e-5) << huge;
        r = storageCorrection(fm, load, huge, 0.9, 1000, 0.031, 0.5, etaB);
        EXPECT_NEAR(r.monthFraction, fm + 0.9 * 1000 * 0.031 / load, 1e-5) << huge;
    }
}
