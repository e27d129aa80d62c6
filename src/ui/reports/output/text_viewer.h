#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QTextDocument;
class QTextEdit;

namespace quill::ui {

// The text report on screen, as the dot-matrix printer would print it: emphasised,
// condensed, double-width and underlined print shown as such, each form feed as the end of
// a page. Print sends the file's bytes unchanged to the printer's queue. Esc closes.
class TextReportViewer : public QWidget {
    Q_OBJECT

  public:
    // Shows the text report file `path` (normally the data folder's Report.txt).
    TextReportViewer(const QString& path, const QString& caption, QWidget* parent = nullptr);

    int pageCount() const { return int(m_pageStarts.size()); }
    int currentPage() const;
    void goToPage(int index);
    QTextDocument* document() const;
    QString plainText() const;

    void setPrinter(const QString& printerName, int copies);
    // Sends the file to the printer (lp -o raw); false with the message shown when it fails.
    bool printRaw();

    using MessageHandler = std::function<void(const QString& title, const QString& text)>;
    void setMessageHandler(MessageHandler handler) { m_messages = std::move(handler); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void load(const QByteArray& bytes);
    void updatePageLabel();
    int pageInView() const;

    QString m_path;
    QTextEdit* m_text = nullptr;
    QLabel* m_pageLabel = nullptr;
    std::vector<int> m_pageStarts;  // text positions where the pages start
    int m_current = 0;
    bool m_paging = false;
    QString m_printer;
    int m_copies = 1;
    MessageHandler m_messages;
};

}  // namespace quill::ui
