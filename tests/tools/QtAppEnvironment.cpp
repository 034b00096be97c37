/*
 * Registers the Qt application environment these tests run in, during static initialization.
 */
#include "fakes/QtAppEnvironment.h"

[[maybe_unused]] static auto* const env = RegisterQtAppEnvironment("test_tools");
