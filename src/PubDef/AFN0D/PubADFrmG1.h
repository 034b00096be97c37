#pragma once
// Class-2 energy indications (F1, F2, F9, F10, F17, F18), maximum demands (F3, F4, F11, F12,
// F19, F20) and energies (F5 to F8, F21 to F24) of a measuring point, per day, per
// meter-reading day and per month.
#include "PubDef/AFN0D/DayMonthBases.h"

TB_ITEM(TAFND_F1_Class, TAFND_ENDisp_Day_Class, 1, "正向")
TB_ITEM(TAFND_F2_Class, TAFND_ENDisp_Day_Class, 2, "反向")
TB_ITEM(TAFND_F3_Class, TAFND_Demand_Day_Class, 3, "正向")
TB_ITEM(TAFND_F4_Class, TAFND_Demand_Day_Class, 4, "反向")
TB_ITEM(TAFND_F5_Class, TAFND_Energy_Day_Class, 5, "正向有功")
TB_ITEM(TAFND_F6_Class, TAFND_Energy_Day_Class, 6, "正向无功")
TB_ITEM(TAFND_F7_Class, TAFND_Energy_Day_Class, 7, "反向有功")
TB_ITEM(TAFND_F8_Class, TAFND_Energy_Day_Class, 8, "反向无功")
TB_ITEM(TAFND_F9_Class, TAFND_ReadingDay<TAFND_ENDisp_Day_Class>, 9, "正向")
TB_ITEM(TAFND_F10_Class, TAFND_ReadingDay<TAFND_ENDisp_Day_Class>, 10, "反向")
TB_ITEM(TAFND_F11_Class, TAFND_ReadingDay<TAFND_Demand_Day_Class>, 11, "正向")
TB_ITEM(TAFND_F12_Class, TAFND_ReadingDay<TAFND_Demand_Day_Class>, 12, "反向")
TB_ITEM(TAFND_F17_Class, TAFND_ENDisp_Mon_Class, 17, "正向")
TB_ITEM(TAFND_F18_Class, TAFND_ENDisp_Mon_Class, 18, "反向")
TB_ITEM(TAFND_F19_Class, TAFND_Demand_Mon_Class, 19, "正向")
TB_ITEM(TAFND_F20_Class, TAFND_Demand_Mon_Class, 20, "反向")
TB_ITEM(TAFND_F21_Class, TAFND_Energy_Mon_Class, 21, "正向有功")
TB_ITEM(TAFND_F22_Class, TAFND_Energy_Mon_Class, 22, "正向无功")
TB_ITEM(TAFND_F23_Class, TAFND_Energy_Mon_Class, 23, "反向有功")
TB_ITEM(TAFND_F24_Class, TAFND_Energy_Mon_Class, 24, "反向无功")
