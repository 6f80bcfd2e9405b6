#pragma once
#include <QMainWindow>

class QMdiArea;

namespace pvz {

// The program's frame window.
class TZORVENApp : public QMainWindow {
    Q_OBJECT
public:
    explicit TZORVENApp(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdi_; }

private:
    QMdiArea* mdi_;
};

} // namespace pvz
