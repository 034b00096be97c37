/*
 * Builds the separate registries for F130 to F136 and maps an Fn to the registry that decodes its
 * records. Separate registries let the same record code name a different class under another Fn.
 */
#include "PubDef/AFN0E/PubClsMgr0EE.h"

#include "PubDef/AFN0E/Erc130To136.h"

TClassManager0EE::TClassManager0EE(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    Add<TERC130Object>();
}

TClassManager0E131::TClassManager0E131(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    Add<TERC131Object>();
}

TClassManager0E132::TClassManager0E132(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    Add<TERC132Object>();
}

TClassManager0E133::TClassManager0E133(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    Add<TERC133Object>();
}

TClassManager0E134::TClassManager0E134(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    // The only registry here with several classes: F134 records come in four kinds, told apart by
    // their first byte.
    Add<TERC1341Object>();
    Add<TERC1342Object>();
    Add<TERC1343Object>();
    Add<TERC1344Object>();
}

TClassManager0E135::TClassManager0E135(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    Add<TERC135Object>();
}

TClassManager0E136::TClassManager0E136(TDebugOuputEvent OnOutputEvent) : TErcClassManager(std::move(OnOutputEvent)) {
    Add<TERC136Object>();
}

// Each registry is a function-local static, built when its Fn is first asked for and kept for the
// whole run. Callers therefore share it and must not delete it, and they have to test for null
// unless the Fn is known to be listed.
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
