/*
 * Builds the main window's status bar: seven numbered label panels, a company panel added on first
 * use, a database panel that stays hidden until it has text, and calculator and about buttons that
 * only emit signals. A one-second timer and every lock-key press call refresh. refresh reads the
 * keyboard LEDs from sysfs where it can, and otherwise relies on the toggles counted by the
 * application-wide eventFilter. Insert has no LED, so only the filter flips it, starting on.
 * startCalculator, a free function, launches the first installed desktop calculator.
 */
#include "ui/app/main_status_bar.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace quill::ui {

namespace {

// LED state of any keyboard: true/false, or -1 when the system does not tell.
int ledState(const QString& suffix) {
    // Looks for LED directories named "<device>::capslock" or "::numlock". If any of them is lit
    // the result is 1; one unreadable brightness file makes the whole answer -1.
    const QDir leds("/sys/class/leds");
    const auto names = leds.entryList({"*::" + suffix}, QDir::Dirs | QDir::NoDotAndDotDot);
    if (names.isEmpty()) return -1;
    int state = 0;
    for (const QString& n : names) {
        QFile f(leds.filePath(n) + "/brightness");
        if (!f.open(QIODevice::ReadOnly)) return -1;
        if (f.readAll().trimmed().toInt() > 0) state = 1;
    }
    return state;
}

QIcon calculatorIcon() {
    QIcon themed = QIcon::fromTheme("accessories-calculator");
    if (!themed.isNull()) return themed;
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(230, 230, 225));
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 2, 2);
    p.setBrush(QColor(150, 190, 160));
    p.drawRect(QRectF(4.5, 2.5, 7, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.drawRect(QRectF(4.5 + c * 2.5, 7.5 + r * 2.5, 1.5, 1.5));
    return QIcon(pm);
}

}  // namespace

MainStatusBar::MainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("StatusBar1");
    setSizeGripEnabled(false);
    // Panel1 has stretch 1 and takes the spare width.
    addPanel("Panel1", 200, 1);
    addPanel("Panel2", 150);
    addPanel("Panel3", 140);
    m_database = new QLabel(this);
    m_database->setObjectName("PanelDatabase");
    m_database->setFrameShape(QFrame::StyledPanel);
    m_database->setFrameShadow(QFrame::Sunken);
    m_database->setContentsMargins(4, 0, 4, 0);
    // The database panel is not in m_panels, so panel numbers skip it; it sits between Panel3 and
    // Panel4 because permanent widgets keep the order they are added in.
    m_database->hide();
    addPermanentWidget(m_database);
    addPanel("Panel4", 44)->setText("CAPS");
    addPanel("Panel5", 36)->setText("INS");
    addPanel("Panel6", 40)->setText("NUM");
    addPanel("Panel7", 70);
    // mid(3, 3) is panels 4 to 6: CAPS, INS and NUM.
    for (QLabel* l : m_panels.mid(3, 3)) l->setAlignment(Qt::AlignCenter);

    m_calculator = new QToolButton(this);
    m_calculator->setObjectName("Panel8");
    m_calculator->setIcon(calculatorIcon());
    m_calculator->setToolTip("Calculator");
    m_calculator->setAutoRaise(true);
    addPermanentWidget(m_calculator);
    connect(m_calculator, &QToolButton::clicked, this, &MainStatusBar::calculatorClicked);

    m_about = new QToolButton(this);
    m_about->setObjectName("Panel9");
    m_about->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    m_about->setToolTip("About");
    m_about->setAutoRaise(true);
    addPermanentWidget(m_about);
    connect(m_about, &QToolButton::clicked, this, &MainStatusBar::aboutClicked);

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainStatusBar::refresh);
    m_clock->start();
    // An application-wide filter sees the lock keys whichever widget has the focus.
    qApp->installEventFilter(this);
    // The first refresh fills the clock and lock panels at once rather than a second later.
    refresh();
}

QLabel* MainStatusBar::addPanel(const QString& name, int minimumWidth, int stretch) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setMinimumWidth(minimumWidth);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(4, 0, 4, 0);
    addPermanentWidget(l, stretch);
    m_panels << l;
    return l;
}

void MainStatusBar::setCompany(const QString& name, const QString& year) {
    // Created on the first call and inserted at permanent index 0, so it comes before Panel1 and
    // shares the spare width with stretch 1.
    if (!m_company) {
        m_company = new QLabel(this);
        m_company->setObjectName("Panel_Company");
        m_company->setFrameShape(QFrame::StyledPanel);
        m_company->setFrameShadow(QFrame::Sunken);
        m_company->setContentsMargins(4, 0, 4, 0);
        insertPermanentWidget(0, m_company, 1);
    }
    // A blank name leaves the panel in place with empty text.
    m_company->setText(name.trimmed().isEmpty()
                           ? QString()
                           : "Company : " + name.trimmed() + "   Year : " + year.trimmed());
}

QLabel* MainStatusBar::panel(int number) const {
    // Numbers are 1-based; anything outside 1 to the panel count gives nullptr. The setters use
    // panels 1 to 7, which the constructor always creates.
    return number >= 1 && number <= m_panels.size() ? m_panels[number - 1] : nullptr;
}

void MainStatusBar::setUser(const QString& fullName) { panel(1)->setText("User : " + fullName); }

void MainStatusBar::setLoginMoment(const QDateTime& when) {
    panel(2)->setText("Login Date : " + when.date().toString("dd-MM-yyyy"));
    panel(3)->setText("Login Time : " + QLocale::system().toString(when.time(), "hh:mm AP"));
}

void MainStatusBar::setDatabase(const QString& shown) {
    m_database->setText("Database : " + shown);
    m_database->setToolTip(shown);
    m_database->setVisible(!shown.isEmpty());
}

void MainStatusBar::readLockLeds() {
    // A negative result means the LEDs could not be read, so the state counted from key presses
    // stays.
    if (const int caps = ledState("capslock"); caps >= 0) m_caps = caps;
    if (const int num = ledState("numlock"); num >= 0) m_num = num;
}

void MainStatusBar::refresh() {
    readLockLeds();
    // A disabled panel shows its text greyed, which marks the lock as off.
    panel(4)->setEnabled(m_caps);
    panel(5)->setEnabled(m_insert);
    panel(6)->setEnabled(m_num);
    panel(7)->setText(QLocale::system().toString(QTime::currentTime(), "h:mm AP"));
}

bool MainStatusBar::eventFilter(QObject* watched, QEvent* event) {
    // Filtering only window objects counts each press once, not again for each widget it passes
    // through. Keys other than the three toggles return at once without a refresh.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        // Each key press reaches its QWindow first; count the toggles once there.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is ignored, so holding a lock key flips it once.
        if (!key->isAutoRepeat()) {
            if (key->key() == Qt::Key_CapsLock)
                m_caps = !m_caps;
            else if (key->key() == Qt::Key_NumLock)
                m_num = !m_num;
            else if (key->key() == Qt::Key_Insert)
                m_insert = !m_insert;
            else
                return false;
            refresh();
        }
    }
    // Key events are never consumed; the keys still reach their receivers.
    return false;
}

// The candidates are tried in order. The first one found on the path is started, and if it fails
// to start, the error is reported without trying the next.
bool startCalculator(QString* error) {
    const QStringList candidates = {"gnome-calculator", "kcalc", "galculator", "xcalc"};
    for (const QString& name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty()) continue;
        if (QProcess::startDetached(path, {})) return true;
        if (error) *error = QString("The calculator %1 could not be started.").arg(path);
        return false;
    }
    if (error)
        *error =
            "No calculator program was found. Install one of gnome-calculator, kcalc, "
            "galculator or xcalc.";
    return false;
}

}  // namespace quill::ui
