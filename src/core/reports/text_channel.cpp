/*
 * Writes a text report's bytes to the data folder's text-report file, sends a file unchanged to
 * the system print queue by running lp with an argument list, and lists the queue's printers by
 * running lpstat -a. The two program names are held in function-local statics. setPrintPrograms
 * replaces them, so every later printRaw and rawPrinters call runs the programs set there.
 */
#include "reports/text_channel.h"

#include <QProcess>

namespace quill::reports {

namespace {

// The static is built on first use, so it never depends on the order in which other files' static
// objects are initialised.
QString& lpProgram() {
    static QString p = QStringLiteral("lp");
    return p;
}
QString& lpstatProgram() {
    static QString p = QStringLiteral("lpstat");
    return p;
}

}  // namespace

void setPrintPrograms(const QString& lp, const QString& lpstat) {
    // An empty name restores the default, so passing two empty strings undoes an earlier override.
    lpProgram() = lp.isEmpty() ? QStringLiteral("lp") : lp;
    lpstatProgram() = lpstat.isEmpty() ? QStringLiteral("lpstat") : lpstat;
}

FileResult writeTextReport(const data::DataFolder& folder, const QByteArray& bytes) {
    return writeReportFile(folder.textReportFile(), bytes);
}

RawPrintResult printRaw(const QString& file, const QString& printer, int copies) {
    QStringList args;
    // With no printer given, -d is left out and lp sends the job to the queue's default
    // destination.
    if (!printer.isEmpty()) args << QStringLiteral("-d") << printer;
    args << QStringLiteral("-o") << QStringLiteral("raw");
    // lp prints one copy by default, so -n is passed only for counts above 1; zero or negative
    // counts give a single copy.
    if (copies > 1) args << QStringLiteral("-n") << QString::number(copies);
    args << file;
    QProcess lp;
    lp.start(lpProgram(), args);
    // Waits up to 10 s for lp to start, then up to 60 s for it to finish. A timed-out lp is killed
    // and given one more second to exit.
    if (!lp.waitForStarted(10000))
        return {false, QStringLiteral("Cannot start %1: %2").arg(lpProgram(), lp.errorString())};
    if (!lp.waitForFinished(60000)) {
        lp.kill();
        lp.waitForFinished(1000);
        return {false, QStringLiteral("%1 did not finish").arg(lpProgram())};
    }
    // A crash or a signal is reported as cancelled. A non-zero exit code is reported separately,
    // with lp's standard error as the reason, or the code itself when lp wrote nothing.
    if (lp.exitStatus() != QProcess::NormalExit) {
        RawPrintResult stopped{false, QStringLiteral("%1 was interrupted").arg(lpProgram())};
        stopped.cancelled = true;
        return stopped;
    }
    if (lp.exitCode() != 0) {
        QString why = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        if (why.isEmpty()) why = QStringLiteral("exit code %1").arg(lp.exitCode());
        return {false, QStringLiteral("The printer did not take the report: %1").arg(why)};
    }
    return {};
}

QStringList rawPrinters() {
    QProcess lpstat;
    lpstat.start(lpstatProgram(), {QStringLiteral("-a")});
    // A failure to start or finish gives an empty list, the same as a queue with no printers.
    if (!lpstat.waitForStarted(5000) || !lpstat.waitForFinished(10000)) return {};
    QStringList printers;
    const QStringList lines =
        QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // The name is the first space-separated word of each line, e.g. "office accepting requests
        // since ..." gives "office".
        const QString name = line.section(' ', 0, 0).trimmed();
        if (!name.isEmpty()) printers << name;
    }
    return printers;
}

}  // namespace quill::reports
