#include "PubDef/AFN0D/PubClsMgr0D.h"

#include "PubDef/AFN0D/PubADCurveRates.h"
#include "PubDef/AFN0D/PubADCurves.h"
#include "PubDef/AFN0D/PubADDayMonth.h"
#include "PubDef/AFN0D/PubADFrmAddGrp.h"
#include "PubDef/AFN0D/PubADFrmAddGrp1.h"
#include "PubDef/AFN0D/PubADFrmG1.h"
#include "PubDef/AFN0D/PubADFrmG101.h"
#include "PubDef/AFN0D/PubADFrmG26.h"
#include "PubDef/AFN0D/PubADFrmG28.h"
#include "PubDef/AFN0D/PubADFrmG29.h"
#include "PubDef/AFN0D/PubADFrmG31.h"
#include "PubDef/AFN0D/PubADFrmG4.h"
#include "PubDef/AFN0D/PubADFrmG6.h"
#include "PubDef/AFN0D/PubADFrmG7.h"
#include "PubDef/AFN0D/PubADHarmonic.h"

#include <utility>

// Keys in order: 1-12, 17-39, 41-46, 49-55, 57-62, 65, 66, 73-76, 81-95, 97-118, 121-123, 129,
// 130, 138, 145-196, 201-221, 225, 241-243, 246-250, and 801 last.
TClassManager0D::TClassManager0D(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFND_F1_Class>();
    Add<TAFND_F2_Class>();
    Add<TAFND_F3_Class>();
    Add<TAFND_F4_Class>();
    Add<TAFND_F5_Class>();
    Add<TAFND_F6_Class>();
    Add<TAFND_F7_Class>();
    Add<TAFND_F8_Class>();
    Add<TAFND_F9_Class>();
    Add<TAFND_F10_Class>();
    Add<TAFND_F11_Class>();
    Add<TAFND_F12_Class>();
    Add<TAFND_F17_Class>();
    Add<TAFND_F18_Class>();
    Add<TAFND_F19_Class>();
    Add<TAFND_F20_Class>();
    Add<TAFND_F21_Class>();
    Add<TAFND_F22_Class>();
    Add<TAFND_F23_Class>();
    Add<TAFND_F24_Class>();
    Add<TAFND_F25_Class>();
    Add<TAFND_F26_Class>();
    Add<TAFND_F27_Class>();
    Add<TAFND_F28_Class>();
    Add<TAFND_F29_Class>();
    Add<TAFND_F30_Class>();
    Add<TAFND_F31_Class>();
    Add<TAFND_F32_Class>();
    Add<TAFND_F33_Class>();
    Add<TAFND_F34_Class>();
    Add<TAFND_F35_Class>();
    Add<TAFND_F36_Class>();
    Add<TAFND_F37_Class>();
    Add<TAFND_F38_Class>();
    Add<TAFND_F39_Class>();
    Add<TAFND_F41_Class>();
    Add<TAFND_F42_Class>();
    Add<TAFND_F43_Class>();
    Add<TAFND_F44_Class>();
    Add<TAFND_F45_Class>();
    Add<TAFND_F46_Class>();
    Add<TAFND_F49_Class>();
    Add<TAFND_F50_Class>();
    Add<TAFND_F51_Class>();
    Add<TAFND_F52_Class>();
    Add<TAFND_F53_Class>();
    Add<TAFND_F54_Class>();
    Add<TAFND_F55_Class>();
    Add<TAFND_F57_Class>();
    Add<TAFND_F58_Class>();
    Add<TAFND_F59_Class>();
    Add<TAFND_F60_Class>();
    Add<TAFND_F61_Class>();
    Add<TAFND_F62_Class>();
    Add<TAFND_F65_Class>();
    Add<TAFND_F66_Class>();
    Add<TAFND_F73_Class>();
    Add<TAFND_F74_Class>();
    Add<TAFND_F75_Class>();
    Add<TAFND_F76_Class>();
    Add<TAFND_F81_Class>();
    Add<TAFND_F82_Class>();
    Add<TAFND_F83_Class>();
    Add<TAFND_F84_Class>();
    Add<TAFND_F85_Class>();
    Add<TAFND_F86_Class>();
    Add<TAFND_F87_Class>();
    Add<TAFND_F88_Class>();
    Add<TAFND_F89_Class>();
    Add<TAFND_F90_Class>();
    Add<TAFND_F91_Class>();
    Add<TAFND_F92_Class>();
    Add<TAFND_F93_Class>();
    Add<TAFND_F94_Class>();
    Add<TAFND_F95_Class>();
    Add<TAFND_F97_Class>();
    Add<TAFND_F98_Class>();
    Add<TAFND_F99_Class>();
    Add<TAFND_F100_Class>();
    Add<TAFND_F101_Class>();
    Add<TAFND_F102_Class>();
    Add<TAFND_F103_Class>();
    Add<TAFND_F104_Class>();
    Add<TAFND_F105_Class>();
    Add<TAFND_F106_Class>();
    Add<TAFND_F107_Class>();
    Add<TAFND_F108_Class>();
    Add<TAFND_F109_class>();
    Add<TAFND_F110_class>();
    Add<TAFND_F111_class>();
    Add<TAFND_F112_class>();
    Add<TAFND_F113_Class>();
    Add<TAFND_F114_Class>();
    Add<TAFND_F115_Class>();
    Add<TAFND_F116_Class>();
    Add<TAFND_F117_Class>();
    Add<TAFND_F118_Class>();
    Add<TAFND_F121_Class>();
    Add<TAFND_F122_Class>();
    Add<TAFND_F123_Class>();
    Add<TAFND_F129_Class>();
    Add<TAFND_F130_Class>();
    Add<TAFND_F138_Class>();
    Add<TAFND_F145_Class>();
    Add<TAFND_F146_Class>();
    Add<TAFND_F147_Class>();
    Add<TAFND_F148_Class>();
    Add<TAFND_F149_QZ_Class>();
    Add<TAFND_F150_QZ_Class>();
    Add<TAFND_F151_QZ_Class>();
    Add<TAFND_F152_QZ_Class>();
    Add<TAFND_F153_Class>();
    Add<TAFND_F154_Class>();
    Add<TAFND_F155_Class>();
    Add<TAFND_F156_Class>();
    Add<TAFND_F157_Class>();
    Add<TAFND_F158_Class>();
    Add<TAFND_F159_Class>();
    Add<TAFND_F160_Class>();
    Add<TAFND_F161_Class>();
    Add<TAFND_F162_Class>();
    Add<TAFND_F163_Class>();
    Add<TAFND_F164_Class>();
    Add<TAFND_F165_Class>();
    Add<TAFND_F166_Class>();
    Add<TAFND_F167_Class>();
    Add<TAFND_F168_Class>();
    Add<TAFND_F169_Class>();
    Add<TAFND_F170_Class>();
    Add<TAFND_F171_Class>();
    Add<TAFND_F172_Class>();
    Add<TAFND_F173_Class>();
    Add<TAFND_F174_Class>();
    Add<TAFND_F175_Class>();
    Add<TAFND_F176_Class>();
    Add<TAFND_F177_Class>();
    Add<TAFND_F178_Class>();
    Add<TAFND_F179_Class>();
    Add<TAFND_F180_Class>();
    Add<TAFND_F181_Class>();
    Add<TAFND_F182_Class>();
    Add<TAFND_F183_Class>();
    Add<TAFND_F184_Class>();
    Add<TAFND_F185_Class>();
    Add<TAFND_F186_Class>();
    Add<TAFND_F187_Class>();
    Add<TAFND_F188_Class>();
    Add<TAFND_F189_Class>();
    Add<TAFND_F190_Class>();
    Add<TAFND_F191_Class>();
    Add<TAFND_F192_Class>();
    Add<TAFND_F193_Class>();
    Add<TAFND_F194_Class>();
    Add<TAFND_F195_Class>();
    Add<TAFND_F196_Class>();
    Add<TAFND_F201_Class>();
    Add<TAFND_F202_Class>();
    Add<TAFND_F203_Class>();
    Add<TAFND_F204_Class>();
    Add<TAFND_F205_Class>();
    Add<TAFND_F206_Class>();
    Add<TAFND_F207_Class>();
    Add<TAFND_F208_Class>();
    Add<TAFND_F209_Class>();
    Add<TAFND_F210_Class>();
    Add<TAFND_F211_Class>();
    Add<TAFND_F212_Class>();
    Add<TAFND_F213_Class>();
    Add<TAFND_F214_Class>();
    Add<TAFND_F215_Class>();
    Add<TAFND_F216_Class>();
    Add<TAFND_F217_Class>();
    Add<TAFND_F218_Class>();
    Add<TAFND_F219_Class>();
    Add<TAFND_F220_Class>();
    Add<TAFND_F221_Class>();
    Add<TAFND_F225_Class>();
    Add<TAFND_F241_Class>();
    Add<TAFND_F242_Class>();
    Add<TAFND_F243_Class>();
    Add<TAFND_F246_Class>();
    Add<TAFND_F247_Class>();
    Add<TAFND_F248_Class>();
    Add<TAFND_F249_Class>();
    Add<TAFND_F250_Class>();
    Add<TAFND_F248_Class>(801);
}
