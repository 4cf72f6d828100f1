// Rules drawn at random for the tests of the neighbourhood step. GL-free.
#pragma once

#include "rules/rule.h"

#include <random>

// A table of 256 coin tosses a side, without B0: almost always a MAP rule.
Rule randomTable(std::mt19937& generator);

// Each letter of every count in or out at random, both sides, without B0.
Rule randomIsotropic(std::mt19937& generator);
