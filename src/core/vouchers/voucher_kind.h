#pragma once

// A voucher kind as a declaration, and the one routine that adds, changes and deletes every
// kind. A kind says what it is (its tables, its number series and shown-number rule, its
// checks, the lines it writes and the stock they move, the postings it makes); runVoucher()
// does the rest, in one transaction and always in this order:
//
//   lock (series, stored rows) → load the stored voucher (Change, Delete) → checks → number →
//   header → lines → stock check → postings (the stored voucher's taken out, the voucher's
//   rows and monthly shares put in) → the kind's own work → the series' highest number
//
// A step a kind leaves empty is passed over. A refusal (data::refuse) anywhere rolls
// everything back and is handed to the caller with the control to focus.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/login_info.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/refusal.h"
#include "data/table_columns.h"
#include "ledger/voucher_posting.h"
#include "vouchers/voucher_kernel.h"

namespace quill::vouchers {

enum class VoucherOp { Add, Change, Delete };

// What every step of a kind is handed.
template <class V>
struct VoucherStep {
    data::Database& db;
    const app::LoginInfo& login;
    VoucherOp op;
    std::optional<V> stored;  // the voucher as it was (Change, Delete)
    bool adding() const { return op == VoucherOp::Add; }
    bool deleting() const { return op == VoucherOp::Delete; }
};

template <class V>
struct VoucherKind {
    using Step = VoucherStep<V>;

    // ---- tables and numbers
    // The header table, keyed by Co_Code, Co_Year and the serial. A kind without one (the
    // journal: its rows are the voucher) declares insertHeader and deleteLines instead.
    const data::Table<V>* header = nullptr;
    QString table;                    // the table whose rows a change or delete locks
    QString serialColumn = "Vch_No";  // the serial within company and year
    qint64 V::*serial = nullptr;      // where the voucher holds its serial
    QString V::*vch = nullptr;        // and its shown number
    QString vchField = "txt_Vch";     // the box of the shown number
    std::function<data::VoucherSeries(const Step&, const V&)> series;
    std::function<qint64(const Step&)> nextSerial;  // on Add without one
    std::function<bool(const Step&, const QString& vch, qint64 except)> vchTaken;
    std::function<std::optional<V>(const Step&, qint64 serial)> load;
    data::Refusal notFound =
        data::Refusal::of(data::Refusal::Kind::NotFound, "Not On Proper Record", "txt_Vch");

    // ---- checks (each refuses with data::refuse, naming the control)
    // Before the transaction, touching nothing: normalise the voucher and check its fields.
    std::function<void(const app::LoginInfo&, V&)> prepare;
    // In the books, after the stored voucher is loaded: accounts, lots, totals.
    std::function<void(Step&, V&)> check;
    std::function<void(Step&, const V& stored)> checkDelete;

    // ---- header and lines
    // Writes the header under the serial the voucher holds; false when the serial is taken.
    std::function<bool(Step&, const V&)> insertHeader;
    std::function<void(Step&, const V&)> writeLines;  // replaces the stored lines
    std::function<void(Step&, const V& stored)> deleteLines;
    // After the lines are written (on Delete: removed): the lots they move stay at zero or above.
    std::function<void(Step&, const V&)> checkStock;

    // ---- postings
    // Takes the stored voucher's ledger rows and monthly shares out.
    std::function<void(Step&, const V& stored)> unpost;
    // The voucher's rows and monthly shares; the kernel posts them (refused unless balanced).
    std::function<void(Step&, const V&, ledger::VoucherPosting&)> post;

    // ---- what is the kind's own (claims, completions), last before the series
    std::function<void(Step&, const V&)> own;
};

// What runVoucher hands back: the voucher as saved, the notices of numbers that moved on, or
// the refusal.
template <class V>
struct VoucherOutcome {
    std::optional<data::Refusal> error;
    V saved{};
    QStringList notices;
    bool ok() const { return !error.has_value(); }
};

namespace detail {
template <class V>
QVariantList keyOf(const VoucherKind<V>& k, const app::LoginInfo& login, qint64 serial) {
    (void)k;
    return {login.Co_Code, login.Co_Year, serial};
}
}  // namespace detail

// Adds or changes `v` (its serial and shown number in the members the kind names), or deletes
// the voucher of serial v.*serial. `proposedVch` is the number the program proposed on Add
// (one taken meanwhile moves on; a typed one taken is refused).
template <class V>
VoucherOutcome<V> runVoucher(data::Database& db, const app::LoginInfo& login,
                             const VoucherKind<V>& k, VoucherOp op, V v,
                             const QString& proposedVch = QString()) {
    VoucherOutcome<V> out;
    VoucherStep<V> step{db, login, op, std::nullopt};
    try {
        if (op != VoucherOp::Delete) {
            v.Co_Code = login.Co_Code;
            v.Co_Year = login.Co_Year;
            v.*k.vch = (v.*k.vch).trimmed();
            if (k.prepare) k.prepare(login, v);
        }
        data::UnitOfWork work(db);
        // lock
        const data::VoucherSeries series = k.series(step, v);
        const QString kept = data::lockSeries(db, series);
        const qint64 serial = v.*k.serial;
        if (op != VoucherOp::Add) {
            data::lockRows(db, k.table,
                           "Co_Code = ? AND Co_Year = ? AND " + k.serialColumn + " = ?",
                           detail::keyOf(k, login, serial));
            // load
            step.stored = k.load(step, serial);
            if (!step.stored) data::refuse(k.notFound);
        }
        const QVariantList key = detail::keyOf(k, login, serial);
        if (op == VoucherOp::Delete) {
            const V& stored = *step.stored;
            if (k.checkDelete) k.checkDelete(step, stored);
            if (k.unpost) k.unpost(step, stored);
            if (k.deleteLines) k.deleteLines(step, stored);
            if (k.header) db.exec(k.header->deleteSql(), key);
            if (k.checkStock) k.checkStock(step, stored);
            if (k.own) k.own(step, stored);
            data::keepSeriesHighest(db, series, kept, stored.*k.vch, QString());
            work.commit();
            out.saved = stored;
            return out;
        }
        // checks
        if (k.check) k.check(step, v);
        // number
        ShownNumber number(
            v.*k.vch, proposedVch, op == VoucherOp::Add,
            [&](const QString& vch) { return k.vchTaken(step, vch, step.adding() ? 0 : serial); },
            [&] { return data::Max_Vch(db, series); });
        number.claim(k.vchField);
        v.*k.vch = number.value();
        // header
        qint64 proposed = serial;
        if (op == VoucherOp::Add) {
            if (v.*k.serial <= 0) v.*k.serial = k.nextSerial(step);
            proposed = v.*k.serial;
            const QString taken = "SELECT 1 FROM " + k.table +
                                  " WHERE Co_Code = ? AND Co_Year = ? AND " + k.serialColumn +
                                  " = ?";
            v.*k.serial = data::claimFreeNumber(
                proposed, [&](qint64 s) { return db.exists(taken, detail::keyOf(k, login, s)); },
                [&](qint64 s) {
                    v.*k.serial = s;
                    if (k.insertHeader) return k.insertHeader(step, v);
                    return k.header->insertUnlessClash(db, v, detail::keyOf(k, login, s));
                },
                [&] {
                    number.claim(k.vchField);
                    v.*k.vch = number.value();
                });
        } else {
            if (k.unpost) k.unpost(step, *step.stored);
            if (k.header) k.header->update(db, v, key);
        }
        // lines
        if (k.writeLines) k.writeLines(step, v);
        if (k.checkStock) k.checkStock(step, v);
        // postings and monthly rows
        if (k.post) {
            ledger::VoucherPosting posting;
            k.post(step, v, posting);
            posting.post(db);
        }
        if (k.own) k.own(step, v);
        // series
        data::keepSeriesHighest(db, series, kept, step.stored ? (*step.stored).*k.vch : QString(),
                                v.*k.vch);
        work.commit();
        if (v.*k.serial != proposed)
            out.notices << movedNotice(QString::number(proposed), QString::number(v.*k.serial));
        if (number.moved()) out.notices << number.notice();
        out.saved = v;
    } catch (const data::Refused& r) {
        out.error = r.refusal;
    }
    return out;
}

}  // namespace quill::vouchers
