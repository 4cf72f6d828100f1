// Drives the rule reader on arbitrary bytes: an accepted rule has no B0 and
// reads back from its own notation; a refusal is one printable line.
#include "rules/rule.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

static void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RuleReading reading = readRule(text);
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
    if (reading.problem.empty())
        fail("refused without a reason");
    for (char c : reading.problem)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            fail("the reason holds a byte that isn't printable ASCII");
    return 0;
}
