#pragma once
// The numeric constants of the database object model, with the values the
// system's code and its stored settings rely on.
#include <cstdint>

namespace dao {

// Recordset types (OpenRecordset's second argument).
inline constexpr int32_t dbOpenTable = 1;
inline constexpr int32_t dbOpenDynaset = 2;
inline constexpr int32_t dbOpenSnapshot = 4;

// Options (OpenRecordset's third argument, Execute's second).
inline constexpr int32_t dbReadOnly = 4;
inline constexpr int32_t dbFailOnError = 128;

// DBEngine.Idle.
inline constexpr int32_t dbFreeLocks = 1;

// CreateDatabase / CompactDatabase options.
inline constexpr int32_t dbEncrypt = 2;
inline constexpr int32_t dbDecrypt = 4;

// The locale part of a CreateDatabase / CompactDatabase connect text.
inline constexpr const char* dbLangGeneral = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// Field types.
inline constexpr int32_t dbBoolean = 1;
inline constexpr int32_t dbByte = 2;
inline constexpr int32_t dbInteger = 3;
inline constexpr int32_t dbLong = 4;
inline constexpr int32_t dbCurrency = 5;
inline constexpr int32_t dbSingle = 6;
inline constexpr int32_t dbDouble = 7;
inline constexpr int32_t dbDate = 8;
inline constexpr int32_t dbText = 10;
inline constexpr int32_t dbMemo = 12;

// Field attributes.
inline constexpr int32_t dbAutoIncrField = 16;

// Relation attributes.
inline constexpr int32_t dbRelationUnique = 1;
inline constexpr int32_t dbRelationDontEnforce = 2;
inline constexpr int32_t dbRelationUpdateCascade = 256;
inline constexpr int32_t dbRelationDeleteCascade = 4096;
inline constexpr int32_t dbRelationLeft = 16777216;
inline constexpr int32_t dbRelationRight = 33554432;

// Recordset.EditMode.
inline constexpr int32_t dbEditNone = 0;
inline constexpr int32_t dbEditInProgress = 1;
inline constexpr int32_t dbEditAdd = 2;

}  // namespace dao
