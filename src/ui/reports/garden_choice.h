#pragma once

class QCheckBox;
class QLineEdit;
class QWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// TxtType1 of the garden summaries (GARDWISESUM, PGWISESUM): a garden is chosen by its name.
// A name of the garden master is kept as typed; any other text opens the garden list
// (FrmCodeHelp "GARDEN") and the chosen garden's name is put in the box. False when the list
// gave nothing (the focus stays in the box). An empty box, or "All Garden" ticked, needs no
// garden.
bool chooseGardenByName(QWidget* form, app::Session& session, QLineEdit* box,
                        const QCheckBox* allGardens);

}  // namespace quill::ui
