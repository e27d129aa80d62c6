/*
 * Keeps one company's lots in Item_Mast: codes for browsing, one lot loaded with its garden, grade
 * and account names, code proposals, the entry checks, save, delete and the stock panel. saveLot
 * and deleteLot take the company's kept-stock lock first inside their unit of work; saveLot then
 * runs checkLot and turns the typed garden short name and grade code into their stored codes. The
 * save builds one column list and one value list, extends both with the opening figures given, and
 * uses them for the INSERT and the UPDATE alike, so both write the same columns. computeLotStock
 * is plain arithmetic and lotStock only feeds it one joined row.
 */
#include "masters/lots.h"

#include "data/kept_stock.h"
#include "data/numbering.h"
#include "masters/gardens.h"
#include "masters/grades.h"

namespace quill::masters {

namespace {

// A NULL column reads as no value, so an opening figure never entered stays empty rather than
// zero.
std::optional<data::Money> optionalMoney(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return data::Money::fromVariant(v);
}

// Code 0, an empty box, counts as missing without a query.
bool accountExists(data::Database& db, qint64 code) {
    return code != 0 && db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code});
}

// Lot codes are unique only within a company, so the test uses both keys.
bool lotExists(data::Database& db, int coCode, qint64 codeIt) {
    return db.exists("SELECT 1 FROM Item_Mast WHERE Co_Code = ? AND Code_It = ?", {coCode, codeIt});
}

// The reverse of optionalMoney: no value is written as a null QVariant.
QVariant optionalValue(const std::optional<data::Money>& m) {
    return m ? m->toVariant() : QVariant();
}

}  // namespace

const QStringList& lotCategoryNames() {
    static const QStringList names = {"Consignment", "R.D", "O.G.S", "Other"};
    return names;
}

// Each text part is trimmed and the per chest shown with one decimal, e.g. "ABC", "BP", " 12 " and
// 40 give "ABC-BP-12-40.0".
QString lotCodeLabel(const QString& gardenShortName, const QString& gradeCode,
                     const QString& invoice, data::Money perChest) {
    return gardenShortName.trimmed() + "-" + gradeCode.trimmed() + "-" + invoice.trimmed() + "-" +
           perChest.toString(1);
}

// Ordered by code, the order browsing steps through.
std::vector<qint64> lotCodes(data::Database& db, int coCode) {
    std::vector<qint64> out;
    for (const auto& r :
         db.rows("SELECT Code_It FROM Item_Mast WHERE Co_Code = ? ORDER BY Code_It", {coCode}))
        out.push_back(data::toInt(r.value(0)));
    return out;
}

std::optional<Lot> loadLot(data::Database& db, int coCode, qint64 codeIt) {
    // The LEFT JOINs keep the lot even when its garden, grade or an account row is missing; those
    // names then come from NULL columns.
    const auto rows = db.rows(
        "SELECT i.*, g.Gard_Code, g.Gard_Name, r.Grad_Code, r.Grad_Name, s.Ac_Name AS Sl_Name, "
        "p.Ac_Name AS Pr_Name FROM Item_Mast i "
        "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
        "LEFT JOIN Acct_Mast s ON s.Code_Ac = i.Sl_Code "
        "LEFT JOIN Acct_Mast p ON p.Code_Ac = i.Pr_Code "
        "WHERE i.Co_Code = ? AND i.Code_It = ?",
        {coCode, codeIt});
    if (rows.empty()) return std::nullopt;
    const QSqlRecord& r = rows.front();
    Lot l;
    l.Co_Code = int(data::toInt(r.value("Co_Code")));
    l.Code_It = data::toInt(r.value("Code_It"));
    l.It_Code = data::text(r.value("It_Code"));
    l.Code_Gard = data::toInt(r.value("Code_Gard"));
    l.Code_Grad = data::toInt(r.value("Code_Grad"));
    l.Invoice = data::text(r.value("Invoice"));
    l.Per_Chest = data::Money::fromVariant(r.value("Per_Chest"));
    l.PCo_Year = data::text(r.value("PCo_Year"));
    l.PVch_No = data::toInt(r.value("PVch_No"));
    l.PVch_Date = data::toDate(r.value("PVch_Date"));
    l.Rate = data::Money::fromVariant(r.value("Rate"));
    l.Eff_Rate = data::Money::fromVariant(r.value("Eff_Rate"));
    l.Eff_Srate = data::Money::fromVariant(r.value("Eff_Srate"));
    // Op_Chest and Category stay unset when the column is NULL, so an empty opening chest count is
    // told apart from a stored 0.
    if (!r.value("Op_Chest").isNull()) l.Op_Chest = data::toInt(r.value("Op_Chest"));
    l.OP_Short = optionalMoney(r.value("OP_Short"));
    l.Op_Stock = optionalMoney(r.value("Op_Stock"));
    l.Op_Val = optionalMoney(r.value("Op_Val"));
    l.Flag = int(data::toInt(r.value("Flag")));
    if (!r.value("Category").isNull()) l.Category = int(data::toInt(r.value("Category")));
    l.Sl_Code = data::toInt(r.value("Sl_Code"));
    l.Pr_Code = data::toInt(r.value("Pr_Code"));
    l.Gard_Code = data::text(r.value("Gard_Code"));
    l.Gard_Name = data::text(r.value("Gard_Name"));
    l.Grad_Code = data::text(r.value("Grad_Code"));
    l.Grad_Name = data::text(r.value("Grad_Name"));
    l.Sl_Name = data::text(r.value("Sl_Name"));
    l.Pr_Name = data::text(r.value("Pr_Name"));
    return l;
}

qint64 proposeLotCode(data::Database& db, int coCode) {
    // Only this company's codes feed the maximum; other companies' lots do not move it.
    return data::Max_code(db, "SELECT MAX(Code_It) FROM Item_Mast WHERE Co_Code = ?", {coCode});
}

// The checks stop at the first fault and name the box it concerns.
Outcome checkLot(data::Database& db, const LotEntry& e) {
    // A blank and an unknown garden or grade give the same "can't empty" text.
    if (e.gardenShortName.trimmed().isEmpty() || !findGardenByShortName(db, e.gardenShortName))
        return Outcome::refuse(Status::Invalid, lot_texts::kGardenEmpty, "TxtGCode");
    if (e.gradeCode.trimmed().isEmpty() || !findGradeByCode(db, e.gradeCode))
        return Outcome::refuse(Status::Invalid, lot_texts::kGradeEmpty, "TxtGRCode");
    const QString invoice = e.Invoice.trimmed();
    // The text is compared, not its number, so "0" is refused but "00" passes.
    if (invoice.isEmpty() || invoice == "0")
        return Outcome::refuse(Status::Invalid, lot_texts::kInvoiceEmpty, "TxtInvoiceNo");
    if (e.Per_Chest.isZero())
        return Outcome::refuse(Status::Invalid, lot_texts::kPerChestEmpty, "TxtPChest");
    if (e.PVch_No == 0)
        return Outcome::refuse(Status::Invalid, lot_texts::kVoucherNoEmpty, "TxtPVNo");
    if (!e.PVch_Date.isValid())
        return Outcome::refuse(Status::Invalid, lot_texts::kVoucherDateEmpty, "DVch_Date");
    // Category must be a list index 0 to 3; LotEntry's default -1 means nothing chosen.
    if (e.Category < 0 || e.Category > 3)
        return Outcome::refuse(Status::Invalid, lot_texts::kCategoryEmpty, "CmbCategory");
    // accountExists rejects 0, so an empty sales or purchase code is refused here.
    if (!accountExists(db, e.Sl_Code))
        return Outcome::refuse(Status::Invalid, lot_texts::kSalesAccountEmpty, "TxtSACode");
    if (!accountExists(db, e.Pr_Code))
        return Outcome::refuse(Status::Invalid, lot_texts::kPurchaseAccountEmpty, "TxtPACode");
    // Success carries the entry's code, which is 0 when none was proposed.
    return Outcome::success(e.Code_It);
}

Outcome saveLot(data::Database& db, int coCode, const QString& coYear, Mode mode,
                const LotEntry& e) {
    try {
        data::UnitOfWork work(db);
        // The stock lock before the lot, as a stock save takes them (data/kept_stock.h).
        data::lockKeptStock(db, coCode);
        // The checks run after the lock and inside the transaction, so the garden, grade and
        // accounts they find are the ones this save writes.
        Outcome checked = checkLot(db, e);
        if (!checked.ok()) return checked;
        // checkLot has just found both, so the optionals hold values here.
        const Garden garden = *findGardenByShortName(db, e.gardenShortName);
        const Grade grade = *findGradeByCode(db, e.gradeCode);
        // Rounded half-even to one decimal before it is stored or put in the label, e.g. 40.25
        // becomes 40.2 and 40.35 becomes 40.4.
        const data::Money perChest = e.Per_Chest.roundHalfEven(1);
        // The label takes the garden and grade codes as stored in their masters, not the typed
        // text.
        const QString label = lotCodeLabel(garden.Gard_Code, grade.Grad_Code, e.Invoice, perChest);

        // Columns written on every save; the opening figures only when given.
        QStringList columns = {"It_Code",   "Code_Gard", "Code_Grad", "Invoice",
                               "Per_Chest", "PCo_Year",  "PVch_No",   "PVch_Date",
                               "Rate",      "Category",  "Sl_Code",   "Pr_Code"};
        // Values line up one to one with columns; a column added to one list needs its value at
        // the same place in the other.
        QVariantList values = {label,
                               garden.Code_Gard,
                               grade.Code_Grad,
                               e.Invoice.trimmed(),
                               perChest.toVariant(),
                               coYear,
                               e.PVch_No,
                               data::dateValue(e.PVch_Date),
                               e.Rate.toVariant(),
                               e.Category,
                               e.Sl_Code,
                               e.Pr_Code};
        // Appends a column and its value together, keeping the two lists aligned.
        auto add = [&](const char* column, const QVariant& value) {
            columns << column;
            values << value;
        };
        // An opening figure left empty is not in the lists at all, so a Change leaves the stored
        // figure as it is.
        if (e.Op_Chest) add("Op_Chest", *e.Op_Chest);
        if (e.OP_Short) add("OP_Short", optionalValue(e.OP_Short));
        if (e.Op_Stock) add("Op_Stock", optionalValue(e.Op_Stock));
        if (e.Op_Val) add("Op_Val", optionalValue(e.Op_Val));

        qint64 code = e.Code_It;
        QString notice;
        if (mode == Mode::Add) {
            // A code of 0 or less makes the save propose one itself.
            const qint64 proposed = e.Code_It > 0 ? e.Code_It : proposeLotCode(db, coCode);
            code = data::insertUnderFreeNumber(
                db, proposed, [&](qint64 c) { return lotExists(db, coCode, c); },
                [&](qint64 c) {
                    // Three extra placeholders for Co_Code, Code_It and Flag, which lead the
                    // parameters; e.g. 12 base columns plus Op_Chest make 13 columns and 16 marks,
                    // and every new lot starts with Flag 0.
                    QStringList marks(columns.size() + 3, "?");
                    QVariantList params = {coCode, c, 0};
                    params += values;
                    db.exec("INSERT INTO Item_Mast (Co_Code, Code_It, Flag, " + columns.join(", ") +
                                ") VALUES (" + marks.join(", ") + ")",
                            params);
                });
            // Compared with the code actually proposed, so a self-proposed code gives a notice
            // only when it moved.
            if (code != proposed) notice = renumberNotice(lot_texts::kRenumberSubject, code);
        } else {
            // The same columns become "column = ?" pairs, with the two key values appended for the
            // WHERE.
            QStringList sets;
            for (const QString& c : columns) sets << c + " = ?";
            QVariantList params = values;
            params << coCode << code;
            // Zero changed rows means the lot was deleted meanwhile.
            if (db.execAffected("UPDATE Item_Mast SET " + sets.join(", ") +
                                    " WHERE Co_Code = ? AND Code_It = ?",
                                params) == 0)
                return Outcome::refuse(Status::NotFound, lot_texts::kNotFound);
        }
        work.commit();
        return Outcome::success(code, notice);
    } catch (const data::DbError& e) {
        // The message carries the database's native error code.
        return saveFailure(e, "You Can't Change Data Error No. : " + e.nativeCode());
    }
}

Outcome deleteLot(data::Database& db, int coCode, qint64 codeIt) {
    try {
        data::UnitOfWork work(db);
        // Takes the kept-stock lock as saveLot does, before touching Item_Mast.
        data::lockKeptStock(db, coCode);
        // No deleted row means no such lot; a delete the database refuses raises DbError and goes
        // to deleteFailure.
        if (db.execAffected("DELETE FROM Item_Mast WHERE Co_Code = ? AND Code_It = ?",
                            {coCode, codeIt}) == 0)
            return Outcome::refuse(Status::NotFound, texts::kNotOnProperRecordDelete);
        work.commit();
        return Outcome::success(codeIt);
    } catch (const data::DbError& e) {
        return deleteFailure(e, lot_texts::kDeleteRefused);
    }
}

LotStock computeLotStock(qint64 inwardChests, qint64 outwardChests, data::Money inwardShort,
                         data::Money outwardShort, data::Money perChest) {
    LotStock s;
    s.inwardChests = inwardChests;
    s.outwardChests = outwardChests;
    s.closingChests = inwardChests - outwardChests;
    // Each side's kg is chests times per chest less its shortage, e.g. 10 chests in at 40.0 with
    // 1.5 short give 398.5, and 4 out with 0.5 short give 159.5, leaving 6 chests and 239.0 kg.
    s.inwardKg = (perChest * inwardChests - inwardShort).roundHalfEven(1);
    const data::Money outwardKg = (perChest * outwardChests - outwardShort).roundHalfEven(1);
    // With no chest left the closing kg is forced to 0, whatever the shortages leave over.
    s.closingKg = s.closingChests != 0 ? (s.inwardKg - outwardKg).roundHalfEven(1) : data::Money();
    // When every chest has gone out the outward kg shown is the inward kg, so in and out agree on
    // the panel.
    s.outwardKg = inwardChests == outwardChests ? s.inwardKg : outwardKg;
    return s;
}

LotStock lotStock(data::Database& db, int coCode, qint64 codeIt) {
    // The LEFT JOIN yields a row for any existing lot even without a Stok_Bal row; the balance
    // columns are then NULL.
    const auto rows = db.rows(
        "SELECT b.Chest_In, b.Chest_Out, b.Short_In, b.Short_Out, i.Per_Chest FROM Item_Mast i "
        "LEFT JOIN Stok_Bal b ON b.Co_Code = i.Co_Code AND b.Code_It = i.Code_It "
        "WHERE i.Co_Code = ? AND i.Code_It = ?",
        {coCode, codeIt});
    // An unknown lot gives an all-zero panel.
    if (rows.empty()) return computeLotStock(0, 0, {}, {}, {});
    const QSqlRecord& r = rows.front();
    return computeLotStock(
        data::toInt(r.value(0)), data::toInt(r.value(1)), data::Money::fromVariant(r.value(2)),
        data::Money::fromVariant(r.value(3)), data::Money::fromVariant(r.value(4)));
}

}  // namespace quill::masters
