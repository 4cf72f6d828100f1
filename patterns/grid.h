// The bounded grid a rule's suffix asks for, as another desktop Life
// program writes it: ":T100,80" a torus, ":P100,80" a bounded plane. GL-free.
#pragma once

#include <string>
#include <string_view>

enum class GridKind {
    none,     // no suffix: the unbounded plane
    torus,    // ":TW,H": edges wrap ("Wrap around")
    plane,    // ":PW,H": a bounded plane, dead outside ("Die")
    refused,  // a grid Tessel doesn't run: `problem` says which
};

struct GridReading {
    GridKind kind = GridKind::none;
    int width = 0;
    int height = 0;
    std::string problem;  // what the grid is, for "asks for ...": "a Klein bottle (:K20,20)"
};

// Reads the grid of `rule` (the text after ':'). Klein bottles (K),
// cross-surfaces (C), spheres (S) and shifted tori ("+" or "-" after a side)
// are refused, as are a side of 0 (a tube or a strip, bounded on one axis
// only), sides beyond `largestSide` and text that isn't a grid. ":T0,0" and
// ":P0,0" are the unbounded plane.
GridReading readGrid(std::string_view rule, int largestSide);
