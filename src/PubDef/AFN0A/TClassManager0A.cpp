#include "PubDef/AFN0A/TClassManager0A.h"

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "PubDef/AFN04/PubA4FrmG2.h"
#include "PubDef/AFN04/PubA4FrmG3.h"
#include "PubDef/AFN04/PubA4FrmG4.h"
#include "PubDef/AFN04/PubA4FrmG5.h"
#include "PubDef/AFN04/PubA4FrmG6.h"
#include "PubDef/AFN04/PubA4FrmG7.h"
#include "PubDef/AFN04/PubA4FrmG8.h"
#include "PubDef/AFN04/PubA4FrmG9.h"
#include "PubDef/AFN04/PubA4FrmG10.h"
#include "PubDef/AFN04/PubA4FrmG11.h"
#include "PubDef/AFN04/TAFN4_F240_Class.h"
#include "PubDef/AFNA4/TAFNA4_F1_Class.h"

// The first registration of a key wins: 250 comes twice and the first one answers. Keys 203,
// 204, 208, 215, 219, 220, 223 and 224 choose their class by Globals().CurTermType. Building a
// data-unit class turns its AddUnbuilt line into Add<Class>.
TClassManager0A::TClassManager0A(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFN4_F1_Class>();
    Add<TAFN4_F2_Class>();
    Add<TAFN4_F3_Class>();
    Add<TAFN4_F4_Class>();
    Add<TAFN4_F5_Class>();
    Add<TAFN4_F6_Class>();
    Add<TAFN4_F7_Class>();
    Add<TAFN4_F_8_Class>();
    Add<TAFN4_F8_Class>();
    Add<TAFN4_F10_HXJZQ_Class>();
    Add<TAFN4_F11_Class>();
    Add<TAFN4_F12_Class>();
    Add<TAFN4_F13_Class>();
    Add<TAFN4_F14_Class>();
    Add<TAFN4_F15_Class>();
    Add<TAFN4_F16_Class>();
    Add<TAFN4_F17_Class>();
    Add<TAFN4_F18_Class>();
    Add<TAFN4_F19_Class>();
    Add<TAFN4_F20_Class>();
    Add<TAFN4_F21_Class>();
    Add<TAFN4_F22_Class>();
    Add<TAFN4_F23_Class>();
    Add<TAFN4_F24_Class>();
    Add<TAFN4_F25Group_Class>();
    Add<TAFN4_F26Group_Class>();
    Add<TAFN4_F27_Class>();
    Add<TAFN4_F28Group_Class>();
    Add<TAFN4_F29_Class>();
    Add<TAFN4_F30_Class>();
    Add<TAFN4_F31_Class>();
    Add<TAFN4_F32_Class>();
    Add<TAFN4_F33Group_Class>();
    Add<TAFN4_F34_Class>();
    Add<TAFN4_F35_Class>();
    Add<TAFN4_F37_Class>();
    Add<TAFN4_F38_Class>();
    Add<TAFN4_F39_Class>();
    Add<TAFN4_F41Group_Class>();
    Add<TAFN4_F42Group_Class>();
    Add<TAFN4_F43Group_Class>();
    Add<TAFN4_F44Group_Class>();
    Add<TAFN4_F45Group_Class>();
    Add<TAFN4_F46Group_Class>();
    Add<TAFN4_F47Group_Class>();
    Add<TAFN4_F48Group_Class>();
    Add<TAFN4_F49_Class>();
    Add<TAFN4_F57_Class>();
    Add<TAFN4_F58_Class>();
    Add<TAFN4_F59_Class>();
    Add<TAFN4_F60_Class>();
    Add<TAFN4_F61_Class>();
    Add<TAFN4_F62YK_Class>();
    Add<TAFN4_F63_Class>();
    Add<TAFN4_F64_Class>();
    Add<TAFN4_F63G_Class>(250);
    Add<TAFN4_F64GGroup_Class>(251);
    Add<TAFN4_F63FK_Class>();
    Add<TAFN4_F65Group_Class>();
    Add<TAFN4_F66Group_Class>();
    Add<TAFN4_F67Group_Class>();
    Add<TAFN4_F68Group_Class>();
    Add<TAFN4_F69Group_Class>();
    Add<TAFN4_F70Group_Class>();
    Add<TAFN4_F71Group_Class>();
    Add<TAFN4_F73_Class>();
    Add<TAFN4_F74_Class>();
    Add<TAFN4_F75_Class>();
    Add<TAFN4_F76_Class>();
    Add<TAFN4_F77_Class>();
    Add<TAFN4_F78_Class>();
    Add<TAFN4_F79_Class>();
    Add<TAFN4_F81_Class>();
    Add<TAFN4_F82_Class>();
    Add<TAFN4_F83_Class>();
    Add<TAFN4_F84_Class>();
    Add<TAFN4_F85_Class>();
    Add<TAFN4_F88_Class>();
    AddUnbuilt(89, "TAFN4_F201_Class");
    AddUnbuilt(90, "TAFN4_F90COR_Class");
    AddUnbuilt(91, "TAFN4_F91COR_Class");
    AddUnbuilt(92, "TAFN4_F92_Class");
    AddUnbuilt(93, "TAFN4_F93_Class");
    AddUnbuilt(94, "TAFN4_F94_Class");
    AddUnbuilt(95, "TAFN4_F95_Class");
    AddUnbuilt(96, "TAFN4_F96GB_Class");
    AddUnbuilt(97, "TAFN4_F97COR_Class");
    AddUnbuilt(98, "TAFN4_F98COR_Class");
    AddUnbuilt(100, "TAFN4_F100_Class");
    AddUnbuilt(111, "TAFN4_F111_Class");
    AddUnbuilt(112, "TAFN4_F112_Class");
    AddUnbuilt(104, "TAFN4_F104_Class");
    AddUnbuilt(105, "TAFN4_F105_Class");
    AddUnbuilt(106, "TAFN4_F106_Class");
    AddUnbuilt(107, "TAFN4_F107_Class");
    AddUnbuilt(150, "TAFN4_F150_Class");
    AddUnbuilt(151, "TAFN4_F151_Class");
    AddUnbuilt(152, "TAFN4_F152_Class");
    AddUnbuilt(162, "TAFN4_F162_Class");
    AddUnbuilt(197, "TAFN4_F197_Class");
    AddUnbuilt(198, "TAFN4_F198_Class");
    AddUnbuilt(199, "TAFN4_F199_Class");
    AddUnbuilt(201, "TAFN4_F201_Class");
    AddUnbuilt(250, "TAFN4_F250_Class");
    AddUnbuilt(202, "TAFN4_F202_Class");
    AddByTermType(203, "TAFN4_F203_Class", "TAFN4_F203G_Class");
    AddByTermType(204, "TAFN4_F204_Class", "TAFN4_F204G_Class");
    AddByTermType(208, "TAFN4_F208_Class", "TAFN4_F208G_Class");
    AddByTermType(215, "TAFN4_F215_Class", "TAFN4_F215G_Class");
    AddUnbuilt(205, "TAFN4_F205_Class");
    AddUnbuilt(206, "TAFN4_F206_Class");
    AddUnbuilt(209, "TAFN4_F209_Class");
    AddUnbuilt(210, "TAFN4_F210_Class");
    AddUnbuilt(211, "TAFN4_F211_Class");
    AddUnbuilt(212, "TAFN4_F212_Class");
    AddUnbuilt(213, "TAFN4_F213_Class");
    AddUnbuilt(214, "TAFN4_F214_Class");
    AddUnbuilt(216, "TAFN4_F216_Class");
    AddUnbuilt(218, "TAFN4_F218_Class");
    AddByTermType(219, "TAFN4_F219COR_Class", "TAFN4_F219_Class");
    AddByTermType(220, "TAFN4_F220WJ_Class", "TAFN4_F220_Class");
    AddByTermType(223, "TAFN4_F223COR_Class", "TAFN4_F223_Class");
    AddByTermType(224, "TAFN4_F224COR_Class", "TAFN4_F224_Class");
    AddUnbuilt(221, "TAFN4_F221_Class");
    AddUnbuilt(222, "TAFN4_F222new_Class");
    AddUnbuilt(225, "TAFN4_F225COR_Class");
    AddUnbuilt(226, "TAFN4_F226COR_Class");
    AddUnbuilt(227, "TAFN4_F227COR_Class");
    AddUnbuilt(229, "TAFN4_F229COR_Class");
    Add<TAFN4_F240_Class>();
    AddUnbuilt(241, "TAFN4_F241_Class");
    AddUnbuilt(242, "TAFN4_F242_Class");
    AddUnbuilt(243, "TAFN4_F243_Class");
    AddUnbuilt(244, "TAFN4_F244_Class");
    AddUnbuilt(801, "TAFN4_F801_Class");
}

TClassManager0AA::TClassManager0AA(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFNA4_F1_Class>();
    Add<TAFNA4_F2_Class>();
    Add<TAFNA4_F3_Class>();
}
