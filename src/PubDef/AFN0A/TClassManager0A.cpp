#include "PubDef/AFN0A/TClassManager0A.h"

#include "PubDef/AFNA4/TAFNA4_F1_Class.h"

// Keys are registered in this order, and the first registration of a key wins (250 comes
// twice; the first one answers):
//   1-35, 37, 38, 39, 41-49, 57-64, 250, 251, 36, 65-71, 73-79, 81-85, 88-98, 100, 111, 112,
//   104-107, 150, 151, 152, 162, 197, 198, 199, 201, 250, 202, 203, 204, 208, 215, 205, 206,
//   209-214, 216, 218, 219, 220, 223, 224, 221, 222, 225, 226, 227, 229, 240-244, 801.
// Each data-unit class is added at its key's place in that order; keys 203, 204, 208, 215,
// 219, 220, 223 and 224 choose their class by Globals().CurTermType.
TClassManager0A::TClassManager0A(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent))
{
}

TClassManager0AA::TClassManager0AA(TDebugOuputEvent OnOutputEvent) : TClassManager(std::move(OnOutputEvent))
{
    Add<TAFNA4_F1_Class>(1);
    Add<TAFNA4_F2_Class>(2);
    Add<TAFNA4_F3_Class>(3);
}
