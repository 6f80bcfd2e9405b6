#include "app/appglobals.h"

namespace pvz {

AppWindows& appWindows() {
    static AppWindows w;
    return w;
}

} // namespace pvz
