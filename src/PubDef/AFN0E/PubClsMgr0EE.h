#pragma once
// The registries of the internal event records (AFN 0EH F130 to F136): the record kind to its
// class.
#include "PubDef/AFN0E/PubClsMgr0E.h"

class TClassManager0EE : public TErcClassManager {
public:
    explicit TClassManager0EE(TDebugOuputEvent OnOutputEvent = {});
};

class TClassManager0E131 : public TErcClassManager {
public:
    explicit TClassManager0E131(TDebugOuputEvent OnOutputEvent = {});
};

class TClassManager0E132 : public TErcClassManager {
public:
    explicit TClassManager0E132(TDebugOuputEvent OnOutputEvent = {});
};

class TClassManager0E133 : public TErcClassManager {
public:
    explicit TClassManager0E133(TDebugOuputEvent OnOutputEvent = {});
};

class TClassManager0E134 : public TErcClassManager {
public:
    explicit TClassManager0E134(TDebugOuputEvent OnOutputEvent = {});
};

class TClassManager0E135 : public TErcClassManager {
public:
    explicit TClassManager0E135(TDebugOuputEvent OnOutputEvent = {});
};

class TClassManager0E136 : public TErcClassManager {
public:
    explicit TClassManager0E136(TDebugOuputEvent OnOutputEvent = {});
};

// The registry an AFN 0EH answer of this Fn decodes its records with: F1 to F3 the standard
// one, F130 to F136 their own; nullptr for any other Fn.
const TErcClassManager* EventRegistryOfFn(int Fn);
