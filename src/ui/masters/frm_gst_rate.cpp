/*
 * Shows the GST rate table in a read-only grid and edits one row at a time in the boxes below it.
 * load fills the grid from gst::loadRates, then either reselects a row by its HSN code and
 * from-date or falls back to newRow. Picking a grid row calls showRow, which copies the row's
 * cells into the boxes and locks the code and date. save and deleteRow pass the boxes to
 * gst::saveRate or gst::deleteRate and reload; a refusal is shown and focus goes to the box it
 * names. m_loading mutes the grid's current-cell signal while the grid is rebuilt or cleared, and
 * m_new marks boxes that hold a row not yet in the table.
 */
#include "ui/masters/frm_gst_rate.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "gst/gst_masters.h"
#include "ui/forms/dialog_keys.h"
#include "ui/forms/messages.h"
#include "ui/forms/record_form.h"

namespace quill::ui {

namespace {

const QString kCaption = QStringLiteral("GST Rates");
const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

// The focus colour shows which box or button Enter has reached; read-only boxes, such as a picked
// row's code and date, are greyed.
const char* const kFocusStyle =
    "QLineEdit:focus, QDateEdit:focus, QPushButton:focus { background-color: rgb(187, 175, 243); "
    "} QLineEdit:read-only, QDateEdit:read-only { color: rgb(90, 90, 90); }";

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// Cells are enabled and selectable but never editable, so a change can only come through the boxes
// below. The given horizontal alignment is always combined with vertical centring.
QTableWidgetItem* cellItem(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

}  // namespace

FrmGstRate::FrmGstRate(app::Session& session, QWidget* parent)
    : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("FrmGstRate"));
    setWindowTitle(kCaption);
    setStyleSheet(QString::fromLatin1(kFocusStyle));
    setFixedSize(twipsToPixels(8000), twipsToPixels(6200));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("MsFlexRate"));
    m_grid->setColumnCount(4);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("HSN / SAC"), QStringLiteral("From"),
                                       QStringLiteral("Rate %"), QStringLiteral("Description")});
    m_grid->setColumnWidth(ColHsn, twipsToPixels(1200));
    m_grid->setColumnWidth(ColFrom, twipsToPixels(1300));
    m_grid->setColumnWidth(ColRate, twipsToPixels(900));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get a fixed height of the font height plus 8 pixels of padding.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With Tab navigation off, Tab leaves the grid instead of stepping through its cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->setWordWrap(false);
    // The filter lets eventFilter turn Enter on a row into editing its rate, and Esc into closing.
    m_grid->installEventFilter(this);

    m_hsn = new QLineEdit(this);
    m_hsn->setObjectName(QStringLiteral("txt_Hsn"));
    m_hsn->setMaxLength(8);
    // The HSN box takes digits only, up to 8 of them.
    m_hsn->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_hsn));
    m_from = new QDateEdit(this);
    m_from->setObjectName(QStringLiteral("dtp_From_Date"));
    m_from->setDisplayFormat(kDateFormat);
    m_from->setCalendarPopup(true);
    m_rate = new QLineEdit(this);
    m_rate->setObjectName(QStringLiteral("txt_Rate"));
    m_rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Up to three whole digits and up to two decimals, e.g. "18", "12.5" or "0.25"; "1000" and
    // "5.125" cannot be typed. An empty or partial entry such as "." still passes, and save's
    // Money::parse refuses whatever it cannot read.
    m_rate->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,2})?")), m_rate));
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("txt_Description"));
    m_description->setMaxLength(50);
    // All four boxes are filtered so that Enter walks from one to the next.
    for (QWidget* w : std::initializer_list<QWidget*>{m_hsn, m_from, m_rate, m_description})
        w->installEventFilter(this);
    m_hsn->setFixedWidth(twipsToPixels(1200));
    m_from->setFixedWidth(twipsToPixels(1600));
    m_rate->setFixedWidth(twipsToPixels(900));

    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(8);
    // Puts the caption in `column` and its box in `column + 1`, with the caption as the box's
    // buddy. The description box is placed by hand so it can span two columns; column 4 takes the
    // spare width.
    auto label = [&](const QString& text, QWidget* buddy, int row, int column) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        boxes->addWidget(l, row, column);
        boxes->addWidget(buddy, row, column + 1);
    };
    label(QStringLiteral("HSN / SAC Code"), m_hsn, 0, 0);
    label(QStringLiteral("From Date"), m_from, 0, 2);
    label(QStringLiteral("Rate %"), m_rate, 1, 0);
    boxes->addWidget(new QLabel(QStringLiteral("Description"), this), 1, 2);
    boxes->addWidget(m_description, 1, 3, 1, 2);
    boxes->setColumnStretch(4, 1);

    m_newButton = new QPushButton(QStringLiteral("&New"), this);
    m_newButton->setObjectName(QStringLiteral("Cmd_New"));
    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("Cmd_Save"));
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    m_delete->setObjectName(QStringLiteral("Cmd_Delete"));
    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit->setObjectName(QStringLiteral("Cmd_Exit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_newButton, m_save, m_delete, m_exit}) {
        // With auto-default off, Enter in a box does not press a button on its own; Enter on a
        // focused button is handled in keyPressEvent.
        b->setAutoDefault(false);
        b->setMinimumWidth(twipsToPixels(1100));
        buttons->addWidget(b);
    }

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(10);
    lay->addWidget(m_grid, 1);
    lay->addLayout(boxes);
    lay->addLayout(buttons);

    connect(m_newButton, &QPushButton::clicked, this, &FrmGstRate::newRow);
    connect(m_save, &QPushButton::clicked, this, &FrmGstRate::save);
    connect(m_delete, &QPushButton::clicked, this, &FrmGstRate::deleteRow);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    // While m_loading is set, rebuilding the grid or clearing its current cell does not overwrite
    // the boxes. A row of -1 (no current cell) is ignored as well.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_loading && row >= 0) showRow(row);
    });

    // With no key given, load shows the first row, or New's empty boxes when the table is empty.
    load();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void FrmGstRate::load(const QString& hsn, const QDate& from) {
    std::vector<gst::GstRate> rows;
    // A DbError is reported and leaves `rows` empty, so the grid is emptied and load ends in
    // newRow.
    try {
        rows = gst::loadRates(m_session.db());
    } catch (const data::DbError& e) {
        Messages::warning(this, kCaption, e.message());
    }
    m_loading = true;
    m_grid->setRowCount(int(rows.size()));
    // Row 0 is shown unless a later row matches both the code and the date passed in, as after a
    // save.
    int current = rows.empty() ? -1 : 0;
    for (int r = 0; r < int(rows.size()); ++r) {
        const gst::GstRate& g = rows[size_t(r)];
        m_grid->setItem(r, ColHsn, cellItem(g.Hsn));
        auto* date = cellItem(g.From_Date.toString(kDateFormat));
        // The QDate itself goes in UserRole, so showRow and deleteRow read the real date rather
        // than its dd-MM-yyyy text.
        date->setData(Qt::UserRole, g.From_Date);
        m_grid->setItem(r, ColFrom, date);
        m_grid->setItem(r, ColRate, cellItem(g.Rate.toString(2), Qt::AlignRight));
        m_grid->setItem(r, ColDescription, cellItem(g.Description));
        if (g.Hsn == hsn && g.From_Date == from) current = r;
    }
    // The current cell is set while m_loading is still true, so the signal cannot call showRow
    // early. showRow is then called once, explicitly, after the flag is cleared.
    if (current >= 0) m_grid->setCurrentCell(current, ColHsn);
    m_loading = false;
    if (current >= 0)
        showRow(current);
    else
        newRow();
}

// Row numbers outside the grid are ignored. Clearing m_new marks the boxes as holding a row that
// is already in the table.
void FrmGstRate::showRow(int row) {
    if (row < 0 || row >= m_grid->rowCount()) return;
    m_new = false;
    m_hsn->setText(m_grid->item(row, ColHsn)->text());
    m_from->setDate(m_grid->item(row, ColFrom)->data(Qt::UserRole).toDate());
    m_rate->setText(m_grid->item(row, ColRate)->text());
    m_description->setText(m_grid->item(row, ColDescription)->text());
    // A row's code and date are its key: a new date is a new row.
    m_hsn->setReadOnly(true);
    m_from->setReadOnly(true);
    m_delete->setEnabled(true);
}

void FrmGstRate::newRow() {
    m_new = true;
    // The flag keeps the cleared current cell from reaching showRow. The boxes are then unlocked
    // for a fresh code and date, and Delete is disabled because nothing is stored yet.
    m_loading = true;
    m_grid->clearSelection();
    m_grid->setCurrentCell(-1, -1);
    m_loading = false;
    m_hsn->setReadOnly(false);
    m_from->setReadOnly(false);
    m_hsn->clear();
    m_from->setDate(QDate::currentDate());
    m_rate->clear();
    m_description->clear();
    m_delete->setEnabled(false);
    m_hsn->setFocus(Qt::OtherFocusReason);
}

// Finds the box by object name, so a refusal's field must match one of the names set in the
// constructor (txt_Hsn, dtp_From_Date, txt_Rate, txt_Description). An unknown name leaves focus
// where it is. A line edit's text is selected so typing replaces it.
void FrmGstRate::focusBox(const QString& name) {
    auto* box = findChild<QWidget*>(name);
    if (!box) return;
    box->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
}

void FrmGstRate::save() {
    gst::GstRate row;
    // The code is trimmed and the description is trimmed and upper-cased before saving. m_new is
    // not passed on: gst::saveRate receives only the row.
    row.Hsn = m_hsn->text().trimmed();
    row.From_Date = m_from->date();
    row.Description = m_description->text().trimmed().toUpper();
    const auto rate = data::Money::parse(m_rate->text().trimmed());
    std::optional<data::Refusal> refusal;
    if (!rate) {
        // An unreadable rate is refused before the database is touched, and the refusal names the
        // rate box.
        refusal = data::Refusal::invalid(QStringLiteral("Invalid Entry"), m_rate->objectName());
    } else {
        row.Rate = *rate;
        try {
            refusal = gst::saveRate(m_session.db(), row);
        } catch (const data::DbError& e) {
            // A database error becomes a Failed refusal, so every failure is reported along the
            // same path below.
            refusal = data::Refusal::of(data::Refusal::Kind::Failed, e.message());
        }
    }
    if (refusal) {
        Messages::warning(this, kCaption, refusal->message);
        focusBox(refusal->field);
        return;
    }
    // Reloading reselects the saved row by its code and from-date.
    load(row.Hsn, row.From_Date);
    m_grid->setFocus(Qt::OtherFocusReason);
}

void FrmGstRate::deleteRow() {
    const int row = m_grid->currentRow();
    // There is nothing to delete while New's boxes are shown or no row is current. The question
    // defaults to No.
    if (m_new || row < 0) return;
    const QString hsn = m_grid->item(row, ColHsn)->text();
    const QDate from = m_grid->item(row, ColFrom)->data(Qt::UserRole).toDate();
    if (!Messages::question(
            this, kCaption,
            QStringLiteral("Delete The Rate Of %1 From %2?").arg(hsn, from.toString(kDateFormat)),
            QMessageBox::No))
        return;
    std::optional<data::Refusal> refusal;
    try {
        refusal = gst::deleteRate(m_session.db(), hsn, from);
    } catch (const data::DbError& e) {
        refusal = data::Refusal::of(data::Refusal::Kind::Failed, e.message());
    }
    // The grid is reloaded even after a refusal, so it matches the table.
    if (refusal) Messages::warning(this, kCaption, refusal->message);
    load();
    // Keeps the cursor near the deleted row. With 5 rows, deleting row 4 leaves 4 rows and selects
    // row 3; deleting row 1 selects the new row 1. When the table is empty, next is -1 and load's
    // newRow stands.
    const int next = qMin(row, m_grid->rowCount() - 1);
    if (next >= 0) {
        m_grid->setCurrentCell(next, ColHsn);
        m_grid->setFocus(Qt::OtherFocusReason);
    }
}

// Ctrl and Alt combinations pass through, so the Alt mnemonics of New, Save, Delete and Exit still
// work. Esc closes from any watched widget. Enter moves HSN, then the date (its day section), then
// rate, then description, then the Save button. Enter on the grid goes to the rate box when a row
// is current, and is swallowed either way.
bool FrmGstRate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (!isEnter(key)) return false;
        if (watched == m_grid) {
            // Enter on a row: its rate is changed.
            if (m_grid->currentRow() >= 0) focusBox(m_rate->objectName());
            return true;
        }
        if (watched == m_hsn) {
            m_from->setFocus(Qt::OtherFocusReason);
            m_from->setSelectedSection(QDateTimeEdit::DaySection);
        } else if (watched == m_from)
            focusBox(m_rate->objectName());
        else if (watched == m_rate)
            focusBox(m_description->objectName());
        else if (watched == m_description)
            m_save->setFocus(Qt::OtherFocusReason);
        else
            return false;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Esc rejects the dialog. Enter is first offered to pressFocusedButton, which is how Enter on the
// focused Save button reaches it. Every other key goes to QDialog.
void FrmGstRate::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (isEnter(event) && pressFocusedButton(this)) return;
    QDialog::keyPressEvent(event);
}

}  // namespace quill::ui
