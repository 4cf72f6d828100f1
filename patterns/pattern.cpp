// The rule a pattern's text declares.
#include "patterns/pattern.h"

#include "patterns/rules.h"

#include <algorithm>

namespace {

// The rule a file declares, without a bounded-grid suffix (":T100,100"):
// the world's own size and edges hold.
std::string_view ruleWithoutGrid(const std::string& rule) {
    return std::string_view(rule).substr(0, rule.find(':'));
}

}  // namespace

RuleReading readDeclaredRule(const std::string& declared) {
    const std::string_view rule = ruleWithoutGrid(declared);
    const bool thirdPart = std::count_if(rule.begin(), rule.end(), [](char c) {
                               return c == '/' || c == '_';
                           }) > 1;
    if (!thirdPart && classifyRule(declared) == RuleKind::conway) {
        RuleReading reading;
        reading.accepted = true;
        reading.rule = conwayRule;
        return reading;
    }
    return readRule(rule);
}
