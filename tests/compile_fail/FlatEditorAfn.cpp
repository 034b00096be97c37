// Compiled by ctest, never linked: a flat editor takes its AFN from its unit's family, 04H for
// the TAFN4_ classes and A4H for the TAFNA4_ ones; a unit of another family does not compile
// (FLAT_AFN_OTHER_FAMILY), where it would be sent as 04H.
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "PubDef/AFN05/TAFN5_Basic_Class.h"
#include "PubDef/AFNA4/TAFNA4_F1_Class.h"
#include "editors/FlatEditor.h"

#if defined(FLAT_AFN_RIGHT)
static_assert(FlatUnitAfn<TAFN4_F1_Class>() == 0x04 && FlatUnitAfn<TAFNA4_F1_Class>() == 0xA4);
#elif defined(FLAT_AFN_OTHER_FAMILY)
constexpr uint8_t kAfn = FlatUnitAfn<TAFN5_F1_Class>();
#endif
