#pragma once

// The edit log (Edit_Log): every insert, change and delete of a row of the books, written by
// the database itself (row triggers on SQLite and PostgreSQL), so that the windows, the imports
// and a tool writing SQL straight into the books are recorded alike. The program never deletes
// from it and has no switch to turn it off.
//
// Tamper evidence: each row is sealed with a SHA-256 hash over its content and the hash of the
// row sealed before it (Seal_No 1, 2, 3, ...). The triggers write rows unsealed; the program
// seals them in the same transaction before it commits (Database::commit), and seals rows
// another tool left unsealed the next time it writes or verifies. On both engines a
// transaction of the program stages its rows and writes them into Edit_Log once, sealed, at
// commit. See docs/edit-log.md.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

#include "data/database.h"
#include "data/table_catalogue.h"

namespace quill::data {

// Tables of the log itself, kept out of the logged tables.
inline constexpr const char* kEditLogTable = "Edit_Log";

// Creates Edit_Log, Log_Seal and Log_Who when missing (schema upgrade 11).
void createEditLogTables(Database& db);

// Tables whose rows the triggers log: every table of the books but the log's own, Schema_Info,
// the report work tables (OutStd, Form_Rpt, any table with a Run_Id column), the sales scratch
// rows (Temp_Sal), the server's Backup_Log and the derived Stok_Bal and Vch_Series.
QStringList loggedTables(Database& db);

// Drops and creates the log triggers (and the triggers that keep the log from being changed)
// from the live table catalogue. Called at the end of every schema upgrade.
void createLogTriggers(Database& db);
void dropLogTriggers(Database& db);
// True when every logged table has its trigger and the log its guards.
bool logTriggersComplete(Database& db);

// Seals every unsealed row visible to this connection (ours and any a tool left). Called by
// Database::commit before the outermost commit; safe to call at any time.
void sealEditLog(Database& db);

// SQLite: a transaction of the program keeps the log's new rows in a temporary table of its
// connection (quill_log_new, filled by a temporary trigger on Edit_Log) and sealEditLog moves
// them into Edit_Log once, sealed. Makes the table, the trigger and the functions they use on
// this connection when they are not there yet; Database::begin calls it before the outermost
// transaction. A tool's connection has none of them and writes into Edit_Log unsealed.
void stageEditLog(Database& db);

// Writes an event row naming a whole-book operation ("Renumbering", "Restore", ...), its user
// (the connection's editor) and its parameters.
void logEvent(Database& db, const QString& operation, const QVariantMap& parameters);

struct LogVerification {
    bool ok = true;
    qint64 rows = 0;      // sealed rows walked
    qint64 badSeal = 0;   // seal number of the first row found wrong (0: none)
    qint64 badLogId = 0;  // its Log_Id, when the row is there
    QString message;      // what was found, for the user
    QString lastHash;     // the hash of the last sealed row (for writing down)
};

// Seals what is unsealed, then walks the chain and names the first row altered or removed.
LogVerification verifyEditLog(Database& db);

// One row of the log as read back.
struct LogEntry {
    qint64 Log_Id = 0;
    QString Changed_At;
    QString User_Name;
    QString Workstation;
    QString Table_Name;
    QString Op;  // I, U, D; E for an event
    int Co_Code = 0;
    QString Co_Year;
    qint64 Vch_No = 0;
    QString Row_Key;
    struct Change {
        QString column;
        QString before;
        QString after;
    };
    std::vector<Change> changes;  // in the table's column order; amounts shown as amounts
};

struct LogFilter {
    QDate from;  // null: no limit
    QDate to;
    QString user;     // empty: everyone
    QString table;    // empty: every table (events are shown with every table)
    int Co_Code = 0;  // 0: every company
    // A voucher: its tables (header and lines) and number.
    QStringList voucherTables;
    QString Co_Year;
    qint64 Vch_No = 0;
    // Tables that hold several books under one number (bank and cash in Tran_Data, the
    // postings of every kind in Ledr_Data): the key parts ("Type=B") a row of that table must
    // hold to be the voucher's. Table names in any case.
    std::vector<std::pair<QString, QStringList>> voucherKeys;
};

// The rows the filter takes, oldest first.
std::vector<LogEntry> readEditLog(Database& db, const LogFilter& filter);

// A restore replaces the books but never the log: the deletes and inserts it makes are logged
// like any others. The backup's own log rows are taken only into books whose log is empty (a new
// database); into books with a log of their own they are left out, and the restore's event row
// says how many. Lock dates are written after the vouchers, so that a restore is not refused.
class LogRestore {
  public:
    explicit LogRestore(Database& db);
    // Keeps back a row of Edit_Log or Book_Lock from the file; false for other tables.
    bool holds(const QString& table, const std::vector<ColumnInfo>& columns,
               const QVariantList& values);
    // Writes what was kept back and the "Restore" event row.
    void finish(const QVariantMap& parameters);
    qint64 fileRows() const { return qint64(m_log.size()); }

  private:
    Database& m_db;
    bool m_takeLog = false;
    std::vector<std::pair<std::vector<ColumnInfo>, QVariantList>> m_log;
    std::vector<std::pair<std::vector<ColumnInfo>, QVariantList>> m_locks;
};

// The caption of an operation letter: "Insert", "Change", "Delete", "Event".
QString operationName(const QString& op);
// The user shown for a row: the name, or "(outside the program)" for a row a tool wrote.
QString shownUser(const QString& user);

}  // namespace quill::data
