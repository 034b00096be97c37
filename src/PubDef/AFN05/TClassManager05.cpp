/*
 * Fills the table in which the reply dispatch looks up the class of an uplink AFN 05H unit. The
 * constructor passes the output event to the base manager, then adds the unit classes one by one.
 * A new unit needs its own Add line here before a reply can reach its LoadFromBuffer and Display.
 */
#include "PubDef/AFN05/TClassManager05.h"

// The calibration unit (201), F57AA and F220 to F223 are not registered.
TClassManager05::TClassManager05(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFN5_F1_Class>();
    Add<TAFN5_F2_Class>();
    Add<TAFN5_F9_Class>();
    Add<TAFN5_F10_Class>();
    Add<TAFN5_F11_Class>();
    Add<TAFN5_F12_Class>();
    Add<TAFN5_F15_Class>();
    Add<TAFN5_F16_Class>();
    Add<TAFN5_F17_Class>();
    Add<TAFN5_F18_Class>();
    Add<TAFN5_F19_Class>();
    Add<TAFN5_F20_Class>();
    Add<TAFN5_F23_Class>();
    Add<TAFN5_F24_Class>();
    Add<TAFN5_F25_Class>();
    Add<TAFN5_F26_Class>();
    Add<TAFN5_F27_Class>();
    Add<TAFN5_F28_Class>();
    Add<TAFN5_F29_Class>();
    Add<TAFN5_F31_Class>();
    Add<TAFN5_F32_Class>();
    Add<TAFN5_F33_Class>();
    Add<TAFN5_F34_Class>();
    Add<TAFN5_F35_Class>();
    Add<TAFN5_F36_Class>();
    Add<TAFN5_F37_Class>();
    Add<TAFN5_F38_Class>();
    Add<TAFN5_F39_Class>();
    Add<TAFN5_F40_Class>();
    Add<TAFN5_F41_Class>();
    Add<TAFN5_F42_Class>();
    Add<TAFN5_F49_Class>();
    Add<TAFN5_F88_Class>();
    Add<TAFN5_F53_Class>();
    Add<TAFN5_F54_Class>();
    Add<TAFN5_F55_Class>();
    Add<TAFN5_F56_Class>();
    Add<TAFN5_F58_Class>();
    Add<TAFN5_F63_Class>();
    // TAFN5_F57AA_Class also carries Fn 57; this is the one registered, so a reply with Fn 57 is
    // shown as a calibration error.
    Add<TAFN5_F57_Class>();
    Add<TAFN5_F90_Class>();
    Add<TAFN5_F149_Class>();
}
