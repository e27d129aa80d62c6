#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <set>

#include "reports/report_document.h"
#include "reports/report_files.h"
#include "reports/report_run.h"
#include "ui/reports/output/report_print.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;

namespace quill::ui {

class ReportPageView;

// The report on screen: its pages one under another, zoom, paging through, print and save
// as PDF. Pages are painted only when they come into view, so a ledger of hundreds of pages
// opens at once. A line that stands for an account or a voucher is chosen by a click (or
// Up/Down) and opened by a double-click or Enter: linkActivated carries what it stands for.
// Esc closes the window. Alt+P prints, Alt+D saves a PDF, Alt+X an Excel workbook, Alt+V a
// CSV file, Alt+C closes.
class ReportPreview : public QWidget {
    Q_OBJECT

  public:
    ReportPreview(std::shared_ptr<const quill::reports::ReportDocument> document,
                  const QString& caption, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // A long report whose first page came before its last rows: the rest is read a part at a
    // time once the first page is painted, while the window answers; whatever needs more
    // (a page not read yet, the last page, printing, files) reads it first. The page count
    // reads "Page 1 of 40+" until the last part is in.
    void readRestAfterFirstPage(std::shared_ptr<quill::reports::ReportRest> rest);
    bool reading() const { return bool(m_rest); }
    void readAll();

    const quill::reports::ReportDocument& document() const { return *m_document; }
    int pageCount() const;
    int currentPage() const;  // the page at the top of the view, 0-based
    void goToPage(int index);
    int zoom() const { return m_zoom; }  // percent
    void setZoom(int percent);
    void fitWidth();

    // The chosen line: page and index of the page's lines, or -1.
    int selectedPage() const { return m_selPage; }
    int selectedLine() const { return m_selLine; }
    bool selectLine(int page, int line);
    // Moves the choice to the previous or next line that stands for something.
    bool moveSelection(int step);
    // Emits linkActivated for the chosen line when it has a link; false otherwise.
    bool activateSelected();

    // The pages painted so far (each counted once).
    int paintedPages() const { return int(m_painted.size()); }

    void setPrinter(const QString& printerName, int copies);
    PrintOutcome print();
    quill::reports::FileResult savePdf(const QString& path);
    // Writes the report as a PDF, an Excel workbook or a CSV file; a written file is named with
    // its path under the pages (lblWritten) and told by fileWritten.
    enum class Export { Pdf, Xlsx, Csv };
    quill::reports::FileResult saveAs(Export kind, const QString& path);

    // Where the window's messages go (a cancelled print, a file that cannot be written);
    // a plain message box by default.
    using MessageHandler = std::function<void(const QString& title, const QString& text)>;
    void setMessageHandler(MessageHandler handler) { m_messages = std::move(handler); }

  signals:
    void linkActivated(const quill::reports::RowLink& link);
    void fileWritten(const QString& path);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    friend class ReportPageView;
    void pagePainted(int page);
    void readTo(int page);  // reads parts until the page is whole or nothing is left
    bool readOnePart();
    void readQueuedPart();
    void afterReading();
    void goToLastPage();
    void updatePageLabel();
    void askAndSave(Export kind);
    void printFromWindow();
    void message(const QString& text);

    std::shared_ptr<const quill::reports::ReportDocument> m_document;
    QString m_caption;
    QToolBar* m_tools = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_written = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QScrollArea* m_scroll = nullptr;
    ReportPageView* m_view = nullptr;
    int m_zoom = 100;
    int m_selPage = -1;
    int m_selLine = -1;
    std::set<int> m_painted;
    QString m_printer;
    int m_copies = 1;
    MessageHandler m_messages;
    bool m_fitted = false;
    std::shared_ptr<quill::reports::ReportRest> m_rest;
    bool m_partQueued = false;
    QString m_readFailure;  // why the rest of the report could not be read
};

}  // namespace quill::ui
