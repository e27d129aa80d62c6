/*
 * Builds a scratch database holding one company year (04-05), two banks, petty cash, two parties
 * and an estate, signs in as ADMINISTRATOR, and gives window tests helpers to open a voucher
 * window on it, read and drive its boxes, and query the money tables. prepare must succeed before
 * any other helper is used, since session() and login() dereference the session it creates.
 * MoneyWindow prepares on SQLite only, and MoneyWindowEngines prepares on each parameterised
 * dialect, skipping the test when that engine is not available. storeCashBank seeds vouchers
 * written through the core, and snapshot captures the tables so a test can check that nothing
 * changed.
 */
#pragma once

// A small set of books for the bank, cash and journal windows: a company and year, two banks,
// a few parties; the window under test opened on it and driven by keys (window_test_support.h).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>

#include "app/session.h"
#include "support/test_database.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"
#include "ui/forms/voucher_form.h"
#include "vouchers/cash_bank.h"
#include "vouchers/journal.h"
#include "window_test_support.h"

namespace quill::test {

// Account codes shared by prepare's inserts and the tests; prepare inserts no Acct_Mast row for
// kCashAc.
constexpr int kCashAc = 1;
constexpr int kStateBank = 601;
constexpr int kCityBank = 602;
constexpr int kBlenders = 201;
constexpr int kPackers = 202;
constexpr int kEstates = 101;
constexpr int kPettyCash = 31;

class MoneyWindowBase {
  protected:
    std::unique_ptr<test::TestDatabase> database;
    std::unique_ptr<app::Session> sessionPtr;
    ui::MessageRecorder messages;
    // The window under test is owned here, so a second open deletes the first window and each test
    // works on one window at a time.
    std::unique_ptr<ui::VoucherForm> w;

    data::Database& db() { return database->db(); }
    app::Session& session() { return *sessionPtr; }
    const app::LoginInfo& login() { return session().login(); }

    // Returns false when the test database reports itself unavailable, leaving sessionPtr null;
    // callers skip or fail the test before touching session().
    bool prepare(data::Dialect dialect) {
        database = std::make_unique<test::TestDatabase>(dialect);
        if (!database->available()) return false;
        sessionPtr =
            std::make_unique<app::Session>(database->db(), data::DataFolder(database->folder()));
        app::LoginInfo& l = session().login();
        l.Co_Code = 1;
        l.Co_Name = "TEST TRADERS";
        l.Co_Year = "04-05";
        l.Op_Date = QDate(2004, 4, 1);
        l.Cl_Date = QDate(2005, 3, 31);
        l.Uid = 1;
        l.Usr_Name = "ADMINISTRATOR";
        l.Fifo = true;
        // The company row takes the same opening and closing dates as the login, bound as
        // parameters converted by data::dateValue rather than written into the SQL text.
        db().exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (1, "
            "'04-05', 'TEST TRADERS', ?, ?)",
            {data::dateValue(l.Op_Date), data::dateValue(l.Cl_Date)});
        // Each account is its own Mcode (see account); the two banks share group 2 and type 6 and
        // differ only in code, name and city.
        account(kStateBank, "STATE BANK OF INDIA", 2, 6, "SILIGURI");
        account(kCityBank, "UNITED BANK", 2, 6, "JALPAIGURI");
        account(kPettyCash, "PETTY CASH", 1, 5, "");
        account(kBlenders, "CITY BLENDERS", 7, 2, "KOLKATA");
        account(kPackers, "HILL PACKERS", 7, 2, "SILIGURI");
        account(kEstates, "HILL ESTATES", 5, 3, "JORHAT");
        return true;
    }

    void account(int code, const char* name, int group, int type, const char* city) {
        // Every account gets Status '0', Duedays 30 and an Mcode equal to its code; only code,
        // name, group, type and city vary per call.
        db().exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, Duedays, "
            "City) VALUES (?, ?, ?, '0', ?, ?, 30, ?)",
            {code, QString(name), group, code, type, QString(city)});
    }

    template <class Window, class... Args>
    Window* open(Args&&... args) {
        // The session is always the first constructor argument, and the rest are forwarded; today
        // is then pinned to 10 May 2004, inside the 04-05 year, so date defaults do not depend on
        // the real clock.
        auto* window = new Window(session(), std::forward<Args>(args)...);
        w.reset(window);
        w->setToday(QDate(2004, 5, 10));
        // A window that fails to show is recorded as a failure but not aborted, and the pointer is
        // still returned.
        EXPECT_TRUE(test::showWindow(w.get()));
        return window;
    }

    template <class T = QWidget>
    T* get(const QString& name) {
        // A missing child is reported as a failure and null is returned, so a caller that
        // dereferences the result should expect a crash in that case.
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& name) {
        // Looks for a label, then a line edit, then a combo box under the name; the first kind
        // found wins, so a label sharing a box's name hides that box.
        if (auto* l = w->findChild<QLabel*>(name)) return l->text();
        if (auto* e = w->findChild<QLineEdit*>(name)) return e->text();
        if (auto* c = w->findChild<QComboBox*>(name)) return c->currentText();
        ADD_FAILURE() << "no box " << name.toStdString();
        return {};
    }
    QString focusName() const { return test::focusName(); }
    void keys(const QString& typed) { test::typeKeys(typed); }
    void alt(Qt::Key key) { test::pressAccessKey(w.get(), key); }
    ui::GridEditor* grid() { return w->grid(); }
    QString cell(int row, int column) { return grid()->cell(row, column); }

    qint64 count(const QString& sql, const QVariantList& params = {}) {
        // Both helpers read the first value of the query, converted by data::toInt or
        // Money::fromVariant.
        return data::toInt(db().scalar(sql, params));
    }
    data::Money money(const QString& sql, const QVariantList& params = {}) {
        return data::Money::fromVariant(db().scalar(sql, params));
    }
    // Parses decimal text such as "120.25" into Money for comparisons.
    static data::Money m(const char* text) { return data::Money::val(text); }

    // Every row of the money tables, as text, to compare before and after.
    QStringList snapshot() {
        // Each row becomes "table: field=value, ..." and the whole list is sorted, so two
        // snapshots compare equal whatever order the database returns rows in.
        QStringList out;
        for (const char* table : {"Tran_Data", "Trnj_Data", "Ledr_Data"})
            for (const QSqlRecord& r : db().rows(QString("SELECT * FROM %1").arg(table))) {
                QStringList values;
                for (int i = 0; i < r.count(); ++i)
                    values << r.fieldName(i) + "=" + r.value(i).toString();
                out << QString(table) + ": " + values.join(", ");
            }
        out.sort();
        return out;
    }

    // A voucher stored through the core, as another workstation would have.
    qint64 storeCashBank(const QString& book, const QString& sign, const QString& vch, QDate date,
                         qint64 bookAccount, std::vector<vouchers::CashBankRow> rows) {
        vouchers::CashBankVoucher v;
        v.Type = book;
        v.Sign = sign;
        v.Vch = vch;
        v.Vch_Date = date;
        v.Cb_Code = bookAccount;
        v.rows = std::move(rows);
        // Saved in Add mode with the fixture login, as the core would save it; a refused save is
        // reported with the core's message, and the returned Vch_No is whatever r.saved holds.
        const auto r = vouchers::saveCashBank(db(), login(), v, vouchers::CashBankMode::Add);
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message.toStdString() : "");
        return r.saved.Vch_No;
    }
    static vouchers::CashBankRow row(qint64 account, const char* amount, const char* narration = "",
                                     const char* cheque = "") {
        // Narration and cheque default to empty strings.
        vouchers::CashBankRow r;
        r.Code_Ac = account;
        r.Vch_Amt = data::Money::val(amount);
        r.Vch_Desc = narration;
        r.Chq_No = cheque;
        return r;
    }

    // Saves the picture of the window when QUILL_SCREENSHOT_DIR names a folder.
    void picture(const QString& file) {
        const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
        // Without the variable no picture is taken; otherwise the folder is created first so the
        // save can succeed.
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        EXPECT_TRUE(w->grab().save(QDir(dir).filePath(file)));
    }
};

struct MoneyWindow : MoneyWindowBase, ::testing::Test {
    void SetUp() override { ASSERT_TRUE(prepare(data::Dialect::SQLite)); }
};

struct MoneyWindowEngines : MoneyWindowBase, ::testing::TestWithParam<data::Dialect> {
    void SetUp() override {
        // An engine that cannot be reached skips the test with the database's own reason, rather
        // than failing it.
        if (!prepare(GetParam())) GTEST_SKIP() << database->skipReason().toStdString();
    }
};

}  // namespace quill::test
