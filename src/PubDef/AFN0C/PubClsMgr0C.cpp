#include "PubDef/AFN0C/PubClsMgr0C.h"

#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/AFN0C/PubACFrmG2.h"
#include "PubDef/AFN0C/PubACFrmG3.h"
#include "PubDef/AFN0C/PubACFrmG4.h"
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
#include "PubDef/AFN0C/PubACFrmG22.h"
#include "PubDef/AFN0C/PubACFrmG31.h"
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
    AddUnbuilt(33, "TAFNC_F33_Class");
    AddUnbuilt(34, "TAFNC_F34_Class");
    AddUnbuilt(35, "TAFNC_F35_Class");
    AddUnbuilt(36, "TAFNC_F36_Class");
    AddUnbuilt(37, "TAFNC_F37_Class");
    AddUnbuilt(38, "TAFNC_F38_Class");
    AddUnbuilt(39, "TAFNC_F39_Class");
    AddUnbuilt(40, "TAFNC_F40_Class");
    AddUnbuilt(41, "TAFNC_F41_Class");
    AddUnbuilt(42, "TAFNC_F42_Class");
    AddUnbuilt(43, "TAFNC_F43_Class");
    AddUnbuilt(44, "TAFNC_F44_Class");
    AddUnbuilt(45, "TAFNC_F45_Class");
    AddUnbuilt(46, "TAFNC_F46_Class");
    AddUnbuilt(47, "TAFNC_F47_Class");
    AddUnbuilt(48, "TAFNC_F48_Class");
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
    AddUnbuilt(129, "TAFNC_F129_Class");
    AddUnbuilt(130, "TAFNC_F130_Class");
    AddUnbuilt(131, "TAFNC_F131_Class");
    AddUnbuilt(132, "TAFNC_F132_Class");
    AddUnbuilt(133, "TAFNC_F133_Class");
    AddUnbuilt(134, "TAFNC_F134_Class");
    AddUnbuilt(135, "TAFNC_F135_Class");
    AddUnbuilt(136, "TAFNC_F136_Class");
    AddUnbuilt(137, "TAFNC_F137_Class");
    AddUnbuilt(138, "TAFNC_F138_Class");
    AddUnbuilt(139, "TAFNC_F139_Class");
    AddUnbuilt(140, "TAFNC_F140_Class");
    AddUnbuilt(141, "TAFNC_F141_Class");
    AddUnbuilt(142, "TAFNC_F142_Class");
    AddUnbuilt(143, "TAFNC_F143_Class");
    AddUnbuilt(144, "TAFNC_F144_Class");
    AddUnbuilt(145, "TAFNC_F145_Class");
    AddUnbuilt(146, "TAFNC_F146_Class");
    AddUnbuilt(147, "TAFNC_F147_Class");
    AddUnbuilt(148, "TAFNC_F148_Class");
    AddUnbuilt(149, "TAFNC_F149_Class");
    AddUnbuilt(150, "TAFNC_F150_Class");
    AddUnbuilt(151, "TAFNC_F151_Class");
    AddUnbuilt(152, "TAFNC_F152_Class");
    AddUnbuilt(153, "TAFNC_F153_Class");
    AddUnbuilt(154, "TAFNC_F154_Class");
    AddUnbuilt(155, "TAFNC_F155_Class");
    AddUnbuilt(156, "TAFNC_F156_Class");
    AddUnbuilt(157, "TAFNC_F157_Class");
    AddUnbuilt(158, "TAFNC_F158_Class");
    AddUnbuilt(159, "TAFNC_F159_Class");
    AddUnbuilt(159, "TAFNC_F159_Class");
    AddUnbuilt(161, "TAFNC_F161_Class");
    // the COR classes of 165 and 166 win over their later plain classes
    AddUnbuilt(165, "TAFNC_F165COR_Class");
    AddUnbuilt(166, "TAFNC_F166COR_Class");
    AddUnbuilt(167, "TAFNC_F167_Class");
    AddUnbuilt(168, "TAFNC_F168_Class");
    AddUnbuilt(203, "TAFNC_F203_Class");
    // a second run: never found again, except 160 and 162
    AddUnbuilt(145, "TAFNC_F145_Class");
    AddUnbuilt(146, "TAFNC_F146_Class");
    AddUnbuilt(147, "TAFNC_F147_Class");
    AddUnbuilt(148, "TAFNC_F148_Class");
    AddUnbuilt(149, "TAFNC_F149_Class");
    AddUnbuilt(150, "TAFNC_F150_Class");
    AddUnbuilt(153, "TAFNC_F153_Class");
    AddUnbuilt(154, "TAFNC_F154_Class");
    AddUnbuilt(155, "TAFNC_F155_Class");
    AddUnbuilt(156, "TAFNC_F156_Class");
    AddUnbuilt(157, "TAFNC_F157_Class");
    AddUnbuilt(158, "TAFNC_F158_Class");
    AddUnbuilt(159, "TAFNC_F158_Class");
    AddUnbuilt(160, "TAFNC_F158_Class");
    AddUnbuilt(161, "TAFNC_F161_Class");
    AddUnbuilt(162, "TAFNC_F162_Class");
    // 165 to 185
    AddUnbuilt(165, "TAFNC_F165_Class");
    AddUnbuilt(166, "TAFNC_F166_Class");
    AddUnbuilt(167, "TAFNC_F167_Class");
    AddUnbuilt(168, "TAFNC_F168_Class");
    Add<TAFNC_F169_Class>();
    Add<TAFNC_F170_Class>();
    Add<TAFNC_F171_Class>();
    Add<TAFNC_F172_Class>();
    Add<TAFNC_F173_Class>();
    Add<TAFNC_F174_Class>();
    AddUnbuilt(175, "TAFNC_F175_Class");
    AddUnbuilt(176, "TAFNC_F176_Class");
    AddUnbuilt(177, "TAFNC_F177COR_Class");
    AddUnbuilt(178, "TAFNC_F178COR_Class");
    AddUnbuilt(179, "TAFNC_F179COR_Class");
    AddUnbuilt(180, "TAFNC_F180COR_Class");
    AddUnbuilt(181, "TAFNC_F181_Class");
    AddUnbuilt(182, "TAFNC_F182_Class");
    AddUnbuilt(183, "TAFNC_F183_Class");
    AddUnbuilt(185, "TAFNC_F185_Class");
    // 187 to 225; 198 is F197's, 203 the second time
    AddUnbuilt(187, "TAFNC_F187_Class");
    AddUnbuilt(188, "TAFNC_F188_Class");
    AddUnbuilt(189, "TAFNC_F189_Class");
    AddUnbuilt(190, "TAFNC_F190_Class");
    AddUnbuilt(191, "TAFNC_F191_Class");
    AddUnbuilt(192, "TAFNC_F192_Class");
    AddUnbuilt(193, "TAFNC_F193_Class");
    AddUnbuilt(194, "TAFNC_F194_Class");
    AddUnbuilt(195, "TAFNC_F195_Class");
    AddUnbuilt(196, "TAFNC_F196_Class");
    AddUnbuilt(197, "TAFNC_F197_Class");
    AddUnbuilt(198, "TAFNC_F197_Class");
    AddUnbuilt(199, "TAFNC_F199_Class");
    AddUnbuilt(200, "TAFNC_F200_Class");
    AddUnbuilt(201, "TAFNC_F201_Class");
    AddUnbuilt(202, "TAFNC_F202_Class");
    AddUnbuilt(203, "TAFNC_F203_Class");
    Add<TAFNC_F204_Class>();
    AddUnbuilt(205, "TAFNC_F205_Class");
    AddUnbuilt(206, "TAFNC_F206_Class");
    AddUnbuilt(207, "TAFNC_F207_Class");
    AddUnbuilt(208, "TAFNC_F208_Class");
    AddUnbuilt(209, "TAFNC_F209_Class");
    AddUnbuilt(210, "TAFNC_F210_Class");
    AddUnbuilt(211, "TAFNC_F211_Class");
    AddUnbuilt(212, "TAFNC_F212_Class");
    AddUnbuilt(213, "TAFNC_F213_Class");
    AddUnbuilt(216, "TAFNC_F216_Class");
    AddUnbuilt(217, "TAFNC_F217_Class");
    AddUnbuilt(218, "TAFNC_F218_Class");
    AddUnbuilt(219, "TAFNC_F219_Class");
    AddUnbuilt(220, "TAFNC_F220_Class");
    AddUnbuilt(221, "TAFNC_F221_Class");
    AddUnbuilt(222, "TAFNC_F222_Class");
    AddUnbuilt(223, "TAFNC_F223_Class");
    AddUnbuilt(224, "TAFNC_F224_Class");
    AddUnbuilt(225, "TAFNC_F225_Class");
    // 240 to 247
    Add<TAFNC_F240_Class>();
    AddUnbuilt(241, "TAFNC_F241_Class");
    AddUnbuilt(242, "TAFNC_F242_Class");
    AddUnbuilt(243, "TAFNC_F243_Class");
    AddUnbuilt(244, "TAFNC_F244_Class");
    AddUnbuilt(245, "TAFNC_F245COR_Class");
    AddUnbuilt(246, "TAFNC_F246_Class");
    AddUnbuilt(247, "TAFNC_F247_Class");
    // 407, 248 and 801 (F248's class), 249 to 251
    Add<TAFNC_F407_Class>();
    Add<TAFNC_F248_Class>();
    Add<TAFNC_F248_Class>(801);
    Add<TAFNC_F249_Class>();
    Add<TAFNC_F250_Class>();
    Add<TAFNC_F251_Class>();
}
