/*
 * Finds the data folder, names the files and sub-folders inside it, creates them when missing,
 * keeps the database URL and password in the folder's ini file, and splits the two shared
 * command-line options from the other arguments. Settings opens a new QSettings on the ini file in
 * each call and holds nothing but the folder between calls.
 */
#include "data/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "data/files.h"

namespace quill::data {

DataFolder DataFolder::resolve(const QString& explicitDir) {
    if (!explicitDir.isEmpty()) return DataFolder(explicitDir);
    const QString home = qEnvironmentVariable("QUILL_HOME");
    if (!home.isEmpty()) return DataFolder(home);
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // When the platform reports no writable data location, the folder still goes under the home
    // directory.
    if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
    return DataFolder(base + "/Quillmere");
}

DataFolder::DataFolder(const QString& dir) : m_dir(QDir::cleanPath(QDir(dir).absolutePath())) {}

QString DataFolder::databaseFile() const { return m_dir + "/Quill.db"; }
QString DataFolder::settingsFile() const { return m_dir + "/quillmere.ini"; }
QString DataFolder::setingsDir() const { return m_dir + "/Setings"; }
QString DataFolder::reportsDir() const { return m_dir + "/Reports"; }
QString DataFolder::textReportFile() const { return m_dir + "/Report.txt"; }
QString DataFolder::markerFile(const QString& name) const { return setingsDir() + "/" + name; }

bool DataFolder::ensure(QString* error) const {
    // The top folder comes first, so each sub-folder is made inside a folder that has already been
    // checked or created.
    for (const QString& d : {m_dir, setingsDir(), reportsDir()}) {
        if (QFileInfo(d).isDir()) continue;
        // A read-only folder above is caught before mkpath, so the reason names the folder that
        // blocks the creation.
        const QString above = nearestExisting(d);
        if (isReadOnly(above)) {
            if (error)
                *error = QString("Cannot create the folder %1: the folder %2 is read-only")
                             .arg(d, above);
            return false;
        }
        if (!QDir().mkpath(d)) {
            if (error) *error = QString("Cannot create the folder %1").arg(d);
            return false;
        }
        // Only the top folder is narrowed to its owner, and only when this call created it; the
        // sub-folders keep mkpath's default permissions.
        if (d == m_dir)
            QFile::setPermissions(
                m_dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return true;
}

Settings::Settings(const DataFolder& folder) : m_folder(folder) {}

QString Settings::databaseUrl() const {
    QSettings s(m_folder.settingsFile(), QSettings::IniFormat);
    const QString url = s.value("database/url").toString();
    // A missing or empty setting falls back to the folder's own Quill.db.
    return url.isEmpty() ? m_folder.databaseFile() : url;
}

void Settings::setDatabaseUrl(const QString& url) {
    QSettings s(m_folder.settingsFile(), QSettings::IniFormat);
    s.setValue("database/url", url);
}

QString Settings::databasePassword() const {
    QSettings s(m_folder.settingsFile(), QSettings::IniFormat);
    return s.value("database/password", QString(kDefaultDatabasePassword)).toString();
}

void Settings::setDatabasePassword(const QString& password) {
    const QString file = m_folder.settingsFile();
    // Checked before QSettings opens the file, because the sync below creates it.
    const bool created = !QFileInfo::exists(file);
    QSettings s(file, QSettings::IniFormat);
    s.setValue("database/password", password);
    s.sync();
    // A password is for its owner's eyes: a new file is the owner's only; an existing one loses
    // what others may do with it and gains nothing.
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    // An existing file keeps only its user bits, so a mode of 0644 becomes 0600.
    if (created)
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else if (QFileInfo::exists(file))
        QFile::setPermissions(file, QFile::permissions(file) & owner);
}

CommonOptions CommonOptions::parse(const QStringList& args) {
    CommonOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // "--database=a=b" gives "a=b" (everything after the first '='). The spaced form consumes
        // the next argument, so that argument never reaches rest. At the end of the list, the
        // option stays empty and error is set.
        auto takeValue = [&](QString* out) {
            if (a.contains('=')) {
                *out = a.section('=', 1);
            } else if (i + 1 < args.size()) {
                *out = args[++i];
            } else {
                o.error = QString("The option %1 needs a value").arg(a);
            }
        };
        // A repeated option overwrites the earlier value, and parsing goes on after an error.
        if (a == "--data-dir" || a.startsWith("--data-dir="))
            takeValue(&o.dataDir);
        else if (a == "--database" || a.startsWith("--database="))
            takeValue(&o.databaseUrl);
        else
            o.rest << a;
    }
    return o;
}

}  // namespace quill::data
