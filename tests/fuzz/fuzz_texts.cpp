// The texts the pool stores and the core and the engine read back: Selections
// and Analysis texts, tie-breaker criteria lists, item keys and the scrambled
// passwords. A criteria list is never an error; the engine's own reading of
// it may refuse a corrupt list with a vb::Error, as may Val-based readers of
// a number too large for a Long.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "core/modBase.h"
#include "scoring/ScoringSupport.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int32_t gameID = in.ConsumeIntegralInRange<int32_t>(-2, 40);
    const int32_t ruleCount = in.ConsumeIntegralInRange<int32_t>(0, 12);
    const std::string text = in.ConsumeRemainingBytesAsString();

    try {
        const auto rules = modBase::ReadTieRules(text, ruleCount);
        modBase::LeadTieRule(rules);
        for (const auto& rule : rules) {
            modBase::WeekTieRuleName(rule.Number);
            modBase::SeasonTieRuleName(rule.Number);
        }
    } catch (...) {
        fuzz::Violated("reading a criteria list raised");
    }
    fuzz::AllowingVbErrors([&] { scoring::ReadCriteria(text, modBase::DefaultWeekStandings); });
    fuzz::AllowingVbErrors([&] { modBase::GetSelectionPick(gameID, text); });
    fuzz::AllowingVbErrors([&] { modBase::GetSelectionRank(gameID, text); });
    modBase::GetSelectionText(gameID, text);
    fuzz::AllowingVbErrors([&] { modBase::KeyToID(text); });
    fuzz::AllowingVbErrors([&] { modBase::DecodeText(text); });
    std::string encoded;
    fuzz::AllowingVbErrors([&] { encoded = modBase::EncodeText(text); });
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
    if (printable && modBase::DecodeText(encoded).rfind(text, 0) != 0)
        fuzz::Violated("a scrambled text does not come back");
    return 0;
}
