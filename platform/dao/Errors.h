#pragma once
// The database engine's error numbers, the one list of them: the layer, its SQL
// translator and every caller name them from here. Every failure of the
// database layer is thrown as vb::Error carrying one of these numbers and its
// standard text (registered with vb::RegisterErrorText, so vb::ErrorText(3021)
// knows it).
#include <cstdint>
#include <string>

namespace dao {

namespace err {
inline constexpr int32_t Reserved = 3000;  // an engine failure with no closer number
inline constexpr int32_t InvalidArgument = 3001;
inline constexpr int32_t TooManyTransactions = 3003;
inline constexpr int32_t TableExists = 3010;
inline constexpr int32_t ObjectNotFound = 3011;  // a table that does not exist
inline constexpr int32_t ObjectExists = 3012;
inline constexpr int32_t NoCurrentIndex = 3019;
inline constexpr int32_t UpdateWithoutEdit = 3020;
inline constexpr int32_t NoCurrentRecord = 3021;
inline constexpr int32_t DuplicateKey = 3022;
inline constexpr int32_t FileNotFound = 3024;
inline constexpr int32_t ReadOnly = 3027;
inline constexpr int32_t NoPermission = 3033;
inline constexpr int32_t NoTransaction = 3034;
inline constexpr int32_t DiskError = 3043;
inline constexpr int32_t InvalidPath = 3044;
inline constexpr int32_t FileInUse = 3045;
inline constexpr int32_t DatabaseCorrupt = 3049;
inline constexpr int32_t FileLocked = 3051;
inline constexpr int32_t TooFewParameters = 3061;
inline constexpr int32_t CannotExecuteSelect = 3065;
inline constexpr int32_t NoInputTable = 3067;  // SELECT * without FROM
inline constexpr int32_t NotUpdatable = 3073;  // an UPDATE whose target cannot be told
inline constexpr int32_t SyntaxError = 3075;   // in a query expression, or a wrong argument count
inline constexpr int32_t InputTableNotFound = 3078;
inline constexpr int32_t AmbiguousField = 3079;
inline constexpr int32_t UndefinedFunction = 3085;
inline constexpr int32_t UnknownInsertField = 3127;
inline constexpr int32_t NoDeleteTable = 3128;  // DELETE over joins
inline constexpr int32_t InvalidStatement = 3129;
inline constexpr int32_t SyntaxErrorFrom = 3131;
inline constexpr int32_t SyntaxErrorInsert = 3134;
inline constexpr int32_t SyntaxErrorSelect = 3141;
inline constexpr int32_t SyntaxErrorUpdate = 3144;
inline constexpr int32_t FieldTooSmall = 3163;
inline constexpr int32_t FieldNotUpdatable = 3164;
inline constexpr int32_t RecordDeleted = 3167;
inline constexpr int32_t FieldDefinedTwice = 3191;
inline constexpr int32_t RelatedRecordRequired = 3201;
inline constexpr int32_t DatabaseExists = 3204;
inline constexpr int32_t TableInUse = 3211;
inline constexpr int32_t InvalidOperation = 3219;
inline constexpr int32_t NotSupported = 3251;
inline constexpr int32_t InvalidFieldType = 3259;
inline constexpr int32_t CurrentlyLocked = 3260;
inline constexpr int32_t NoFields = 3264;  // a table or index without fields
inline constexpr int32_t ItemNotFound = 3265;
inline constexpr int32_t PrimaryKeyExists = 3283;
inline constexpr int32_t IndexExists = 3284;
inline constexpr int32_t UnionColumnCount = 3307;
inline constexpr int32_t NullNotAllowed = 3314;
inline constexpr int32_t ZeroLengthNotAllowed = 3315;
inline constexpr int32_t ValidationRule = 3317;
inline constexpr int32_t UnrecognizedFormat = 3343;
inline constexpr int32_t ValueCountMismatch = 3346;  // INSERT values against fields
inline constexpr int32_t NumericOverflow = 3349;
inline constexpr int32_t AlreadyOpened = 3356;
inline constexpr int32_t TooComplex = 3360;  // a text nested or chained too deeply to translate
inline constexpr int32_t RelationWithoutFields = 3366;
inline constexpr int32_t ObjectInvalid = 3420;
inline constexpr int32_t DataTypeConversion = 3421;
inline constexpr int32_t NotAnIndex = 3800;
}  // namespace err

// Registers the standard texts of the numbers above. Called by the layer
// itself before its first error; safe to call again.
void RegisterErrorTexts();

// Throws vb::Error(number, "DAO", description); an empty description takes
// the number's standard text.
[[noreturn]] void Raise(int32_t number, std::string description = {});

}  // namespace dao
