#pragma once

// Backup and restore of the whole books in the Quill.ini text format: for every table, in the
// order of TableSequence, a line "Table_Names=<name>BOF", one encoded line per row and
// "Table_Names=<name>EOF". See docs/backup.md for the format and its escapes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>

#include "data/database.h"
#include "data/table_catalogue.h"

namespace quill::ledger {

namespace backup_texts {
inline const QString kFileName = QStringLiteral("Quill.ini");
inline const QString kBackupDone = QStringLiteral("Backup Completed Successfully");
inline const QString kRestoreDone = QStringLiteral("Restoring completed successfully");
inline const QString kNotFound = QStringLiteral("Backup not found");
inline const QString kNoData = QStringLiteral("No data found");
inline const QString kFailed = QStringLiteral("Transaction Failed");
inline const QString kDamaged = QStringLiteral(
    "The backup file is damaged or has been altered: its content does not match the digest "
    "written in it.");
inline const QString kNotVerified = QStringLiteral(
    "This backup was written by an earlier version without a digest, so its content could not "
    "be verified. Check the books (trial balance, stock statement) before working on.");
}  // namespace backup_texts

// A backup or restore that did not happen; nothing was changed. `line` is the line of the
// file at fault (0 when the fault is not in one line).
class BackupError : public std::runtime_error {
  public:
    explicit BackupError(const QString& message, qint64 line = 0);
    QString message() const { return m_message; }
    qint64 line() const { return m_line; }

  private:
    QString m_message;
    qint64 m_line;
};

// Rows written or read so far, of `total`.
using BackupProgress = std::function<void(qint64 done, qint64 total)>;

struct BackupSummary {
    QString file;
    int tables = 0;
    qint64 rows = 0;
    int schemaVersion = 0;  // of the file; 0 when it does not say
    // The file carried a SHA-256 digest of its content and the content matched it. A file of
    // the earlier format has none: it is read, but unverified.
    bool verified = false;
    qint64 logRows = 0;  // rows of the edit log the file holds (restoreBackup)
};

// The tables a backup holds, in order: those of TableSequence, then any other table of the
// books that TableSequence does not list yet. The stock balance (Stok_Bal), the kept highest
// voucher numbers (Vch_Series) and Schema_Info are derived and left out.
QStringList backupTables(data::Database& db);

// Writes <folder>/Quill.ini from one consistent read of the books: to a temporary file first,
// moved into place when complete. Throws BackupError.
BackupSummary writeBackup(data::Database& db, const QString& folder,
                          const BackupProgress& progress = {});

// Reads the whole of <folder>/Quill.ini and checks it (its digest, markers, table names, field
// counts, values, texts by the rules of the imports) without touching the books. Throws
// BackupError naming the line at fault.
BackupSummary checkBackup(data::Database& db, const QString& folder);

// Checks the file, then replaces the content of every table with the file's in one
// transaction that has the books to itself; the stock balance is rebuilt from the restored
// vouchers, and before the commit the postings of every kind of voucher (and of every journal
// voucher) must balance and the stock balance agree with the vouchers. Throws BackupError;
// the books are unchanged then.
BackupSummary restoreBackup(data::Database& db, const QString& folder,
                            const BackupProgress& progress = {});

// The line format, for tests: one row's values (of columns of the given kinds) encoded as a
// data line without its line end, and a data line decoded into field texts (a null QString
// for a Null field).
QByteArray encodeRow(const QVariantList& values, const std::vector<data::ColumnInfo>& columns);
// Throws BackupError on a byte that no backup line holds.
QStringList decodeLine(const QByteArray& line, qint64 lineNumber = 0);

}  // namespace quill::ledger
