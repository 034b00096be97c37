/*
 * Prints a total-add group's hour-frozen values. F81 to F84 each pair a constant view with
 * DisplayHour, while the by-rate units share one Display that passes label callbacks to
 * DisplayRates.
 */
#include "PubDef/AFN0C/PubACFrmG11.h"

namespace {

// These captions hold only a %d, so the item name passed along is empty.
const THourView F81View{"小时冻结总加有功功率%d = ", false, false, "(kW)", nullptr};
const THourView F82View{"小时冻结总加无功功率%d = ", false, false, "(kvar)", nullptr};
// The format's own unit ("kWh" or "MWh" by its unit flag).
const THourView F83View{"小时冻结总加有功总电能量%d = ", false, false, "", nullptr};
const THourView F84View{"小时冻结总加无功总电能量%d = ", false, false, "", nullptr};

}  // namespace

void TAFNC_F81_Class::Display() { DisplayHour(F81View, ""); }
void TAFNC_F82_Class::Display() { DisplayHour(F82View, ""); }
void TAFNC_F83_Class::Display() { DisplayHour(F83View, ""); }
void TAFNC_F84_Class::Display() { DisplayHour(F84View, ""); }

// Both callbacks ignore the point index, so the captions repeat unchanged from point to point.
void TAFNC_HourRateSum_Class::Display() {
    DisplayRates(
        true, [this](int) { return std::string(TotalLabel()); }, [this](int r, int) { return Format(RateLabel(), r); },
        UnitText());
}
