#include "output/economicsresults.h"

#include "gui/childwindow.h"
#include "gui/helpcontext.h"

#include <QPainter>
#include <algorithm>

namespace pvz {

namespace {

struct SummaryLine {
    const char* label;
    double EconomicsResults::*value; // nullptr: the fixed text below
    const char* text;
};

constexpr SummaryLine Summary[EconomicsResultsWindow::SummaryRows] = {
    {"ECONOMICS SUMMARY", nullptr, "$   "},
    {"First Year Electrical Cost (w/o PV)", &EconomicsResults::firstYearCostNoPV, nullptr},
    {"First Year Electrical Cost (with PV)", &EconomicsResults::firstYearCostPV, nullptr},
    {"First Year Value of Electricity Sold", &EconomicsResults::firstYearSoldValue, nullptr},
    {"Initial Investment", &EconomicsResults::initialInvestment, nullptr},
    {"Down Payment - Tax Credit", &EconomicsResults::downPaymentNet, nullptr},
    {"Mortgage Payment", &EconomicsResults::mortgagePayment, nullptr},
    {"Resale Value", &EconomicsResults::resaleValue, nullptr},
    {"Annualized Payment", &EconomicsResults::annualizedPayment, nullptr},
    {"Life Cycle Savings", &EconomicsResults::lifeCycleSavings, nullptr},
    {" ", nullptr, " "},
    {"Breakdown of Life Cycle Costs", nullptr, ""},
    {"     Electricity", &EconomicsResults::lccElectricity, nullptr},
    {"     Equipment", &EconomicsResults::lccEquipment, nullptr},
    {"     Total", &EconomicsResults::lccTotal, nullptr},
    {" ", nullptr, " "},
    {"Breakdown of Equipment Costs", nullptr, " "},
    {"_Expenses", nullptr, " "},
    {"     Down Payment", &EconomicsResults::lccDownPayment, nullptr},
    {"     Mortgage", &EconomicsResults::lccMortgage, nullptr},
    {"     Maint. & Insurance", &EconomicsResults::lccMaintenanceInsurance, nullptr},
    {"     Property Tax", &EconomicsResults::lccPropertyTax, nullptr},
    {"_Credits", nullptr, " "},
    {"     Interest", &EconomicsResults::lccInterest, nullptr},
    {"     Depreciation", &EconomicsResults::lccDepreciation, nullptr},
    {"     Resale", &EconomicsResults::lccResale, nullptr},
    {"     Tax Credit", &EconomicsResults::taxCredit, nullptr},
};

constexpr const char* CashFlowHeadings[EconomicsResultsWindow::CashFlowCols] = {"Year",
                                                                                "Maint & Ins|[$]",
                                                                                "Prop Tax|[$]",
                                                                                "Energy Cost|[$]",
                                                                                "Tax Savings|[$]",
                                                                                "Net Savings|[$]",
                                                                                "Pres Worth|[$]"};

} // namespace

int shownCashFlowYears(const EconomicsResults& econ) {
    return std::clamp(econ.numYears, 0, CashFlowRows - 2);
}

std::string economicsCell(const EconomicsResults& econ, NumberFormat form, int im, int row, int col) {
    if (col < 0 || row < 0) return {};
    if (im == 0) {
        if (row >= EconomicsResultsWindow::SummaryRows) return {};
        const SummaryLine& line = Summary[row];
        if (col == 0) return line.label;
        return line.value ? formatValue(econ.*line.value, form) : line.text;
    }
    if (im != 1 || col >= EconomicsResultsWindow::CashFlowCols) return {};
    const int years = shownCashFlowYears(econ);
    if (row == 0) return CashFlowHeadings[col];
    if (row > years + 2) return {};
    const bool total = row == years + 2;
    if (col == 0) return total ? "Total" : std::to_string(row - 1);
    const auto& line = econ.cashFlow[static_cast<std::size_t>(total ? years + 1 : row - 1)];
    return formatReal(line[static_cast<std::size_t>(col)], form);
}

EconomicsResultsWindow::EconomicsResultsWindow(const AppState& st, QWidget* parent)
    : ResultsGridWindow(WindowNo, parent), st_(st) {
    setObjectName("EconOutU");
    setWindowTitle("Economic Results");
    stripMarker_ = true;

    const QSignalBlocker block(Tabs);
    Tabs->addTab("Summary");
    Tabs->addTab("Cash Flow");
    Tabs->setCurrentIndex(0);
    // The grid lies on the tab strip's page: F1 in either finds the strip's help.
    setHelpContext(Tabs, 2200);
    setHelpContext(widget(), 2200);

    // The creation layout, kept until the first switch of tabs.
    Grid->setColCount(2);
    Grid->setRowCount(SummaryRows);
    Grid->setDefaultColWidth(96);
    Grid->setDefaultRowHeight(20);
    Grid->setColWidth(0, 220);
    Grid->setGridLines(false);
    Grid->setSelection({0, 0, 0, 0});

    setOuterSize({px(350), px(620)});
    windowTable()[WindowNo] = this;
}

EconomicsResultsWindow::~EconomicsResultsWindow() {
    auto& entry = windowTable()[WindowNo];
    if (entry == this) entry = nullptr;
}

std::string EconomicsResultsWindow::cellText(int im, int aRow, int aCol) const {
    return economicsCell(st_.econ, ValueFormat, im, aRow, aCol);
}

void EconomicsResultsWindow::tabChanged() {
    const bool normalState = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    if (tabIndex() < 1) {
        Grid->setColCount(2);
        Grid->setRowCount(SummaryRows);
        Grid->setColWidth(0, 220);
        Grid->setRowHeight(0, 24);
        Grid->setGridLines(false);
        // The size the cash flow gave the window goes back, unless the user has sized the window
        // since; so does the place it moved to, unless the user has moved the window since.
        if (normalState && widened_.isValid() && size() == widened_.size())
            setGeometry(QRect(pos() == widened_.topLeft() ? beforeCashFlow_.topLeft() : pos(),
                              beforeCashFlow_.size()));
        widened_ = QRect();
    } else {
        Grid->setRowHeight(0, 48);
        Grid->setGridLines(true);
        if (normalState && width() < CashFlowWidth) {
            beforeCashFlow_ = geometry();
            resize(CashFlowWidth, height());
            fitToFrame(); // wider now: moved in where it would reach past the frame
            widened_ = geometry();
        }
        Grid->setColCount(CashFlowCols);
        Grid->setRowCount(RowCountOf(1));
        for (int c = 0; c < CashFlowCols; ++c) Grid->setColWidth(c, CashFlowColumns.widthOf(c));
    }
    Grid->refresh();
}

void EconomicsResultsWindow::refreshFromState() {
    // A new calculation may have changed the period: the cash-flow layout follows it.
    if (tabIndex() == 1) Grid->setRowCount(RowCountOf(1));
    Grid->refresh();
}

QSize EconomicsResultsWindow::limitSize(QSize proposed) const {
    const int tabs = px(28);
    const int rows = tabIndex() < 1 ? 24 : RowCountOf(1) - 1;
    const int maxHeight = Grid->RowHeight(0) + rows * (Grid->DefaultRowHeight() + 2) + 2 + tabs + 37;
    QSize out = proposed;
    if (out.height() > maxHeight) out.setHeight(maxHeight);
    return out;
}

QSize EconomicsResultsWindow::sizeHint() const {
    QSize hint = ResultsGridWindow::sizeHint();
    if (tabIndex() == 1) hint.setWidth(std::max(hint.width(), CashFlowWidth));
    return hint;
}

void EconomicsResultsWindow::drawCell(QPainter& p, const QRect& rect, int col, int row, bool selected) {
    using namespace griddraw;
    const int im = tabIndex();
    QFont regular = p.font();
    regular.setBold(false);
    regular.setUnderline(false);

    const bool heading = im == 1 && row == 0;
    p.fillRect(rect, heading ? buttonFace(this) : selected ? highlight(this) : windowColour(this));
    p.setPen(!heading && selected ? highlightText(this) : windowText(this));
    p.setFont(regular);

    const QString text = QString::fromStdString(cellText(im, row, col));
    const int x = rect.left(), y = rect.top();
    // A value too wide for its column shows in exponent form, never cut.
    auto fitted = [&](int inset) {
        return fitNumberText(text, rect.width() - inset - 4,
                             [&](const QString& s) { return textWidth(p, s); });
    };
    if (im < 1) {
        if (text.startsWith('_')) {
            QFont underlined = regular;
            underlined.setUnderline(true);
            p.setFont(underlined);
            textOut(p, x + 15, y + 4, text.mid(1));
            p.setFont(regular);
        } else if (col == 0) {
            textOut(p, x + 4, y + 4, text);
        } else {
            const QString value = fitted(10);
            textOut(p, rect.right() + 1 - 10 - textWidth(p, value), y + 4, value);
        }
        return;
    }
    if (row == 0) {
        headingOut(p, rect, text);
        return;
    }
    const QString value = fitted(25);
    textOut(p, rect.right() + 1 - 25 - textWidth(p, value), y + 4, value);
}

EconomicsResultsWindow* theEconomicsResultsWindow() {
    return qobject_cast<EconomicsResultsWindow*>(windowTable()[EconomicsResultsWindow::WindowNo].data());
}

} // namespace pvz
