// Drives the rule readers on arbitrary bytes: an accepted rule has no B0 and
// reads back from its own notation; a refusal is one printable line. The
// reader of rules of states agrees with readRule on every two-state rule,
// and its Generations rules have 2 to 256 states.
#include "rules/rule.h"
#include "rules/staterule.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Aborting makes the fuzzer report the input as a crash. Since abort doesn't return, the code
// after each check may rely on it having held.
static void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Accepts bytes 0x20 to 0x7e. A newline, 0x0a, fails the lower bound, which is what keeps a reason
// to one line.
static void checkPrintable(const std::string& problem) {
    if (problem.empty())
        fail("refused without a reason");
    for (char c : problem)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            fail("the reason holds a byte that isn't printable ASCII");
}

// `twoStates` must be readRule's reading of this same `text`, or the comparison below means
// nothing.
static void checkStateRule(std::string_view text, const RuleReading& twoStates) {
    const StateRuleReading reading = readStateRule(text);
    if (!reading.accepted)
        return checkPrintable(reading.problem);
    const StateRule& rule = reading.rule;
    // Testing `accepted` first keeps the rule of a refused reading out of the comparison.
    if (rule.kind == StateKind::twoStates && (!twoStates.accepted || twoStates.rule != rule.rule))
        fail("a two-state rule that readRule reads otherwise");
    if (rule.kind == StateKind::generations &&
        (rule.states < 2 || rule.states > 256 || rule.rule.birth.has(0) ||
         familyOf(rule.rule) != RuleFamily::lifeLike))
        fail("a Generations rule out of bounds");
    // Compares rules, not texts: the input may spell a rule otherwise than formatStateRule does.
    const StateRuleReading again = readStateRule(formatStateRule(rule));
    if (!again.accepted || again.rule != rule)
        fail("the rule of states reads back differently from its own notation");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RuleReading reading = readRule(text);
    // Runs before the branch on `accepted`, so texts that readRule refuses reach the reader of
    // rules of states too.
    checkStateRule(text, reading);
    if (reading.accepted) {
        if (reading.rule.birth.has(0))
            fail("accepted a rule with B0");
        if (!reading.problem.empty())
            fail("accepted a rule with a problem");
        const RuleReading again = readRule(formatRule(reading.rule));
        if (!again.accepted || again.rule != reading.rule)
            fail("the rule's own notation reads back differently");
        return 0;
    }
    // Only refusals get here, as the accepted branch has returned.
    if (reading.problem.empty())
        fail("refused without a reason");
    for (char c : reading.problem)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            fail("the reason holds a byte that isn't printable ASCII");
    return 0;
}
