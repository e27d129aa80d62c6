#pragma once

#include <QString>
#include <QStringList>

#include "data/client_password.h"

namespace quill::data {

// The data folder: the database file, Setings/ (marker files), Reports/ (pictures,
// layouts), the settings file and the text-report output.
class DataFolder {
  public:
    // An explicit folder wins; then QUILL_HOME; then the user's application-data folder.
    static DataFolder resolve(const QString& explicitDir = QString());
    explicit DataFolder(const QString& dir);

    QString dir() const { return m_dir; }
    QString databaseFile() const;  // Quill.db
    QString settingsFile() const;  // quillmere.ini
    QString setingsDir() const;    // Setings/
    QString reportsDir() const;    // Reports/
    QString textReportFile() const;
    QString markerFile(const QString& name) const;  // Setings/<name>

    // Creates the folder and its sub-folders where they are missing; a folder it creates is
    // readable by its owner only, one that exists keeps the permissions its owner gave it.
    // False, with the reason naming the path, when a folder cannot be created (a read-only
    // folder above it, for one).
    bool ensure(QString* error = nullptr) const;

  private:
    QString m_dir;
};

// Settings kept in the data folder's quillmere.ini.
class Settings {
  public:
    static constexpr const char* kDefaultDatabasePassword = kBuiltInPassword;

    explicit Settings(const DataFolder& folder);
    // The database to open: the setting "database/url", or the folder's Quill.db.
    QString databaseUrl() const;
    void setDatabaseUrl(const QString& url);
    // Password used for a PostgreSQL URL that carries none.
    QString databasePassword() const;
    void setDatabasePassword(const QString& password);

  private:
    DataFolder m_folder;
};

// Options both programs accept: --data-dir DIR and --database URL.
struct CommonOptions {
    QString dataDir;
    QString databaseUrl;
    QStringList rest;                                     // arguments not consumed
    QString error;                                        // set when an option lacks its value
    static CommonOptions parse(const QStringList& args);  // args without the program name
};

}  // namespace quill::data
