#include "model/appstate.h"

namespace pvz {

AppState& state() {
    static AppState s;
    return s;
}

} // namespace pvz
