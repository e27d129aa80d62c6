// The report form's frames beyond the variant, the dates and the code range.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/session.h"
#include "reports/account_books.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"

namespace quill::ui {

namespace {

// Converts twips to pixels at 15 twips a pixel, rounded to the nearest: 700 twips gives (700 + 7)
// / 15 = 47 px, 6600 gives 440 px.
constexpr int px(int twips) { return (twips + 7) / 15; }

// Makes a line edit that can be found by its object name, limited to `length` characters and given
// a fixed width (47 px by default).
QLineEdit* box(const char* name, int length, QWidget* parent, int widthTwips = 700) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setMaxLength(length);
    b->setFixedWidth(px(widthTwips));
    return b;
}

// Every input frame gets the same fixed width of 6600 twips (440 px), so the frames line up under
// one another.
QGroupBox* frame(const char* name, const char* caption, QWidget* parent) {
    auto* f = new QGroupBox(QString::fromLatin1(caption), parent);
    f->setObjectName(QLatin1String(name));
    f->setFixedWidth(px(6600));
    return f;
}

}  // namespace

// Reads which frames this report code needs into m_frames, which showCodeFrames and fillInputs
// read later, so it must run before them. A frame that is not needed is never made, and its widget
// pointers stay null. The broker and book-account parts use m_dateFrame, m_detail and m_typeFrame,
// so the type and date frames must be built first.
void FrmTranRep::buildInputFrames() {
    m_frames = reports::reportFrames(m_code);

    // Only the frames this code asks for are made; the outstanding and interest codes have
    // a panel of their own with boxes of the same names.
    if (m_frames.partyOrGarden) {
        m_creditFrame = frame("Frm_credit", "Party Name", this);
        m_txtType1 = box("TxtType1", 50, m_creditFrame, 3500);
        m_checkAll = new QCheckBox(m_creditFrame);
        m_checkAll->setObjectName(QStringLiteral("Check_All"));
        m_checkCr = new QCheckBox(QStringLiteral("Above Credit Limit"), m_creditFrame);
        m_checkCr->setObjectName(QStringLiteral("Check_Cr"));
        // Ticking the All check disables the name box, so no single name is asked for when every
        // party or garden is chosen.
        connect(m_checkAll, &QCheckBox::toggled, m_txtType1, &QWidget::setDisabled);
        auto* credit = new QGridLayout(m_creditFrame);
        credit->addWidget(m_txtType1, 0, 0);
        credit->addWidget(m_checkAll, 0, 1);
        credit->addWidget(m_checkCr, 1, 0);
        credit->setColumnStretch(2, 1);
        // The frame title and the All caption are set after the frame is built, from the garden
        // flag; the caption passed to frame() is replaced here.
        m_creditFrame->setTitle(m_frames.garden ? QStringLiteral("Select Garden")
                                                : QStringLiteral("Select Party"));
        m_checkAll->setText(m_frames.garden ? QStringLiteral("All Garden")
                                            : QStringLiteral("All Party"));
    }

    if (m_frames.interest) {
        m_intFrame = frame("FrmInt", "Select Interest Details", this);
        m_freeDays = box("Txt_Idays", 3, m_intFrame);
        m_creditRate = box("TxtCrrate", 5, m_intFrame);
        m_debitRate = box("TxtDrrate", 5, m_intFrame);
        m_perDays = box("TxtDays", 3, m_intFrame);
        // Default values: no interest-free days, 18.00 for both rates, and 365 days.
        m_freeDays->setText(QStringLiteral("0"));
        m_creditRate->setText(QStringLiteral("18.00"));
        m_debitRate->setText(QStringLiteral("18.00"));
        m_perDays->setText(QStringLiteral("365"));
        auto* interest = new QGridLayout(m_intFrame);
        const std::pair<const char*, QLineEdit*> interestBoxes[] = {{"Int. FreeDays", m_freeDays},
                                                                    {"Credit Rate", m_creditRate},
                                                                    {"Debit Rate", m_debitRate},
                                                                    {"Per Days", m_perDays}};
        // Two boxes are placed on each grid row, each with its label before it. At 0 the pair
        // takes row 0, columns 0–1; at 1, row 0, columns 2–3; at 2, row 1, columns 0–1. The
        // stretch on column 4 keeps them at the left.
        int at = 0;
        for (const auto& [caption, edit] : interestBoxes) {
            auto* label = new QLabel(QString::fromLatin1(caption), m_intFrame);
            label->setBuddy(edit);
            interest->addWidget(label, at / 2, (at % 2) * 2);
            interest->addWidget(edit, at / 2, (at % 2) * 2 + 1);
            ++at;
        }
        interest->setColumnStretch(4, 1);
    }

    if (m_frames.dueDays) {
        m_dueFrame = frame("Frm_DueDays", "Due Days  :", this);
        auto* due = new QHBoxLayout(m_dueFrame);
        // Makes five boxes, named TDuDay1 to TDuDay5. Each takes its default from kDefaultDueDays;
        // QList::value gives an empty string for any index past the end of that list.
        for (int i = 0; i < 5; ++i) {
            // The temporary QByteArray lives until the end of this full expression, and box()
            // copies the name into the object name inside the call, so the pointer it is given is
            // still valid.
            QLineEdit* d = box(QStringLiteral("TDuDay%1").arg(i + 1).toLatin1().constData(), 3,
                               m_dueFrame, 600);
            d->setText(reports::kDefaultDueDays.value(i));
            m_dueDays << d;
            due->addWidget(d);
        }
        due->addStretch(1);

        m_dtonFrame = frame("Frm_Dton", "Bill Date \\ Due Date  :", this);
        m_dateOn = new QComboBox(m_dtonFrame);
        m_dateOn->setObjectName(QStringLiteral("Cmb_Dateon"));
        // The first item, "D", is the current one when the form opens.
        m_dateOn->addItems({QStringLiteral("D"), QStringLiteral("B")});
        auto* dton = new QHBoxLayout(m_dtonFrame);
        dton->addWidget(m_dateOn);
        dton->addStretch(1);
    }

    if (m_frames.broker) {
        // The check is placed in the date frame's grid at row 1, column 1. This happens only when
        // that layout is a QGridLayout; otherwise the check is a child of the frame with no place
        // in a layout.
        m_broker = new QCheckBox(QStringLiteral("Broker"), m_dateFrame);
        m_broker->setObjectName(QStringLiteral("Chk_Broker"));
        if (auto* grid = qobject_cast<QGridLayout*>(m_dateFrame->layout()))
            grid->addWidget(m_broker, 1, 1);
    }

    // The bank or cash accounts a book or voucher print is for, by name.
    if (m_frames.bookAccount) {
        // For book codes, m_detail's variants are replaced by the bank or cash accounts. Each item
        // holds the account code as its data, and fillInputs reads it back from there.
        m_detail->clear();
        for (const reports::BookAccount& b :
             reports::bookAccounts(m_session.db(), m_frames.bankBook))
            m_detail->addItem(b.name, b.code);
        m_typeFrame->setVisible(true);
    }
}

// "Above Credit Limit" shows only for codes that ask for it. The code frame shows for a code range
// or a document range, and a document range retitles it "Select Code".
void FrmTranRep::showCodeFrames() {
    if (m_checkCr) m_checkCr->setVisible(m_frames.aboveLimit);
    if (m_frames.codeRange || m_frames.documentRange) m_partyFrame->setVisible(true);
    if (m_frames.documentRange) m_partyFrame->setTitle(QStringLiteral("Select Code"));
}

// Writes only the fields of frames that were made, so the request keeps the other values that
// request() gave it.
void FrmTranRep::fillInputs(reports::ReportRequest& r) const {
    if (m_frames.bookAccount) {
        // For a book code, m_detail holds accounts rather than variants, so no variant is sent.
        // The account is the chosen item's data; toLongLong gives 0 when there is no item.
        r.variant.clear();
        r.account = m_detail->currentData().toLongLong();
    }
    if (m_frames.partyOrGarden) {
        r.partyName = m_txtType1->text().trimmed();
        r.allParties = m_checkAll->isChecked();
        // A ticked but hidden "Above Credit Limit" counts only when the code asks for it.
        r.aboveLimit = m_frames.aboveLimit && m_checkCr->isChecked();
    }
    if (m_frames.interest) {
        r.freeDays = m_freeDays->text();
        r.creditRate = m_creditRate->text();
        r.debitRate = m_debitRate->text();
        r.perDays = m_perDays->text();
    }
    if (m_frames.dueDays) {
        r.dueDays.clear();
        for (QLineEdit* d : m_dueDays) r.dueDays << d->text();
        r.dateOn = m_dateOn->currentText();
    }
    // When no broker frame was made, the && stops before m_broker, which is null, is touched.
    r.broker = m_frames.broker && m_broker->isChecked();
}

// Only the interest boxes and due-day boxes are checked. The cast is used only to compare pointers
// in contains(); nothing is dereferenced through it.
bool FrmTranRep::refuseKey(QObject* watched, const QKeyEvent* key) const {
    if (!watched) return false;
    const bool digitBox = watched == m_freeDays || watched == m_creditRate ||
                          watched == m_debitRate || watched == m_perDays ||
                          m_dueDays.contains(static_cast<QLineEdit*>(watched));
    // Backspace, keys with no text and non-printable characters pass through. Any printable
    // character other than an ASCII digit is refused: "7" passes, while "." or a non-ASCII digit
    // (code point 128 or above) is refused.
    if (!digitBox || key->key() == Qt::Key_Backspace || key->text().isEmpty()) return false;
    const QChar c = key->text().at(0);
    if (!c.isPrint()) return false;  // Enter, Tab, Escape keep their work
    return !(c.isDigit() && c.unicode() < 128);
}

// Only the credit-rate, debit-rate and per-days boxes are checked; the free-days box may be left
// empty. Returns true only when one of these is left empty after trimming.
bool FrmTranRep::refuseLeaving(QObject* watched) {
    if (m_refusing || !isVisible()) return false;
    QString message;
    if (watched == m_creditRate) message = QStringLiteral("Please Enter Credit Interest %....");
    if (watched == m_debitRate) message = QStringLiteral("Please Enter Debit Interest %...");
    if (watched == m_perDays) message = reports::report_texts::kEnterInterestDays;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (message.isEmpty() || !edit || !edit->text().trimmed().isEmpty()) return false;
    // Escape and Cancel leave without any check.
    if (m_cancel->hasFocus()) return false;
    // The message is shown on a zero-delay timer, after the focus change has finished. m_refusing
    // stays set until then, so the focus moves caused by the message box and the refocus do not
    // raise the check again.
    m_refusing = true;
    QTimer::singleShot(0, this, [this, edit, message] {
        Messages::information(this, QStringLiteral("Reports"), message);
        edit->setFocus(Qt::OtherFocusReason);
        m_refusing = false;
    });
    return true;
}

}  // namespace quill::ui
