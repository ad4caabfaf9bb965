#pragma once
// The database object model over SQLCipher: DBEngine, Workspace, Database,
// Recordset, QueryDef, the schema objects and the engine's constants and error numbers.
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/FileBuild.h"
#include "platform/dao/Objects.h"
#include "platform/dao/QueryDef.h"
#include "platform/dao/Recordset.h"
