#pragma once
// The AFN 0EH answer loops: the reply dispatch of the protocol core runs them for every event
// answer it walks (PubDef/AFN0E/EventAnswers.h).
#include "PubDef/AFN0E/EventAnswers.h"
