// The user functions the translated SQL calls. Each gives Jet's answer for
// the values the pool stores: Null in, Null out (except jet_cat, where Null
// counts as ""); numbers print as the run-time prints them, never through the
// process locale; dates are OLE serials.
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/dao/Errors.h"
#include "platform/dao/jet/JetSql.h"
#include "platform/vb/Ascii.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

namespace dao::jet {

namespace {

constexpr const char* kFunctionErrorPrefix = "jet error ";
constexpr double kSecondsPerDay = 86400.0;
constexpr double kInt64Limit = 9.2233720368547758e18;
constexpr sqlite3_int64 kTrue = -1;
constexpr sqlite3_int64 kFalse = 0;

bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

std::string Text(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
}

// A stored number, or a text that reads as one; anything else is Jet's
// type mismatch.
double Number(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return sqlite3_value_double(v);
        default: return vb::CDbl(Text(v));
    }
}

// Whole results come back as INTEGER, so that & prints "3", not "3.0".
void ResultNumber(sqlite3_context* ctx, double d) {
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < kInt64Limit) {
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    } else {
        sqlite3_result_double(ctx, d);
    }
}

void ResultText(sqlite3_context* ctx, const std::string& s) {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// Runs one function body; its error becomes the statement's error in the
// form ParseFunctionError reads back.
template <class Body>
void Guarded(sqlite3_context* ctx, Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        const vb::Error error = vb::FromException(e);
        const std::string msg = kFunctionErrorPrefix + std::to_string(error.Number()) + ": " + error.Description();
        sqlite3_result_error(ctx, msg.c_str(), -1);
    }
}

// Kick-off times are stored as fractions of a day; rounding to the second
// keeps 13:05 from reading as 13:04:59.999.
double RoundToSecond(double serial) {
    if (serial < 0) return serial;
    return std::round(serial * kSecondsPerDay) / kSecondsPerDay;
}

// The text the run-time's CStr gives for a stored value.
std::string PlainText(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return vb::CStr(sqlite3_value_double(v));
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
            return p ? std::string(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
        }
        default: return Text(v);
    }
}

// ---- operators --------------------------------------------------------------

void Cat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (IsNull(argv[i])) continue;
        any = true;
        out += PlainText(argv[i]);
    }
    if (any) {
        ResultText(ctx, out);
    } else {
        sqlite3_result_null(ctx);
    }
}

void Add(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT)
            return ResultText(ctx, Text(argv[0]) + Text(argv[1]));
        const bool whole =
            sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER;
        const double sum = Number(argv[0]) + Number(argv[1]);
        if (whole) return ResultNumber(ctx, sum);
        sqlite3_result_double(ctx, sum);
    });
}

// A number written into a Yes/No field: any non-zero number is True (-1), zero
// False. Any other value goes on as it is, for the field's own check to judge.
void YesNo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER: return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]) != 0 ? kTrue : kFalse);
        case SQLITE_FLOAT: return sqlite3_result_int64(ctx, sqlite3_value_double(argv[0]) != 0.0 ? kTrue : kFalse);
        default: return sqlite3_result_value(ctx, argv[0]);
    }
}

void Div(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
        const double divisor = Number(argv[1]);
        if (divisor == 0) throw vb::Error(vb::err::DivisionByZero);
        sqlite3_result_double(ctx, Number(argv[0]) / divisor);
    });
}

void IntDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, vb::IntDiv(Number(argv[0]), Number(argv[1])));
    });
}

void Mod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, vb::Mod(Number(argv[0]), Number(argv[1])));
    });
}

void Pow(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
        sqlite3_result_double(ctx, std::pow(Number(argv[0]), Number(argv[1])));
    });
}

// ---- functions --------------------------------------------------------------

void Int(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
            return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        ResultNumber(ctx, vb::Int(Number(argv[0])));
    });
}

void Chr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        ResultText(ctx, vb::Chr(vb::CLng(Number(argv[0]))));
    });
}

void Str(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        ResultText(ctx, vb::Str(Number(argv[0])));
    });
}

// A date argument: a serial, or a text that reads as a date or time.
vb::Date DateOf(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_TEXT) return vb::CDate(Text(v));
    return vb::Date(RoundToSecond(Number(v)));
}

void Hour(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        sqlite3_result_int(ctx, vb::Hour(DateOf(argv[0])));
    });
}

void Minute(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        sqlite3_result_int(ctx, vb::Minute(DateOf(argv[0])));
    });
}

// Str() puts a blank before each non-negative number, so the time shift
// hands over texts like " 22: 30"; the blanks around the digits carry nothing.
std::string WithoutBlanksAroundColons(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ' ') {
            const bool nextToColon = (i + 1 < s.size() && s[i + 1] == ':') || (!out.empty() && out.back() == ':');
            if (out.empty() || nextToColon) continue;
        }
        out += s[i];
    }
    return out;
}

void TimeValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
            const vb::Date t = vb::TimeValue(WithoutBlanksAroundColons(Text(argv[0])));
            return sqlite3_result_double(ctx, t.serial);
        }
        sqlite3_result_double(ctx, vb::TimePart(vb::Date(RoundToSecond(Number(argv[0])))).serial);
    });
}

// A pattern made of date tokens (d, m, y, h, n, s, am/pm) and no digit
// placeholders formats a number as a date serial, as the run-time's Format does.
bool IsDatePattern(const std::string& pattern) {
    bool dateToken = false;
    for (char c : pattern) {
        const char l = vb::AsciiLower(c);
        if (l == '0' || l == '#') return false;
        if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's' || l == 'w' || l == 'q')
            dateToken = true;
    }
    return dateToken;
}

// jet_format(value, pattern [, 1 when the value is a date column or result]).
void Format(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        const std::string pattern = IsNull(argv[1]) ? std::string() : Text(argv[1]);
        const bool asDate = argc > 2 && sqlite3_value_int(argv[2]) != 0;
        const int type = sqlite3_value_type(argv[0]);
        if (type == SQLITE_TEXT && !asDate) return ResultText(ctx, vb::Format(vb::Variant(Text(argv[0])), pattern));
        if (asDate || IsDatePattern(pattern)) return ResultText(ctx, vb::Format(DateOf(argv[0]), pattern));
        if (pattern.empty()) return ResultText(ctx, PlainText(argv[0]));
        ResultText(ctx, vb::Format(Number(argv[0]), pattern));
    });
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Registration {
    const char* name;
    int args;  // -1: any number
    Fn fn;
};

constexpr Registration kFunctions[] = {
    {"jet_cat", -1, Cat},      {"jet_add", 2, Add},       {"jet_div", 2, Div},       {"jet_idiv", 2, IntDiv},
    {"jet_mod", 2, Mod},       {"jet_pow", 2, Pow},       {"jet_int", 1, Int},       {"jet_chr", 1, Chr},
    {"jet_str", 1, Str},       {"jet_hour", 1, Hour},     {"jet_minute", 1, Minute}, {"jet_timevalue", 1, TimeValue},
    {"jet_format", 2, Format}, {"jet_format", 3, Format}, {"jet_yesno", 1, YesNo},
};

}  // namespace

void RegisterFunctions(sqlite3* db) {
    for (const Registration& r : kFunctions) {
        const int rc = sqlite3_create_function_v2(db, r.name, r.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, r.fn,
                                                  nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw vb::Error(dao::err::InvalidArgument, "DAO.Database",
                            std::string("Cannot register the query function ") + r.name + ": " + sqlite3_errstr(rc));
    }
}

bool ParseFunctionError(std::string_view message, int32_t& number, std::string& description) {
    const std::string_view prefix = kFunctionErrorPrefix;
    if (message.substr(0, prefix.size()) != prefix) return false;
    message.remove_prefix(prefix.size());
    const size_t colon = message.find(": ");
    if (colon == std::string_view::npos || colon == 0) return false;
    int32_t n = 0;
    for (char c : message.substr(0, colon)) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    number = n;
    description = std::string(message.substr(colon + 2));
    return true;
}

}  // namespace dao::jet
