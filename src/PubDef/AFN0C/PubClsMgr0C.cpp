#include "PubDef/AFN0C/PubClsMgr0C.h"

#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/AFN0C/PubACFrmG2.h"
#include "PubDef/AFN0C/PubACFrmG3.h"
#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/AFN0C/PubACFrmG5.h"
#include "PubDef/AFN0C/PubACFrmG6.h"
#include "PubDef/AFN0C/PubACFrmG7.h"
#include "PubDef/AFN0C/PubACFrmG8.h"
#include "PubDef/AFN0C/PubACFrmG9.h"
#include "PubDef/AFN0C/PubACFrmG10.h"
#include "PubDef/AFN0C/PubACFrmG11.h"
#include "PubDef/AFN0C/PubACFrmG12.h"
#include "PubDef/AFN0C/PubACFrmG13.h"
#include "PubDef/AFN0C/PubACFrmG14.h"
#include "PubDef/AFN0C/PubACFrmG15.h"
#include "PubDef/AFN0C/PubACFrmG16.h"
#include "PubDef/AFN0C/PubACFrmG18.h"
#include "PubDef/AFN0C/PubACFrmG19.h"
#include "PubDef/AFN0C/PubACFrmG20.h"
#include "PubDef/AFN0C/PubACFrmG21.h"
#include "PubDef/AFN0C/PubACFrmG22.h"
#include "PubDef/AFN0C/PubACFrmG31.h"
#include "PubDef/AFN0C/PubACFrmG31_new.h"
#include "PubDef/AFN0C/TAFNC_Event_Class.h"
#include "PubDef/AFN0C/TAFNC_F204_Event_Class.h"
#include "PubDef/AFN0C/TAFNC_F220_Class.h"
#include "PubDef/AFN0C/TAFNC_F200_Event_Class.h"
#include <utility>

TClassManager0C::TClassManager0C(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    // 1 to 11
    Add<TAFNC_F1_Class>();
    Add<TAFNC_F2_Class>();
    Add<TAFNC_F3_Class>();
    Add<TAFNC_F4_Class>();
    Add<TAFNC_F5_Class>();
    Add<TAFNC_F6_Class>();
    Add<TAFNC_F7_Class>();
    Add<TAFNC_F8_Class>();
    Add<TAFNC_F9_Class>();
    Add<TAFNC_F10FK_Class>();
    Add<TAFNC_F11_Class>();
    // 12 by the terminal type at construction
    AddByTermType<TAFNC_F12COR_Class, TAFNC_F12_Class>(12);
    // 400 first, then 13 and 14
    Add<TAFNC_F13_Class>();
    Add<TAFNC_F13COR_Class>();
    Add<TAFNC_F14COR_Class>();
    // 15 to 32
    Add<TAFNC_F15_Class>();
    Add<TAFNC_F16_Class>();
    Add<TAFNC_F17_Class>();
    Add<TAFNC_F18_Class>();
    Add<TAFNC_F19_Class>();
    Add<TAFNC_F20_Class>();
    Add<TAFNC_F21_Class>();
    Add<TAFNC_F22_Class>();
    Add<TAFNC_F23_Class>();
    Add<TAFNC_F24_Class>();
    Add<TAFNC_F25_Class>();
    Add<TAFNC_F26_Class>();
    Add<TAFNC_F27_Class>();
    Add<TAFNC_F28GB_Class>();
    Add<TAFNC_F29GB_Class>();
    Add<TAFNC_F30GB_Class>();
    Add<TAFNC_F31GB_Class>();
    Add<TAFNC_F32GB_Class>();
    // 33 to 84
    Add<TAFNC_F33_Class>();
    Add<TAFNC_F34_Class>();
    Add<TAFNC_F35_Class>();
    Add<TAFNC_F36_Class>();
    Add<TAFNC_F37_Class>();
    Add<TAFNC_F38_Class>();
    Add<TAFNC_F39_Class>();
    Add<TAFNC_F40_Class>();
    Add<TAFNC_F41_Class>();
    Add<TAFNC_F42_Class>();
    Add<TAFNC_F43_Class>();
    Add<TAFNC_F44_Class>();
    Add<TAFNC_F45_Class>();
    Add<TAFNC_F46_Class>();
    Add<TAFNC_F47_Class>();
    Add<TAFNC_F48_Class>();
    Add<TAFNC_F49_Class>();
    Add<TAFNC_F57_Class>();
    Add<TAFNC_F58_Class>();
    Add<TAFNC_F65_Class>();
    Add<TAFNC_F66_Class>();
    Add<TAFNC_F67_Class>();
    Add<TAFNC_F73_Class>();
    Add<TAFNC_F81_Class>();
    Add<TAFNC_F82_Class>();
    Add<TAFNC_F83_Class>();
    Add<TAFNC_F84_Class>();
    // 85 to 88 (lower-case "class")
    Add<TAFNC_F85_class>();
    Add<TAFNC_F86_class>();
    Add<TAFNC_F87_class>();
    Add<TAFNC_F88_class>();
    // 89 to 121
    Add<TAFNC_F89_Class>();
    Add<TAFNC_F90_Class>();
    Add<TAFNC_F91_Class>();
    Add<TAFNC_F92_Class>();
    Add<TAFNC_F93_Class>();
    Add<TAFNC_F94_Class>();
    Add<TAFNC_F95_Class>();
    Add<TAFNC_F96_Class>();
    Add<TAFNC_F97_Class>();
    Add<TAFNC_F98_Class>();
    Add<TAFNC_F99_Class>();
    Add<TAFNC_F100_Class>();
    Add<TAFNC_F101_Class>();
    Add<TAFNC_F102_Class>();
    Add<TAFNC_F103_Class>();
    Add<TAFNC_F105_Class>();
    Add<TAFNC_F106_Class>();
    Add<TAFNC_F107_Class>();
    Add<TAFNC_F108_Class>();
    Add<TAFNC_F109_Class>();
    Add<TAFNC_F110_Class>();
    Add<TAFNC_F111_Class>();
    Add<TAFNC_F112_Class>();
    Add<TAFNC_F113_Class>();
    Add<TAFNC_F114_Class>();
    Add<TAFNC_F115_Class>();
    Add<TAFNC_F116_Class>();
    Add<TAFNC_F117_QZ_Class>();
    Add<TAFNC_F118_QZ_Class>();
    Add<TAFNC_F119_QZ_Class>();
    Add<TAFNC_F120_QZ_Class>();
    Add<TAFNC_F121_Class>();
    // 129 to 161; 159 twice
    Add<TAFNC_F129_Class>();
    Add<TAFNC_F130_Class>();
    Add<TAFNC_F131_Class>();
    Add<TAFNC_F132_Class>();
    Add<TAFNC_F133_Class>();
    Add<TAFNC_F134_Class>();
    Add<TAFNC_F135_Class>();
    Add<TAFNC_F136_Class>();
    Add<TAFNC_F137_Class>();
    Add<TAFNC_F138_Class>();
    Add<TAFNC_F139_Class>();
    Add<TAFNC_F140_Class>();
    Add<TAFNC_F141_Class>();
    Add<TAFNC_F142_Class>();
    Add<TAFNC_F143_Class>();
    Add<TAFNC_F144_Class>();
    Add<TAFNC_F145_Class>();
    Add<TAFNC_F146_Class>();
    Add<TAFNC_F147_Class>();
    Add<TAFNC_F148_Class>();
    Add<TAFNC_F149_Class>();
    Add<TAFNC_F150_Class>();
    Add<TAFNC_F151_Class>();
    Add<TAFNC_F152_Class>();
    Add<TAFNC_F153_Class>();
    Add<TAFNC_F154_Class>();
    Add<TAFNC_F155_Class>();
    Add<TAFNC_F156_Class>();
    Add<TAFNC_F157_Class>();
    Add<TAFNC_F158_Class>();
    Add<TAFNC_F159_Class>();
    Add<TAFNC_F159_Class>();
    Add<TAFNC_F161_Class>();
    // the COR classes of 165 and 166 win over their later plain classes
    Add<TAFNC_F165COR_Class>();
    Add<TAFNC_F166COR_Class>();
    Add<TAFNC_F167_Class>();
    Add<TAFNC_F168_Class>();
    Add<TAFNC_F203_Class>();
    // a second run: never found again, except 160 and 162
    Add<TAFNC_F145_Class>();
    Add<TAFNC_F146_Class>();
    Add<TAFNC_F147_Class>();
    Add<TAFNC_F148_Class>();
    Add<TAFNC_F149_Class>();
    Add<TAFNC_F150_Class>();
    Add<TAFNC_F153_Class>();
    Add<TAFNC_F154_Class>();
    Add<TAFNC_F155_Class>();
    Add<TAFNC_F156_Class>();
    Add<TAFNC_F157_Class>();
    Add<TAFNC_F158_Class>();
    Add<TAFNC_F158_Class>(159);
    Add<TAFNC_F158_Class>(160);
    Add<TAFNC_F161_Class>();
    Add<TAFNC_F162_Class>();
    // 165 to 185
    Add<TAFNC_F165_Class>();
    Add<TAFNC_F166_Class>();
    Add<TAFNC_F167_Class>();
    Add<TAFNC_F168_Class>();
    Add<TAFNC_F169_Class>();
    Add<TAFNC_F170_Class>();
    Add<TAFNC_F171_Class>();
    Add<TAFNC_F172_Class>();
    Add<TAFNC_F173_Class>();
    Add<TAFNC_F174_Class>();
    Add<TAFNC_F175_Class>();
    Add<TAFNC_F176_Class>();
    Add<TAFNC_F177COR_Class>();
    Add<TAFNC_F178COR_Class>();
    Add<TAFNC_F179COR_Class>();
    Add<TAFNC_F180COR_Class>();
    Add<TAFNC_F181_Class>();
    Add<TAFNC_F182_Class>();
    Add<TAFNC_F183_Class>();
    Add<TAFNC_F185_Class>();
    // 187 to 225; 198 is F197's, 203 the second time
    Add<TAFNC_F187_Class>();
    Add<TAFNC_F188_Class>();
    Add<TAFNC_F189_Class>();
    Add<TAFNC_F190_Class>();
    Add<TAFNC_F191_Class>();
    Add<TAFNC_F192_Class>();
    Add<TAFNC_F193_Class>();
    Add<TAFNC_F194_Class>();
    Add<TAFNC_F195_Class>();
    Add<TAFNC_F196_Class>();
    Add<TAFNC_F197_Class>();
    Add<TAFNC_F197_Class>(198);
    Add<TAFNC_F199_Class>();
    Add<TAFNC_F200_Class>();
    Add<TAFNC_F201_Class>();
    Add<TAFNC_F202_Class>();
    Add<TAFNC_F203_Class>();
    Add<TAFNC_F204_Class>();
    Add<TAFNC_F205_Class>();
    Add<TAFNC_F206_Class>();
    Add<TAFNC_F207_Class>();
    Add<TAFNC_F208_Class>();
    Add<TAFNC_F209_Class>();
    Add<TAFNC_F210_Class>();
    Add<TAFNC_F211_Class>();
    Add<TAFNC_F212_Class>();
    Add<TAFNC_F213_Class>();
    Add<TAFNC_F216_Class>();
    Add<TAFNC_F217_Class>();
    Add<TAFNC_F218_Class>();
    Add<TAFNC_F219_Class>();
    Add<TAFNC_F220_Class>();
    Add<TAFNC_F221_Class>();
    Add<TAFNC_F222_Class>();
    Add<TAFNC_F223_Class>();
    Add<TAFNC_F224_Class>();
    Add<TAFNC_F225_Class>();
    // 240 to 247
    Add<TAFNC_F240_Class>();
    Add<TAFNC_F241_Class>();
    Add<TAFNC_F242_Class>();
    Add<TAFNC_F243_Class>();
    Add<TAFNC_F244_Class>();
    Add<TAFNC_F245COR_Class>();
    Add<TAFNC_F246_Class>();
    Add<TAFNC_F247_Class>();
    // 407, 248 and 801 (F248's class), 249 to 251
    Add<TAFNC_F407_Class>();
    Add<TAFNC_F248_Class>();
    Add<TAFNC_F248_Class>(801);
    Add<TAFNC_F249_Class>();
    Add<TAFNC_F250_Class>();
    Add<TAFNC_F251_Class>();
}
