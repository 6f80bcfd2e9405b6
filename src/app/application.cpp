#include "app/application.h"

#include "model/messages.h"

#include <exception>

namespace pvz {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("PV Zorven");
    // No display name: the platform would append it to every dialog's caption ("Hourly Load — PV
    // Zorven"), and the captions stand as the program gives them.
    setOrganizationName("PV Zorven");
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportUnhandledException();
        return false;
    }
}

void reportUnhandledException() {
    std::string text = "An unexpected error occurred.";
    try {
        throw;
    } catch (const std::exception& e) {
        if (*e.what()) text = e.what();
    } catch (...) {
    }
    try {
        showMessage(text, MsgError, true);
    } catch (...) {
    }
}

} // namespace pvz
