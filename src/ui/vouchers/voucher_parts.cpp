/*
 * Builds the pieces the voucher windows share: widgets sized in twips, date text read and written,
 * the browse and button rows made from a RecordForm's standard buttons, and lookups of accounts,
 * gardens and grades. Each lookup runs its database read through coreCall, so a DbError becomes a
 * warning and an empty result instead of an exception. When a code is not found, the lookups fall
 * back to a help list. For gardens and grades, a Yes answer opens the quick-add when the user's
 * menu rights allow it. gardenOrNew and gradeOrNew both take the one path through foundOrNew.
 */
#include "ui/vouchers/voucher_parts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlRecord>

#include "app/menu_rights.h"
#include "app/session.h"
#include "masters/accounts.h"
#include "ui/forms/amounts.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/record_form.h"
#include "ui/vouchers/purchase_quick_add.h"
#include "vouchers/consignment.h"

namespace quill::ui {

namespace {

// dateText writes with this format and shownDate reads with it, so a date the window wrote is
// always read back; typedDate accepts more formats.
const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

// A garden or grade code not in its master: the code named, the list offered first (No, the
// default), adding it to the master on Yes.
QString notFoundAddNew(const char* kind, const QString& code) {
    // %1 stands three times and %2 twice, and arg with two strings fills every occurrence: kind
    // "Garden" and code "AB" give "Garden \"AB\" Is Not In The Garden Master." and so on.
    return QStringLiteral(
               "%1 \"%2\" Is Not In The %1 Master.\nNo: Choose From The List.\n"
               "Yes: Add \"%2\" As A New %1.")
        .arg(QLatin1String(kind), code);
}

// The master's record of `typed`; else the question, then the quick-add or the list.
template <class Record, class Find, class QuickAdd>
std::optional<Record> foundOrNew(QWidget* window, app::Session& session, const QString& typed,
                                 const char* kind, const QString& menuEntry,
                                 const QString& helpMode, Find find, QuickAdd quickAdd) {
    std::optional<Record> record;
    const QString title = window->windowTitle();
    // A failed read returns nothing without asking the question.
    if (!coreCall(window, title, [&] { record = find(session.db(), typed); })) return {};
    if (record) return record;
    // No is the default button, so Enter goes to the list. On Yes without the right to use the
    // menu entry, the record stays empty and nothing is offered.
    if (Messages::question(window, title, notFoundAddNew(kind, typed), QMessageBox::No)) {
        if (app::mayUseEntry(session.db(), session.login(), menuEntry)) {
            record = quickAdd(window, session, typed);
            window->window()->activateWindow();  // back from the master's window
        }
    } else {
        // The list opens already filtered by what was typed; a Help_Code of 0 means nothing was
        // chosen.
        const HelpResult r = showCodeHelp(window, session, helpMode, typed);
        // Record is built by aggregate order, so its first three fields must take the code,
        // Help_Text2 and Help_Text in that order.
        if (r.Help_Code != 0) record = Record{r.Help_Code, r.Help_Text2, r.Help_Text};
    }
    return record;
}

}  // namespace

QLineEdit* twipsBox(const QString& name, int maxLength, int widthTwips, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    // Only the width is fixed; maxLength limits typing, not the size shown.
    e->setFixedWidth(twipsToPixels(widthTwips));
    return e;
}

QGroupBox* namedGroup(const QString& title, const QString& name, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    return box;
}

QGridLayout* groupGrid(QWidget* group, int horizontalSpacing) {
    auto* g = new QGridLayout(group);
    g->setHorizontalSpacing(horizontalSpacing);
    g->setVerticalSpacing(6);
    return g;
}

QLabel* rightCaption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* sunkenName(const QString& name, QWidget* parent, int widthTwips) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l->setMinimumWidth(twipsToPixels(widthTwips));
    return l;
}

QWidget* sideBySide(QWidget* parent, std::initializer_list<QWidget*> widgets, int spacing,
                    bool stretch) {
    auto* w = new QWidget(parent);
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(spacing);
    for (QWidget* x : widgets) {
        // Reparenting moves each widget into the row, whatever parent it was made with.
        x->setParent(w);
        lay->addWidget(x);
    }
    if (stretch) lay->addStretch(1);
    return w;
}

void chainTabOrder(const QList<QWidget*>& chain) {
    // The i + 1 < size bound makes an empty or one-widget chain do nothing; [a, b, c] sets a→b and
    // then b→c.
    for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(kDateFormat) : QString();
}

QDate typedDate(const QString& text) {
    // The formats are tried in order and the first that parses wins; the text is trimmed before
    // each try.
    for (const char* f : {"dd-MM-yyyy", "d-M-yyyy", "dd/MM/yyyy", "d/M/yyyy", "ddMMyyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

QDate dateInYear(const app::LoginInfo& login, const QDate& today) {
    // Both ends are inclusive. A today before Op_Date also gives Cl_Date, not the opening day.
    return today >= login.Op_Date && today <= login.Cl_Date ? today : login.Cl_Date;
}

QDate shownDate(const QLineEdit* box) {
    // Only the exact window format is read, so text typed in another format gives an invalid date
    // here.
    return QDate::fromString(box->text().trimmed(), kDateFormat);
}

void loadGridRows(GridEditor* grid, const QList<QStringList>& rows) {
    // An empty list removes every row instead of loading nothing.
    if (rows.isEmpty())
        grid->removeAllRows();
    else
        grid->loadRows(rows);
}

BrowseRow buildBrowseRow(RecordForm* form) {
    BrowseRow b;
    b.layout = new QHBoxLayout;
    QPushButton* first = form->createButton(RecordForm::StandardButton::First);
    QPushButton* last = form->createButton(RecordForm::StandardButton::Last);
    b.scan = form->createScrollBar();
    b.scan->setMinimumWidth(twipsToPixels(4500));
    b.position = new QLabel(form);
    b.position->setObjectName(QStringLiteral("Lbl_ScanCode"));
    b.position->setMinimumWidth(twipsToPixels(2800));
    b.layout->addWidget(first);
    b.layout->addWidget(b.scan, 1);
    b.layout->addWidget(last);
    b.layout->addSpacing(12);
    b.layout->addWidget(b.position);
    b.layout->addStretch(1);
    return b;
}

QHBoxLayout* buildEntryButtons(RecordForm* form) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    using B = RecordForm::StandardButton;
    // The stretches on both sides centre the seven buttons in this fixed order.
    for (B b : {B::Add, B::Change, B::Save, B::Cancel, B::Delete, B::Find, B::Exit}) {
        QPushButton* button = form->createButton(b);
        button->setMinimumWidth(twipsToPixels(1300));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    return buttons;
}

ButtonRow buildButtonRow(RecordForm* form, const QList<QPushButton*>& own) {
    ButtonRow r;
    r.widget = new QWidget(form);
    r.layout = new QHBoxLayout(r.widget);
    r.layout->setContentsMargins(0, 0, 0, 0);
    r.layout->setSpacing(6);
    using B = RecordForm::StandardButton;
    for (B b : {B::Add, B::Change, B::Save, B::Cancel, B::Delete, B::Find, B::Exit}) {
        QPushButton* p = form->createButton(b, r.widget);
        p->setMinimumWidth(twipsToPixels(1150));
        r.layout->addWidget(p);
    }
    // The window's own buttons are chained on Tab starting from Exit, in the order given.
    QWidget* before = form->button(B::Exit);
    for (QPushButton* p : own) {
        p->setParent(r.widget);
        p->setMinimumWidth(twipsToPixels(1150));
        r.layout->addWidget(p);
        QWidget::setTabOrder(before, p);  // made before the row: Tab still reaches it after Exit
        before = p;
    }
    r.layout->addSpacing(16);
    QPushButton* first = form->createButton(B::First, r.widget);
    r.scan = form->createScrollBar(r.widget);
    r.scan->setMinimumWidth(twipsToPixels(2400));
    QPushButton* last = form->createButton(B::Last, r.widget);
    r.layout->addWidget(first);
    r.layout->addWidget(r.scan, 1);
    r.layout->addWidget(last);
    r.position = new QLabel(r.widget);
    r.position->setObjectName(QStringLiteral("Lbl_Record"));
    // The minimum width is measured from the longest expected position text plus 8 pixels, so that
    // text fits.
    r.position->setMinimumWidth(
        form->fontMetrics().horizontalAdvance(QStringLiteral("Record 8888(New) of 8888")) + 8);
    r.layout->addWidget(r.position);
    return r;
}

std::optional<HelpResult> accountOrChosen(QWidget* window, app::Session& session, qint64 code,
                                          const QString& helpMode, int type, bool anyType) {
    // A code of 0 or less skips the lookup and goes straight to the list.
    if (code > 0) {
        std::optional<masters::Account> account;
        if (!coreCall(window, window->windowTitle(),
                      [&] { account = masters::findAccount(session.db(), code); }))
            return {};
        // An account of the wrong type is handled as if not found and falls through to the list;
        // type 0 or anyType accepts any type.
        if (account && (anyType || type == 0 || account->Ac_Type == type)) {
            HelpResult found;
            found.Help_Code = code;
            found.Help_Text = account->Ac_Name;
            return found;
        }
    }
    // The list is opened with the type, so a narrowed mode can offer only that type; closing it
    // without a choice gives nothing.
    const HelpResult chosen = showHelp(window, session, helpMode, type);
    if (chosen.Help_Code == 0) return {};
    return chosen;
}

QString storedAccountName(app::Session& session, qint64 code) {
    // Code 0 means no account and shows nothing rather than the not-found marker.
    if (code == 0) return QString();
    try {
        if (auto a = masters::findAccount(session.db(), code)) return a->Ac_Name;
    } catch (const data::DbError&) {
    }
    return QStringLiteral("### Not Found ###");
}

std::optional<masters::Garden> gardenOrNew(QWidget* window, app::Session& session,
                                           const QString& typed) {
    // M104 is the menu entry whose right gates the garden quick-add; the lookup matches on the
    // garden's short name.
    return foundOrNew<masters::Garden>(window, session, typed, "Garden", QStringLiteral("M104"),
                                       QStringLiteral("GARDEN"), masters::findGardenByShortName,
                                       quickAddGarden);
}

std::optional<masters::Grade> gradeOrNew(QWidget* window, app::Session& session,
                                         const QString& typed) {
    // M105 gates the grade quick-add; grades are found by their code.
    return foundOrNew<masters::Grade>(window, session, typed, "Grade", QStringLiteral("M105"),
                                      QStringLiteral("GRADE"), masters::findGradeByCode,
                                      quickAddGrade);
}

}  // namespace quill::ui
