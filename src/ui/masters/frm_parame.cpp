/*
 * Edits the account chosen for each parameter of one type (sale, GST or purchase, taken from the
 * utility mode), one grid row per parameter. load fills a five-column grid whose two hidden
 * columns hold the row keys, and a single line edit floats over the "AC Code" cell of the row
 * being edited. editRowCell moves that box, writeEditor copies its digits back into the cell, and
 * validateEditor resolves them against the accounts or the "ACCOUNT" lookup. m_moving marks
 * current-cell changes made by the code so that onCurrentCellChanged ignores them. save sends
 * every row to masters::saveParameters, and closing posts dropMainMenuOpen("M6").
 */
#include "ui/masters/frm_parame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/session.h"
#include "masters/accounts.h"
#include "masters/parameters.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/dialog_keys.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/forms/record_form.h"
#include "ui/masters/frm_gst_rate.h"

namespace quill::ui {

namespace texts = masters::parameter_texts;

namespace {

// Window size in twips; twipsToPixels converts it for setFixedSize and for the room that
// fitDescriptions works out.
constexpr int kWidth = 8000;
constexpr int kHeight = 4800;

// The focused control takes the focus colour, as in the record windows.
const char* const kFocusStyle =
    "QLineEdit:focus, QPushButton:focus { background-color: rgb(187, 175, 243); }";

// Both the main Return key and the keypad Enter key count as Enter.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// The leading number of a text ("12A" is 12, "" is 0).
qint64 numberOf(const QString& text) {
    // Reads digits from the start and stops at the first non-digit, so "  42x7" trims to "42x7"
    // and gives 4, then 42. A text that starts with a letter gives 0, just as an empty one does.
    qint64 n = 0;
    for (QChar c : text.trimmed()) {
        if (!c.isDigit()) break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

// The cells are enabled and selectable but never editable, so text reaches the grid only through
// the floating box. Vertical centring is always added to the requested alignment.
QTableWidgetItem* cellItem(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

}  // namespace

FrmParame::FrmParame(app::Session& session, const QString& utilMode, QWidget* parent)
    : QDialog(parent), m_session(session), m_type(masters::parameterType(utilMode)) {
    setObjectName(QStringLiteral("FrmParame"));
    setWindowTitle(m_type == QLatin1String("SALE")  ? texts::kSalesCaption
                   : m_type == QLatin1String("GST") ? texts::kGstCaption
                                                    : texts::kPurchaseCaption);
    setStyleSheet(QString::fromLatin1(kFocusStyle));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("MsFlexPara"));
    m_grid->setColumnCount(5);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Code_Ac"),
                                       QStringLiteral("Description"), QStringLiteral("AC Code"),
                                       QStringLiteral("Account Name")});
    m_grid->setColumnHidden(ColCode, true);
    m_grid->setColumnHidden(ColCodeAc, true);
    m_grid->setColumnWidth(ColDescription, twipsToPixels(2500));
    m_grid->setColumnWidth(ColAcCode, twipsToPixels(900));
    m_grid->setColumnWidth(ColAcName, twipsToPixels(2400));
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 8 px, so the box set to a cell's rect fits
    // the row.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setTabKeyNavigation(false);
    m_grid->setWordWrap(false);
    // Key presses on the grid reach eventFilter before the table handles them.
    m_grid->installEventFilter(this);

    // The box is a child of the viewport, so visualItemRect coordinates can be used directly as
    // its geometry.
    m_editor = new QLineEdit(m_grid->viewport());
    m_editor->setObjectName(QStringLiteral("TxtPara"));
    // The box takes at most five characters, and the validator lets only digits through, with an
    // empty text allowed.
    m_editor->setMaxLength(5);
    m_editor->setFrame(false);
    m_editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_editor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_editor));
    m_editor->hide();
    m_editor->installEventFilter(this);

    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("Cmd_Save"));
    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit->setObjectName(QStringLiteral("Cmd_Exit"));
    for (QPushButton* b : {m_save, m_exit}) {
        // Without auto-default, Enter is not captured by a button; keyPressEvent passes it on
        // through pressFocusedButton.
        b->setAutoDefault(false);
        b->setMinimumWidth(twipsToPixels(1100));
    }

    auto* buttons = new QHBoxLayout;
    // Only the GST type gets the Rates button.
    if (m_type == QLatin1String("GST")) {
        // The rate table is kept in a window of its own.
        auto* rates = new QPushButton(QStringLiteral("&Rates"), this);
        rates->setObjectName(QStringLiteral("Cmd_Rates"));
        rates->setAutoDefault(false);
        rates->setMinimumWidth(twipsToPixels(1100));
        buttons->addWidget(rates);
        connect(rates, &QPushButton::clicked, this, &FrmParame::openRates);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(10);
    lay->addWidget(m_grid, 1);
    lay->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &FrmParame::save);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    // The lambda keeps the new cell and drops the previous row and column.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { onCurrentCellChanged(row, column); });
    // Resizing a column or scrolling vertically shifts the cell under the box, so the box is
    // placed again.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { placeEditor(); });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { placeEditor(); });

    // Runs last, once the grid, the box and the buttons exist.
    load();
}

void FrmParame::load() {
    std::vector<masters::Parameter> rows;
    try {
        // On a database error the warning is shown and rows stays empty, which leaves a grid with
        // no rows.
        rows = masters::loadParameters(m_session.db(), m_type);
    } catch (const data::DbError& e) {
        Messages::warning(this, windowTitle(), e.message());
    }
    // Keeps the setCurrentCell below from reaching onCurrentCellChanged and opening the box too
    // early.
    m_moving = true;
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const masters::Parameter& p = rows[size_t(r)];
        m_grid->setItem(r, ColCode, cellItem(QString::number(p.Code)));
        m_grid->setItem(r, ColCodeAc, cellItem(QString::number(p.Code_Ac)));
        m_grid->setItem(r, ColDescription, cellItem(p.Description));
        // Code and name are shown only when the account exists; the hidden Code_Ac column keeps
        // the stored code either way.
        m_grid->setItem(r, ColAcCode,
                        cellItem(p.accountExists ? QString::number(p.Code_Ac) : QString()));
        m_grid->setItem(r, ColAcName, cellItem(p.accountExists ? p.Ac_Name : QString()));
    }
    if (m_grid->rowCount() > 0) m_grid->setCurrentCell(0, ColAcCode);
    m_moving = false;
    fitDescriptions();
}

void FrmParame::fitDescriptions() {
    // Descriptions are data: the column widens to show them whole, as far as the account
    // names keep room for theirs.
    const QFontMetrics fm(m_grid->font());
    // The description column is at least 2500 twips wide and widens to the longest text plus 12
    // px.
    int widest = twipsToPixels(2500);
    for (int r = 0; r < m_grid->rowCount(); ++r)
        widest = qMax(widest, fm.horizontalAdvance(m_grid->item(r, ColDescription)->text()) + 12);
    // Room is the window width less the 12 px layout margin on each side, the frame, the AC Code
    // column, the scrollbar and 2400 twips kept for account names. When the text is wider than
    // that room the column is cut back and the tooltip set below shows the whole text.
    const int room = twipsToPixels(kWidth) - 24 - 2 * m_grid->frameWidth() -
                     m_grid->columnWidth(ColAcCode) -
                     m_grid->verticalScrollBar()->sizeHint().width() - twipsToPixels(2400);
    m_grid->setColumnWidth(ColDescription, qMin(widest, room));
    for (int r = 0; r < m_grid->rowCount(); ++r)
        m_grid->item(r, ColDescription)->setToolTip(m_grid->item(r, ColDescription)->text());
}

void FrmParame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once the dialog is shown, the box opens on the current row, or on row 0 when there is no
    // current row.
    if (!isEditing() && m_grid->rowCount() > 0) {
        const int row = m_grid->currentRow() < 0 ? 0 : m_grid->currentRow();
        editRowCell(row);
    }
}

// m_editRow is -1 when the box is closed, and otherwise the row it edits.
bool FrmParame::isEditing() const { return m_editRow >= 0; }

void FrmParame::placeEditor() {
    if (!isEditing()) return;
    m_editor->setGeometry(m_grid->visualItemRect(m_grid->item(m_editRow, ColAcCode)));
}

void FrmParame::editRowCell(int row) {
    // Rows out of range are ignored. Moving to another row first writes the old row's box back
    // into its cell.
    if (row < 0 || row >= m_grid->rowCount()) return;
    if (isEditing() && m_editRow != row) writeEditor();
    m_moving = true;
    m_grid->setCurrentCell(row, ColAcCode);
    m_moving = false;
    m_grid->scrollToItem(m_grid->item(row, ColAcCode));
    m_editRow = row;
    m_editor->setFont(m_grid->font());
    m_editor->setText(m_grid->item(row, ColAcCode)->text());
    placeEditor();
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
}

void FrmParame::writeEditor() {
    if (!isEditing()) return;
    // "007" is written back as "7". A result of 0 (an empty box, "0", or text that starts with a
    // non-digit) leaves the cell unchanged. The box closes in either case.
    const qint64 code = numberOf(m_editor->text());
    // An emptied box leaves the cell as it was: that row keeps its account.
    if (code != 0) m_grid->item(m_editRow, ColAcCode)->setText(QString::number(code));
    m_editRow = -1;
    m_editor->hide();
}

// Returns true when no box is open. If no account exists at all, a notice is shown and the entry
// is refused. A code that is found is normalised in both the box and the cell, and fills the
// account name.
bool FrmParame::validateEditor() {
    if (!isEditing()) return true;
    data::Database& db = m_session.db();
    try {
        if (masters::accountCodes(db).empty()) {
            Messages::information(this, texts::kNoAccountTitle, texts::kNoAccount);
            return false;
        }
        if (const auto account = masters::findAccount(db, numberOf(m_editor->text()))) {
            m_editor->setText(QString::number(account->Code_Ac));
            m_grid->item(m_editRow, ColAcCode)->setText(QString::number(account->Code_Ac));
            m_grid->item(m_editRow, ColAcName)->setText(account->Ac_Name);
            return true;
        }
    } catch (const data::DbError& e) {
        Messages::warning(this, windowTitle(), e.message());
        return false;
    }
    const int row = m_editRow;
    // An unknown code opens the modal "ACCOUNT" lookup. If the box closed or changed rows
    // meanwhile, the choice is dropped and false is returned.
    const HelpResult chosen = showHelp(this, m_session, QStringLiteral("ACCOUNT"));
    if (!isEditing() || m_editRow != row) return false;
    m_editor->setFocus(Qt::OtherFocusReason);
    // Help_Code 0 means nothing was picked, so the text is selected again for retyping.
    if (chosen.Help_Code == 0) {
        m_editor->selectAll();
        return false;
    }
    m_editor->setText(QString::number(chosen.Help_Code));
    m_grid->item(row, ColAcCode)->setText(QString::number(chosen.Help_Code));
    m_grid->item(row, ColAcName)->setText(chosen.Help_Text);
    return true;
}

void FrmParame::enterPressed() {
    // Enter on an empty box does nothing. A valid code moves on to the next row; on the last row
    // the box closes and focus goes to Save, or to the grid once Save has been disabled by a
    // successful save.
    if (!isEditing() || m_editor->text().trimmed().isEmpty()) return;
    if (!validateEditor()) return;
    if (m_editRow + 1 < m_grid->rowCount()) {
        editRowCell(m_editRow + 1);
        return;
    }
    writeEditor();
    if (m_save->isEnabled())
        m_save->setFocus(Qt::OtherFocusReason);
    else
        m_grid->setFocus(Qt::OtherFocusReason);
}

void FrmParame::moveEditor(int step) {
    if (!isEditing()) return;
    const int target = m_editRow + step;
    if (target < 0 || target >= m_grid->rowCount()) return;
    // A box that is unchanged or empty moves without a lookup. A changed code must validate before
    // the move, and targets beyond either end are ignored.
    const bool changed = m_editor->text().trimmed() != m_grid->item(m_editRow, ColAcCode)->text();
    if (changed && !m_editor->text().trimmed().isEmpty() && !validateEditor()) return;
    editRowCell(target);
}

void FrmParame::onCurrentCellChanged(int row, int column) {
    // This handles moves the user makes in the grid; changes made by the code while m_moving is
    // set are ignored.
    if (m_moving || row < 0) return;
    if (isEditing() && row != m_editRow) {
        const int was = m_editRow;
        const bool changed = m_editor->text().trimmed() != m_grid->item(was, ColAcCode)->text();
        if (changed && !m_editor->text().trimmed().isEmpty() && !validateEditor()) {
            // Refused: back to the box on its own row.
            QTimer::singleShot(0, this, [this, was] {
                if (m_editRow != was) return;
                m_moving = true;
                m_grid->setCurrentCell(was, ColAcCode);
                m_moving = false;
                m_editor->setFocus(Qt::OtherFocusReason);
            });
            return;
        }
    }
    if (column != ColAcCode || row != m_editRow) {
        // Only "AC Code" is entered; the row's cell takes the box.
        QTimer::singleShot(0, this, [this, row] {
            if (row < m_grid->rowCount() && m_editRow != row)
                editRowCell(row);
            else if (row == m_editRow) {
                m_moving = true;
                m_grid->setCurrentCell(row, ColAcCode);
                m_moving = false;
                m_editor->setFocus(Qt::OtherFocusReason);
            }
        });
    }
}

void FrmParame::save() {
    // The mode is "SAVE" during the save and falls back to "VIEW" on failure. After a success it
    // stays "SAVE", so escape no longer asks whether to save.
    m_mode = QStringLiteral("SAVE");
    writeEditor();
    std::vector<masters::ParameterChoice> choices;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        choices.push_back({m_grid->item(r, ColCode)->text().toLongLong(),
                           m_grid->item(r, ColCodeAc)->text().toLongLong(),
                           numberOf(m_grid->item(r, ColAcCode)->text())});
    masters::ParameterSaveResult result;
    {
        // The busy cursor is scoped to the database call, so it is restored before any message box
        // appears.
        BusyCursor busy;
        result = masters::saveParameters(m_session.db(), choices);
    }
    if (!result.outcome.ok()) {
        m_mode = QStringLiteral("VIEW");
        Messages::warning(this, windowTitle(), result.outcome.message);
        return;
    }
    Messages::information(this, windowTitle(), texts::kSaved);
    m_save->setEnabled(false);
}

void FrmParame::openRates() {
    // The rates window runs modally; after it closes the dialog is activated again and focus
    // returns to an open box.
    FrmGstRate rates(m_session, this);
    rates.exec();
    activateWindow();
    if (isEditing()) m_editor->setFocus(Qt::OtherFocusReason);
}

void FrmParame::escape() {
    // Asks whether to save only in "VIEW" mode. The dialog is rejected afterwards even when that
    // save fails.
    if (m_mode == QLatin1String("VIEW") && Messages::question(this, windowTitle(), texts::kAskSave))
        save();
    reject();
}

bool FrmParame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == m_editor || watched == m_grid)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl and Alt combinations pass through, which keeps the button accelerators working.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (key->key() == Qt::Key_Escape) {
            escape();
            return true;
        }
        if (watched == m_editor) {
            if (isEnter(key)) {
                enterPressed();
                return true;
            }
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                moveEditor(key->key() == Qt::Key_Up ? -1 : 1);
                return true;
            }
            return false;
        }
        // The grid without the box: Enter or a typed digit opens it.
        const int row = m_grid->currentRow();
        // When the grid itself has focus, Enter reopens the box on the current row. A typed digit
        // opens the box too and starts a new entry with that digit instead of the old code.
        if (row >= 0 && (isEnter(key) || (!key->text().isEmpty() && key->text().at(0).isDigit()))) {
            editRowCell(row);
            if (!isEnter(key)) {
                m_editor->clear();
                m_editor->insert(key->text());
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmParame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    // Enter on a focused button presses it when pressFocusedButton reports that it handled the
    // key; otherwise the dialog's default handling applies.
    if (isEnter(event) && pressFocusedButton(this)) return;
    QDialog::keyPressEvent(event);
}

void FrmParame::done(int result) {
    QDialog::done(result);
    // Posted with a zero timer so the call runs after the dialog has finished closing.
    QTimer::singleShot(0, [] { dropMainMenuOpen(QStringLiteral("M6")); });
}

namespace {
// The registration runs during static initialisation, and the request mode is passed on as the
// utility mode.
const bool registered = registerForm(
    QStringLiteral("FrmParame"),
    [](app::Session& session, const FormRequest& request, QWidget* parent) -> QWidget* {
        return new FrmParame(session, request.mode, parent);
    });
}  // namespace

}  // namespace quill::ui
