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
#include <variant>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/kept_stock.h"
#include "data/money.h"
#include "data/numbering.h"
#include "data/refusal.h"
#include "data/table_columns.h"
#include "ledger/voucher_posting.h"
#include "vouchers/voucher_kernel.h"

namespace quill::vouchers {

// The words every kind's declaration speaks.
using data::Database;
using data::DbError;
using data::Money;
using data::Refusal;
using data::refuse;
inline constexpr const char* kCantDelete = "You Can`t Delete This Record";

enum class VoucherOp { Add, Change, Delete };
// The operation of a store's save mode (its Add, or a change).
template <class Mode>
VoucherOp addOrChange(Mode mode) {
    return mode == Mode::Add ? VoucherOp::Add : VoucherOp::Change;
}

// What every step of a kind is handed. `Figures` are what the kind's checks work out and its
// later steps use (a bill's totals).
template <class V, class Figures = std::monostate>
struct VoucherStep {
    data::Database& db;
    const app::LoginInfo& login;
    VoucherOp op;
    std::optional<V> stored;  // the voucher as it was (Change, Delete)
    std::vector<int> lineAt;  // each kept line's place on the form, for refusals (see prepare)
    QString what;             // the step under way, for "<step> failed: ..." (a kind may refine)
    Figures figures{};
    bool adding() const { return op == VoucherOp::Add; }
    bool deleting() const { return op == VoucherOp::Delete; }
};

template <class V, class Figures = std::monostate>
struct VoucherKind {
    using Step = VoucherStep<V, Figures>;

    // ---- tables and numbers
    // The header table, keyed by Co_Code, Co_Year and the serial. A kind without one (the
    // journal: its rows are the voucher) declares insertHeader and deleteLines instead.
    const data::Table<V>* header = nullptr;
    QString table;  // the table whose rows a change or delete locks
    QString serialColumn = "Vch_No";
    // A table that holds several books (bank and cash, receipts and payments): the columns
    // between Co_Year and the serial in its key, and the voucher's values of them.
    QStringList bookColumns;
    std::function<QVariantList(const V&)> book;  // the serial within company and year
    qint64 V::*serial = nullptr;                 // where the voucher holds its serial
    QString V::*vch = nullptr;                   // and its shown number
    QString vchField = "txt_Vch";                // the box of the shown number
    // A kind whose number is its own (the account sale's, drawn from its records) neither locks
    // nor keeps a number series.
    bool keepsSeries = true;
    // A kind without a series of a stock table whose save meets a stock save's rows (the account
    // sale: its consignment's records, and a Part A/c. writes stock) takes the company's stock
    // lock first all the same, so that it locks in the order every stock save does.
    bool takesStockLock = false;
    // On Add the header's unique index on the shown number refuses a taken one, so the number
    // is claimed only when the insert meets it (one look-up less).
    bool claimOnInsert = false;
    QString noun = "voucher";
    // A save whose amounts leave the money range is refused with "Total Amount Is Too Large"
    // on this control (empty: the overflow goes to the caller).
    QString overflowField;  // in the names of the steps ("Saving the voucher header")
    // The stored voucher of a serial, as the store reads it.
    std::optional<V> (*load)(data::Database&, int Co_Code, const QString& Co_Year,
                             qint64 serial) = nullptr;
    std::function<std::optional<V>(const Step&, const V& key)> loadBook;  // in a book
    // The number series, the next serial and whether another voucher has a shown number: by
    // default the series named as the table, the serials and numbers of the table in the year
    // (nextSerialIn, vchTakenIn).
    std::function<data::VoucherSeries(const Step&, const V&)> series;
    std::function<qint64(const Step&, const V&)> nextSerial;
    std::function<bool(const Step&, const V&, const QString& vch, qint64 except)> vchTaken;
    data::Refusal notFound =
        data::Refusal::of(data::Refusal::Kind::NotFound, "Not On Proper Record", "txt_Vch");

    // Declares the header table with the voucher's serial and shown-number members and its
    // load: the table a change locks and the serial column come from the header's name and last
    // key.
    void headed(const data::Table<V>& t, qint64 V::*serialMember, QString V::*vchMember,
                std::optional<V> (*loader)(data::Database&, int, const QString&, qint64)) {
        header = &t;
        table = t.name();
        serialColumn = t.keys().back();
        serial = serialMember;
        vch = vchMember;
        load = loader;
    }

    // ---- checks (each refuses with data::refuse, naming the control)
    // Before the transaction, touching nothing: normalise the voucher, check its fields, keep
    // the lines that count (and note their places in Step::lineAt).
    std::function<void(Step&, V&)> prepare;
    // In the books, after the stored voucher is loaded: accounts, lots, totals.
    std::function<void(Step&, V&)> check;
    std::function<void(Step&, const V& stored)> checkDelete;

    // ---- header and lines
    // Writes the header under the serial the voucher holds; false when the serial is taken.
    std::function<bool(Step&, const V&)> insertHeader;
    std::function<void(Step&, const V&)> updateHeader;  // on Change (default: header->update)
    std::function<void(Step&, V&)> writeLines;  // replaces the stored lines (may number lots)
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

    // A database failure: the refusal to hand back (Step::what names the step), or none to let
    // it go to the caller.
    std::function<std::optional<data::Refusal>(const Step&, const data::DbError&)> failure;
};

// What runVoucher hands back: the voucher as saved, the notices of numbers that moved on, or
// the refusal.
template <class V, class Figures = std::monostate>
struct VoucherOutcome {
    std::optional<data::Refusal> error;
    V saved{};
    Figures figures{};
    qint64 proposedSerial = 0;  // the serial first tried on Add
    QStringList notices;
    bool ok() const { return !error.has_value(); }
    // A store's result of the refusal, the voucher as saved and the notices.
    template <class R>
    R result() const {
        return {error, saved, notices};
    }
};

namespace detail {
// The key of the voucher's rows, and its condition.
template <class V, class F>
QVariantList keyOf(const VoucherKind<V, F>& k, const app::LoginInfo& login, const V& v,
                   qint64 serial) {
    QVariantList key{login.Co_Code, login.Co_Year};
    if (k.book) key << k.book(v);
    return key << serial;
}
template <class V, class F>
QString keyWhere(const VoucherKind<V, F>& k) {
    QString where = "Co_Code = ? AND Co_Year = ? AND ";
    for (const QString& c : k.bookColumns) where += c + " = ? AND ";
    return where + k.serialColumn + " = ?";
}
}  // namespace detail

// Adds or changes `v` (its serial and shown number in the members the kind names), or deletes
// the voucher of serial v.*serial. `proposedVch` is the number the program proposed on Add
// (one taken meanwhile moves on; a typed one taken is refused).
template <class V, class F>
VoucherOutcome<V, F> runVoucher(data::Database& db, const app::LoginInfo& login,
                                const VoucherKind<V, F>& k, VoucherOp op, V v,
                                const QString& proposedVch = QString()) {
    VoucherOutcome<V, F> out;
    VoucherStep<V, F> step{db, login, op, std::nullopt, {}, {}, {}};
    const bool deleting = op == VoucherOp::Delete;
    try {
        if (!deleting) {
            v.Co_Code = login.Co_Code;
            v.Co_Year = login.Co_Year;
            v.*k.vch = (v.*k.vch).trimmed();
            if (k.prepare) k.prepare(step, v);
        }
        data::UnitOfWork work(db);
        // lock
        step.what = (deleting ? "Reading the " : "Checking the ") + k.noun;
        const data::VoucherSeries series =
            k.series ? k.series(step, v)
                     : data::VoucherSeries(k.table, k.table, login.Co_Code, login.Co_Year);
        if (k.takesStockLock) data::lockKeptStock(db, login.Co_Code);
        const QString kept = k.keepsSeries ? data::lockSeries(db, series) : QString();
        const qint64 serial = v.*k.serial;
        const QVariantList key = detail::keyOf(k, login, v, serial);
        if (op != VoucherOp::Add) {
            data::lockRows(db, k.table, detail::keyWhere(k), key);
            // load
            step.stored =
                k.loadBook ? k.loadBook(step, v) : k.load(db, login.Co_Code, login.Co_Year, serial);
            if (!step.stored) data::refuse(k.notFound);
        }
        if (deleting) {
            const V& stored = *step.stored;
            if (k.checkDelete) k.checkDelete(step, stored);
            step.what = "Taking the " + k.noun + " out of the ledger";
            if (k.unpost) k.unpost(step, stored);
            step.what = "Deleting the " + k.noun + " lines";
            if (k.deleteLines) k.deleteLines(step, stored);
            step.what = "Deleting the " + k.noun;
            if (k.header) db.exec(k.header->deleteSql(), key);
            if (k.checkStock) k.checkStock(step, stored);
            if (k.own) k.own(step, stored);
            if (k.keepsSeries) data::keepSeriesHighest(db, series, kept, stored.*k.vch, QString());
            step.what = "Committing the " + k.noun;
            work.commit();
            out.saved = stored;
            return out;
        }
        // checks
        if (k.check) k.check(step, v);
        // number
        ShownNumber number(
            v.*k.vch, proposedVch, op == VoucherOp::Add,
            [&](const QString& vch) {
                const qint64 except = step.adding() ? 0 : serial;
                return k.vchTaken ? k.vchTaken(step, v, vch, except)
                                  : vchTakenIn(db, k.table, k.serialColumn, login.Co_Code,
                                               login.Co_Year, vch, except);
            },
            [&] { return data::Max_Vch(db, series); });
        if (!step.adding() || !k.claimOnInsert) {
            number.claim(k.vchField);
            v.*k.vch = number.value();
        }
        // header
        step.what = "Saving the " + k.noun + " header";
        out.proposedSerial = serial;
        if (step.adding()) {
            if (v.*k.serial <= 0)
                v.*k.serial = k.nextSerial ? k.nextSerial(step, v)
                                           : nextSerialIn(db, k.table, k.serialColumn,
                                                          login.Co_Code, login.Co_Year);
            out.proposedSerial = v.*k.serial;
            const QString taken = "SELECT 1 FROM " + k.table + " WHERE " + detail::keyWhere(k);
            v.*k.serial = data::claimFreeNumber(
                out.proposedSerial,
                [&](qint64 s) { return db.exists(taken, detail::keyOf(k, login, v, s)); },
                [&](qint64 s) {
                    v.*k.serial = s;
                    if (k.insertHeader) return k.insertHeader(step, v);
                    return k.header->insertUnlessClash(db, v, detail::keyOf(k, login, v, s));
                },
                [&] {
                    number.claim(k.vchField);
                    v.*k.vch = number.value();
                });
        } else {
            step.what = "Taking the stored " + k.noun + " out of the ledger";
            if (k.unpost) k.unpost(step, *step.stored);
            step.what = "Saving the " + k.noun + " header";
            if (k.updateHeader)
                k.updateHeader(step, v);
            else if (k.header)
                k.header->update(db, v, key);
        }
        // lines
        step.what = "Writing the " + k.noun + " lines";
        if (k.writeLines) k.writeLines(step, v);
        if (k.checkStock) k.checkStock(step, v);
        // postings and monthly rows
        step.what = "Posting the " + k.noun;
        if (k.post) {
            ledger::VoucherPosting posting;
            k.post(step, v, posting);
            posting.post(db);
        }
        if (k.own) k.own(step, v);
        // series
        if (k.keepsSeries)
            data::keepSeriesHighest(db, series, kept,
                                    step.stored ? (*step.stored).*k.vch : QString(), v.*k.vch);
        step.what = "Committing the " + k.noun;
        work.commit();
        if (v.*k.serial != out.proposedSerial)
            out.notices << movedNotice(QString::number(out.proposedSerial),
                                       QString::number(v.*k.serial));
        if (number.moved()) out.notices << number.notice();
        out.saved = v;
        out.figures = step.figures;
    } catch (const data::Refused& r) {
        out.error = r.refusal;
    } catch (const data::MoneyOverflow&) {
        if (k.overflowField.isEmpty() || deleting) throw;
        out.error = data::Refusal::invalid("Total Amount Is Too Large", k.overflowField);
    } catch (const data::DbError& e) {
        if (!k.failure) throw;
        out.error = k.failure(step, e);
        if (!out.error) throw;
    }
    return out;
}

// Deletes the voucher of a serial (a kind whose series names no book).
template <class V, class F>
std::optional<data::Refusal> deleteVoucher(data::Database& db, const app::LoginInfo& login,
                                           const VoucherKind<V, F>& k, qint64 serial) {
    V v;
    v.*k.serial = serial;
    return runVoucher(db, login, k, VoucherOp::Delete, v).error;
}

}  // namespace quill::vouchers
