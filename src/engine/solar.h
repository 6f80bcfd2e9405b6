#pragma once
// Solar radiation on the array for one hour of a month's average day.
//
// A monthly-average-day model: the month's clearness index is split into hours with the
// correlation of Collares-Pereira and Rabl (1979), each hour's radiation into beam and diffuse
// parts with a diffuse-fraction cubic of the Erbs, Klein and Duffie (1982) form, and the parts
// are carried to the array plane with the isotropic sky of Liu and Jordan (1963) and a ground
// reflection term. A function named after a method implements that method's correlation.
// Angles are radians unless a name ends in Deg; 0.017453 turns degrees into radians and pi is
// 3.1415927 throughout. Azimuths are measured from south, negative toward
// east; the hour angle is negative in the morning.
//
// Every function keeps the constants and the order of operations of the method exactly, so
// that the results do not move in the last digits from one build to the next.
#include "model/appstate.h"
#include "model/calcmath.h"

#include <cmath>

namespace pvz::solar {

inline constexpr double DegToRad = 0.017453;
inline constexpr double Pi = 3.1415927;

// arcsin(x) as arctan(x / sqrt(1 - x^2)) [rad]
inline double arcSin(double x) {
    return std::atan(x / std::sqrt(1 - x * x));
}

// ---- The month -------------------------------------------------------------------------------

// tan(declination) x tan(latitude) [-]; below -1 the sun does not rise, above 1 it does not set.
inline double tanDeclTanLat(double sinDecl, double cosDecl, double sinLat, double cosLat) {
    return sinDecl / cosDecl * sinLat / cosLat;
}

// Sunset hour angle [rad] for X = tan(decl) tan(lat) >= -1; X above 1 (midnight sun) is taken
// as 0.9999.
inline double sunsetHourAngle(double X) {
    if (X > 1) X = 0.9999;
    return clippedArcCos(-X);
}

// Eccentricity factor of the earth's orbit [-], declination in degrees.
inline double eccentricityFactor(double declDeg) {
    return 1 - 0.033 * declDeg / 23.45;
}

// Extraterrestrial daily radiation on a horizontal surface [kJ/m^2]. 7.6394371556 = 24 / 3.1415927.
inline double extraterrestrialDaily(double cosDecl, double sinDecl, double cosLat, double sinLat,
                                    double omegaS, double E) {
    return (cosDecl * cosLat * std::sin(omegaS) + omegaS * sinLat * sinDecl) * 7.6394371556 * E *
           SolarConstant;
}

// Coefficients a and b of the hourly split of the clearness index [-] (Collares-Pereira and Rabl,
// 1979: a = 0.409 + 0.5016 sin(omegaS - 60 deg), b = 0.6609 - 0.4767 sin(omegaS - 60 deg), b
// written through a).
inline double collaresPereiraRablA(double omegaS) {
    return 0.409 + 0.5016 * std::sin(omegaS - 1.047);
}
inline double collaresPereiraRablB(double a) {
    return 0.661 - (a - 0.409) * 0.95035885167;
}

// The sun over one month at one place.
struct MonthSun {
    bool sunRises = false; // false in polar night: no hour of the month has radiation
    double omegaS = 0;     // sunset hour angle [rad]
    double E = 0;          // eccentricity factor [-]
    double H0 = 0.00001;   // extraterrestrial daily radiation [kJ/m^2]
    double KT = 0;         // monthly clearness index [-]
    double a = 0, b = 0;   // hourly split coefficients [-]
};

// Month geometry from the declination (deg, with its sine and cosine), the latitude's sine and
// cosine, and the month's daily radiation horizontalRadiation [kJ/m^2].
inline MonthSun monthlySolarGeometry(double declDeg, double sinDecl, double cosDecl, double sinLat,
                                     double cosLat, double horizontalRadiation) {
    MonthSun s;
    const double X = tanDeclTanLat(sinDecl, cosDecl, sinLat, cosLat);
    if (X < -1) return s;
    s.sunRises = true;
    s.omegaS = sunsetHourAngle(X);
    s.E = eccentricityFactor(declDeg);
    s.H0 = extraterrestrialDaily(cosDecl, sinDecl, cosLat, sinLat, s.omegaS, s.E);
    s.KT = horizontalRadiation / s.H0;
    s.a = collaresPereiraRablA(s.omegaS);
    s.b = collaresPereiraRablB(s.a);
    return s;
}

// The most a month's average day can bring to a horizontal surface at latitude latDeg [kJ/m^2 per
// day]: the extraterrestrial daily radiation averaged over the days of month m (the day's
// declination after Cooper, 1969, its orbit eccentricity factor 1 + 0.033 cos(360 n / 365)), and
// at least H0 of the day that stands for the month, modelH0. A monthly mean measured on the
// ground stays below it. Near the polar night the month's days differ most: the day that stands
// for the month may see almost no sun while the month's first or last days see it for hours.
inline double monthlyRadiationLimit(int m, double latDeg, double modelH0) {
    const double sinLat = std::sin(latDeg * DegToRad), cosLat = std::cos(latDeg * DegToRad);
    int firstDay = 1;
    for (int k = 1; k < m; ++k) firstDay += DaysInMonth[static_cast<std::size_t>(k)];
    const int days = DaysInMonth[static_cast<std::size_t>(m)];
    double sum = 0;
    for (int n = firstDay; n < firstDay + days; ++n) {
        const double decl = 23.45 * DegToRad * std::sin(2 * Pi * (284 + n) / 365);
        const double X = std::tan(decl) * sinLat / cosLat;
        if (X <= -1) continue; // no sunrise that day
        const double omegaS = X >= 1 ? Pi : std::acos(-X);
        const double E = 1 + 0.033 * std::cos(2 * Pi * n / 365);
        sum += (std::cos(decl) * cosLat * std::sin(omegaS) + omegaS * sinLat * std::sin(decl)) * (24 / Pi) *
               E * SolarConstant;
    }
    const double mean = sum / days;
    return mean > modelH0 ? mean : modelH0;
}

// ---- The hour --------------------------------------------------------------------------------

// Hour angle of the middle of hour h = 1..24 of solar time [rad].
inline double hourAngle(int h) {
    return (h - 12.5) * 15 * DegToRad;
}

// Cosine of the solar zenith angle [-].
inline double cosZenith(double cosDecl, double sinDecl, double cosLat, double sinLat, double cosOmega) {
    return cosDecl * cosLat * cosOmega + sinDecl * sinLat;
}

// Hour angle [rad] at which the sun stands due east or west in the month, or -1 when it never
// does (then the azimuth formula needs no east-west correction). At latitude 0 there is no
// solution.
inline double eastWestHourAngle(double cosDecl, double sinDecl, double cosLat, double sinLat) {
    if (sinLat == 0) return -1;
    const double Y = (cosLat / sinLat) * sinDecl / cosDecl;
    if (std::fabs(Y) <= 1) return clippedArcCos(Y);
    return -1;
}

// Solar azimuth [rad] from south, for the hour angle omega, the zenith angle's sine, the
// month's east-west hour angle, the latitude and declination in degrees.
inline double solarAzimuth(double omega, double sinOmega, double cosDecl, double sinZenith, double omegaEW,
                           double latDeg, double declDeg) {
    const double gammaS1 = arcSin(sinOmega * cosDecl / sinZenith);
    const double C1 = omegaEW >= 0 && std::fabs(omega) > omegaEW ? -1 : 1;
    const double C2 = latDeg * (latDeg - declDeg) < 0 ? -1 : 1;
    const double C3 = omega < 0 ? -1 : 1;
    return C1 * C2 * gammaS1 + ((1 - C1 * C2) / 2) * C3 * Pi;
}

// Extraterrestrial irradiance on a horizontal plane [W/m^2] (4871 / 3.6 = 1353.06 W/m^2).
inline double extraterrestrialIrradiance(double E, double cosZen) {
    return (SolarConstant / 3.6) * E * cosZen;
}

// Hourly clearness index [-]: the month's, times the Collares-Pereira and Rabl ratio a + b cos
// omega.
inline double collaresPereiraRablClearness(double a, double b, double cosOmega, double KT) {
    return (b * cosOmega + a) * KT;
}

// Diffuse fraction of the hour's radiation [-]: 1.317 - 3.023 kt + 3.372 kt^2 - 1.76 kt^3, a
// cubic of the Erbs, Klein and Duffie form. The cubic falls steadily with kt and leaves 0..1
// outside about 0.13 <= kt <= 0.93 (very dull hours, and low-sun hours whose clearness index
// exceeds 1): there it is held at the nearer bound, since a fraction above 1 or below 0 would
// make the beam or the diffuse part negative.
inline double erbsDiffuseFraction(double kt) {
    const double Fd = ((-1.76 * kt + 3.372) * kt - 3.023) * kt + 1.317;
    if (Fd > 1) return 1;
    if (Fd < 0) return 0;
    return Fd;
}

// Cosine of the incidence angle on a surface of slope beta and azimuth gamma [-]; 1 or more is
// taken as 0.9999.
inline double cosIncidence(double cosZen, double sinZen, double cosBeta, double sinBeta, double gamma,
                           double gammaS) {
    double c = cosZen * cosBeta + sinZen * sinBeta * std::cos(gamma - gammaS);
    if (c >= 1) c = 0.9999;
    return c;
}

// Acceptance flag of a CPC [0 or 1]: whether the sun's projected angle lies within the
// acceptance half-angle thetaA [deg] - the east-west angle for an NS axis (orientation 2), the
// north-south angle from the slope betaDeg for an EW axis (any other orientation).
inline double cpcAcceptance(double orientation, double thetaA, double betaDeg, double gamma, double gammaS,
                            double cosZen, double sinZen, double cosTheta) {
    const double thetaNS = std::atan(std::cos(gamma - gammaS) * sinZen / cosZen) / DegToRad - betaDeg;
    const double thetaEW = std::atan(std::sin(gamma - gammaS) * sinZen / cosTheta) / DegToRad;
    if (orientation == 2) return std::fabs(thetaEW) > thetaA ? 0 : 1;
    return std::fabs(thetaNS) > thetaA ? 0 : 1;
}

// Beam ratio [-]: tilted over horizontal beam, times the acceptance flag F; never negative.
inline double beamRatio(double cosTheta, double cosZen, double F) {
    double Rb = (cosTheta / cosZen) * F;
    if (Rb < 0) Rb = 0;
    return Rb;
}

// Tilt terms [-] of the isotropic sky of Liu and Jordan for a surface with concentration ratio
// C: D (sky, less the beam ratio) and G (ground, reflectance rho).
inline double liuJordanSkyTerm(double cosBeta, double C, double Rb) {
    return (1 + cosBeta) / (2 * C) - Rb;
}
inline double liuJordanGroundTerm(double rho, double cosBeta, double C) {
    return rho * (1 - cosBeta) / (2 * C);
}

// Tilt factor [-] (Liu and Jordan): radiation on the array per unit extraterrestrial-times-kt
// radiation.
inline double liuJordanTiltFactor(double Fd, double D, double G, double C, double Rb) {
    return (Fd * D + G) / C + Rb;
}

// Flat tilt factor [-] (Liu and Jordan): the transposition without the concentration terms.
inline double liuJordanFlatTiltFactor(double Fd, double Rb, double cosBeta, double G, double C) {
    return (1 - Fd) * Rb + (1 + cosBeta) * Fd / 2 + G * C;
}

// Weights of the beam-and-ground, cross and sky terms of the radiation-weighted irradiance [-];
// they depend on the hour's clearness index kt alone.
struct IrradianceWeights {
    double A = 0, B = 0, Cd = 0;
};
inline IrradianceWeights irradianceWeights(double kt) {
    IrradianceWeights w;
    w.A = 0.9226 * kt - 0.1551;
    w.B = 0.1456 + 0.0544 * std::log(kt);
    w.Cd = kt * (0.2769 - 0.3184 * kt);
    return w;
}

// Radiation-weighted irradiance that drives the cell temperature rise [W/m^2], with the weights
// of the hour's clearness index. It is a mean irradiance and never below 0: in dull hours the
// ln(kt) weight goes strongly negative and the weighted sum with it, which would cool the cell
// below the ambient temperature in proportion to the sunlight.
inline double effectiveIrradiance(const IrradianceWeights& w, double Rb, double D, double G, double I0,
                                  double It, double C) {
    if (It <= 0 || I0 <= 0) return 0;
    const double S =
        (w.A * ((Rb + G) * (Rb + G)) + w.B * (2 * Rb * D + 2 * D * G) + w.Cd * (D * D)) * (I0 * I0) / It / C;
    return S > 0 ? S : 0;
}

// Incidence-angle modifier of the cover [-], interpolated in IAMTable by 10-degree steps;
// 0 outside 0 <= cos theta <= 1 and from 90 degrees on (a cos theta that is not a number gives
// itself back).
inline double incidenceAngleModifier(double cosTheta) {
    if (std::isnan(cosTheta)) return cosTheta;
    if (cosTheta < 0 || cosTheta > 1) return 0;
    const double thetaDeg = clippedArcCos(cosTheta) / DegToRad;
    const int i = static_cast<int>(std::trunc(thetaDeg / 10)) + 1;
    if (i >= 10) return IAMTable[10];
    const auto k = static_cast<std::size_t>(i);
    return IAMTable[k] + (thetaDeg / 10 + 1 - i) * (IAMTable[k + 1] - IAMTable[k]);
}

// Transmittance ratio of the cover [-]: beam with its incidence-angle modifier, sky and ground
// with the fixed 0.91, relative to the tilt factor R.
inline double arrayTransmittance(double cosBeta, double Fd, double C, double Rb, double IAM, double G,
                                 double R) {
    return (0.91 * (1 + cosBeta) * Fd / (2 * C) + (1 - Fd) * Rb * IAM + 0.91 * G) / R;
}

} // namespace pvz::solar
