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
#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "PubDef/AFN04/TAFN4_F240_Class.h"
#include "PubDef/AFN04/TAFN4_F90COR_Class.h"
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
    Add<TAFN4_F201_Class>(89);
    Add<TAFN4_F90COR_Class>();
    Add<TAFN4_F91COR_Class>();
    Add<TAFN4_F92_Class>();
    Add<TAFN4_F93_Class>();
    Add<TAFN4_F94_Class>();
    Add<TAFN4_F95_Class>();
    Add<TAFN4_F96GB_Class>();
    Add<TAFN4_F97COR_Class>();
    Add<TAFN4_F98COR_Class>();
    Add<TAFN4_F100_Class>();
    Add<TAFN4_F111_Class>();
    Add<TAFN4_F112_Class>();
    Add<TAFN4_F104_Class>();
    Add<TAFN4_F105_Class>();
    Add<TAFN4_F106_Class>();
    Add<TAFN4_F107_Class>();
    Add<TAFN4_F150_Class>();
    Add<TAFN4_F151_Class>();
    Add<TAFN4_F152_Class>();
    Add<TAFN4_F162_Class>();
    Add<TAFN4_F197_Class>();
    Add<TAFN4_F198_Class>();
    Add<TAFN4_F199_Class>();
    Add<TAFN4_F201_Class>();
    AddUnbuilt(250, "TAFN4_F250_Class");
    Add<TAFN4_F202_Class>();
    AddByTermType<TAFN4_F203_Class, TAFN4_F203G_Class>(203);
    AddByTermType<TAFN4_F204_Class, TAFN4_F204G_Class>(204);
    AddByTermType<TAFN4_F208_Class, TAFN4_F208G_Class>(208);
    AddByTermType<TAFN4_F215_Class, TAFN4_F215G_Class>(215);
    Add<TAFN4_F205_Class>();
    Add<TAFN4_F206_Class>();
    Add<TAFN4_F209_Class>();
    Add<TAFN4_F210_Class>();
    Add<TAFN4_F211_Class>();
    Add<TAFN4_F212_Class>();
    Add<TAFN4_F213_Class>();
    Add<TAFN4_F214_Class>();
    Add<TAFN4_F216_Class>();
    Add<TAFN4_F218_Class>();
    AddByTermType<TAFN4_F219COR_Class, TAFN4_F219_Class>(219);
    AddByTermType<TAFN4_F220WJ_Class, TAFN4_F220_Class>(220);
    AddByTermType<TAFN4_F223COR_Class, TAFN4_F223_Class>(223);
    AddByTermType<TAFN4_F224COR_Class, TAFN4_F224_Class>(224);
    Add<TAFN4_F221_Class>();
    Add<TAFN4_F222new_Class>();
    Add<TAFN4_F225COR_Class>();
    Add<TAFN4_F226COR_Class>();
    Add<TAFN4_F227COR_Class>();
    Add<TAFN4_F229COR_Class>();
    Add<TAFN4_F240_Class>();
    Add<TAFN4_F241_Class>();
    Add<TAFN4_F242_Class>();
    Add<TAFN4_F243_Class>();
    Add<TAFN4_F244_Class>();
    Add<TAFN4_F801_Class>();
}

TClassManager0AA::TClassManager0AA(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent)) {
    Add<TAFNA4_F1_Class>();
    Add<TAFNA4_F2_Class>();
    Add<TAFNA4_F3_Class>();
}
