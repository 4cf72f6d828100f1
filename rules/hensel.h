// The letters of isotropic non-totalistic (Hensel) rules: each names one
// arrangement of a count's live neighbours together with its turns and
// mirror images. GL-free.
#pragma once

#include "rules/rule.h"

// The letters `count` takes, in the order the notation writes them; none
// for 0 and 8, which have one arrangement each.
const char* henselLetters(int count);

// The neighbourhoods that `letter` names for `count`; none when the count
// doesn't take that letter.
Neighbourhoods henselNeighbourhoods(int count, char letter);

// The letter of a neighbourhood of 1 to 7 live neighbours; '\0' for 0 and 8.
char henselLetterOf(int neighbourhood);
