#include "engine/locationcheck.h"

#include "engine/calcmsg.h"
#include "model/unitswitch.h"

#include <cmath>

namespace pvz {

namespace {

using namespace solar;

class LocationCheck {
public:
    LocationCheck(const WeatherRecord& rec, UnitSystemType shown, std::string& error, LocationFault& fault)
        : rec_(rec), shown_(shown), error_(error), fault_(fault) {}

    bool latitude() {
        const double lat = rec_.latitude;
        if (std::fabs(lat) < 90) return true;
        const std::string value =
            calcmsg::apart(lat, lat < 0 ? -90.0 : 90.0, [](double v) { return !(std::fabs(v) < 90); }).value;
        return fail("The latitude of " + location() + " must be greater than -90° and less than 90° (it is " +
                    value + "°).");
    }

    // The month's values are given and describe a place on Earth.
    bool month(int m) {
        const auto mi = static_cast<std::size_t>(m);
        const double H = rec_.horizontalRadiation[mi], T = rec_.meanTemperature[mi],
                     r = rec_.groundReflectance[mi];
        if (H == NoWeatherValue) return missing("solar radiation", m);
        if (!(H >= 0))
            return fail("The solar radiation of " + location() + " in " + calcmsg::monthName(m) +
                        " must not be negative (it is " + radiation(H) + radiationUnit() + ").");
        if (T == NoWeatherValue) return missing("temperature", m);
        if (!(T >= LowestMeanTemperature && T <= HighestMeanTemperature)) return temperatureOutside(T, m);
        if (r == NoWeatherValue) return missing("ground reflectance", m);
        if (!(r >= 0 && r <= 1)) {
            const double limit = r > 1 ? 1 : 0;
            const std::string value =
                calcmsg::apart(r, limit, [](double v) { return !(v >= 0 && v <= 1); }).value;
            return fail("The ground reflectance of " + location() + " in " + calcmsg::monthName(m) +
                        " must lie between 0 and 1 (it is " + value + ").");
        }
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
        const std::string unit = radiationUnit();
        const double shownLimit = static_cast<double>(weatherRadiationFromSI(limit, shown_));
        const auto [value, bound] =
            calcmsg::apart(static_cast<double>(weatherRadiationFromSI(H, shown_)), shownLimit,
                           [shownLimit](double v) { return !(v < shownLimit); });
        return fail("The solar radiation of " + location() + " in " + calcmsg::monthName(m) + " is " + value +
                    unit + ": it must be below " + bound + unit +
                    ", the radiation that reaches the top of the atmosphere at latitude " + latitudeText() +
                    "° in that month.");
    }

private:
    bool fail(std::string message, LocationFault fault = LocationFault::Impossible) {
        error_ = std::move(message);
        fault_ = fault;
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
    std::string radiationUnit() const { return shown_ == Eng ? " Btu/ft^2" : " kJ/m^2"; }
    // The latitude with the digits that keep it off the pole it lies short of (89.999999, never 90).
    std::string latitudeText() const {
        const double lat = rec_.latitude;
        return calcmsg::apart(lat, lat < 0 ? -90.0 : 90.0, [](double v) { return std::fabs(v) < 90; }).value;
    }
    bool missing(const char* quantity, int m) {
        return fail(std::string("The ") + quantity + " of " + location() + " in " + calcmsg::monthName(m) +
                        " is missing (-999).",
                    LocationFault::Missing);
    }
    // The mean temperature T (°C) lies outside what a place on Earth has; the message gives it
    // and the limits in the units shown.
    bool temperatureOutside(double T, int m) {
        const auto shown = [this](double celsius) {
            return static_cast<double>(weatherTemperatureFromSI(celsius, shown_));
        };
        const double low = shown(LowestMeanTemperature), high = shown(HighestMeanTemperature);
        const double value = shown(T);
        const std::string typed =
            calcmsg::apart(value, T > HighestMeanTemperature ? high : low, [low, high](double v) {
                return !(v >= low && v <= high);
            }).value;
        const std::string unit = shown_ == Eng ? " °F" : " °C";
        return fail("The mean temperature of " + location() + " in " + calcmsg::monthName(m) +
                    " must lie between " + calcmsg::num(low) + unit + " and " + calcmsg::num(high) + unit +
                    ", the monthly means a place on Earth can have (it is " + typed + unit + ").");
    }

    const WeatherRecord& rec_;
    UnitSystemType shown_;
    std::string& error_;
    LocationFault& fault_;
};

} // namespace

bool checkLocationWeather(const WeatherRecord& si, UnitSystemType shown, std::string& error,
                          std::array<MonthSun, 13>* sun, LocationFault* fault) {
    LocationFault found = LocationFault::None;
    LocationCheck check(si, shown, error, fault ? *fault : found);
    if (fault) *fault = LocationFault::None;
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
