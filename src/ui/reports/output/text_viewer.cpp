/*
 * Turns a raw dot-matrix report file into a read-only formatted document, lets the user page
 * through it, and sends the file itself to a printer. load reads the bytes once. Epson-style ESC
 * sequences change a PrintMode. Printable bytes collect in a run, which is inserted with the
 * current format before each mode change or line break. Each form feed draws a rule and records
 * where the next page starts in m_pageStarts. Those positions drive paging both ways: goToPage
 * scrolls to one, and the scroll bar handler maps the top of the view back to a page index, except
 * while goToPage itself scrolls (m_paging).
 */
#include "ui/reports/output/text_viewer.h"

#include <QAction>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "reports/text_channel.h"

namespace quill::ui {

namespace {

// The print modes an Epson-compatible printer is switched between by its control codes.
struct PrintMode {
    bool bold = false;  // emphasised or double-strike
    bool condensed = false;
    bool doubleWidth = false;
    bool underline = false;
    bool italic = false;

    // Sets all five modes at once from the bit mask, so a mode set earlier by ESC E or ESC 4 is
    // cleared unless its bit is set here. Either 8 or 16 means bold: n = 136 (128 + 8) gives bold
    // and underline only.
    void master(int n) {  // ESC "!" n
        bold = n & (8 | 16);
        condensed = n & 4;
        doubleWidth = n & 32;
        italic = n & 64;
        underline = n & 128;
    }
    // Condensed and double-width both become a horizontal stretch of the base font: 60 for
    // condensed, 200 for double-width, and 120 when both are on, because the double-width line
    // runs second and replaces the condensed value.
    QTextCharFormat format(const QFont& base) const {
        QTextCharFormat f;
        QFont font = base;
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        if (condensed) font.setStretch(60);
        if (doubleWidth) font.setStretch(condensed ? 120 : 200);
        f.setFont(font);
        return f;
    }
};

}  // namespace

TextReportViewer::TextReportViewer(const QString& path, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window), m_path(path) {
    setObjectName(QStringLiteral("FrmTextReport"));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("TextReportTools"));
    auto action = [&](const char* name, const QString& text, auto slot) {
        QAction* a = tools->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    action("actPrevious", QStringLiteral("<"), [this] { goToPage(currentPage() - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    tools->addWidget(m_pageLabel);
    action("actNext", QStringLiteral(">"), [this] { goToPage(currentPage() + 1); });
    tools->addSeparator();
    action("actPrint", QStringLiteral("&Print"), [this] { printRaw(); });
    action("actClose", QStringLiteral("&Close"), [this] { close(); });
    // Toolbar buttons take no focus, so it stays with the text view after a click.
    for (QWidget* w : tools->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);

    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("TxtReport"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->setUndoRedoEnabled(false);
    // While goToPage scrolls, m_paging skips this handler, so a page whose first line cannot reach
    // the top near the end of the text still shows as the page asked for.
    connect(m_text->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_paging) return;
        m_current = pageInView();
        updatePageLabel();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_text, 1);

    QFile file(path);
    // A file that cannot be opened leaves m_pageStarts empty, so pageCount() is 0 and goToPage
    // does nothing.
    if (file.open(QIODevice::ReadOnly)) load(file.readAll());
    updatePageLabel();
    m_text->setFocus(Qt::OtherFocusReason);
}

void TextReportViewer::load(const QByteArray& bytes) {
    QFont base = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    base.setPointSize(10);
    m_text->document()->setDefaultFont(base);
    QTextCursor cursor(m_text->document());
    PrintMode mode;
    QString run;
    // Must run before any mode change or new block, or the gathered text would take the wrong
    // format or land on the wrong line.
    auto flush = [&] {
        if (run.isEmpty()) return;
        cursor.insertText(run, mode.format(base));
        run.clear();
    };
    // The first page always starts at position 0; one more start is added for each form feed
    // followed by more bytes.
    m_pageStarts = {0};
    bool startOfBlock = true;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1b && i + 1 < bytes.size()) {
            flush();
            const char command = bytes[++i];
            // Gives 0 without advancing when the file ends, so a cut-off sequence cannot read past
            // the end.
            auto arg = [&]() -> int {
                return i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) : 0;
            };
            switch (command) {
                case '!':
                    mode.master(arg());
                    break;
                case 'E':
                    mode.bold = true;
                    break;
                case 'F':
                    mode.bold = false;
                    break;
                case 'W':
                    mode.doubleWidth = (arg() & 1) != 0;
                    break;
                case '-':
                    mode.underline = (arg() & 1) != 0;
                    break;
                case '4':
                    mode.italic = true;
                    break;
                case '5':
                    mode.italic = false;
                    break;
                case 'C':  // page length: in lines, or ESC "C" NUL n in inches
                    // A zero first byte means the inch form, which has one more byte; both are
                    // skipped, since page breaks come only from form feeds.
                    if (arg() == 0) arg();
                    break;
                case '@':
                    mode = PrintMode();
                    break;
                default:
                    break;
            }
            continue;
        }
        if (c == '\r') continue;
        if (c == '\n') {
            flush();
            cursor.insertBlock();
            startOfBlock = true;
            continue;
        }
        if (c == 0x0c) {
            flush();
            // The page ends: a ruled line between pages; the next page starts below it.
            if (!startOfBlock) cursor.insertBlock();
            // The rule goes on the block just ended, an empty one when the form feed came at the
            // start of a line, so no blank line is added. The next block gets a plain format so
            // the rule is not carried on.
            QTextBlockFormat rule;
            rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                             QTextLength(QTextLength::PercentageLength, 100));
            cursor.setBlockFormat(rule);
            cursor.insertBlock(QTextBlockFormat());
            startOfBlock = true;
            // A form feed at the end of the file adds no empty page: A, form feed, B, form feed
            // gives two starts, 0 and the position of B.
            if (i + 1 < bytes.size()) m_pageStarts.push_back(cursor.position());
            continue;
        }
        if (c < 0x20 && c != '\t') continue;
        run += QChar(c);  // Latin-1
        startOfBlock = false;
    }
    flush();
    m_text->moveCursor(QTextCursor::Start);
}

int TextReportViewer::currentPage() const { return m_current; }

int TextReportViewer::pageInView() const {
    const QTextCursor top = m_text->cursorForPosition(QPoint(2, 2));
    int page = 0;
    // m_pageStarts is ascending, so the last start at or before the character at the viewport's
    // top-left corner gives the page; with no starts the result is 0.
    for (size_t i = 0; i < m_pageStarts.size(); ++i)
        if (m_pageStarts[i] <= top.position()) page = int(i);
    return page;
}

void TextReportViewer::goToPage(int index) {
    if (m_pageStarts.empty()) return;
    index = qBound(0, index, pageCount() - 1);
    QTextCursor c(m_text->document());
    c.setPosition(m_pageStarts[size_t(index)]);
    m_text->setTextCursor(c);
    // The page's first line at the top of the view, as far as the text allows.
    m_paging = true;
    const QRect r = m_text->cursorRect(c);
    // cursorRect is in viewport coordinates, so adding its top to the scroll value brings that
    // line to the top, up to the scroll bar's maximum.
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->value() + r.top());
    m_paging = false;
    m_current = index;
    updatePageLabel();
}

QTextDocument* TextReportViewer::document() const { return m_text->document(); }

QString TextReportViewer::plainText() const { return m_text->toPlainText(); }

void TextReportViewer::setPrinter(const QString& printerName, int copies) {
    m_printer = printerName;
    m_copies = qMax(1, copies);
}

bool TextReportViewer::printRaw() {
    const quill::reports::RawPrintResult r = quill::reports::printRaw(m_path, m_printer, m_copies);
    if (r.ok) return true;
    // A message handler, when one is set, takes the error instead of the message box.
    if (m_messages)
        m_messages(windowTitle(), r.error);
    else
        QMessageBox::information(this, windowTitle(), r.error);
    return false;
}

void TextReportViewer::updatePageLabel() {
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(currentPage() + 1).arg(pageCount()));
}

void TextReportViewer::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace quill::ui
