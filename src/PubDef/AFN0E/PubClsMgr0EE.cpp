#include "PubDef/AFN0E/PubClsMgr0EE.h"

TClassManager0EE::TClassManager0EE(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    AddUnbuilt(1, "TERC130Object");
}

TClassManager0E131::TClassManager0E131(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    AddUnbuilt(1, "TERC131Object");
}

TClassManager0E132::TClassManager0E132(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    AddUnbuilt(1, "TERC132Object");
}

TClassManager0E133::TClassManager0E133(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    AddUnbuilt(1, "TERC133Object");
}

TClassManager0E134::TClassManager0E134(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    AddUnbuilt(1, "TERC1341Object");
    AddUnbuilt(2, "TERC1342Object");
    AddUnbuilt(3, "TERC1343Object");
    AddUnbuilt(4, "TERC1344Object");
}

TClassManager0E135::TClassManager0E135(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    AddUnbuilt(1, "TERC135Object");
}

TClassManager0E136::TClassManager0E136(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    AddUnbuilt(1, "TERC136Object");
}

const TErcClassManager* EventRegistryOfFn(int Fn) {
    switch (Fn) {
        case 1:
        case 2:
        case 3:
            return &EventRegistry<TClassManager0E>();
        case 130:
            return &EventRegistry<TClassManager0EE>();
        case 131:
            return &EventRegistry<TClassManager0E131>();
        case 132:
            return &EventRegistry<TClassManager0E132>();
        case 133:
            return &EventRegistry<TClassManager0E133>();
        case 134:
            return &EventRegistry<TClassManager0E134>();
        case 135:
            return &EventRegistry<TClassManager0E135>();
        case 136:
            return &EventRegistry<TClassManager0E136>();
        default:
            return nullptr;
    }
}
