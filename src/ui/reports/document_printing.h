#pragma once

#include <QString>

class QWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// A printed document (INVOICE, PRECEIPT, DDLETTER, ACSALE) of the range `from`..`to` sent to
// the default printer as its text, without the report form: the Print button of a voucher
// window. What stops it is told in a box titled `caption`; when no printer takes it, the box
// offers it on the screen (Yes) or as a PDF in the data folder (No), the file named with its
// path. Returns true when it was sent.
bool printDocument(app::Session& session, QWidget* window, const QString& caption,
                   const QString& code, const QString& from, const QString& to);

}  // namespace quill::ui
