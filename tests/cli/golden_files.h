/*
 * Compares report bytes with golden files kept under tests/golden/reports in the source tree.
 * goldenPath joins a name onto that folder using QUILL_SOURCE_DIR, which must be a string literal
 * defined at build time. expectGolden uses the same path both to write the file in update mode and
 * to read it for comparison.
 */
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace quill::test {

inline QString goldenPath(const QString& name) {
    return QStringLiteral(QUILL_SOURCE_DIR "/tests/golden/reports/") + name;
}

// Compares bytes with the golden file kept beside the tests, naming the first line that
// differs; QUILL_UPDATE_GOLDEN=1 writes the file instead.
inline void expectGolden(const QByteArray& actual, const QString& name) {
    const QString path = goldenPath(name);
    // Only the variable's presence is tested, so any value, even 0, switches to writing; the test
    // then passes without comparing.
    if (qEnvironmentVariableIsSet("QUILL_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(actual);
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly))
        << path.toStdString() << " is missing; run with QUILL_UPDATE_GOLDEN=1 to write it";
    const QByteArray expected = f.readAll();
    if (expected == actual) return;
    // Lines are split on '\n' alone, so a carriage return stays at the end of its line and shows
    // up in the percent-encoded report.
    const QList<QByteArray> want = expected.split('\n');
    const QList<QByteArray> got = actual.split('\n');
    for (qsizetype i = 0; i < qMax(want.size(), got.size()); ++i) {
        // When one side runs out of lines, it reads as "<end of file>" so a length difference is
        // reported at the first missing line.
        const QByteArray w = i < want.size() ? want[i] : QByteArray("<end of file>");
        const QByteArray g = i < got.size() ? got[i] : QByteArray("<end of file>");
        if (w != g) {
            // Percent encoding makes escape and other control bytes visible, while the listed
            // characters stay readable.
            ADD_FAILURE() << name.toStdString() << " differs at line " << i + 1
                          << "\n  golden: " << w.toPercentEncoding(" -.,:/()&=").toStdString()
                          << "\n  actual: " << g.toPercentEncoding(" -.,:/()&=").toStdString();
            return;
        }
    }
    // A last fallback so unequal bytes never pass silently.
    ADD_FAILURE() << name.toStdString() << " differs";
}

}  // namespace quill::test
