#include "engine/performance.h"

#include "engine/arrayperf.h"
#include "engine/calcmsg.h"
#include "engine/finitescan.h"
#include "engine/locationcheck.h"
#include "engine/monthlyseries.h"
#include "engine/rowranges.h"
#include "engine/solar.h"
#include "model/casesetup.h"
#include "model/real48.h"
#include "model/rows.h"
#include "model/unitswitch.h"

#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <numbers>
#include <optional>

namespace pvz {

using namespace solar;
using namespace arrayperf;

int concentrationOffset(int arrayKind) {
    switch (arrayKind) {
    case 2:
        return 5;
    case 3:
        return 4;
    case 4:
        return 2;
    default:
        return 0;
    }
}

double idealConcentrationLimit(double halfAngleDeg) {
    if (!(halfAngleDeg > 0)) return std::numeric_limits<double>::infinity();
    if (halfAngleDeg >= 90) return 1;
    return 1 / std::sin(halfAngleDeg * std::numbers::pi / 180);
}

namespace {

// Item of a CPC's acceptance half-angle after the system rows.
constexpr int CpcHalfAngleOffset = 6;

// Items of the system rows (slice (1, systemType)).
enum SystemItem : int {
    ItemTNoct = 2,    // "Cell temperature at NOCT conditions", C or F
    ItemEtaRef = 3,   // "Array reference efficiency", fraction
    ItemTRef = 4,     // "Array reference temperature", C or F
    ItemBeta = 5,     // "Array temperature coefficient * 1000", 1/C or 1/F
    ItemEtaMp = 6,    // "Power tracking efficiency", fraction
    ItemEtaPc = 7,    // "Power conditioning efficiency", fraction
    ItemSigma = 8,    // "% standard deviation of load", %
    ItemCapacity = 9, // "Effective battery capacity", kW-hr (battery storage)
    ItemEtaB = 10,    // "Battery efficiency", fraction (battery storage)
};

// Kept for speed: the values that depend on the hour alone, worked out once for the program.
// Hour 25 - h has the hour angle of hour h with the sign changed, so the morning takes the
// afternoon's values mirrored.
struct HourTables {
    std::array<double, 25> omega{}, cosOmega{}, sinOmega{}, profile{};
    HourTables() {
        for (int h = 13; h <= 24; ++h) {
            const auto i = static_cast<std::size_t>(h), j = static_cast<std::size_t>(25 - h);
            omega[i] = hourAngle(h);
            cosOmega[i] = std::cos(omega[i]);
            sinOmega[i] = std::sin(omega[i]);
            omega[j] = hourAngle(25 - h);
            cosOmega[j] = cosOmega[i];
            sinOmega[j] = -sinOmega[i];
        }
        for (int h = 1; h <= 24; ++h) profile[static_cast<std::size_t>(h)] = erbsAmbientProfile(h);
    }
};
const HourTables& hourTables() {
    static const HourTables t;
    return t;
}

// Array geometry of the month, from the loaded parameters.
struct Geometry {
    int kind = 1;
    double area = 0; // m^2 after the unit conversion
    double C = 1;    // concentration ratio
    // flat-plate and CPC: the fixed surface
    double cosBeta = 1, sinBeta = 0, gamma = 0;
    // CPC
    double betaDeg = 0, orientation = 1, thetaA = 0;
    // one-axis: the axis
    double cosBetaA = 1, sinBetaA = 0, tanBetaA = 0, gammaA = 0;
};

Geometry arrayGeometry(int kind, const std::array<double, 31>& P, int NI) {
    Geometry g;
    g.kind = kind;
    const auto p = [&](int k) { return P[static_cast<std::size_t>(NI + k)]; };
    g.area = p(1);
    switch (kind) {
    case 1: {
        const double beta = p(2);
        g.C = 1;
        g.cosBeta = std::cos(beta * DegToRad);
        g.sinBeta = std::sin(beta * DegToRad);
        g.gamma = p(3) * DegToRad;
        break;
    }
    case 2:
        g.betaDeg = p(2);
        g.gamma = p(3) * DegToRad;
        g.orientation = p(4);
        g.C = p(5);
        g.thetaA = p(6);
        g.cosBeta = std::cos(g.betaDeg * DegToRad);
        g.sinBeta = std::sin(g.betaDeg * DegToRad);
        break;
    case 3: {
        double betaA = p(2);
        if (betaA == 0) betaA = 0.1; // a level axis would leave the tracking angle undefined
        g.gammaA = p(3) * DegToRad;
        g.C = p(4);
        g.cosBetaA = std::cos(betaA * DegToRad);
        g.sinBetaA = std::sin(betaA * DegToRad);
        g.tanBetaA = std::tan(betaA * DegToRad);
        break;
    }
    case 4:
        g.C = p(2);
        break;
    default:
        break;
    }
    return g;
}

// The sun and the place over one month.
struct MonthContext {
    const HourTables* hours = nullptr;
    MonthSun sun;
    double cosDecl = 0, sinDecl = 0, declDeg = 0;
    double cosLat = 0, sinLat = 0, latDeg = 0;
    double omegaEW = -1; // hour angle of the sun due east or west, -1 when it never is
    double groundReflectance = 0;
};

// Radiation of one hour on the array.
struct HourRadiation {
    double It = 0;                              // on the array, per unit area, concentration included [W/m^2]
    double Ih = 0;                              // on the aperture without concentration [W/m^2]
    double I0 = 0;                              // extraterrestrial on a horizontal plane [W/m^2]
    double kt = 0, Fd = 0;                      // hourly clearness index, diffuse fraction [-]
    double cosBeta = 1, cosTheta = 0;           // surface of the hour [-]
    double Rb = 0, D = 0, G = 0, R = 0, Rf = 0; // tilt terms [-]
    double S = 0;                               // radiation-weighted irradiance [W/m^2]
};

// The surface of the hour and its incidence angle, by array kind.
struct Surface {
    double cosBeta = 1, sinBeta = 0, cosTheta = 0, F = 1;
};

Surface hourSurface(const Geometry& g, double cosZen, double sinZen, double gammaS) {
    Surface s;
    switch (g.kind) {
    case 1:
        s.cosBeta = g.cosBeta;
        s.sinBeta = g.sinBeta;
        s.cosTheta = cosIncidence(cosZen, sinZen, s.cosBeta, s.sinBeta, g.gamma, gammaS);
        break;
    case 2: {
        s.cosBeta = g.cosBeta;
        s.sinBeta = g.sinBeta;
        s.cosTheta = cosIncidence(cosZen, sinZen, s.cosBeta, s.sinBeta, g.gamma, gammaS);
        s.F = cpcAcceptance(g.orientation, g.thetaA, g.betaDeg, g.gamma, gammaS, cosZen, sinZen, s.cosTheta);
        break;
    }
    case 3: {
        const double cosThetaAxis = cosIncidence(cosZen, sinZen, g.cosBetaA, g.sinBetaA, g.gammaA, gammaS);
        double gamma =
            g.gammaA + std::atan(std::sin(gammaS - g.gammaA) * sinZen / (cosThetaAxis * g.sinBetaA));
        const double C1 = (gamma - g.gammaA) * (gammaS - g.gammaA) < 0 ? 1 : 0;
        const double C2 = gammaS - g.gammaA >= 0 ? 1 : -1;
        gamma = gamma + C1 * C2 * Pi;
        double beta = std::atan(g.tanBetaA / std::cos(gamma - g.gammaA));
        if (beta < 0) beta = beta + Pi;
        s.sinBeta = std::sin(beta);
        s.cosBeta = std::cos(beta);
        s.cosTheta = cosIncidence(cosZen, sinZen, s.cosBeta, s.sinBeta, gamma, gammaS);
        break;
    }
    case 4:
        s.sinBeta = sinZen;
        s.cosBeta = cosZen;
        s.cosTheta = 1;
        break;
    default:
        break;
    }
    return s;
}

// The sun in one hour of the month's average day (sunInHour sets every field).
struct SunHour {
    bool up;               // above the horizon at the middle of the hour
    double cosZen, sinZen; // zenith angle [-]
    double gammaS;         // azimuth [rad]
    double I0;             // extraterrestrial irradiance, horizontal [W/m^2]
    double kt, Fd;         // hourly clearness index, diffuse fraction [-]
    IrradianceWeights w;   // weights of the radiation-weighted irradiance [-]
};

SunHour sunInHour(int h, const MonthContext& mc, bool needAzimuth) {
    SunHour s{false, 0, 0, 0, 0, 0, 0, {}};
    if (!mc.sun.sunRises) return s;
    const HourTables& ht = *mc.hours;
    const auto i = static_cast<std::size_t>(h);
    const double omega = ht.omega[i];
    if (mc.sun.omegaS < std::fabs(omega)) return s;
    s.up = true;
    s.cosZen = cosZenith(mc.cosDecl, mc.sinDecl, mc.cosLat, mc.sinLat, ht.cosOmega[i]);
    const double thetaZ = clippedArcCos(s.cosZen);
    s.sinZen = std::sin(thetaZ);
    if (needAzimuth)
        s.gammaS =
            solarAzimuth(omega, ht.sinOmega[i], mc.cosDecl, s.sinZen, mc.omegaEW, mc.latDeg, mc.declDeg);
    s.I0 = extraterrestrialIrradiance(mc.sun.E, s.cosZen);
    s.kt = collaresPereiraRablClearness(mc.sun.a, mc.sun.b, ht.cosOmega[i], mc.sun.KT);
    s.Fd = erbsDiffuseFraction(s.kt);
    s.w = irradianceWeights(s.kt);
    return s;
}

// The sun in every hour of the month. Kept for speed: hour 25 - h mirrors hour h about solar
// noon (the same zenith angle, irradiance and clearness, the azimuth with its sign changed:
// arcsin and the hour angle's sine are odd), so the morning takes the afternoon's values.
void sunOfEveryHour(const MonthContext& mc, bool needAzimuth, std::array<SunHour, 25>& sun) {
    for (int h = 13; h <= 24; ++h) {
        SunHour& pm = sun[static_cast<std::size_t>(h)];
        pm = sunInHour(h, mc, needAzimuth);
        SunHour& am = sun[static_cast<std::size_t>(25 - h)];
        am = pm;
        am.gammaS = -pm.gammaS;
    }
}

// Radiation on the array in an hour; It stays 0 while the sun is below the horizon.
HourRadiation hourRadiation(const SunHour& sun, const MonthContext& mc, const Geometry& g) {
    HourRadiation r;
    if (!sun.up) return r;
    r.I0 = sun.I0;
    r.kt = sun.kt;
    r.Fd = sun.Fd;
    const Surface s = hourSurface(g, sun.cosZen, sun.sinZen, sun.gammaS);
    const double C = g.C;
    r.cosBeta = s.cosBeta;
    r.cosTheta = s.cosTheta;
    r.Rb = beamRatio(s.cosTheta, sun.cosZen, s.F);
    r.D = liuJordanSkyTerm(s.cosBeta, C, r.Rb);
    r.G = liuJordanGroundTerm(mc.groundReflectance, s.cosBeta, C);
    r.R = liuJordanTiltFactor(r.Fd, r.D, r.G, C, r.Rb);
    r.It = r.kt * r.I0 * r.R * C;
    r.Rf = liuJordanFlatTiltFactor(r.Fd, r.Rb, s.cosBeta, r.G, C);
    r.Ih = r.kt * r.I0 * r.Rf;
    r.S = effectiveIrradiance(sun.w, r.Rb, r.D, r.G, r.I0, r.It, C);
    return r;
}

// The incidence-angle modifiers of a month's hours. Kept for speed: the modifier is a function of
// cos theta alone, and the hour mirrored about noon (or the hour before, for a tracker that
// faces the sun) often has the very same cos theta: then its modifier is taken over.
struct MonthIncidenceModifiers {
    std::array<double, 25> cosTheta, value; // read only where known
    std::array<bool, 25> known{};

    double at(int h, double c) {
        const auto i = static_cast<std::size_t>(h);
        const auto mirror = static_cast<std::size_t>(25 - h), before = static_cast<std::size_t>(h - 1);
        double v;
        if (h >= 13 && known[mirror] && cosTheta[mirror] == c)
            v = value[mirror];
        else if (h > 1 && known[before] && cosTheta[before] == c)
            v = value[before];
        else
            v = incidenceAngleModifier(c);
        cosTheta[i] = c;
        value[i] = v;
        known[i] = true;
        return v;
    }
};

// Items 2..n of the system slice as a run reads them, decoded once by the input check (kept for
// speed: no six-byte decoding inside the months): the stored value, and for an item given per
// month its month values as the parameter block would hold them.
struct SystemItems {
    std::array<double, 31> base{}; // as stored
    std::array<int, 31> slot{};    // the monthly slot whose values the item takes, 0 for none
    std::array<int, 31> monthly{}; // the items that have a slot, count of them
    int count = 0;
    std::array<MonthArray, 31> month; // [item][m], for the items that have a slot

    SystemItems() {} // month is filled item by item, for the items that have a slot

    double value(int item, int m) const {
        const auto i = static_cast<std::size_t>(item);
        return slot[i] == 0 ? base[i] : month[i][static_cast<std::size_t>(m)];
    }
    // Puts the month's values of the items given per month into P.
    void takeMonth(int m, std::array<double, 31>& P) const {
        for (int k = 0; k < count; ++k) {
            const auto i = static_cast<std::size_t>(monthly[static_cast<std::size_t>(k)]);
            P[i] = month[i][static_cast<std::size_t>(m)];
        }
    }
};

// The run itself, on inputs that passed the input check, with the system items it decoded. The
// month values of series stand in for their markers without being written into the parameter
// block. Returns the sum of the hours' efficiency and fraction columns, which the month sums do
// not carry: kept for speed, with them the month and year rows show whether any result is not
// finite, so the whole table is walked only when one is not.
double calculatePerformance(AppState& st, const SystemItems& items,
                            const std::array<MonthSun, 13>& monthSun) {
    CaseData& cs = st.cs;
    PerformanceResults& pr = st.perf;
    const WeatherRecord& city = st.loc.weather;
    const int sys = st.calc.systemType;
    const int NI = st.calc.mainRowCounts[1][static_cast<std::size_t>(sys)];

    pr.cosLatitude = std::cos(city.latitude * DegToRad);
    pr.sinLatitude = std::sin(city.latitude * DegToRad);

    std::array<double, 13> Excess{}, Solar{}, Output{}, monthFraction{};
    std::array<double, 31> P = items.base;
    const HourTables& ht = hourTables();
    const std::array<double, 13>&cosDecl = cosDeclination(), &sinDecl = sinDeclination();
    Geometry g;
    double probe = 0;
    // Kept for speed: the array's geometry (its trigonometry) is worked out again for a month
    // only when an array row is given per month.
    bool geometryByMonth = false;
    for (int k = 0; k < items.count; ++k)
        geometryByMonth = geometryByMonth || items.monthly[static_cast<std::size_t>(k)] > NI;

    for (int m = 1; m <= 12; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        items.takeMonth(m, P);
        if (m == 1 || geometryByMonth) g = arrayGeometry(cs.arrayKind, P, NI);
        double area = g.area;
        const double C = g.C;

        const double d = DaysInMonth[mi] / 1000.0;

        const double U = noctFactor(C, P[ItemTNoct]);
        const double etaRef = P[ItemEtaRef];
        const double Tref = P[ItemTRef];
        const double beta = 0.001 * P[ItemBeta];
        const double etaMp = P[ItemEtaMp];
        const double etaPc = P[ItemEtaPc];
        const double sigma = P[ItemSigma];
        const double capacity = 1000 * P[ItemCapacity];
        const double etaB = P[ItemEtaB];

        double loadM = 0, excess = 0, met = 0, solar = 0, output = 0, aux0 = 0, sold0 = 0;

        MonthContext mc;
        mc.hours = &ht;
        mc.cosDecl = cosDecl[mi];
        mc.sinDecl = sinDecl[mi];
        mc.declDeg = MonthDeclination[mi];
        mc.cosLat = pr.cosLatitude;
        mc.sinLat = pr.sinLatitude;
        mc.latDeg = city.latitude;
        mc.groundReflectance = city.groundReflectance[mi];
        mc.omegaEW = eastWestHourAngle(mc.cosDecl, mc.sinDecl, mc.cosLat, mc.sinLat);
        mc.sun = monthSun[mi];

        const double Tm = city.meanTemperature[mi];
        const double swing = erbsAmbientSwing(mc.sun.KT);

        // a two-axis tracker faces the sun whatever its azimuth
        std::array<SunHour, 25> sun;
        sunOfEveryHour(mc, cs.arrayKind != 4, sun);

        MonthIncidenceModifiers iam;
        auto& rows = pr.hourly[mi];
        for (int h = 1; h <= 24; ++h) {
            const auto hi = static_cast<std::size_t>(h);
            const double load = cs.load[mi][hi];
            double P_ = 0, solarH = 0;
            UtilizabilitySplit phi; // of the output: above the load, below it
            const HourRadiation r = hourRadiation(sun[hi], mc, g);
            if (r.It > 0) {
                const double IAM = iam.at(h, r.cosTheta);
                const double Tr = arrayTransmittance(r.cosBeta, r.Fd, C, r.Rb, IAM, r.G, r.R);
                const double Ta = ambientTemperature(Tm, ht.profile[hi], swing);
                const double eta = arrayEfficiency(etaRef, etaMp, Tr, beta, Ta, Tref, U, r.S);
                if (eta <= 0) {
                    // no output in this hour
                } else { // (an efficiency that is not a number goes on into the results)
                    P_ = r.It * area * eta;
                    solarH = r.Ih * area * C * d;
                    if (solarH < 0) solarH = 0;
                    if (area <= 0) area = 1e-6;
                    const double Ic = criticalLevel(load, C, area, etaPc, eta);
                    const UtilizabilityShape shape =
                        clarkUtilizabilityShape(r.Rf, r.cosBeta, r.kt, mc.cosDecl);
                    phi = averageUtilizability(shape, Ic, sigma, r.I0, r.kt, r.R);
                }
            } else if (std::isnan(r.It)) {
                P_ = r.It; // radiation that is not a number: the results show it and are refused
            }
            double sold = P_ * phi.above * etaPc;
            double metH = etaPc * P_ * phi.below;
            if (metH > load) { // by rounding only (a load of 0 takes nothing): the rest is sold
                sold += metH - load;
                metH = load;
            }
            const double f = load > 0 ? metH / load : 1;

            loadM += d * load;
            excess += d * sold;
            met += d * metH;
            solar += solarH;
            output += d * P_;

            HourResult& row = rows[hi];
            row[1] = solarH;
            row[2] = solarH > 0 ? P_ / solarH * d * 100 : 0;
            row[3] = d * load;
            row[4] = f * 100;
            row[5] = d * sold;
            probe += row[2] + row[4];
            const double bought = (1 - f) * load * d;
            row[6] = bought;
            pr.auxEnergy[mi][hi] = bought;
            pr.soldEnergy[mi][hi] = d * sold;
            aux0 += bought;
            sold0 += d * sold;
        }
        pr.arrayArea = area;
        cs.load[mi][0] = loadM;
        pr.auxEnergy[mi][0] = aux0;
        pr.soldEnergy[mi][0] = sold0;

        const double fm = loadM > 0 ? met / loadM : 1;
        HourResult& mrow = rows[0];
        mrow[1] = solar;
        mrow[2] = solar > 0 ? output / solar * 100 : 0;
        mrow[3] = loadM;
        mrow[4] = fm * 100;
        mrow[5] = sold0;
        mrow[6] = aux0;

        monthFraction[mi] = fm;
        Excess[mi] = excess;
        Solar[mi] = solar;
        Output[mi] = output;
        if (sys == 2) {
            const StorageResult s = storageCorrection(fm, loadM, excess, etaPc, capacity, d, mc.sun.KT, etaB);
            monthFraction[mi] = s.monthFraction;
            Excess[mi] = s.Excess;
            mrow[4] = s.monthFraction * 100;
            mrow[5] = s.Excess;
            mrow[6] = (1 - s.monthFraction) * loadM;
        }
    }
    // The year, from its months in calendar order.
    double solarY = 0, effSum = 0, loadY = 0, excessY = 0, boughtY = 0;
    for (int m = 1; m <= 12; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        solarY += Solar[mi];
        effSum += pr.hourly[mi][0][2] * Solar[mi];
        loadY += cs.load[mi][0];
        excessY += Excess[mi];
        boughtY += (1 - monthFraction[mi]) * cs.load[mi][0];
    }
    HourResult& year = pr.hourly[13][0];
    year[1] = solarY;
    year[2] = solarY > 0 ? effSum / solarY : 0; // a year without solar energy has no efficiency
    year[3] = loadY;
    year[5] = excessY;
    year[6] = boughtY;
    year[4] = loadY > 0 ? (1 - boughtY / loadY) * 100 : 100;
    pr.annualLoad = loadY;
    pr.annualAuxEnergy = boughtY;
    return probe;
}

// ---- Validation ----------------------------------------------------------------------------

// The check of a run's inputs, step by step (set-up, location, months, load, series, markers,
// row ranges, divisors); on the way it decodes the system items and the sun of each month for the run.
struct PerformanceInputCheck {
    const AppState& st;
    std::string& error;
    const AppliedSeries& applied;
    int sys = 0, NI = 0, n = 0;
    SystemItems items{};            // items 2..n, decoded as the checks go
    std::array<MonthSun, 13> sun{}; // the sun of each month at the location, for the run too

    bool fail(std::string msg) {
        error = std::move(msg);
        return false;
    }
    std::string label(int item) const { return calcmsg::rowLabel(1, sys, st.cs.arrayKind, item); }
    // " in Mar" for a parameter given per month, nothing otherwise.
    std::string inMonth(int item, int m) const {
        return items.slot[static_cast<std::size_t>(item)] ? " in " + calcmsg::monthName(m) : std::string();
    }
    UnitSystemType shownUnits() const { return st.calc.shownUnits; }
    int rowUnit(int item) const {
        RowNumbers r;
        return windowRowNumbers(1, sys, st.cs.arrayKind, item, r) ? r.unit : 0;
    }
    // A value of item, held in SI, as the user sees it, and written so.
    double shown(int item, double v) const { return calcmsg::shownValue(rowUnit(item), v, shownUnits()); }
    std::string shownValue(int item, double v) const { return calcmsg::num(shown(item, v)); }
    // A value of item, held in SI, as the user entered it: in English units, converted back as
    // the unit switch converts it (to six-byte precision), which gives back the value typed.
    double entered(int item, double v) const {
        if (shownUnits() != Eng) return v;
        const int unit = rowUnit(item);
        if (unit <= 0) return v;
        const std::optional<double> e = convertedRowValue(unit, v, Eng, false);
        return e ? *e : shown(item, v);
    }
    // The value of item in month m during a run (the slots' values are decoded by series()).
    double value(int item, int m) const { return items.value(item, m); }

    bool setup() {
        sys = st.calc.systemType;
        if (sys < 1 || sys > 3)
            return fail("The system kind must be utility interface, battery storage or stand-alone (it is " +
                        std::to_string(sys) + ").");
        if (arrayRowCount(st.cs.arrayKind) == 0)
            return fail("The array kind must be flat-plate, CPC, one-axis or two-axis tracking (it is " +
                        std::to_string(st.cs.arrayKind) + ").");
        NI = st.calc.mainRowCounts[1][static_cast<std::size_t>(sys)];
        n = NI + arrayRowCount(st.cs.arrayKind);
        if (NI < (sys == 2 ? ItemEtaB : ItemSigma) || n > 30)
            return fail("The rows of the system window are not set up for this system kind.");
        if (st.cs.unitSystem != SI)
            return fail("The calculation works in SI units: a case in English units is calculated through "
                        "calculateCase.");
        if (st.cs.params.get(1, sys, 0) != 0)
            return fail(
                "The system parameters are stored in English units, but the calculation works in SI units.");
        for (int i = 2; i <= n; ++i) items.base[static_cast<std::size_t>(i)] = st.cs.params.get(1, sys, i);
        for (int j = 0; j < applied.count; ++j) {
            const auto& e = applied.entries[static_cast<std::size_t>(j)];
            if (e.owner.window == 1 && e.owner.item >= 2 && e.owner.item <= n)
                items.slot[static_cast<std::size_t>(e.owner.item)] = e.k;
        }
        for (int i = 2; i <= n; ++i)
            if (items.slot[static_cast<std::size_t>(i)] != 0)
                items.monthly[static_cast<std::size_t>(items.count++)] = i;
        return true;
    }

    bool all() {
        return setup() && location() && load() && series() && markers() && ranges() && divisors() &&
               concentration();
    }

    // The location's weather (engine/locationcheck.h); on the way, the sun over each month.
    bool location() { return checkLocationWeather(st.loc.weather, shownUnits(), error, &sun); }

    // Every hour of the load is a number of watts, 0 or more.
    bool load() {
        for (int m = 1; m <= 12; ++m)
            for (int h = 1; h <= 24; ++h) {
                const double w = st.cs.load[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)];
                if (w >= 0 && w <= std::numeric_limits<double>::max()) continue;
                const std::string hour = "The load of " + calcmsg::periodName(m, h);
                if (std::isfinite(w))
                    return fail(hour + ", must not be negative (it is " + calcmsg::num(w) + " W).");
                return fail(hour + ", is not a number.");
            }
        return true;
    }

    // Every monthly series that applies to the run holds storable numbers; the month values of
    // the system items are kept as the block would store them.
    bool series() {
        for (int j = 0; j < applied.count; ++j) {
            const auto& e = applied.entries[static_cast<std::size_t>(j)];
            const SeriesOwner& o = e.owner;
            const MonthArray& a = *st.cs.monthlySeries[static_cast<std::size_t>(e.k)];
            const bool kept = o.window == 1 && o.item >= 2 && o.item <= n &&
                              items.slot[static_cast<std::size_t>(o.item)] == e.k;
            for (int m = 1; m <= 12; ++m) {
                const auto mi = static_cast<std::size_t>(m);
                const std::optional<Real48Bytes> stored = encodeReal48(a[mi]);
                if (!stored)
                    return fail("The monthly values of " +
                                calcmsg::rowLabel(o.window, o.kind, st.cs.arrayKind, o.item) +
                                " hold no valid number for " + calcmsg::monthName(m) + ".");
                if (kept) items.month[static_cast<std::size_t>(o.item)][mi] = decodeReal48(*stored);
            }
        }
        return true;
    }

    // No parameter the run reads is left holding a series marker.
    bool markers() {
        for (int i = 2; i <= n; ++i) {
            if (items.slot[static_cast<std::size_t>(i)] == 0) {
                if (isSeriesMarker(items.base[static_cast<std::size_t>(i)]))
                    return fail(label(i) +
                                " is marked as given per month, but its monthly values are missing.");
                continue;
            }
            for (int m = 1; m <= 12; ++m) {
                const double v = value(i, m);
                if (isSeriesMarker(v))
                    return fail(label(i) + " must be above -990 (it is " +
                                calcmsg::apart(shown(i, v), SeriesMarkerLimit, isSeriesMarker).value +
                                " in " + calcmsg::monthName(m) + ").");
            }
        }
        return true;
    }

    // Every value the run uses lies in its row's range, as the input window's entry check demands.
    bool ranges() {
        for (int i = 2; i <= n; ++i) {
            const bool monthly = items.slot[static_cast<std::size_t>(i)] != 0;
            for (int m = monthly ? 1 : 0; m <= (monthly ? 12 : 0); ++m)
                if (!checkRowRange(1, sys, st.cs.arrayKind, i, value(i, m), m, st.calc.shownUnits, error))
                    return false;
        }
        return true;
    }

    // Parameters that would make a formula divide by zero.
    bool divisors() {
        const int cOff = concentrationOffset(st.cs.arrayKind);
        for (int m = 1; m <= 12; ++m) {
            const auto mi = static_cast<std::size_t>(m);
            // At or below the ambient temperature the sunlight would cool the cell. The value
            // is checked as the user entered it, in its own units, so that a case is refused
            // alike in both: 68 °F is 20 °C, though the unit switch makes it 20.000016 °C.
            const double tNoct = entered(ItemTNoct, value(ItemTNoct, m));
            const double ambient = shownUnits() == Eng ? NOCTAmbientTemperatureF : NOCTAmbientTemperature;
            if (!(tNoct > ambient)) {
                const auto [value, limit] =
                    calcmsg::apart(tNoct, ambient, [ambient](double t) { return !(t > ambient); });
                return fail(label(ItemTNoct) + " must be above the ambient temperature at NOCT conditions, " +
                            limit + " " + calcmsg::unitName(rowUnit(ItemTNoct), shownUnits()) + " (it is " +
                            value + inMonth(ItemTNoct, m) + ").");
            }
            const double etaPc = value(ItemEtaPc, m);
            if (!(etaPc > 0))
                return fail(label(ItemEtaPc) + " must be above 0 (it is " + calcmsg::num(etaPc) +
                            inMonth(ItemEtaPc, m) + ").");
            if (cOff > 0) {
                const double C = value(NI + cOff, m);
                if (!(C > 0))
                    return fail(label(NI + cOff) + " must be above 0 (it is " + calcmsg::num(C) +
                                inMonth(NI + cOff, m) + ").");
            }
            if (sys != 2) continue;
            const double d = DaysInMonth[mi] / 1000.0;
            double loadM = 0;
            for (int h = 1; h <= 24; ++h) loadM += d * st.cs.load[mi][static_cast<std::size_t>(h)];
            if (!(loadM > 0)) continue; // no storage correction without a load
            const double cap = value(ItemCapacity, m);
            if (!(cap > 0))
                return fail(label(ItemCapacity) + " must be above 0 for a battery storage system (it is " +
                            calcmsg::num(cap) + inMonth(ItemCapacity, m) + ").");
            if (!(sun[mi].KT > 0))
                return fail("A battery storage system needs solar radiation in every month with a load: the "
                            "location has none in " +
                            calcmsg::monthName(m) + (sun[mi].sunRises ? "." : " (the sun does not rise)."));
        }
        return true;
    }

    // A CPC concentrates no more than an ideal two-dimensional concentrator of its acceptance
    // half-angle can (idealConcentrationLimit); a larger ratio describes no concentrator, and the
    // calculation would turn it into radiation the array never receives.
    bool concentration() {
        if (st.cs.arrayKind != 2) return true;
        const int ratioItem = NI + concentrationOffset(2), angleItem = NI + CpcHalfAngleOffset;
        const bool monthly = items.slot[static_cast<std::size_t>(ratioItem)] != 0 ||
                             items.slot[static_cast<std::size_t>(angleItem)] != 0;
        for (int m = 1; m <= 12; ++m) {
            const double C = value(ratioItem, m), halfAngle = value(angleItem, m);
            const double limit = idealConcentrationLimit(halfAngle);
            // a ratio at the limit, as closely as six bytes store it, is still at the limit
            if (C <= limit * (1 + 1e-10)) continue;
            const std::string angle = calcmsg::num(halfAngle) + "°";
            const auto [ratio, largest] =
                calcmsg::apart(C, limit, [limit](double c) { return !(c <= limit * (1 + 1e-10)); });
            return fail(label(ratioItem) + " " + ratio +
                        (monthly ? " in " + calcmsg::monthName(m) : std::string()) +
                        " is more than a CPC with an acceptance half-angle of " + angle +
                        " can reach: the largest ratio allowed is " + largest +
                        (halfAngle < 90 ? " (1/sin " + angle + ", the limit of an ideal concentrator)."
                                        : " (from a half-angle of 90° on, an ideal concentrator concentrates "
                                          "nothing)."));
        }
        return true;
    }
};

} // namespace

namespace {

// The month and year rows, the month totals and the annual values: every hour's solar energy,
// load, energy sold and bought adds into them, so with the run's probe of the other two columns
// they are finite exactly when no result is infinite or NaN.
bool totalsFinite(const AppState& st) {
    const PerformanceResults& pr = st.perf;
    bool ok =
        std::isfinite(pr.arrayArea) && std::isfinite(pr.annualLoad) && std::isfinite(pr.annualAuxEnergy);
    for (std::size_t m = 1; m <= 13; ++m)
        for (int c = 1; c <= 6; ++c) ok = ok && std::isfinite(pr.hourly[m][0][c]);
    for (std::size_t m = 1; m <= 12; ++m)
        ok = ok && std::isfinite(pr.auxEnergy[m][0]) && std::isfinite(pr.soldEnergy[m][0]) &&
             std::isfinite(st.cs.load[m][0]);
    return ok;
}

} // namespace

bool performanceResultsFinite(const AppState& st, std::string& error) {
    const PerformanceResults& pr = st.perf;
    // The quick answer for the usual case; the walk below names the first bad value.
    if (tableFinite(pr.hourly) && tableFinite(pr.auxEnergy) && tableFinite(pr.soldEnergy) &&
        tableFinite(st.cs.load) && std::isfinite(pr.arrayArea) && std::isfinite(pr.annualLoad) &&
        std::isfinite(pr.annualAuxEnergy))
        return true;
    const auto bad = [&](const std::string& where) {
        error = "The calculation gives no valid number for " + where + "; the results are not valid.";
        return false;
    };
    for (int m = 1; m <= 13; ++m) {
        const int hours = m == 13 ? 0 : 24;
        for (int h = 0; h <= hours; ++h) {
            const HourResult& r = pr.hourly[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)];
            for (int c = 1; c <= 6; ++c) {
                if (std::isfinite(r[c])) continue;
                return bad("the " + std::string(calcmsg::resultColumnName(c)) + " of " +
                           calcmsg::periodName(m, h));
            }
        }
    }
    for (int m = 1; m <= 12; ++m)
        for (int h = 0; h <= 24; ++h) {
            const auto mi = static_cast<std::size_t>(m), hi = static_cast<std::size_t>(h);
            if (!std::isfinite(pr.auxEnergy[mi][hi]) || !std::isfinite(pr.soldEnergy[mi][hi]) ||
                !std::isfinite(st.cs.load[mi][0]))
                return bad("the energy of " + calcmsg::monthName(m));
        }
    if (!std::isfinite(pr.arrayArea) || !std::isfinite(pr.annualLoad) || !std::isfinite(pr.annualAuxEnergy))
        return bad("the annual totals");
    return true;
}

namespace {

// The run's system-window row of a concentrator's ratio; 0 where the array has none.
int concentrationRow(const AppState& st) {
    const int cOff = concentrationOffset(st.cs.arrayKind);
    const int sys = st.calc.systemType;
    if (cOff == 0 || sys < 1 || sys > 3) return 0;
    return st.calc.mainRowCounts[1][static_cast<std::size_t>(sys)] + cOff;
}

// A concentrator's ratio (row item) below 1 in month m (1..12; 13 looks for the first month with
// one): the array would then take in more than the sunlight on its aperture. Gives the month
// found (0 for none) and the ratio.
int concentrationBelowOne(const AppState& st, int item, int m, double& ratio) {
    const int sys = st.calc.systemType;
    for (int month = m == 13 ? 1 : m; month <= (m == 13 ? 12 : m); ++month) {
        ratio = monthValue(st.cs, sys, 1, sys, item, month);
        if (ratio < 1) return month;
    }
    return 0;
}

} // namespace

bool performanceEfficienciesPossible(const AppState& st, std::string& error) {
    for (int m = 1; m <= 13; ++m)
        for (int h = 0; h <= (m == 13 ? 0 : 24); ++h) {
            const double e = st.perf.hourly[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)][2];
            if (!(e > 100)) continue;
            const std::string efficiency = "The array efficiency of " + calcmsg::periodName(m, h) +
                                           " would be " + calcmsg::num(e) + " %";
            double ratio = 0;
            const int item = concentrationRow(st);
            if (const int month = item > 0 ? concentrationBelowOne(st, item, m, ratio) : 0; month > 0) {
                const int sys = st.calc.systemType;
                const bool monthly = AppliedSeries(st.cs, sys).slotFor(1, sys, item) != 0;
                error = efficiency + ": " + calcmsg::rowLabel(1, sys, st.cs.arrayKind, item) + " is " +
                        calcmsg::num(ratio) + (monthly ? " in " + calcmsg::monthName(month) : std::string()) +
                        ", and a concentrator's ratio below 1 gives the array more than the sunlight on it. "
                        "Enter a ratio of 1 or more.";
                return false;
            }
            error = efficiency +
                    ", and no array turns more than the sunlight on it into electricity: check the array's "
                    "reference efficiency, reference temperature and temperature coefficient.";
            return false;
        }
    return true;
}

bool runPerformanceCalculation(AppState& st, std::string& error) {
    try {
        const AppliedSeries applied(st.cs, st.calc.systemType);
        PerformanceInputCheck c{st, error, applied};
        if (!c.all()) return false;
        const double probe = calculatePerformance(st, c.items, c.sun);
        if (!(std::isfinite(probe) && totalsFinite(st)) && !performanceResultsFinite(st, error)) return false;
        return performanceEfficienciesPossible(st, error);
    } catch (const std::exception& e) {
        error = std::string("The performance calculation failed: ") + e.what();
        return false;
    }
}

} // namespace pvz
