/*
 * Draws random rules, either one neighbourhood at a time or by whole Hensel letter classes, with
 * birth on the empty neighbourhood left out.
 */
#include "tests/support/randomrules.h"

#include "rules/hensel.h"

Rule randomTable(std::mt19937& generator) {
    Rule rule;
    for (int h = 0; h < neighbourhoodCount; ++h) {
        if (h != 0 && generator() % 2)
            rule.birth.add(h);
        if (generator() % 2)
            rule.survival.add(h);
    }
    return rule;
}

Rule randomIsotropic(std::mt19937& generator) {
    Rule rule;
    for (Neighbourhoods* side : {&rule.birth, &rule.survival})
        for (int n = 0; n <= 8; ++n) {
            const char* letters = henselLetters(n);
            // A count without letters has a single neighbourhood: 0 with no neighbours, 255 with
            // all eight. The coin is tossed for B0 too, then ignored.
            if (*letters == '\0' && generator() % 2 && !(side == &rule.birth && n == 0))
                side->add(n == 0 ? 0 : 255);
            for (; *letters != '\0'; ++letters)
                if (generator() % 2)
                    for (int h = 0; h < neighbourhoodCount; ++h)
                        if (henselNeighbourhoods(n, *letters).has(h))
                            side->add(h);
        }
    return rule;
}
