#pragma once

// The gardens and grades a voucher's lines name (by code, or by short name as typed), read
// from the masters once per save.

#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "data/database.h"

namespace quill::vouchers {

// A garden or grade: its code, short name (Gard_Code, Grad_Code) and name.
struct MasterCode {
    qint64 code = 0;
    QString shortName;
    QString name;
};

class MasterCodes {
  public:
    explicit MasterCodes(data::Database& db) : m_db(db) {}

    // Reads the gardens and grades named (code, or short name when the code is 0) at once: one
    // query per kind and key.
    void preload(const std::vector<std::pair<qint64, QString>>& gardens,
                 const std::vector<std::pair<qint64, QString>>& grades);
    std::optional<MasterCode> garden(qint64 code, const QString& shortName);
    std::optional<MasterCode> grade(qint64 code, const QString& shortName);
    // The garden (grade) a line names, its code and short name written back into it; refused
    // with "Garden <name> Not Found" ("Grade ...") on `field` and `line` when there is none.
    MasterCode takeGarden(qint64& code, QString& shortName, const QString& field, int line = -1);
    MasterCode takeGrade(qint64& code, QString& shortName, const QString& field, int line = -1);

  private:
    using Cache = std::map<QString, std::optional<MasterCode>>;
    void load(Cache& cache, const std::vector<std::pair<qint64, QString>>& keys,
              const QString& select, const QString& byCode, const QString& byName);
    std::optional<MasterCode> find(Cache& cache, qint64 code, const QString& text,
                                   const QString& select, const QString& byCode,
                                   const QString& byName);

    data::Database& m_db;
    Cache m_gardens;
    Cache m_grades;
};

}  // namespace quill::vouchers
