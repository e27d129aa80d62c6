/*
 * Implements the garden master on CodeMasterForm: it has a short-name box and a name box, each
 * checked when the focus leaves it. The base class runs the list and modes and calls back here to
 * load rows, show the current garden, add and save. m_code carries the shown garden's key into the
 * checks and the save. The static quickAdd runs the same form modally, already in Add with a typed
 * short name, and returns the garden it saved.
 */
#include "ui/masters/frm_gard.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/session.h"
#include "masters/gardens.h"
#include "ui/app/form_registry.h"
#include "ui/app/window_runner.h"
#include "ui/forms/busy_cursor.h"

namespace quill::ui {

using masters::Mode;
using masters::Status;
namespace texts = masters::texts;
namespace garden_texts = masters::garden_texts;

FrmGard::FrmGard(app::Session& session, QWidget* parent)
    : CodeMasterForm(session, garden_texts::kCaption, QStringLiteral("Garden"),
                     CodeSearch::NumberPrefix, 800, 3000, parent) {
    setObjectName(QStringLiteral("FrmGard"));
    m_short = new QLineEdit(entryBox());
    m_short->setObjectName(QStringLiteral("Txt_Gard_Code"));
    m_short->setMaxLength(masters::kGardenShortMax);
    m_short->setFixedWidth(twipsToPixels(900));
    addField(QStringLiteral("Short Name"), m_short);

    m_name = new QLineEdit(entryBox());
    m_name->setObjectName(QStringLiteral("Txt_Gard_Name"));
    m_name->setMaxLength(masters::kGardenNameMax);
    m_name->setMinimumWidth(twipsToPixels(4200));
    addField(QStringLiteral("Garden Name"), m_name);

    addStandardButtons();
    checkOnLeave(m_short, [this] { return checkShortName(); });
    checkOnLeave(m_name, [this] { return checkName(); });

    showFirstInView();
}

std::vector<CodeRow> FrmGard::loadRows() {
    std::vector<CodeRow> rows;
    for (const masters::Garden& g : masters::listGardens(db()))
        rows.push_back({g.Code_Gard, QString::number(g.Code_Gard), g.Gard_Name});
    return rows;
}

// A database error is reported, and the boxes are cleared; m_code becomes 0 when nothing is shown.
void FrmGard::showCurrent() {
    const std::optional<CodeRow> row = list()->current();
    std::optional<masters::Garden> g;
    if (row) {
        try {
            g = masters::findGarden(db(), row->key);
        } catch (const data::DbError& e) {
            warn(e.message());
        }
    }
    m_code = g ? g->Code_Gard : 0;
    m_short->setText(g ? g->Gard_Code : QString());
    m_name->setText(g ? g->Gard_Name : QString());
}

bool FrmGard::checkShortName() {
    // In Add the key passed is 0; otherwise it is the shown garden's code.
    return passes(
        masters::checkGardenShortName(db(), mode() == kAdd ? 0 : m_code, m_short->text()));
}

bool FrmGard::checkName() {
    return passes(masters::checkGardenName(db(), mode() == kAdd ? 0 : m_code, m_name->text()));
}

void FrmGard::add() {
    m_short->clear();
    m_name->clear();
    enterEntryMode(kAdd);
    // A quick add with a typed short name starts on the name box; otherwise the short name comes
    // first.
    if (isQuickAdd() && !m_quickShortName.isEmpty()) {
        m_short->setText(m_quickShortName);
        focusBox(m_name);
        return;
    }
    focusBox(m_short);
}

void FrmGard::save() {
    if (leaveJustRefused() || !isEntryMode()) return;
    const Mode mode = this->mode() == kAdd ? Mode::Add : Mode::Change;
    const masters::Garden entered{m_code, m_short->text(), m_name->text()};
    masters::Outcome o;
    {
        BusyCursor wait;
        o = masters::saveGarden(db(), mode, entered);
    }
    switch (o.kind) {
        case Status::None:
            if (!o.notice.isEmpty()) warn(o.notice);
            if (isQuickAdd()) {
                // The returned texts are passed through upperTrimmed, as the typed short name is
                // in quickAdd.
                m_created = NewGarden{o.code, masters::upperTrimmed(entered.Gard_Code),
                                      masters::upperTrimmed(entered.Gard_Name)};
                // Closing the form ends execWindow in quickAdd, which then reads m_created.
                exitForm();
                return;
            }
            // Unlike the group master, a successful save re-shows the current record rather than
            // the last row.
            reshowInView();
            button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
            return;
        case Status::Invalid: {
            showOutcome(o);
            // These two messages send the focus to the name box; every other fault goes to the
            // short name.
            const bool nameFault =
                o.message == texts::kNameIsEmpty || o.message == garden_texts::kAlreadyEntered;
            focusQuietly(nameFault ? m_name : m_short);
            return;
        }
        case Status::NotFound:
            showOutcome(o);
            showLastInView();
            return;
        default:
            showOutcome(o);
            reshowInView();
            return;
    }
}

QString FrmGard::deleteQuestion() const { return garden_texts::kConfirmDelete; }

masters::Outcome FrmGard::deleteRecord(qint64 key) { return masters::deleteGarden(db(), key); }

std::optional<NewGarden> FrmGard::quickAdd(QWidget* parent, app::Session& session,
                                           const QString& typedShortName) {
    auto* w = new FrmGard(session, parent);
    // Quick-add mode is set before add(), because add() reads it to decide what to fill and focus.
    w->setQuickAdd(true);
    // Cut to the box's maximum length, so the pre-filled text fits the box.
    w->m_quickShortName = masters::upperTrimmed(typedShortName).left(masters::kGardenShortMax);
    w->add();
    // The window is at least 13500 x 6300 twips, or larger if its size hint asks for more.
    w->resize(w->sizeHint().expandedTo(QSize(twipsToPixels(13500), twipsToPixels(6300))));
    execWindow(w);
    // Copied out before the window is deleted.
    const std::optional<NewGarden> created = w->m_created;
    delete w;
    return created;
}

namespace {
const bool registered =
    registerForm(QStringLiteral("FrmGard"),
                 [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                     return new FrmGard(session, parent);
                 });
}  // namespace

}  // namespace quill::ui
