#pragma once
// VB's Variant, for the places where a value's type is not fixed or where Null
// matters (database fields, key-or-index arguments, Tag properties).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/vb/Date.h"

namespace vb {

enum class VarType : int16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Boolean = 11,
    Byte = 17,
    ByteArray = 8209  // vbArray + vbByte
};

// An opaque object reference a Variant may hold (a Tag holding an object).
using ObjectRef = std::shared_ptr<void>;

class Variant {
public:
    Variant() = default;  // Empty
    static Variant Null();
    Variant(bool v);
    Variant(int16_t v);
    Variant(int32_t v);
    Variant(int64_t v);  // stored as Double when outside Long
    Variant(float v);
    Variant(double v);
    Variant(Date v);
    Variant(const char* v);
    Variant(std::string v);
    Variant(std::string_view v);
    Variant(std::vector<uint8_t> bytes);
    Variant(ObjectRef obj);
    static Variant Currency(double v);

    VarType Type() const { return type_; }
    bool IsEmpty() const { return type_ == VarType::Empty; }
    bool IsNull() const { return type_ == VarType::Null; }
    bool IsNumericType() const;  // Integer, Long, Single, Double, Currency, Byte, Boolean
    bool IsString() const { return type_ == VarType::String; }

    // VB's conversions. Null raises 94 (invalid use of Null); a text that is no
    // number raises 13; out of range raises 6. Empty converts to 0 / "" / false.
    double ToDouble() const;                    // CDbl
    int32_t ToLong() const;                     // CLng, halves to even
    int16_t ToInteger() const;                  // CInt, halves to even
    bool ToBool() const;                        // CBool ("True"/"False" or a number)
    std::string ToString() const;               // CStr (Boolean gives "True"/"False")
    Date ToDate() const;                        // CDate
    const std::vector<uint8_t>& Bytes() const;  // error 13 unless a byte array
    ObjectRef Object() const;                   // error 13 unless an object

    // The text of the value with Null and Empty giving "" (the "& """ idiom).
    std::string Text() const;

    // VB comparison: numbers numerically, texts by character code, mixed
    // number/numeric-text numerically. Any comparison with Null is false
    // (and Compare says Unknown).
    friend bool operator==(const Variant& a, const Variant& b);
    friend bool operator!=(const Variant& a, const Variant& b);
    friend bool operator<(const Variant& a, const Variant& b);
    friend bool operator<=(const Variant& a, const Variant& b);
    friend bool operator>(const Variant& a, const Variant& b);
    friend bool operator>=(const Variant& a, const Variant& b);

private:
    VarType type_ = VarType::Empty;
    std::variant<std::monostate, bool, int16_t, int32_t, float, double, std::string, std::vector<uint8_t>, ObjectRef>
        value_;
};

// The outcome of a VB comparison; Unknown when either side is Null.
enum class CompareResult { Less, Equal, Greater, Unknown };
// Raises 13 when a side is a byte array or an object.
CompareResult Compare(const Variant& a, const Variant& b);

// IsNumeric: a number, or a text that reads wholly as a number: blanks around it,
// a sign or parentheses, a "$", "," grouping, "." decimals, an exponent, &H/&O.
bool IsNumeric(const Variant& v);
bool IsNumeric(std::string_view text);
// Texts pick the text test rather than converting to a Variant first.
inline bool IsNumeric(const char* text) { return IsNumeric(std::string_view(text ? text : "")); }
inline bool IsNumeric(const std::string& text) { return IsNumeric(std::string_view(text)); }

}  // namespace vb
