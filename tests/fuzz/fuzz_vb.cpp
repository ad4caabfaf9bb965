// The runtime's number and date texts: Val, CDbl, Format with any pattern of
// a number, a date or a text, and the date parser with CDate, DateValue and
// TimeValue. Errors are vb::Error only.
#include <fuzzer/FuzzedDataProvider.h>

#include "platform/vb/Conversion.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string pattern = in.ConsumeRandomLengthString(40);
    const double number = in.ConsumeFloatingPoint<double>();
    const std::string text = in.ConsumeRemainingBytesAsString();

    fuzz::AllowingVbErrors([&] { vb::Val(text); });
    fuzz::AllowingVbErrors([&] { vb::CDbl(text); });
    fuzz::AllowingVbErrors([&] { vb::CLng(text); });
    fuzz::AllowingVbErrors([&] { vb::Format(number, pattern); });
    fuzz::AllowingVbErrors([&] { vb::Format(vb::Date(number), pattern); });
    fuzz::AllowingVbErrors([&] { vb::Format(vb::Variant(text), pattern); });
    const auto parsed = vb::ParseDate(text);
    if (parsed.has_value() != vb::IsDate(text)) fuzz::Violated("IsDate and ParseDate disagree");
    fuzz::AllowingVbErrors([&] { vb::CDate(text); });
    fuzz::AllowingVbErrors([&] { vb::DateValue(text); });
    fuzz::AllowingVbErrors([&] { vb::TimeValue(text); });
    if (parsed) {
        fuzz::AllowingVbErrors([&] {
            vb::Year(*parsed);
            vb::Weekday(*parsed);
            vb::Format(*parsed, "ddd mm/dd/yyyy hh:nn am/pm");
        });
    }
    return 0;
}
