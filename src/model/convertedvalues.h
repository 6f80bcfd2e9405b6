#pragma once
// The values a conversion into other units put into a case, remembered while the case still holds
// them. A converted value carries more digits than mean anything (20 °C is 67.9999712 °F with the
// factors of the unit table), so a field or series cell shows it with its row's decimals; every
// other value shows with the digits it holds (model/heldvalue.h). A value the user enters in its
// place is no longer the converted one. Nothing of this is kept in the case file.
#include "model/casedata.h"
#include "model/numfmt.h"

#include <map>

namespace pvz {

class ConvertedValues {
public:
    void clear();
    // Notes the values that differ between before and after: the parameters of each slice whose
    // unit system changed, and the monthly and special series.
    void note(const CaseData& before, const CaseData& after);

    // Whether the value the case holds is still the one a conversion put there.
    bool isParameter(const CaseData& cs, int window, int kind, int item) const;
    bool isMonthlyValue(const CaseData& cs, int slot, int month) const;
    bool isSpecialValue(const CaseData& cs, int series, int element) const;

private:
    std::map<std::size_t, double> params_; // by offset in the parameter block
    std::map<int, double> monthly_;        // by slot x 100 + month
    std::map<int, double> special_;        // by series x 100 + element
};

// The format a value is shown in on a row of format rowForm: the row's when the value is as a
// conversion left it, else as held (heldValueFormat).
NumberFormat shownValueFormat(double value, NumberFormat rowForm, bool converted);

} // namespace pvz
