#pragma once
// The translator's errors, with the engine's numbers and texts.
#include <cstdint>
#include <string_view>

namespace dao::jet::detail {

namespace jeterr {
inline constexpr int32_t NoInputTable = 3067;
inline constexpr int32_t TooFewParameters = 3061;
inline constexpr int32_t SyntaxInExpression = 3075;
inline constexpr int32_t UnknownTable = 3078;
inline constexpr int32_t AmbiguousField = 3079;
inline constexpr int32_t UndefinedFunction = 3085;
inline constexpr int32_t WrongArgumentCount = 3075;
inline constexpr int32_t NotUpdatable = 3073;
inline constexpr int32_t UnknownInsertField = 3127;
inline constexpr int32_t NoDeleteTable = 3128;
inline constexpr int32_t InvalidStatement = 3129;
inline constexpr int32_t SyntaxInFrom = 3131;
inline constexpr int32_t SyntaxInInsert = 3134;
inline constexpr int32_t SyntaxInSelect = 3141;
inline constexpr int32_t SyntaxInUpdate = 3144;
inline constexpr int32_t UnionColumnCount = 3307;
inline constexpr int32_t ValueCountMismatch = 3346;
inline constexpr int32_t TooComplex = 3360;
}  // namespace jeterr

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
