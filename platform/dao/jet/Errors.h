#pragma once
// The translator's errors, with the engine's numbers (platform/dao/Errors.h)
// and texts.
#include <cstdint>
#include <string_view>

#include "platform/dao/Errors.h"

namespace dao::jet::detail {

// "Syntax error (missing operator) in query expression '<expression>'."
[[noreturn]] void ThrowSyntax(std::string_view expression);
// A statement-level syntax error with the engine's fixed text for the number.
[[noreturn]] void ThrowStatement(int32_t number);
[[noreturn]] void ThrowTooFewParameters(int count);
[[noreturn]] void ThrowUnknownTable(std::string_view name);
[[noreturn]] void ThrowAmbiguous(std::string_view name);
[[noreturn]] void ThrowUndefinedFunction(std::string_view name);
[[noreturn]] void ThrowWrongArgumentCount(std::string_view expression);
[[noreturn]] void ThrowNoDeleteTable();
[[noreturn]] void ThrowNotUpdatable();
[[noreturn]] void ThrowUnknownInsertField(std::string_view name);
[[noreturn]] void ThrowValueCountMismatch();
[[noreturn]] void ThrowNoInputTable();
[[noreturn]] void ThrowUnionColumnCount();
[[noreturn]] void ThrowTooComplex();

}  // namespace dao::jet::detail
