/*
 * Prints the region code and address unless the data is short.
 */
#include "PubDef/AFN04/TAFN4_F240_Class.h"

void TAFN4_RegionAddress_Class::Display(int) {
    if (ReportShortData()) return;
    OutputRegionAddress(*this, Rec);
}
