/*
 * Works out the state to draw, the next choice, a toggled cell's state and the overlay's text from
 * a rule. The key's cycle and the text both pass the choice through drawnState, so a choice the
 * rule lacks counts as alive.
 */
#include "ground/drawstate.h"

int drawnState(int chosen, const StateRule& rule) {
    return chosen >= aliveState && chosen <= highestState(rule) ? chosen : aliveState;
}

int nextDrawState(int chosen, const StateRule& rule) {
    const int drawn = drawnState(chosen, rule);
    // With a highest state of 2, a choice of 2 gives alive and a stale 5 counts as alive, so gives
    // 2.
    return drawn >= highestState(rule) ? aliveState : drawn + 1;
}

int toggledState(int cellState, const StateRule& rule) {
    return cellState >= highestState(rule) ? deadState : cellState + 1;
}

namespace {

const char* wireWorldName(int cellState) {
    switch (WireWorldState(cellState)) {
    case WireWorldState::head: return "electron heads";
    case WireWorldState::tail: return "electron tails";
    case WireWorldState::wire: return "wire";
    case WireWorldState::empty: break;
    }
    return "nothing";
}

}  // namespace

std::string drawStateLine(int chosen, const StateRule& rule) {
    if (rule.states <= 2)
        return "";
    const int drawn = drawnState(chosen, rule);
    const std::string what = rule.kind == StateKind::wireWorld
                                 ? wireWorldName(drawn)
                                 : "state " + std::to_string(drawn) + " of " +
                                       std::to_string(rule.states);
    return "Draws " + what + " (k: next)";
}
