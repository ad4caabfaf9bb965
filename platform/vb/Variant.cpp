// Sections: construction; conversions; comparison; IsNumeric.
#include "platform/vb/Variant.h"

#include <limits>

#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vb/detail/Calendar.h"
#include "platform/vb/detail/Decimal.h"
#include "platform/vb/detail/NumberText.h"

namespace vb {

namespace {

constexpr int kCurrencyDecimals = 4;
// The Currency range limit, checked against the value after rounding.
constexpr double kCurrencyLimit = 922337203685477.5807;

[[noreturn]] void Mismatch() { throw Error(err::TypeMismatch); }

}  // namespace

// ---- Construction ----

Variant Variant::Null() {
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

Variant::Variant(bool v) : type_(VarType::Boolean), value_(v) {}
Variant::Variant(int16_t v) : type_(VarType::Integer), value_(v) {}
Variant::Variant(int32_t v) : type_(VarType::Long), value_(v) {}

Variant::Variant(int64_t v) {
    // Values inside the Long range stay exact; values outside it become a Double, which loses
    // precision beyond 2^53.
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        type_ = VarType::Long;
        value_ = static_cast<int32_t>(v);
    } else {
        type_ = VarType::Double;
        value_ = static_cast<double>(v);
    }
}

Variant::Variant(float v) : type_(VarType::Single), value_(v) {}
Variant::Variant(double v) : type_(VarType::Double), value_(v) {}
Variant::Variant(Date v) : type_(VarType::Date), value_(v.serial) {}
// A null pointer becomes the empty text.
Variant::Variant(const char* v) : type_(VarType::String), value_(std::string(v ? v : "")) {}
Variant::Variant(std::string v) : type_(VarType::String), value_(std::move(v)) {}
Variant::Variant(std::string_view v) : type_(VarType::String), value_(std::string(v)) {}
Variant::Variant(std::vector<uint8_t> bytes) : type_(VarType::ByteArray), value_(std::move(bytes)) {}
Variant::Variant(ObjectRef obj) : type_(VarType::Object), value_(std::move(obj)) {}

Variant Variant::Currency(double v) {
    // Currency keeps four decimals.
    auto d = detail::Decimal::FromDouble(v);
    // Halves go to the even fourth decimal.
    d.RoundTo(kCurrencyDecimals, detail::HalfRule::ToEven);
    const double rounded = d.ToDouble();
    // The negated test also rejects NaN, because every comparison with NaN is false.
    if (!(rounded >= -kCurrencyLimit && rounded <= kCurrencyLimit)) throw Error(err::Overflow);
    Variant out(rounded);
    out.type_ = VarType::Currency;
    return out;
}

bool Variant::IsNumericType() const {
    switch (type_) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Byte:
        // Boolean counts as numeric, but Date and String do not.
        case VarType::Boolean: return true;
        default: return false;
    }
}

// ---- Conversions ----

double Variant::ToDouble() const {
    switch (type_) {
        case VarType::Empty: return 0.0;
        case VarType::Null: throw Error(err::InvalidUseOfNull);
        // True converts to -1, as in VB.
        case VarType::Boolean: return std::get<bool>(value_) ? -1.0 : 0.0;
        case VarType::Integer: return std::get<int16_t>(value_);
        case VarType::Long: return std::get<int32_t>(value_);
        case VarType::Single: return std::get<float>(value_);
        case VarType::Double:
        case VarType::Currency:
        case VarType::Date: return std::get<double>(value_);
        case VarType::String: return CDbl(std::get<std::string>(value_));
        // Any type without a case, such as a byte array or an object, raises a type mismatch.
        default: Mismatch();
    }
}

int32_t Variant::ToLong() const {
    // A Long is returned directly, without a round trip through double and CLng's rounding.
    if (type_ == VarType::Long) return std::get<int32_t>(value_);
    return CLng(ToDouble());
}

int16_t Variant::ToInteger() const {
    if (type_ == VarType::Integer) return std::get<int16_t>(value_);
    return CInt(ToDouble());
}

bool Variant::ToBool() const {
    switch (type_) {
        case VarType::Empty: return false;
        case VarType::Null: throw Error(err::InvalidUseOfNull);
        case VarType::Boolean: return std::get<bool>(value_);
        case VarType::String: return CBool(std::get<std::string>(value_));
        // Any other numeric type is true when it is nonzero.
        default: return ToDouble() != 0.0;
    }
}

std::string Variant::ToString() const {
    switch (type_) {
        case VarType::Empty: return {};
        case VarType::Null: throw Error(err::InvalidUseOfNull);
        case VarType::Boolean: return CStr(std::get<bool>(value_));
        case VarType::Integer: return CStr(static_cast<int32_t>(std::get<int16_t>(value_)));
        case VarType::Long: return CStr(std::get<int32_t>(value_));
        // A Single is printed with its own digit count instead of going through CStr(double).
        case VarType::Single: return detail::PlainNumberText(std::get<float>(value_), detail::kSingleDigits);
        case VarType::Double:
        case VarType::Currency: return CStr(std::get<double>(value_));
        case VarType::Date: return detail::GeneralDateText(Date(std::get<double>(value_)));
        case VarType::String: return std::get<std::string>(value_);
        default: Mismatch();
    }
}

Date Variant::ToDate() const {
    switch (type_) {
        case VarType::Null: throw Error(err::InvalidUseOfNull);
        case VarType::String: return CDate(std::get<std::string>(value_));
        default: return Date(ToDouble());
    }
}

const std::vector<uint8_t>& Variant::Bytes() const {
    if (type_ != VarType::ByteArray) Mismatch();
    return std::get<std::vector<uint8_t>>(value_);
}

ObjectRef Variant::Object() const {
    if (type_ != VarType::Object) Mismatch();
    return std::get<ObjectRef>(value_);
}

std::string Variant::Text() const {
    // Null and Empty return early because ToString throws for Null.
    if (IsNull() || IsEmpty()) return {};
    return ToString();
}

// ---- Comparison ----

namespace {

CompareResult FromOrder(int c) {
    return c < 0 ? CompareResult::Less : c > 0 ? CompareResult::Greater : CompareResult::Equal;
}

CompareResult CompareNumbers(double a, double b) { return FromOrder((a > b) - (a < b)); }

// A number against a text: numerically when the text reads as a number (or, for
// a date, as a date); otherwise the number sorts first, as VB orders them.
CompareResult CompareNumberWithText(const Variant& number, const std::string& text, bool numberFirst) {
    std::optional<double> other = detail::ParseNumberText(text);
    if (!other && number.Type() == VarType::Date) {
        // Only when the number side is a Date is a non-numeric text tried as a date, and then
        // compared by its serial.
        if (auto d = ParseDate(text)) other = d->serial;
    }
    // A text that reads as neither a number nor a date sorts after the number.
    CompareResult r = other ? CompareNumbers(number.ToDouble(), *other) : CompareResult::Less;
    // When the text was on the left, Less and Greater swap and Equal stays.
    if (!numberFirst && r != CompareResult::Equal)
        r = r == CompareResult::Less ? CompareResult::Greater : CompareResult::Less;
    return r;
}

bool IsComparable(const Variant& v) { return v.Type() != VarType::ByteArray && v.Type() != VarType::Object; }

}  // namespace

CompareResult Compare(const Variant& a, const Variant& b) {
    // Null is checked before the type check, so Null against an object gives Unknown rather than
    // an error.
    if (a.IsNull() || b.IsNull()) return CompareResult::Unknown;
    if (!IsComparable(a) || !IsComparable(b)) throw Error(err::TypeMismatch);
    // Empty is 0 against a number and "" against a text.
    if (a.IsEmpty() && b.IsEmpty()) return CompareResult::Equal;
    if (a.IsString() && b.IsString()) return FromOrder(StrComp(a.Text(), b.Text()));
    if (a.IsEmpty() && b.IsString()) return FromOrder(StrComp("", b.Text()));
    if (b.IsEmpty() && a.IsString()) return FromOrder(StrComp(a.Text(), ""));
    // For Compare("abc", 5), the text is not a number, so 5 is Less; the order then flips and the
    // result is Greater.
    if (a.IsString()) return CompareNumberWithText(b, a.Text(), false);
    if (b.IsString()) return CompareNumberWithText(a, b.Text(), true);
    return CompareNumbers(a.ToDouble(), b.ToDouble());
}

bool operator==(const Variant& a, const Variant& b) { return Compare(a, b) == CompareResult::Equal; }

// This is not written as !(a == b), because an Unknown result must make both operators false.
bool operator!=(const Variant& a, const Variant& b) {
    const auto r = Compare(a, b);
    return r == CompareResult::Less || r == CompareResult::Greater;
}

bool operator<(const Variant& a, const Variant& b) { return Compare(a, b) == CompareResult::Less; }
bool operator>(const Variant& a, const Variant& b) { return Compare(a, b) == CompareResult::Greater; }

bool operator<=(const Variant& a, const Variant& b) {
    const auto r = Compare(a, b);
    return r == CompareResult::Less || r == CompareResult::Equal;
}

bool operator>=(const Variant& a, const Variant& b) {
    const auto r = Compare(a, b);
    return r == CompareResult::Greater || r == CompareResult::Equal;
}

// ---- IsNumeric ----

bool IsNumeric(std::string_view text) { return detail::ParseNumberText(text).has_value(); }

bool IsNumeric(const Variant& v) {
    // Empty counts as numeric.
    if (v.IsEmpty() || v.IsNumericType()) return true;
    if (v.IsString()) return IsNumeric(v.Text());
    return false;
}

}  // namespace vb
