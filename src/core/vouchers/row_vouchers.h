#pragma once

// Vouchers whose rows are the voucher (the journal, bank and cash): no header table; every row
// repeats the header's columns under the voucher's key, and on Add the first row claims the
// serial. One declaration (rowsKind) gives such a kind its table, key, rows written and deleted
// and its database failures; loadRowVoucher reads one back.

#include <QSqlRecord>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "data/table_columns.h"
#include "ledger/voucher_posting.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_kind.h"

namespace quill::vouchers {

// A column of a part of S (the header or the row), as data::column declares it for the part.
template <class S, class Part, class M>
data::Column<S> columnOf(const QString& name, Part S::*part, M Part::*m) {
    const data::Column<Part> c = data::column(name, m);
    return {name, [c, part](const S& s) { return c.get(s.*part); },
            [c, part](S& s, const QVariant& x) { c.set(s.*part, x); }};
}

// One stored row: the voucher's header (without its rows), the row's place and the row; its
// columns are the header's (head), the place (Sr_No) and the row's (row).
template <class V, class Row>
struct RowRecord {
    V head;
    int Sr_No = 0;
    Row row;
    template <class M>
    static data::Column<RowRecord> head_(const QString& name, M V::*m) {
        return columnOf(name, &RowRecord::head, m);
    }
    template <class M>
    static data::Column<RowRecord> row_(const QString& name, M Row::*m) {
        return columnOf(name, &RowRecord::row, m);
    }
    static data::Column<RowRecord> place() { return data::column("Sr_No", &RowRecord::Sr_No); }
};

// The rows of `v` from `first` on, under the voucher's key; with `claim` only the first row,
// false when the key is taken.
template <class V, class Row>
bool insertRowRecords(data::Database& db, const data::Table<RowRecord<V, Row>>& t, const V& v,
                      const QVariantList& key, size_t first, bool claim) {
    RowRecord<V, Row> s{v, 0, {}};
    s.head.rows.clear();
    std::vector<QVariantList> rows;
    for (size_t i = first; i < (claim ? first + 1 : v.rows.size()); ++i) {
        s.Sr_No = int(i) + 1;
        s.row = v.rows[i];
        if (claim) return t.insertUnlessClash(db, s, key);
        rows.push_back(t.insertValues(s, key));
    }
    t.insertAll(db, rows);
    return true;
}

// A kind over the row table `t` (keyed Co_Code, Co_Year, the book's columns, the serial).
// `book` gives the voucher's values of the book's columns. A delete that a foreign key refuses
// says `referenced(stored)` (default "You Can`t Delete This Record"); another failure "Saving
// the voucher failed: …" (or "Deleting …").
template <class V, class F, class Row>
VoucherKind<V, F> rowsKind(const data::Table<RowRecord<V, Row>>& t,
                           std::function<QVariantList(const V&)> book = {},
                           std::function<QString(const V&)> referenced = {}) {
    using Step = VoucherStep<V, F>;
    VoucherKind<V, F> k;
    k.table = t.name();
    k.serialColumn = t.keys().back();
    k.bookColumns = t.keys().mid(2, t.keys().size() - 3);
    k.book = book;
    k.serial = &V::Vch_No;
    k.vch = &V::Vch;
    k.notFound = Refusal::of(Refusal::Kind::NotFound, "Not On Proper Record");
    auto key = [book](const V& v) {
        QVariantList key{v.Co_Code, v.Co_Year};
        if (book) key << book(v);
        return key << v.Vch_No;
    };
    k.insertHeader = [&t, key](Step& s, const V& v) {
        return insertRowRecords(s.db, t, v, key(v), 0, true);
    };
    k.writeLines = [&t, key](Step& s, const V& v) {
        if (!s.adding()) s.db.exec(t.deleteSql(), key(v));
        insertRowRecords(s.db, t, v, key(v), s.adding() ? 1 : 0, false);
    };
    k.deleteLines = [&t, key](Step& s, const V& stored) { s.db.exec(t.deleteSql(), key(stored)); };
    k.failure = [referenced](const Step& s, const DbError& e) {
        if (s.deleting() && e.kind() == DbError::Kind::ForeignKey)
            return Refusal::of(Refusal::Kind::Referenced,
                               referenced && s.stored ? referenced(*s.stored) : kCantDelete);
        return failedStep(s.deleting() ? "Deleting the voucher" : "Saving the voucher", e);
    };
    return k;
}

// The stored voucher of `key` (the table's key), its rows in order with their accounts' names;
// the key's own members are the caller's to set.
template <class V, class Row>
std::optional<V> loadRowVoucher(data::Database& db, const data::Table<RowRecord<V, Row>>& t,
                                const QVariantList& key) {
    const auto records =
        db.rows(t.selectSql(t.keys().join(" = ? AND ") + " = ? ORDER BY Sr_No"), key);
    if (records.empty()) return std::nullopt;
    V v;
    std::vector<Row> rows;
    for (const QSqlRecord& r : records) {
        RowRecord<V, Row> s;
        t.read(r, s);
        s.row.Ac_Name = data::text(
            db.scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = ?", {s.row.Code_Ac}));
        rows.push_back(s.row);
        v = std::move(s.head);
    }
    v.rows = std::move(rows);
    v.Co_Code = key.front().toInt();
    v.Co_Year = key.at(1).toString();
    v.Vch_No = key.back().toLongLong();
    return v;
}

// Header checks the row vouchers share: a shown number, a date in the year, the header's
// account; `rows` keeps the rows with an account (their first narration line ended by a
// space), refusing a voucher without one.
template <class V>
void checkRowVoucher(const app::LoginInfo& login, V& v, qint64 account, const QString& noAccount,
                     const std::function<void()>& more = {}) {
    checkNumberAndDate(login, v.Vch, v.Vch_Date, "DVch_Date");
    if (account == 0) refuse(noAccount, "Txt_Ac_Code");
    if (more) more();
    if (v.rows.empty() || !v.rows.front().hasAccount())
        refuse(" Atleast one Item must be entered ", "MSF1", 0);
}
template <class Row>
void keepRowsWithAccount(std::vector<Row>& rows) {
    std::erase_if(rows, [](const Row& r) { return !r.hasAccount(); });
    for (Row& r : rows) r.Vch_Desc = r.Vch_Desc.trimmed() + " ";
}
// The sum of the rows with an account.
template <class Row>
data::Money rowsTotal(const std::vector<Row>& rows) {
    data::Money sum;
    for (const Row& r : rows)
        if (r.hasAccount()) sum += r.Vch_Amt;
    return sum;
}
// Each row's account exists.
template <class Row>
void checkRowAccounts(data::Database& db, const std::vector<Row>& rows) {
    for (int i = 0; i < int(rows.size()); ++i)
        if (!db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {rows[size_t(i)].Code_Ac}))
            refuse(QString("Account %1 Not Found").arg(rows[size_t(i)].Code_Ac), "A/c Code", i);
}

}  // namespace quill::vouchers
