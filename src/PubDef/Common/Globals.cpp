/*
 * Builds the shared state on the first call and returns that same object.
 */
#include "PubDef/Common/Globals.h"

TGlobals& Globals() {
    static TGlobals g;
    return g;
}
