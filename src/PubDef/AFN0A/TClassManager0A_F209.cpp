// TClassManager0A: its registrations from F209 on, in their place in its order (see TClassManager0A.cpp).
#include "PubDef/AFN0A/TClassManager0A.h"

#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F219_Class.h"
#include "PubDef/AFN04/TAFN4_F240_Class.h"
#include "PubDef/AFN04/TAFN4_F90COR_Class.h"

// Completes the AFN 0AH registry as the last step of the constructor. Because the first
// registration of a key wins, nothing added here can replace an entry made by the earlier steps;
// 215, for one, is already taken by AddF197ToF208. Keys 219, 220, 223 and 224 each register a pair
// of classes, and the other lines register one class whatever the terminal type.
void TClassManager0A::AddF209On() {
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
