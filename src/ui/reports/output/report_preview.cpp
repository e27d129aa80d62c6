/*
 * A window that shows a ReportDocument's pages stacked in a scroll area, with page navigation,
 * zoom, selection of linked lines, printing and export. ReportPageView reads the document, zoom
 * and selection from the preview and reports each page it paints through pagePainted. That queues
 * a zero-delay read of the next part, so the rest of the report is read one part per event-loop
 * turn after the first pages show. Going to the last page, printing and saving read everything
 * first. A database failure stops the reading, and its message is kept so that print and save
 * return it.
 */
#include "ui/reports/output/report_preview.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <climits>

#include "reports/report_files.h"
#include "reports/report_request.h"
#include "ui/forms/busy_cursor.h"
#include "ui/reports/output/report_painter.h"

namespace quill::ui {

using quill::reports::ReportDocument;

namespace {
constexpr int kGap = 16;  // pixels between and around pages
// Zoom percentages for the combo box; item 2, 100%, is chosen when the window opens.
const int kZooms[] = {50, 75, 100, 125, 150, 200};
}  // namespace

// The pages, stacked; paints only those in view.
class ReportPageView : public QWidget {
  public:
    // Made with no parent; the scroll area adopts it through setWidget. It takes no focus, so keys
    // reach the preview.
    explicit ReportPageView(ReportPreview* preview) : QWidget(nullptr), m_preview(preview) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Pixels per millimetre are the logical DPI / 25.4 × zoom / 100. At 96 dpi and 100% this is
    // 3.78, so a 210 mm wide page is about 794 px wide.
    QSizeF pagePixels() const {
        const QSizeF mm = paperSizeMm(m_preview->document());
        const double perMm = logicalDpiX() / 25.4 * m_preview->zoom() / 100.0;
        return QSizeF(mm.width() * perMm, mm.height() * perMm);
    }
    double pitch() const { return pagePixels().height() + kGap; }
    QRectF pageRect(int index) const {
        const QSizeF s = pagePixels();
        // Pages are centred when the view is wider than a page, but never closer than kGap to the
        // left edge.
        const double left = qMax(double(kGap), (width() - s.width()) / 2.0);
        return QRectF(left, kGap + index * pitch(), s.width(), s.height());
    }
    // Sizes the view to the pages read so far; it is called again after each read, because the
    // page count grows.
    void relayout() {
        const QSizeF s = pagePixels();
        const int pages = m_preview->pageCount();
        resize(int(s.width()) + 2 * kGap, int(kGap + pages * pitch()));
        update();
    }
    // With a 16 px gap and a pitch of 1139, y = 2300 gives (2300 − 16) / 1139 ≈ 2.0, so page 2;
    // the result is clamped to the pages read.
    int pageAtY(double y) const {
        return qBound(0, int((y - kGap) / pitch()), m_preview->pageCount() - 1);
    }

  protected:
    // Paints from the first page touching the exposed rectangle and stops at the first page below
    // it. Each page is painted at the origin after translating the painter, and the selection is
    // passed only to the page that holds it.
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), palette().color(QPalette::Dark));
        const int pages = m_preview->pageCount();
        const int first = pageAtY(e->rect().top());
        for (int i = first; i < pages; ++i) {
            const QRectF r = pageRect(i);
            if (r.top() > e->rect().bottom()) break;
            if (!r.intersects(e->rect())) continue;
            p.fillRect(r.translated(3, 3), QColor(70, 70, 70));
            p.fillRect(r, Qt::white);
            p.save();
            p.translate(r.topLeft());
            paintReportPage(p, m_preview->document(), i, QRectF(QPointF(0, 0), r.size()),
                            m_preview->selectedPage() == i ? m_preview->selectedLine() : -1);
            p.restore();
            m_preview->pagePainted(i);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        int page = -1;
        const int line = hit(e->position(), &page);
        if (line >= 0) m_preview->selectLine(page, line);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        int page = -1;
        const int line = hit(e->position(), &page);
        if (line >= 0 && m_preview->selectLine(page, line)) m_preview->activateSelected();
    }

  private:
    // The point is made relative to the page's top-left corner, because reportLineAt works in page
    // units.
    int hit(const QPointF& pos, int* page) const {
        const int i = pageAtY(pos.y());
        const QRectF r = pageRect(i);
        if (!r.contains(pos)) return -1;
        *page = i;
        return reportLineAt(m_preview->document(), i, QRectF(QPointF(0, 0), r.size()),
                            pos - r.topLeft());
    }
    ReportPreview* m_preview;
};

// Deletes itself when closed. It opens at 100%, with the page label counting the pages read so
// far.
ReportPreview::ReportPreview(std::shared_ptr<const ReportDocument> document, const QString& caption,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(std::move(document)), m_caption(caption) {
    setObjectName(QStringLiteral("FrmReportPreview"));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);

    m_tools = new QToolBar(this);
    m_tools->setObjectName(QStringLiteral("PreviewTools"));
    auto action = [this](const char* name, const QString& text, auto slot) {
        QAction* a = m_tools->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action("actFirst", QStringLiteral("|<"), [this] { goToPage(0); });
    action("actPrevious", QStringLiteral("<"), [this] { goToPage(currentPage() - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_tools->addWidget(m_pageLabel);
    action("actNext", QStringLiteral(">"), [this] { goToPage(currentPage() + 1); });
    action("actLast", QStringLiteral(">|"), [this] { goToLastPage(); });
    m_tools->addSeparator();
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cmbZoom"));
    m_zoomBox->setFocusPolicy(Qt::ClickFocus);
    for (int z : kZooms) m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    m_zoomBox->addItem(QStringLiteral("Page Width"), 0);
    m_tools->addWidget(m_zoomBox);
    // Item data 0 is "Page Width", which fits the zoom to the viewport instead of setting a fixed
    // percentage.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) {
        const int z = m_zoomBox->itemData(i).toInt();
        if (z == 0)
            fitWidth();
        else
            setZoom(z);
    });
    m_tools->addSeparator();
    // Each output has its access key (a tool button shows no underline of its own, so the
    // keys are set on the actions): Alt+P print, Alt+D PDF, Alt+X Excel, Alt+V CSV, Alt+C
    // close.
    auto keyed = [](QAction* a, const QKeySequence& key, const QString& tip) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setToolTip(tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + ')');
    };
    keyed(action("actPrint", QStringLiteral("&Print"), [this] { printFromWindow(); }),
          QKeySequence(Qt::ALT | Qt::Key_P), QStringLiteral("Print"));
    keyed(action("actSavePdf", QStringLiteral("Save as P&DF"), [this] { askAndSave(Export::Pdf); }),
          QKeySequence(Qt::ALT | Qt::Key_D), QStringLiteral("Save as PDF"));
    keyed(action("actSaveXlsx", QStringLiteral("Save as E&xcel"),
                 [this] { askAndSave(Export::Xlsx); }),
          QKeySequence(Qt::ALT | Qt::Key_X), QStringLiteral("Save as an Excel workbook"));
    keyed(action("actSaveCsv", QStringLiteral("Save as CS&V"), [this] { askAndSave(Export::Csv); }),
          QKeySequence(Qt::ALT | Qt::Key_V), QStringLiteral("Save as CSV"));
    keyed(action("actClose", QStringLiteral("&Close"), [this] { close(); }),
          QKeySequence(Qt::ALT | Qt::Key_C), QStringLiteral("Close"));
    // Tool widgets take no focus, so arrows, Enter and the other keys always reach keyPressEvent.
    for (QWidget* w : m_tools->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewPages"));
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new ReportPageView(this);
    m_scroll->setWidget(m_view);
    // The view is not resized by the scroll area; relayout sets its size from the zoom and the
    // page count.
    m_scroll->setWidgetResizable(false);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updatePageLabel(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools);
    layout->addWidget(m_scroll, 1);
    m_written = new QLabel(this);
    m_written->setObjectName(QStringLiteral("lblWritten"));
    m_written->setContentsMargins(6, 2, 6, 2);
    m_written->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_written->hide();
    layout->addWidget(m_written);
    m_view->relayout();
    m_zoomBox->setCurrentIndex(2);
    updatePageLabel();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const { return m_document->pageCount(); }

int ReportPreview::currentPage() const {
    return m_view->pageAtY(m_scroll->verticalScrollBar()->value() + kGap / 2.0 + 1);
}

// Keeps `rest` only while it still has parts to read. If pages were painted before `rest` arrived,
// pagePainted had nothing to queue, so reading starts here.
void ReportPreview::readRestAfterFirstPage(std::shared_ptr<quill::reports::ReportRest> rest) {
    m_rest = rest && !rest->done() ? std::move(rest) : nullptr;
    afterReading();
    if (m_rest && !m_painted.empty()) readQueuedPart();
}

void ReportPreview::pagePainted(int page) {
    m_painted.insert(page);
    // The next part is read once what was painted is on screen.
    if (m_rest && !m_partQueued) {
        m_partQueued = true;
        QTimer::singleShot(0, this, [this] { readQueuedPart(); });
    }
}

// Reads one part, lays out again, and queues the next read until the rest is done or has failed,
// so the whole report is read in the background.
void ReportPreview::readQueuedPart() {
    m_partQueued = false;
    if (!m_rest) return;
    readOnePart();
    afterReading();
    if (m_rest && !m_partQueued) {
        m_partQueued = true;
        QTimer::singleShot(0, this, [this] { readQueuedPart(); });
    }
}

// Reads the next part; a failure of the books stops the reading and says why.
bool ReportPreview::readOnePart() {
    try {
        return m_rest->readPart();
    } catch (const quill::data::DbError& e) {
        m_rest.reset();
        m_readFailure = e.message();
        message(e.message());
        return false;
    }
}

// Drops a finished rest, so the page label loses its "+", then resizes the view to the pages now
// read.
void ReportPreview::afterReading() {
    if (m_rest && m_rest->done()) m_rest.reset();
    m_view->relayout();
    updatePageLabel();
}

// Reads part after part, under a busy cursor, until `page` exists or the reading ends or fails. It
// does nothing when the page is already read or nothing is left to read.
void ReportPreview::readTo(int page) {
    if (!m_rest || m_document->hasPage(page)) return;
    BusyCursor busy;
    while (m_rest && !m_document->hasPage(page) && readOnePart()) {
    }
    afterReading();
}

// Asks readTo for the largest index it takes, so parts are read until readOnePart returns false or
// the rest is done.
void ReportPreview::readAll() { readTo(INT_MAX - 1); }

void ReportPreview::goToLastPage() {
    readAll();
    goToPage(pageCount() - 1);
}

// Reads up to `index` first, so a later page can be reached, then clamps it to the pages there
// are. The scroll goes to half a gap above the page. currentPage then adds that half-gap plus 1
// back, which lands at the page's top + 1, on the same page.
void ReportPreview::goToPage(int index) {
    readTo(index);
    index = qBound(0, index, pageCount() - 1);
    m_scroll->verticalScrollBar()->setValue(int(m_view->pageRect(index).top()) - kGap / 2);
    updatePageLabel();
}

// The current page is noted before the relayout and returned to afterwards. The zoom is clamped to
// 25–400. The combo follows only for listed values: 200 + 25 = 225 leaves it as it was.
void ReportPreview::setZoom(int percent) {
    const int page = currentPage();
    m_zoom = qBound(25, percent, 400);
    m_view->relayout();
    goToPage(page);
    const int i = m_zoomBox->findData(m_zoom);
    if (i >= 0) m_zoomBox->setCurrentIndex(i);
}

// Zoom = room / (width in mm × px per mm at 100%) × 100. With a 900 px viewport, the room is 868;
// at 96 dpi, 210 mm is 793.7 px, giving 109%. The combo is set to "Page Width" after setZoom,
// which may have picked a listed value.
void ReportPreview::fitWidth() {
    const QSizeF mm = paperSizeMm(*m_document);
    const double perMm100 = m_view->logicalDpiX() / 25.4;
    const int room = m_scroll->viewport()->width() - 2 * kGap;
    if (room > 0) setZoom(int(room / (mm.width() * perMm100) * 100.0));
    m_zoomBox->setCurrentIndex(m_zoomBox->count() - 1);
}

// Rejects a page not yet read or a line outside the page. The view scrolls so the line stays
// visible with a margin of three line heights above and below.
bool ReportPreview::selectLine(int page, int line) {
    if (!m_document->hasPage(page)) return false;
    const quill::reports::Page p = m_document->page(page);
    if (line < 0 || line >= int(p.lines.size())) return false;
    m_selPage = page;
    m_selLine = line;
    // Keep the chosen line in view.
    const QRectF r = m_view->pageRect(page);
    const QRectF lineRect =
        reportLineRect(*m_document, QRectF(QPointF(0, 0), r.size()), line).translated(r.topLeft());
    m_scroll->ensureVisible(int(lineRect.center().x()), int(lineRect.center().y()), 0,
                            int(lineRect.height() * 3));
    m_view->update();
    updatePageLabel();
    return true;
}

bool ReportPreview::moveSelection(int step) {
    int page = m_selPage < 0 ? currentPage() : m_selPage;
    int line = m_selPage < 0 ? (step > 0 ? -1 : 0) : m_selLine;
    for (readTo(page); m_document->hasPage(page); readTo(page)) {
        const quill::reports::Page p = m_document->page(page);
        for (line += step; line >= 0 && line < int(p.lines.size()); line += step)
            if (!p.lines[size_t(line)].link.isNone()) return selectLine(page, line);
        page += step;
        if (page < 0) return false;
        line = step > 0
                   ? -1
                   : (m_document->hasPage(page) ? int(m_document->page(page).lines.size()) : 0);
    }
    return false;
}

// Emits the selected line's link; returns false when nothing is selected or the line has no link.
bool ReportPreview::activateSelected() {
    if (m_selPage < 0) return false;
    const quill::reports::Page p = m_document->page(m_selPage);
    if (m_selLine < 0 || m_selLine >= int(p.lines.size())) return false;
    const quill::reports::RowLink link = p.lines[size_t(m_selLine)].link;
    if (link.isNone()) return false;
    emit linkActivated(link);
    return true;
}

// At least one copy is always printed.
void ReportPreview::setPrinter(const QString& printerName, int copies) {
    m_printer = printerName;
    m_copies = qMax(1, copies);
}

// The whole report is read first. If a read failed, its message is returned as a failure, so a
// partial report is never printed.
PrintOutcome ReportPreview::print() {
    readAll();
    if (!m_readFailure.isEmpty()) return {PrintOutcome::Kind::Failed, m_readFailure};
    return printReport(*m_document, m_copies, m_printer, m_caption, this);
}

quill::reports::FileResult ReportPreview::savePdf(const QString& path) {
    readAll();
    if (!m_readFailure.isEmpty()) return quill::reports::FileResult::failed(m_readFailure);
    return writeReportPdf(path, *m_document, m_caption);
}

void ReportPreview::message(const QString& text) {
    if (m_messages)
        m_messages(windowTitle(), text);
    else
        QMessageBox::information(this, windowTitle(), text);
}

void ReportPreview::printFromWindow() {
    const PrintOutcome outcome = print();
    if (outcome.kind == PrintOutcome::Kind::Cancelled)
        message(quill::reports::report_texts::kPrintCancelled);
    else if (outcome.kind == PrintOutcome::Kind::Failed)
        message(outcome.error);
}

// Reads everything and refuses on a read failure, as print does. On success the full native path
// is shown under the pages and sent through fileWritten.
quill::reports::FileResult ReportPreview::saveAs(Export kind, const QString& path) {
    readAll();
    if (!m_readFailure.isEmpty()) return quill::reports::FileResult::failed(m_readFailure);
    quill::reports::FileResult r;
    switch (kind) {
        case Export::Pdf:
            r = savePdf(path);
            break;
        case Export::Xlsx:
            r = quill::reports::writeXlsx(path, *m_document);
            break;
        case Export::Csv:
            r = quill::reports::writeReportFile(path, quill::reports::renderCsv(*m_document));
            break;
    }
    if (r.ok) {
        // The file is named with its path, here and in the main window's status bar.
        const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        m_written->setText(QStringLiteral("File written: %1").arg(full));
        m_written->show();
        emit fileWritten(full);
    }
    return r;
}

void ReportPreview::askAndSave(Export kind) {
    // Both arrays are indexed by int(kind), so their order must follow the values of the Export
    // enumeration.
    static const char* const titles[] = {"Save as PDF", "Save as Excel", "Save as CSV"};
    static const char* const filters[] = {"PDF (*.pdf)", "Excel workbook (*.xlsx)", "CSV (*.csv)"};
    const QString path = QFileDialog::getSaveFileName(this, QLatin1String(titles[int(kind)]),
                                                      QString(), QLatin1String(filters[int(kind)]));
    if (path.isEmpty()) return;
    const quill::reports::FileResult r = saveAs(kind, path);
    if (!r.ok) message(r.error);
}

// "+" after the count means more parts are still to be read, or the reading stopped on a failure.
void ReportPreview::updatePageLabel() {
    m_pageLabel->setText(
        QStringLiteral("Page %1 of %2%3")
            .arg(currentPage() + 1)
            .arg(pageCount())
            .arg(m_rest || !m_readFailure.isEmpty() ? QStringLiteral("+") : QString()));
}

void ReportPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The focus goes to the preview itself, because every child was set to take no focus.
    setFocus(Qt::OtherFocusReason);
}

// Home and End act only with Ctrl and are otherwise ignored. + or = and − change the zoom by 25%.
// Up and Down move among linked lines, and Enter opens the selected link.
void ReportPreview::keyPressEvent(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
        case Qt::Key_Escape:
            close();
            return;
        case Qt::Key_PageDown:
            goToPage(currentPage() + 1);
            return;
        case Qt::Key_PageUp:
            goToPage(currentPage() - 1);
            return;
        case Qt::Key_Home:
            if (ctrl) goToPage(0);
            return;
        case Qt::Key_End:
            if (ctrl) goToLastPage();
            return;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            setZoom(m_zoom + 25);
            return;
        case Qt::Key_Minus:
            setZoom(m_zoom - 25);
            return;
        case Qt::Key_Down:
            moveSelection(1);
            return;
        case Qt::Key_Up:
            moveSelection(-1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            activateSelected();
            return;
        default:
            QWidget::keyPressEvent(e);
    }
}

}  // namespace quill::ui
