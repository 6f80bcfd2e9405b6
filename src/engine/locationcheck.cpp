#include "engine/locationcheck.h"

#include "engine/calcmsg.h"
#include "model/unitswitch.h"

#include <cmath>

namespace pvz {

namespace {

using namespace solar;

class LocationCheck {
public:
    LocationCheck(const WeatherRecord& rec, UnitSystemType shown, std::string& error)
        : rec_(rec), shown_(shown), error_(error) {}

    bool latitude() {
        if (std::fabs(rec_.latitude) < 90) return true;
        return fail("The latitude of " + location() + " must lie between -90° and 90° (it is " +
                    calcmsg::num(rec_.latitude) + "°).");
    }

    // The month's values are given and physical.
    bool month(int m) {
        const auto mi = static_cast<std::size_t>(m);
        const double H = rec_.horizontalRadiation[mi], T = rec_.meanTemperature[mi],
                     r = rec_.groundReflectance[mi];
        constexpr double AbsoluteZero = -273.15; // °C
        if (H == NoWeatherValue) return missing("solar radiation", m);
        if (!(H >= 0))
            return fail("The solar radiation of " + location() + " in " + calcmsg::monthName(m) +
                        " must not be negative (it is " + radiation(H) + ").");
        if (T == NoWeatherValue) return missing("temperature", m);
        if (!(T >= AbsoluteZero))
            return fail("The temperature of " + location() + " in " + calcmsg::monthName(m) +
                        " lies below absolute zero (it is " +
                        calcmsg::num(static_cast<double>(weatherTemperatureFromSI(T, shown_))) +
                        (shown_ == Eng ? " °F)." : " °C)."));
        if (r == NoWeatherValue) return missing("ground reflectance", m);
        if (!(r >= 0))
            return fail("The ground reflectance of " + location() + " in " + calcmsg::monthName(m) +
                        " must not be negative (it is " + calcmsg::num(r) + ").");
        return true;
    }

    // A month's radiation on the ground must stay below what reaches the top of the atmosphere
    // (monthlyRadiationLimit): more describes no sky, and the correlations turn it into
    // efficiencies far above 100 %. A month in which no hour of the average day has the sun
    // uses no radiation, and is not checked: there the stations' records hold the small
    // readings of the polar twilight.
    bool belowTopOfAtmosphere(int m, const MonthSun& sun) {
        static const double firstSunHour = std::fabs(hourAngle(13)); // the middle of the hour after noon
        const double H = rec_.horizontalRadiation[static_cast<std::size_t>(m)];
        if (!sun.sunRises || sun.omegaS < firstSunHour || H < sun.H0) return true;
        const double limit = monthlyRadiationLimit(m, rec_.latitude, sun.H0);
        if (H < limit) return true;
        const std::string unit = shown_ == Eng ? " Btu/ft^2" : " kJ/m^2";
        return fail("The solar radiation of " + location() + " in " + calcmsg::monthName(m) + " is " +
                    radiation(H) + unit + ": it must be below " +
                    calcmsg::numNotAbove(static_cast<double>(weatherRadiationFromSI(limit, shown_))) + unit +
                    ", the radiation that reaches the top of the atmosphere at latitude " +
                    calcmsg::num(rec_.latitude) + "° in that month.");
    }

private:
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }
    // "the location "Denver Intl AP CO"", or "the location" when it has no name.
    std::string location() const {
        const std::string name = rec_.cityName.utf8();
        return name.empty() ? "the location" : "the location \"" + name + "\"";
    }
    std::string radiation(double H) const {
        return calcmsg::num(static_cast<double>(weatherRadiationFromSI(H, shown_)));
    }
    bool missing(const char* quantity, int m) {
        return fail(std::string("The ") + quantity + " of " + location() + " in " + calcmsg::monthName(m) +
                    " is missing (-999).");
    }

    const WeatherRecord& rec_;
    UnitSystemType shown_;
    std::string& error_;
};

} // namespace

bool checkLocationWeather(const WeatherRecord& si, UnitSystemType shown, std::string& error,
                          std::array<MonthSun, 13>* sun) {
    LocationCheck check(si, shown, error);
    if (!check.latitude()) return false;
    for (int m = 1; m <= 12; ++m)
        if (!check.month(m)) return false;
    const double cosLat = std::cos(si.latitude * DegToRad), sinLat = std::sin(si.latitude * DegToRad);
    const std::array<double, 13>&cosDecl = cosDeclination(), &sinDecl = sinDeclination();
    for (int m = 1; m <= 12; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        const MonthSun s = monthlySolarGeometry(MonthDeclination[mi], sinDecl[mi], cosDecl[mi], sinLat,
                                                cosLat, si.horizontalRadiation[mi]);
        if (sun) (*sun)[mi] = s;
        if (!check.belowTopOfAtmosphere(m, s)) return false;
    }
    return true;
}

} // namespace pvz
