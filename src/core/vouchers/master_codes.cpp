/*
 * Looks up gardens and grades by code, or by short name when the code is 0, and caches each
 * answer. A missing answer is cached too, as nullopt, so a key reaches the database at most once
 * per MasterCodes object. Call preload first to fetch many keys in one query per kind. garden and
 * grade then answer from the cache, and query single rows only for keys not seen before.
 * takeGarden and takeGrade refuse a key that has no row, and otherwise write the found code and
 * short name back into the caller's line.
 */
#include "vouchers/master_codes.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/refusal.h"
#include "data/table_columns.h"

namespace quill::vouchers {

namespace {

const QString kGardens = QStringLiteral("SELECT Code_Gard, Gard_Code, Gard_Name FROM Gard_Mast");
const QString kGrades = QStringLiteral("SELECT Code_Grad, Grad_Code, Grad_Name FROM Grad_Mast");

QString keyOf(qint64 code, const QString& text) {
    // Code 12 gives the key "12"; code 0 with " asm " gives "#ASM". A name key is always trimmed
    // and in upper case.
    return code != 0 ? QString::number(code) : "#" + text.trimmed().toUpper();
}

}  // namespace

void MasterCodes::preload(const std::vector<std::pair<qint64, QString>>& gardens,
                          const std::vector<std::pair<qint64, QString>>& grades) {
    load(m_gardens, gardens, kGardens, "Code_Gard", "Gard_Code");
    load(m_grades, grades, kGrades, "Code_Grad", "Grad_Code");
}

std::optional<MasterCode> MasterCodes::garden(qint64 code, const QString& shortName) {
    return find(m_gardens, code, shortName, kGardens, "Code_Gard", "Gard_Code");
}

std::optional<MasterCode> MasterCodes::grade(qint64 code, const QString& shortName) {
    return find(m_grades, code, shortName, kGrades, "Code_Grad", "Grad_Code");
}

namespace {
MasterCode take(const std::optional<MasterCode>& found, const QString& what, qint64& code,
                QString& shortName, const QString& field, int line) {
    // The message uses the trimmed short name as typed, for example "Garden ASM Not Found".
    if (!found) data::refuse(what + " " + shortName.trimmed() + " Not Found", field, line);
    // Code and short name are overwritten with the master's values, so a name typed in lower case
    // comes back as stored.
    code = found->code;
    shortName = found->shortName;
    return *found;
}
}  // namespace

MasterCode MasterCodes::takeGarden(qint64& code, QString& shortName, const QString& field,
                                   int line) {
    return take(garden(code, shortName), "Garden", code, shortName, field, line);
}

MasterCode MasterCodes::takeGrade(qint64& code, QString& shortName, const QString& field,
                                  int line) {
    return take(grade(code, shortName), "Grade", code, shortName, field, line);
}

// Fills the cache for every key asked, found or not.
void MasterCodes::load(Cache& cache, const std::vector<std::pair<qint64, QString>>& keys,
                       const QString& select, const QString& byCode, const QString& byName) {
    QVariantList codes, names;
    for (const auto& [code, text] : keys) {
        if (code != 0)
            codes << code;
        else
            names << text.trimmed().toUpper();
    }
    // At most two queries are made: one IN query for the codes and one for the names, and an empty
    // list is skipped.
    for (const auto& [list, column] : {std::pair{&codes, byCode}, std::pair{&names, byName}}) {
        if (list->isEmpty()) continue;
        for (const QVariant& k : *list)
            cache.emplace(column == byName ? "#" + k.toString() : k.toString(), std::nullopt);
        const QString marks = data::inList(*list);
        m_db.each(select + " WHERE " + column + " IN (" + marks + ")", *list,
                  [&](const QSqlQuery& q) {
                      const MasterCode found{data::toInt(q.value(0)), data::text(q.value(1)),
                                             data::text(q.value(2))};
                      // A found row is stored under both its code key and its name key, so a row
                      // found by name also answers a later lookup by code.
                      cache[QString::number(found.code)] = found;
                      cache["#" + found.shortName.trimmed().toUpper()] = found;
                  });
    }
}

std::optional<MasterCode> MasterCodes::find(Cache& cache, qint64 code, const QString& text,
                                            const QString& select, const QString& byCode,
                                            const QString& byName) {
    const QString key = keyOf(code, text);
    auto it = cache.find(key);
    // A cached nullopt is returned as it is, without querying again.
    if (it != cache.end()) return it->second;
    const auto rows =
        code != 0 ? m_db.rows(select + " WHERE " + byCode + " = ?", {code})
                  : m_db.rows(select + " WHERE " + byName + " = ?", {text.trimmed().toUpper()});
    std::optional<MasterCode> found;
    // Only the first matching row is used.
    if (!rows.empty())
        found = MasterCode{data::toInt(rows.front().value(0)), data::text(rows.front().value(1)),
                           data::text(rows.front().value(2))};
    // The result is cached under the asked key only, unlike load, which fills both keys.
    cache.emplace(key, found);
    return found;
}

}  // namespace quill::vouchers
