/*
 * Defines the global state, whose member initialisers take effect before main.
 */
#include "app/state.h"

ProgramState state;
