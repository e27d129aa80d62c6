/*
 * Runs the "Select Company Year" dialog, in which the user types a financial year and a company
 * code. The constructor builds the widgets and installs the dialog as event filter on both boxes
 * and both buttons. eventFilter then colours the labels, makes typing in the year box overwrite,
 * lets only digits into the code box, moves on with Enter and cancels with Escape. Leaving the
 * code box, Enter there, or OK runs validateCode, which opens the company lookup for an unknown
 * code. ok() then asks app::chooseCompanyYear and, on refusal, shows what the user may open.
 * m_validating keeps the lookup from setting off a second check.
 */
#include "ui/app/frm_year.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/companies.h"
#include "app/session.h"
#include "ui/app/form_registry.h"
#include "ui/data/focus_colour.h"
#include "ui/data/messages.h"

namespace quill::ui {

namespace {

// Twips to pixels at 15 twips per pixel, rounded to the nearest: px(1000) = 1007 / 15 = 67,
// px(200) = 207 / 15 = 13.
constexpr int px(int twips) { return (twips + 7) / 15; }

// Sets the text colour through the palette; the label of the focused box turns blue and goes back
// to black on focus out.
void setLabelColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Both the main Return key and the keypad Enter key count.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// "Select Proper Year" and what there is to choose from: the years of the company typed,
// or, when the user may open no year of it, every company he may open with its years.
QString properYearText(const std::vector<app::CompanyYears>& open, int typedCode) {
    QString text = QStringLiteral("Select Proper Year");
    for (const app::CompanyYears& c : open)
        if (c.Co_Code == typedCode)
            return text + "\n\nYears of " + c.Co_Name + ": " + c.years.join(", ");
    // Reached only when no openable company has the typed code, so an empty list means nothing at
    // all may be opened.
    if (open.empty()) return text + "\n\nThere is no company that you may open.";
    text += "\n\nCompanies and years that you may open:";
    // The list stops at 15 companies: with 18 openable, 15 lines follow and then "... and 3 more".
    constexpr int kShown = 15;
    for (int i = 0; i < int(open.size()) && i < kShown; ++i)
        text += QString("\n%1  %2: %3")
                    .arg(open[i].Co_Code)
                    .arg(open[i].Co_Name, open[i].years.join(", "));
    if (int(open.size()) > kShown) text += QString("\n... and %1 more").arg(open.size() - kShown);
    return text;
}

}  // namespace

// m_today is taken once here; setToday replaces it before presetYear reads it.
FrmYear::FrmYear(app::Session& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_today(QDate::currentDate()) {
    setObjectName("FrmYear");
    setWindowTitle("Select Company Year");
    // The style sheet gives every focused line edit of the dialog the shared focus colour as its
    // background.
    const QColor focus = focusColor();
    setStyleSheet(QString("QLineEdit:focus { background-color: rgb(%1, %2, %3); }")
                      .arg(focus.red())
                      .arg(focus.green())
                      .arg(focus.blue()));

    m_title = new QLabel("Company Selection", this);
    m_title->setObjectName("lblTitle");
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_title->setFont(big);
    m_title->setAlignment(Qt::AlignCenter);

    m_lblYear = new QLabel("Company Year(i.e   01-02 )", this);
    m_lblYear->setObjectName("lblYear");
    m_year = new QLineEdit(this);
    m_year->setObjectName("TxtYear");
    // Five characters fit the "01-02" form that the label shows.
    m_year->setMaxLength(5);
    m_year->setFixedWidth(px(1000));
    m_lblYear->setBuddy(m_year);

    m_lblCode = new QLabel("Select Company Code", this);
    m_lblCode->setObjectName("lblCoCode");
    m_code = new QLineEdit(this);
    m_code->setObjectName("TxtCoCode");
    m_code->setMaxLength(2);
    m_code->setFixedWidth(px(1000));
    m_lblCode->setBuddy(m_code);

    m_ok = new QPushButton("&OK", this);
    m_ok->setObjectName("CmdOk");
    // Without auto-default, Enter in a box does not press OK; eventFilter handles Enter instead.
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton("&Cancel", this);
    m_cancel->setObjectName("CmdCancel");
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { ok(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });

    auto* grid = new QGridLayout;
    grid->addWidget(m_lblYear, 0, 0);
    grid->addWidget(m_year, 0, 1);
    grid->addWidget(m_lblCode, 1, 0);
    grid->addWidget(m_code, 1, 1);
    grid->setHorizontalSpacing(px(300));
    grid->setVerticalSpacing(px(200));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(300), px(200), px(300), px(200));
    layout->addWidget(m_title);
    layout->addSpacing(px(200));
    layout->addLayout(grid);
    layout->addSpacing(px(200));
    layout->addLayout(buttons);

    setFixedSize(px(5200), px(3000));
    setTabOrder(m_year, m_code);
    setTabOrder(m_code, m_ok);
    setTabOrder(m_ok, m_cancel);

    // With the filter on these four widgets, eventFilter sees their focus and key events before
    // the widgets do.
    for (QWidget* w : {static_cast<QWidget*>(m_year), static_cast<QWidget*>(m_code),
                       static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_cancel)})
        w->installEventFilter(this);

    // The default lookup; setCompanyLookup replaces it, and validateCode always calls whichever is
    // set.
    m_lookup = [this](QWidget* parent, const QString& year) {
        return showHelp(parent, m_session, "COMPANY", 0, year);
    };
    m_year->setFocus();
}

// The year is preset only until the user has focused the year box, so a year he typed is not
// overwritten; ok() clears the flag after a successful choice.
void FrmYear::presetYear() {
    if (m_yearVisited) return;
    m_year->setText(app::currentFinancialYear(m_today));
}

void FrmYear::showEvent(QShowEvent* event) {
    // The dialog is placed only on its first show: centred on its parent's screen, or on the
    // primary screen, then raised by px(900) = 60 pixels and shifted left by px(20) = 1 pixel.
    if (!m_placed) {
        m_placed = true;
        const QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            move(area.center().x() - width() / 2 - px(20),
                 area.center().y() - height() / 2 - px(900));
        }
    }
    presetYear();
    QDialog::showEvent(event);
}

void FrmYear::changeEvent(QEvent* event) {
    // Activating the dialog again also presets the year, as long as the year box has not been
    // visited.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) presetYear();
    QDialog::changeEvent(event);
}

// Example: with "03-04" and the cursor at 0, typing '0' replaces index 0 and selects index 1, so
// the next key replaces that one. At the end, a character is appended while the text is under 5
// long and dropped at 5. Only the first selected character is replaced. The key is always
// consumed.
bool FrmYear::typeIntoYear(QChar c) {
    // Typing overwrites: the character after the one typed is selected.
    int pos = m_year->hasSelectedText() ? m_year->selectionStart() : m_year->cursorPosition();
    QString text = m_year->text();
    if (pos < text.size())
        text[pos] = c;
    else if (text.size() < m_year->maxLength())
        text.append(c);
    else
        return true;
    m_year->setText(text);
    if (pos + 1 < text.size())
        m_year->setSelection(pos + 1, 1);
    else
        m_year->setCursorPosition(pos + 1);
    return true;
}

bool FrmYear::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_year) {
            m_yearVisited = true;
            setLabelColour(m_lblYear, Qt::blue);
            // The deferred call selects the first character again once QLineEdit's own focus-in
            // handling has run; the immediate call below covers the case where nothing changes the
            // selection.
            QTimer::singleShot(0, m_year, [this] {
                if (m_year->hasFocus() && !m_year->text().isEmpty()) m_year->setSelection(0, 1);
            });
            if (!m_year->text().isEmpty()) m_year->setSelection(0, 1);
        } else if (watched == m_code) {
            setLabelColour(m_lblCode, Qt::blue);
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == m_year) setLabelColour(m_lblYear, Qt::black);
        if (watched == m_code) {
            setLabelColour(m_lblCode, Qt::black);
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            QWidget* next = QApplication::focusWidget();
            // OK checks the code itself; Cancel never does; a box of another window
            // (a message, the lookup) is no leaving.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next &&
                next != m_ok && next != m_cancel && isAncestorOf(next) && !m_validating) {
                // Deferred so the check runs after the focus has settled; it checks again that the
                // dialog is still shown and that the focus did not come back to the code box.
                QTimer::singleShot(0, this, [this] {
                    if (isVisible() && !m_code->hasFocus() && !m_validating) validateCode();
                });
            }
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape in any of the four filtered widgets cancels the dialog.
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (watched == m_year) {
            if (isEnter(key->key())) {
                m_code->setFocus(Qt::TabFocusReason);
                m_code->selectAll();
                return true;
            }
            const QString text = key->text();
            // Printable keys without Ctrl or Alt go through the overwrite; combinations with Ctrl
            // or Alt fall through to the line edit or to the dialog.
            if (!text.isEmpty() && text.at(0).isPrint() &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return typeIntoYear(text.at(0));
        } else if (watched == m_code) {
            if (isEnter(key->key())) {
                // Enter always stays in the filter; the focus moves to OK only when a code was
                // accepted or chosen.
                if (validateCode()) m_ok->setFocus(Qt::TabFocusReason);
                return true;
            }
            const QString text = key->text();
            // Printable non-digits are swallowed and digits pass; keys without text, such as
            // Backspace or the arrows, reach the box unchanged.
            if (!text.isEmpty() && text.at(0).isPrint()) return !text.at(0).isDigit();
        } else if ((watched == m_ok || watched == m_cancel) && isEnter(key->key())) {
            // The buttons are not auto-default, so Enter on a focused button is turned into a
            // click here.
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool FrmYear::validateCode() {
    bool ok = false;
    // An empty or non-numeric code fails the conversion and goes to the lookup, as an unknown code
    // does. A known code is written back in normal form: "07" becomes "7".
    const int code = m_code->text().trimmed().toInt(&ok);
    if (ok && app::companyExists(m_session.db(), code)) {
        m_code->setText(QString::number(code));
        return true;
    }
    // Set while the lookup runs, so the focus-outs it causes do not start another validation.
    m_validating = true;
    const HelpResult chosen = m_lookup(this, m_year->text().trimmed());
    m_validating = false;
    // The lookup reports that the program must end: the flag is set for mustEndProgram(), the
    // signal goes out, and the dialog rejects.
    if (chosen.endProgram) {
        m_mustEnd = true;
        emit programMustEnd();
        reject();
        return false;
    }
    // A Help_Code of 0 means nothing was chosen: the box is emptied and keeps the focus.
    if (chosen.Help_Code == 0) {
        m_code->clear();
        m_code->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_code->setText(QString::number(chosen.Help_Code));
    return true;
}

void FrmYear::ok() {
    const QString title = windowTitle();
    // A typed code is validated first, because the lookup may fill the box; only then is an empty
    // box reported.
    if (!m_code->text().trimmed().isEmpty() && !validateCode()) return;
    if (m_code->text().trimmed().isEmpty()) {
        Messages::information(this, title, "Company Code Can't Empty");
        m_code->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_year->text().trimmed().isEmpty()) {
        Messages::information(this, title, "Company Year Can't Empty");
        m_year->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The wait cursor is restored on both the error path and the normal path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int code = m_code->text().trimmed().toInt();
    bool chosen = false;
    std::vector<app::CompanyYears> open;
    try {
        chosen = app::chooseCompanyYear(m_session.db(), m_session.login(), code,
                                        m_year->text().trimmed());
        // The openable list is read only after a refusal, for the message below.
        if (!chosen) open = app::openableCompanyYears(m_session.db(), m_session.login());
    } catch (const data::DbError& e) {
        QApplication::restoreOverrideCursor();
        Messages::critical(this, title, e.message());
        return;
    }
    QApplication::restoreOverrideCursor();
    // Both boxes are cleared whatever the outcome, so after a refusal the user types both again,
    // starting in the year box.
    m_year->clear();
    m_code->clear();
    if (!chosen) {
        Messages::critical(this, title, properYearText(open, code));
        m_year->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The next show of the dialog presets the year again.
    m_yearVisited = false;
    emit companyChosen();
    accept();
}

namespace {
// Registers the factory under "FrmYear" while static objects are initialised; the request's fields
// are not used.
const bool registered = registerForm(
    "FrmYear", [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
        return new FrmYear(session, parent);
    });
}  // namespace

}  // namespace quill::ui
