#pragma once
// A new pool database: the file is created encrypted and keyed with the
// database password, the schema script builds its tables, fields, indexes,
// relations and stored queries, and the first rows (the options row and the
// Pool Administrator, member 1) are written.
//
// Schema script: one command a line, trimmed; blank lines and lines starting
// with two backslashes are skipped; other lines split at every ":" into the
// command and its fields, used as they stand. Commands (case-sensitive; any
// other is ignored):
//   opentable:Name                      closetable
//   addtablefield:Name:Type:Size:AllowZeroLength:AutoIncrement:Default
//   openindex:Name:Primary:Unique       addindexfield:Field      closeindex
//   openrelation:Name:Table:ForeignTable  addrelationship:Field:ForeignName  closerelation
//   openquery:Name   ...query lines, not split...   closequery
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dao {
class Database;
class FileBuild;
class TableDef;
class Index;
class Relation;
}  // namespace dao

class frmNew {
public:
    frmNew();
    ~frmNew();
    frmNew(const frmNew&) = delete;
    frmNew& operator=(const frmNew&) = delete;

    // The new-database dialog, modal over the main window: asks for the new
    // file's path and a pool file to take the teams from, builds the pool and
    // returns true only when one was created (its path is then FileName).
    bool CreateNewDB();

    // The path of the created database; empty until one was created.
    const std::string& FileName() const { return FileName_; }

    // The schema script that CreateSchema reads: pkwData.tkb in the program
    // folder unless set (the build's pack generator points it at the source tree).
    std::string SchemaScript() const;
    void SchemaScript(std::string path) { SchemaScript_ = std::move(path); }

    // Creates the database for Path and runs the schema script into it. The
    // file is built under a private temporary name beside Path and stays
    // there until InitializeDatabase(Path) has written its first rows: a pool
    // never appears at Path half built. False after showing "Error #n: ..."
    // when any step fails; the temporary file is gone and Path is as it was
    // (absent, or an existing file untouched), so there is nothing to delete.
    bool CreateSchema(const std::string& Path);

    // Writes the options row and member 1. After CreateSchema(Path) they go
    // into the file being built, which then replaces Path (refused with
    // "Error #3356: ..." while a copy of the program has Path open); for any
    // other Path the existing file is opened and written. False after showing
    // "Error #n: ..." when any step fails; Path is then as it was before
    // CreateSchema.
    bool InitializeDatabase(const std::string& Path);

private:
    // What the commands of one script run share.
    struct ScriptState {
        std::shared_ptr<dao::TableDef> table;
        std::shared_ptr<dao::Index> index;
        std::shared_ptr<dao::Relation> relation;
        bool inQuery = false;
        std::string queryName;
        std::string queryText;
    };

    using Fields = std::vector<std::string>;

    void RunScript(dao::Database& db);
    void RunLine(dao::Database& db, ScriptState& state, const std::string& line);
    void QueryLine(dao::Database& db, ScriptState& state, const std::string& line);
    void RunCommand(dao::Database& db, ScriptState& state, const Fields& fields);
    void AddTableField(ScriptState& state, const Fields& fields);
    void OpenIndex(ScriptState& state, const Fields& fields);
    void AddIndexField(ScriptState& state, const Fields& fields);
    void AddRelationship(ScriptState& state, const Fields& fields);

    std::string FileName_;
    std::string SchemaScript_;
    // The file CreateSchema built, waiting for its first rows, and the path it is for.
    std::unique_ptr<dao::FileBuild> Building_;
    std::string BuildingFor_;
};
