/*
 * Writes, updates and reads lots as Item_Mast rows keyed by company and Code_It, with one column
 * mapping shared by all three. New lots of a call take consecutive codes starting from the
 * company's highest code as Max_code reports it. If the batch insert does not write every row, the
 * rows of that batch in the tried range are deleted and codes are taken again, a bounded number of
 * times.
 */
#include "data/numbering.h"
#include "data/table_columns.h"
#include "vouchers/voucher_kernel.h"

namespace quill::vouchers {

namespace {

// Built once on first use and shared by insert, update and read; the key is Co_Code and Code_It.
const data::Table<NewLot>& lotTable() {
    using L = NewLot;
    static const data::Table<L> table(
        "Item_Mast", {"Co_Code", "Code_It"},
        {data::column("It_Code", &L::It_Code), data::column("Code_Gard", &L::Code_Gard),
         data::column("Code_Grad", &L::Code_Grad), data::column("Invoice", &L::Invoice),
         data::column("Per_Chest", &L::Per_Chest), data::column("PCo_Year", &L::PCo_Year),
         data::column("PVch_No", &L::PVch_No), data::column("PVch_Date", &L::PVch_Date),
         data::column("Eff_Rate", &L::Eff_Rate), data::column("Eff_Srate", &L::Eff_Srate),
         data::column("Op_Chest", &L::Op_Chest), data::column("OP_Short", &L::OP_Short),
         data::column("Flag", &L::Flag), data::column("Category", &L::Category),
         data::codeColumn("Sl_Code", &L::Sl_Code), data::codeColumn("Pr_Code", &L::Pr_Code)});
    return table;
}

qint64 highestLotCode(data::Database& db, int Co_Code) {
    return data::Max_code(db, "SELECT MAX(Code_It) FROM Item_Mast WHERE Co_Code = ?", {Co_Code});
}

}  // namespace

std::vector<qint64> insertLots(data::Database& db, int Co_Code, const std::vector<NewLot>& lots) {
    std::vector<qint64> codes;
    if (lots.empty()) return codes;
    qint64 first = highestLotCode(db, Co_Code);
    const qint64 count = qint64(lots.size());
    // The loop ends only when the insert reports all `count` rows written.
    for (int attempt = 0;; ++attempt) {
        std::vector<QVariantList> rows;
        for (qint64 k = 0; k < count; ++k)
            rows.push_back(lotTable().insertValues(lots[size_t(k)], {Co_Code, first + k}));
        if (lotTable().insertAll(db, rows, true) == count) break;
        // Every lot of one call belongs to the same voucher (one kind: one category).
        db.exec(
            "DELETE FROM Item_Mast WHERE Co_Code = ? AND Code_It >= ? AND Code_It < ? AND "
            "PCo_Year = ? AND PVch_No = ? AND Category = ?",
            {Co_Code, first, first + count, lots.front().PCo_Year, lots.front().PVch_No,
             lots.front().Category});
        // The delete removes only rows in the tried range with this batch's voucher and category,
        // so other lots there stay. With kFreeNumberAttempts of 3, up to four inserts are tried
        // before the error.
        if (attempt >= data::kFreeNumberAttempts)
            throw data::DbError(data::DbError::Kind::Unique, "No free lot codes found");
        first = highestLotCode(db, Co_Code);
    }
    // Codes are returned in the order of `lots`, the first lot taking `first`.
    for (qint64 k = 0; k < count; ++k) codes.push_back(first + k);
    return codes;
}

void updateLot(data::Database& db, int Co_Code, qint64 Code_It, const NewLot& lot) {
    lotTable().update(db, lot, {Co_Code, Code_It});
}

std::optional<NewLot> loadLot(data::Database& db, int Co_Code, qint64 Code_It) {
    const auto rows = db.rows(lotTable().selectSql(), {Co_Code, Code_It});
    // A missing lot gives an empty optional.
    if (rows.empty()) return std::nullopt;
    NewLot lot;
    lotTable().read(rows.front(), lot);
    return lot;
}

}  // namespace quill::vouchers
