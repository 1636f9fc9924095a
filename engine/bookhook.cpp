/*
 * Defines the one shared book hook, its pointers all null at first.
 */
#include "engine/bookhook.h"

TBookHook BookHook;
