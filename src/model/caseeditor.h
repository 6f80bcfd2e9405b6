#pragma once
// The one way to change the case, as the windows below the application see it. The
// application's case document implements it; a dialog that chooses something for the case reads
// the case through state() and hands its choice over here, never writing the case itself.
#include "model/appstate.h"

namespace pvz {

class CaseEditor {
public:
    virtual ~CaseEditor() = default;

    // The case as it stands (read only).
    virtual const AppState& state() const = 0;
    // The current location becomes loc; when it differs from the one before, the case is
    // marked changed and its results invalid.
    virtual void setLocation(const LocationData& loc) = 0;
    // The weather file that a new location will be added to; no change is marked (the location
    // itself changes only when one is stored).
    virtual void setWeatherFileName(const String15& name) = 0;
};

} // namespace pvz
