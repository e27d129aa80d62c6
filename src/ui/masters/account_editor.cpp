/*
 * AccountEditor builds the boxes of an account master form in a Full or a Quick layout, fills them
 * from a stored record, reads them back into an entry for saving, and shows a pending-bill panel
 * in place of the "Account Detail" frame. Every box and list is created once in build() and kept
 * by object name in m_boxes and m_lists, so the rest of the code reaches fields through box() and
 * list(), which return null for fields this layout or year never built. showRecord, showNothing
 * and startAdd suspend the FieldChecks rules while they fill the boxes; checkBeforeSave and
 * showRefusal handle the save path. The visibility helpers share m_status, m_grDetail, m_broker
 * and m_openingHidden, and the construction order matters because installChecks looks boxes up by
 * name.
 */
#include "ui/masters/account_editor.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/session.h"
#include "gst/gstin.h"
#include "masters/account_types.h"
#include "masters/groups.h"
#include "ui/forms/amounts.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/forms/record_form.h"
#include "ui/masters/pending_bill_panel.h"
#include "ui/vouchers/gst_strip.h"

namespace quill::ui {

namespace at = masters::account_texts;
using masters::AccountStatus;
using masters::OpeningSign;

namespace {

// Any digits including none, so a box can still be emptied.
const QString kDigits = QStringLiteral("\\d*");
// Digits with at most one dot, e.g. "12.5", ".5" or "12." all pass while typing.
const QString kDecimal = QStringLiteral("\\d*\\.?\\d*");
// Account names: letters, digits, space and & ( ) . /
const QString kNameChars = QStringLiteral("[A-Z0-9 &()./]*");
// Digits and spaces only; masters::pinValue turns the text into the stored number.
const QString kPinChars = QStringLiteral("[0-9 ]*");
// checkPercent refuses anything above this: 99.99 passes, 100 does not.
const data::Money kPercentLimit = data::Money::fromRaw(999900);  // 99.99

}  // namespace

// The FieldChecks must exist before installChecks, and installChecks must run after build(),
// because it looks up boxes that only build() creates.
AccountEditor::AccountEditor(app::Session& session, RecordForm* form, Variant variant,
                             QWidget* parent)
    : QWidget(parent), m_session(session), m_form(form), m_variant(variant) {
    setObjectName("AccountEditor");
    // Browsing shows the record in disabled boxes: their text stays readable.
    setStyleSheet(
        "QLineEdit:disabled, QComboBox:disabled { color: palette(window-text); }"
        " QLineEdit#TxtCl_Bal { color: rgb(220, 0, 0); font-weight: bold; }");
    // Field rules are attached to the owning form rather than to this widget.
    m_checks = new FieldChecks(form);
    build();
    installChecks();
}

// ---- building ----

QLineEdit* AccountEditor::addBox(const QString& name, int maxLength, const QString& pattern) {
    // Registers the box under its object name; box() finds it only by that name, and a second box
    // with the same name would replace the first in the map.
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    b->setMaxLength(maxLength);
    // The validator is parented to the box, so it goes away with it; it refuses any edit that
    // leaves text the whole pattern does not match.
    if (!pattern.isEmpty())
        b->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), b));
    m_boxes.insert(name, b);
    return b;
}

// A caption's object name is "Label_" plus its buddy's name, which is how setOpeningHidden later
// finds the type caption.
QLabel* AccountEditor::caption(const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setObjectName("Label_" + (buddy ? buddy->objectName() : text));
    l->setBuddy(buddy);
    return l;
}

// A sunken, read-only panel for a looked-up name (group or main account), wider in the Full
// layout.
QLabel* AccountEditor::nameLabel(const QString& name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(twipsToPixels(m_variant == Variant::Full ? 2400 : 1500));
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return l;
}

// Null for names not built here, e.g. Txt_Br in Quick or txt_Gstin outside a GST year, so callers
// of such names test the result.
QLineEdit* AccountEditor::box(const QString& objectName) const { return m_boxes.value(objectName); }
QComboBox* AccountEditor::list(const QString& objectName) const {
    return m_lists.value(objectName);
}

// Also decides which frames exist: the balances frame is built only for Full, and the pending-bill
// panel starts hidden until openPanel shows it.
void AccountEditor::build() {
    // Created in tab order: Enter walks the boxes the way they are listed here.
    m_general = buildGeneral();
    // The panel's column count and frame caption depend on the layout.
    m_detail = buildDetail();
    m_panel = new PendingBillPanel(
        m_session,
        m_variant == Variant::Full ? PendingBillPanel::Columns::Five
                                   : PendingBillPanel::Columns::Three,
        m_variant == Variant::Full ? at::kPendingBillsFrame : at::kPendingBillsFrameQuick, this);
    m_panel->hide();
    m_contact = buildContact();
    m_description = buildDescription();
    // Quick layouts have no balances frame, so m_balances stays null there and every user checks
    // it.
    if (m_variant == Variant::Full) m_balances = buildBalances();

    // The panel lies over "Account Detail": the frame keeps the panel's width, so nothing
    // moves when one replaces the other.
    if (m_variant == Variant::Full)
        m_detail->setMinimumWidth(m_panel->minimumSizeHint().width());
    else
        m_detail->setMaximumWidth(twipsToPixels(3700));  // the fixed-size dialog is narrow

    // Two columns under the general frame: detail, panel and description on the left; contact and
    // balances on the right.
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    lay->addWidget(m_general);
    m_columns = new QGridLayout;
    m_columns->setHorizontalSpacing(8);
    m_columns->setVerticalSpacing(6);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(m_detail);
    left->addWidget(m_panel);
    left->addWidget(m_description);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(m_contact);
    if (m_balances) right->addWidget(m_balances);
    right->addStretch(1);
    m_columns->addLayout(left, 0, 0);
    m_columns->addLayout(right, 0, 1);
    // In Quick the left column gets no stretch, so any extra width goes to the contact column.
    m_columns->setColumnStretch(0, m_variant == Variant::Full ? 1 : 0);
    m_columns->setColumnStretch(1, 1);
    lay->addLayout(m_columns, 1);

    // When the panel reports it closed, closePanel restores the detail frame and re-enables the
    // other frames.
    connect(m_panel, &PendingBillPanel::closed, this, [this] { closePanel(); });
    // The panel follows the opening balance as it is typed, not only when the box is left.
    connect(box("Txt_Op_Bal"), &QLineEdit::textChanged, this,
            [this](const QString& t) { m_panel->setOpeningBalance(typedAmount(t)); });
}

// A four-row, five-column grid: code and name, group and status, main code and credit limit,
// opening balance, sign and type.
QGroupBox* AccountEditor::buildGeneral() {
    auto* frame = new QGroupBox(this);
    frame->setObjectName("Fra_General");
    auto* g = new QGridLayout(frame);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);

    QLineEdit* code = addBox("Txt_Code_Ac", 5, kDigits);
    code->setFixedWidth(twipsToPixels(1000));
    QLineEdit* name = addBox("Txt_Ac_Name", 50, kNameChars);
    QLineEdit* group = addBox("Txt_Gr_Code", 6, kDigits);
    group->setFixedWidth(twipsToPixels(1000));
    m_groupName = nameLabel("Lbl_Gr_Name");

    // Index 0, 1, 2 are Main, Sub, Others; showRecord casts AccountStatus to an index and entry()
    // maps the index back, so the order must match that enum.
    auto* status = new QComboBox(this);
    status->setObjectName("Cmbstatus");
    status->addItems({"Main", "Sub", "Others"});
    m_lists.insert("Cmbstatus", status);

    QLineEdit* main = addBox("Txt_Mcode", 6, kDigits);
    main->setFixedWidth(twipsToPixels(1000));
    m_mainName = nameLabel("Lbl_Mname");
    // No pattern: takesAmounts governs what an amount box accepts.
    QLineEdit* limit = addBox("Txt_limit", 10);
    takesAmounts(limit);
    limit->setAlignment(Qt::AlignRight);

    QLineEdit* opBal = addBox("Txt_Op_Bal", 10);
    takesAmounts(opBal);
    opBal->setAlignment(Qt::AlignRight);
    opBal->setFixedWidth(twipsToPixels(m_variant == Variant::Full ? 1600 : 1300));
    auto* sign = new QComboBox(this);
    sign->setObjectName("Cmbsign");
    // The empty third item is "no sign"; entry() turns index 2 (or no selection) into
    // OpeningSign::None.
    sign->addItems({"Credit", "Debit", ""});
    m_lists.insert("Cmbsign", sign);
    QLineEdit* type = addBox("txt_Type", 50);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addSpacing(16);
    nameRow->addWidget(caption("Name", name));
    nameRow->addWidget(name, 1);

    // These captions are kept as members because applyStatus and setOpeningHidden show and hide
    // them with their boxes.
    m_mainCaption = caption("Main Code", main);
    m_limitCaption = caption("Credit Limit", limit);
    m_opBalCaption = caption("Opening Balance", opBal);
    m_signCaption = caption("Opening Sign", sign);
    auto* signRow = new QHBoxLayout;
    signRow->setSpacing(8);
    signRow->addWidget(m_signCaption);
    signRow->addWidget(sign);
    signRow->addStretch(1);

    g->addWidget(caption("Account Code", code), 0, 0);
    g->addWidget(code, 0, 1);
    g->addLayout(nameRow, 0, 2, 1, 3);
    g->addWidget(caption("Group Code", group), 1, 0);
    g->addWidget(group, 1, 1);
    g->addWidget(m_groupName, 1, 2);
    g->addWidget(caption("Status", status), 1, 3);
    g->addWidget(status, 1, 4);
    g->addWidget(m_mainCaption, 2, 0);
    g->addWidget(main, 2, 1);
    g->addWidget(m_mainName, 2, 2);
    g->addWidget(m_limitCaption, 2, 3);
    g->addWidget(limit, 2, 4);
    g->addWidget(m_opBalCaption, 3, 0);
    g->addWidget(opBal, 3, 1);
    // The sign sits in column 2 of row 3; setOpeningHidden moves the type box into columns 0-2 of
    // this row when the opening balance is hidden.
    g->addLayout(signRow, 3, 2);
    g->addWidget(caption("Type", type), 3, 3);
    g->addWidget(type, 3, 4);
    g->setColumnStretch(2, 1);
    g->setColumnMinimumWidth(4, twipsToPixels(m_variant == Variant::Full ? 2600 : 1800));
    return frame;
}

// Due days and the Full-only brokerage pair share row 0: applyBroker shows one pair and hides the
// other, so they take turns in the same cells.
QGroupBox* AccountEditor::buildDetail() {
    auto* frame = new QGroupBox("Account Detail", this);
    frame->setObjectName("Fra_AcDetail");
    auto* g = new QGridLayout(frame);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);

    QLineEdit* due = addBox("txt_Duedays", 2, kDigits);
    due->setFixedWidth(twipsToPixels(700));
    m_dueCaption = caption("Due Days", due);
    g->addWidget(m_dueCaption, 0, 0);
    g->addWidget(due, 0, 1, Qt::AlignLeft);

    if (m_variant == Variant::Full) {
        QLineEdit* br = addBox("Txt_Br", 5, kDecimal);
        br->setAlignment(Qt::AlignRight);
        br->setFixedWidth(twipsToPixels(900));
        auto* basis = new QComboBox(this);
        basis->setObjectName("CmbBrkg");
        // The index is stored as the brokerage basis, 0 for "On Kg" and 1 for "On Amount".
        basis->addItems({"On Kg", "On Amount"});
        m_lists.insert("CmbBrkg", basis);
        m_brCaption = caption("Brokerage %", br);
        auto* brRow = new QHBoxLayout;
        brRow->setSpacing(8);
        brRow->addWidget(br);
        brRow->addWidget(basis);
        brRow->addStretch(1);
        g->addWidget(m_brCaption, 0, 0);
        g->addLayout(brRow, 0, 1);
    }

    QLineEdit* st = addBox("Txt_ST_No", 40);
    m_stCaption = caption("S.T. No.", st);
    g->addWidget(m_stCaption, 1, 0);
    g->addWidget(st, 1, 1);
    QLineEdit* cst = addBox("Txt_CST_No", 40);
    g->addWidget(caption("C.S.T. No.", cst), 2, 0);
    g->addWidget(cst, 2, 1);
    QLineEdit* pan = addBox("Txt_Pan_No", 30);
    g->addWidget(caption("PAN No.", pan), 3, 0);
    g->addWidget(pan, 3, 1);
    QLineEdit* tds = addBox("Txt_Ledger", 30);
    g->addWidget(caption("Tds No", tds), 4, 0);
    g->addWidget(tds, 4, 1);
    // "No" is index 1, stored as Pending_Bill 1; showRecord and entry() both keep that mapping.
    auto* pbill = new QComboBox(this);
    pbill->setObjectName("cmbpbill");
    pbill->addItems({"Yes", "No"});
    m_lists.insert("cmbpbill", pbill);
    g->addWidget(caption("Pending Bill", pbill), 5, 0);
    g->addWidget(pbill, 5, 1, Qt::AlignLeft);
    // A year under GST (full form): the party's GSTIN and state; no GSTIN is unregistered.
    m_gstYear = m_variant == Variant::Full && signedInYearIsGst(m_session);
    // m_gstYear is fixed when the editor is built, so the GSTIN, state and SAC fields exist for
    // its whole life or not at all.
    if (m_gstYear) {
        QLineEdit* gstin = addBox("txt_Gstin", 15, "[0-9A-Za-z]*");
        g->addWidget(caption("GSTIN", gstin), 6, 0);
        g->addWidget(gstin, 6, 1);
        auto* state = new QComboBox(this);
        state->setObjectName("cmb_State");
        // The empty first item carries an empty code, used for an unregistered party or an unknown
        // stored state.
        state->addItem(QString(), QString());
        for (const gst::GstState& st : gst::gstStates())
            state->addItem(st.code + " " + st.name, st.code);
        m_lists.insert("cmb_State", state);
        g->addWidget(caption("State", state), 7, 0);
        g->addWidget(state, 7, 1, Qt::AlignLeft);
        // What the account's deductions on an account sale carry: a SAC typed is its own.
        auto* service = new QComboBox(this);
        // Item order follows gst::ServiceChoice::Kind: showRecord casts the kind to an index and
        // serviceEntry casts the index back.
        service->setObjectName("cmb_Sac");
        service->addItems({"Default SAC", "Own SAC", "No GST"});
        m_lists.insert("cmb_Sac", service);
        QLineEdit* sac = addBox("txt_Sac", 8, "[0-9]*");
        auto* row = new QHBoxLayout;
        row->addWidget(service);
        row->addWidget(sac);
        g->addWidget(caption("A/c Sale Tax", service), 8, 0);
        g->addLayout(row, 8, 1, Qt::AlignLeft);
        // Typing a SAC selects "Own SAC", and clearing it returns to "Default SAC"; textEdited
        // fires only on user edits, so showRecord's setText leaves the list alone.
        connect(sac, &QLineEdit::textEdited, service,
                [service, sac] { service->setCurrentIndex(sac->text().isEmpty() ? 0 : 1); });
        // Choosing "Default SAC" or "No GST" drops any typed SAC; activated fires only on a user
        // choice.
        connect(service, qOverload<int>(&QComboBox::activated), sac, [sac](int i) {
            if (i != 1) sac->clear();
        });
    }
    g->setColumnStretch(1, 1);
    return frame;
}

// Address lines two and three have no caption of their own; they sit under "Address" in column 1.
QGroupBox* AccountEditor::buildContact() {
    auto* frame = new QGroupBox("Contact Detail ", this);
    frame->setObjectName("Fra_Contact");
    auto* g = new QGridLayout(frame);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    QLineEdit* person = addBox("Txt_Cont_Person", 50);
    g->addWidget(caption("Contact Person", person), 0, 0);
    g->addWidget(person, 0, 1, 1, 3);
    QLineEdit* add1 = addBox("Txt_Add1", 35);
    g->addWidget(caption("Address ", add1), 1, 0);
    g->addWidget(add1, 1, 1, 1, 3);
    g->addWidget(addBox("Txt_Add2", 35), 2, 1, 1, 3);
    g->addWidget(addBox("Txt_Add3", 35), 3, 1, 1, 3);
    QLineEdit* city = addBox("Txt_City", 20);
    g->addWidget(caption("City", city), 4, 0);
    g->addWidget(city, 4, 1);
    // Seven characters leave room for a space inside a six-digit code.
    QLineEdit* pin = addBox("Txt_Pin", 7, kPinChars);
    g->addWidget(caption("Pin Code", pin), 4, 2);
    g->addWidget(pin, 4, 3);
    QLineEdit* phone = addBox("Txt_Phone", 40);
    g->addWidget(caption("Phone (O)", phone), 5, 0);
    g->addWidget(phone, 5, 1);
    QLineEdit* phoneR = addBox("TxtPR", 40);
    g->addWidget(caption("Phone (R)", phoneR), 5, 2);
    g->addWidget(phoneR, 5, 3);
    QLineEdit* fax = addBox("Txt_Fax", 40);
    g->addWidget(caption("Fax", fax), 6, 0);
    g->addWidget(fax, 6, 1, 1, 3);
    QLineEdit* mail = addBox("Txt_Mail", 35);
    g->addWidget(caption("E-Mail", mail), 7, 0);
    g->addWidget(mail, 7, 1);
    QLineEdit* mobile = addBox("Txt_Mobile", 30);
    g->addWidget(caption("Mobile", mobile), 7, 2);
    g->addWidget(mobile, 7, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // An e-mail address keeps its letters as typed.
    m_form->excludeFromUpperCase(mail);
    // The contact frame shows only when the group's detail flag is 1 (applyGroupDetail).
    return frame;
}

// Shown instead of the contact frame when the group's detail flag is 0.
QGroupBox* AccountEditor::buildDescription() {
    auto* frame = new QGroupBox("Description", this);
    frame->setObjectName("Fra_Desc");
    auto* g = new QGridLayout(frame);
    // Capped at 99.99 by checkPercent; for a broker, showRecord shows the same stored Dep_Prc
    // value in Txt_Br.
    QLineEdit* dep = addBox("Txt_Dep_Prc", 5, kDecimal);
    dep->setAlignment(Qt::AlignRight);
    dep->setFixedWidth(twipsToPixels(900));
    g->addWidget(caption("Depriciation %", dep), 0, 0);
    g->addWidget(dep, 0, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    return frame;
}

// Four read-only boxes that never take focus, filled by showBalance and emptied by clearBalance.
QGroupBox* AccountEditor::buildBalances() {
    auto* frame = new QGroupBox("Op Bal Info", this);
    frame->setObjectName("Fra_OpBal");
    auto* g = new QGridLayout(frame);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    // Each entry places a caption at its column and its box one column to the right, so captions
    // land in columns 0 and 2 and boxes in 1 and 3.
    const struct {
        const char* name;
        const char* caption;
        int row, column;
    } boxes[] = {{"TxtOp_Bal", "Opening", 0, 0},
                 {"TxtCredit", "Credit", 0, 2},
                 {"TxtDebit", "Debit", 1, 0},
                 {"TxtCl_Bal", "Closing", 1, 2}};
    for (const auto& b : boxes) {
        QLineEdit* e = addBox(b.name, 20);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setText("0.00");
        g->addWidget(caption(b.caption, e), b.row, b.column);
        g->addWidget(e, b.row, b.column + 1);
    }
    // TxtCl_Bal is bold red (the editor's style sheet).
    auto* plus = new QLabel("+ve = Debit", frame);
    plus->setObjectName("Label_Plus");
    auto* minus = new QLabel("-ve = Credit", frame);
    minus->setObjectName("Label_Minus");
    // The notes explain the sign of the figures above them.
    g->addWidget(plus, 2, 1);
    g->addWidget(minus, 2, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return frame;
}

// Each rule is tied to its box; checkBeforeSave runs them all through runAll, and the fill methods
// suspend them.
void AccountEditor::installChecks() {
    m_checks->add(box("Txt_Ac_Name"), [this] { return checkName(); });
    m_checks->add(box("Txt_Gr_Code"), [this] { return checkGroup(); });
    m_checks->add(box("Txt_Mcode"), [this] { return checkMainCode(); });
    // The amount boxes never fail; their rule only rewrites the text with two decimals.
    m_checks->add(box("Txt_limit"), [this] { return formatAmount(box("Txt_limit")); });
    m_checks->add(box("Txt_Op_Bal"), [this] { return formatAmount(box("Txt_Op_Bal")); });
    m_checks->add(
        list("Cmbsign"), [] { return true; }, [this] { signTouched(); });
    m_checks->add(
        box("txt_Type"), [this] { return checkType(); }, [this] { typeLeft(); });
    // The brokerage box exists only in the Full layout, so its rule is added only when it was
    // built.
    if (QLineEdit* br = box("Txt_Br")) m_checks->add(br, [this, br] { return checkPercent(br); });
    m_checks->add(box("Txt_Dep_Prc"), [this] { return checkPercent(box("Txt_Dep_Prc")); });

    // The filter lets eventFilter call signTouched when the sign list gains focus during entry.
    list("Cmbsign")->installEventFilter(this);
    // activated fires only on a user choice, so setting the index in showRecord or startAdd does
    // not call statusChosen.
    connect(list("Cmbstatus"), &QComboBox::activated, this,
            [this](int index) { statusChosen(index); });
}

// ---- showing ----

void AccountEditor::showRecord(const masters::AccountRecord& rec) {
    // m_showing and the suspended checks keep field rules, status changes and closePanel's focus
    // move from reacting while the boxes are filled.
    const masters::Account& a = rec.account;
    m_showing = true;
    m_checks->setSuspended(true);
    // Closing first puts the detail frame back before applyGroupDetail decides what to show.
    closePanel();
    box("Txt_Code_Ac")->setText(QString::number(a.Code_Ac));
    box("Txt_Ac_Name")->setText(a.Ac_Name);
    // A zero group code shows as an empty box.
    box("Txt_Gr_Code")->setText(a.Gr_Code ? QString::number(a.Gr_Code) : QString());
    m_groupName->setText(rec.Gr_Name);
    applyGroupDetail(rec.Gr_Detail);
    list("Cmbstatus")->setCurrentIndex(int(a.Status));
    // A Main account is its own main account: account 120 shows main code 120 and its own name.
    if (a.Status == AccountStatus::Main) {
        box("Txt_Mcode")->setText(QString::number(a.Code_Ac));
        m_mainName->setText(a.Ac_Name);
    } else {
        box("Txt_Mcode")->setText(a.Mcode ? QString::number(a.Mcode) : QString());
        m_mainName->setText(rec.mainName);
    }
    // applyStatus also stores m_status, which statusChosen compares against later.
    applyStatus(a.Status);
    box("Txt_limit")->setText(a.Limit.toString(2));
    box("txt_Type")->setText(rec.Tr_Name);
    m_typeCode = a.Ac_Type;
    box("Txt_Op_Bal")->setText(rec.Op_Bal.toString(2));
    // Op_Sign is cast straight to an index, so OpeningSign must keep the Credit, Debit, None order
    // of the list.
    list("Cmbsign")->setCurrentIndex(int(rec.Op_Sign));
    box("txt_Duedays")->setText(QString::number(a.Duedays));
    box("Txt_ST_No")->setText(a.ST_No);
    box("Txt_CST_No")->setText(a.CST_No);
    box("Txt_Pan_No")->setText(a.PAN_No);
    box("Txt_Ledger")->setText(a.Ledger);
    list("cmbpbill")->setCurrentIndex(a.Pending_Bill == 1 ? 1 : 0);
    if (m_gstYear) {
        gst::GstParty party;
        // If a GST lookup throws a DbError, the default-constructed value is shown instead and the
        // rest of the record still fills.
        try {
            party = gst::loadParty(m_session.db(), a.Code_Ac);
        } catch (const data::DbError&) {
        }
        box("txt_Gstin")->setText(party.Gstin);
        QComboBox* state = list("cmb_State");
        // findData gives -1 for a missing or unknown state, and qMax turns that into the empty
        // first item.
        state->setCurrentIndex(qMax(0, state->findData(party.State)));
        gst::ServiceChoice service;
        try {
            service = gst::accountServiceChoice(m_session.db(), a.Code_Ac);
        } catch (const data::DbError&) {
        }
        list("cmb_Sac")->setCurrentIndex(int(service.kind));
        box("txt_Sac")->setText(service.sac);
    }
    box("Txt_Cont_Person")->setText(a.Cont_Prsn);
    box("Txt_Add1")->setText(a.Add1);
    box("Txt_Add2")->setText(a.Add2);
    box("Txt_Add3")->setText(a.Add3);
    box("Txt_City")->setText(a.City);
    box("Txt_Pin")->setText(a.Pin ? QString::number(a.Pin) : QString());
    box("Txt_Phone")->setText(a.Phone);
    box("TxtPR")->setText(a.PhoneR);
    box("Txt_Fax")->setText(a.Fax);
    box("Txt_Mail")->setText(a.Mail);
    box("Txt_Mobile")->setText(a.Mobile);
    box("Txt_Dep_Prc")->setText(a.Dep_Prc.toString(2));
    // Whether the account is a broker comes from the record's type name.
    const bool broker = masters::isBrokerType(rec.Tr_Name);
    if (QComboBox* basis = list("CmbBrkg")) {
        // A non-broker gets no basis selected and an empty brokerage box; a broker sees its stored
        // basis and the Dep_Prc value as its brokerage.
        basis->setCurrentIndex(broker ? rec.brokerageBasis : -1);
        box("Txt_Br")->setText(broker ? a.Dep_Prc.toString(2) : QString());
    }
    applyBroker(broker);
    // The panel gets the balance before the bills.
    m_panel->setOpeningBalance(rec.Op_Bal);
    m_panel->setBills(rec.bills);
    // Long texts then show their beginning rather than their end.
    for (QLineEdit* b : std::as_const(m_boxes)) b->setCursorPosition(0);
    m_checks->setSuspended(false);
    m_showing = false;
}

// Quick has no balances frame, so this does nothing there; groupedAmount formats each figure.
void AccountEditor::showBalance(const masters::AccountBalance& b) {
    if (!m_balances) return;
    box("TxtOp_Bal")->setText(groupedAmount(b.opBalText()));
    box("TxtCredit")->setText(groupedAmount(b.creditText()));
    box("TxtDebit")->setText(groupedAmount(b.debitText()));
    box("TxtCl_Bal")->setText(groupedAmount(b.clBalText()));
}

void AccountEditor::clearBalance() {
    if (!m_balances) return;
    for (const char* n : {"TxtOp_Bal", "TxtCredit", "TxtDebit", "TxtCl_Bal"}) box(n)->clear();
}

// Empties every field and deselects every list (index -1); frame visibility is left as the
// previous record set it.
void AccountEditor::showNothing() {
    m_checks->setSuspended(true);
    closePanel();
    for (QLineEdit* b : std::as_const(m_boxes)) b->clear();
    for (QComboBox* c : std::as_const(m_lists)) c->setCurrentIndex(-1);
    m_groupName->clear();
    m_mainName->clear();
    m_typeCode = 0;
    m_panel->clear();
    m_checks->setSuspended(false);
}

// Unlike showNothing, this also sets the defaults of a new account: status Main, sign Credit,
// pending bill "Yes", no state, "Default SAC", basis "On Kg", and group detail 1 so detail and
// contact frames show.
void AccountEditor::startAdd(qint64 proposedCode) {
    m_checks->setSuspended(true);
    closePanel();
    for (QLineEdit* b : std::as_const(m_boxes)) b->clear();
    m_groupName->clear();
    m_mainName->clear();
    m_typeCode = 0;
    box("Txt_Code_Ac")->setText(QString::number(proposedCode));
    list("Cmbstatus")->setCurrentIndex(0);
    applyStatus(AccountStatus::Main);
    list("Cmbsign")->setCurrentIndex(int(OpeningSign::Credit));
    list("cmbpbill")->setCurrentIndex(0);
    // These lists exist only in some layouts or years, hence each test.
    if (QComboBox* state = list("cmb_State")) state->setCurrentIndex(0);
    if (QComboBox* service = list("cmb_Sac")) service->setCurrentIndex(0);
    if (QComboBox* basis = list("CmbBrkg")) basis->setCurrentIndex(0);
    applyGroupDetail(1);
    applyBroker(false);
    // A default Money as the panel's opening balance, before any is typed.
    m_panel->setOpeningBalance({});
    m_panel->clear();
    m_checks->setSuspended(false);
    focusBox("Txt_Ac_Name");
}

// Reapplies the stored group detail so the frames match the record before editing.
void AccountEditor::startChange() {
    applyGroupDetail(m_grDetail);
    focusBox("Txt_Ac_Name");
}

void AccountEditor::fixStates() {
    // The code is the record's key: it is typed (or proposed) when adding only.
    box("Txt_Code_Ac")->setEnabled(m_form->mode() == RecordForm::kAdd);
    // The balance boxes are kept enabled whatever the form mode; Quick has none, so the lookup may
    // be null.
    for (const char* n : {"TxtOp_Bal", "TxtCredit", "TxtDebit", "TxtCl_Bal"})
        if (QLineEdit* b = box(n)) b->setEnabled(true);
    // While the panel is open the other frames stay disabled, so only the grid can be edited.
    if (isPanelOpen()) setFrameEnabled(false);
    // In Quick the panel only shows bills.
    m_panel->setShowOnly(m_variant == Variant::Quick);
}

// ---- what the boxes hold ----

qint64 AccountEditor::code() const { return box("Txt_Code_Ac")->text().trimmed().toLongLong(); }

// Trimmed and upper-cased, so " abc " and "ABC" give the same name.
QString AccountEditor::name() const { return masters::upperTrimmed(box("Txt_Ac_Name")->text()); }

// No value outside a GST year; an unselected list (-1) counts as index 0, "Default SAC".
std::optional<gst::ServiceChoice> AccountEditor::serviceEntry() const {
    if (!m_gstYear) return std::nullopt;
    return gst::ServiceChoice{gst::ServiceChoice::Kind(qMax(0, list("cmb_Sac")->currentIndex())),
                              box("txt_Sac")->text().trimmed()};
}

std::optional<gst::GstParty> AccountEditor::gstEntry() const {
    if (!m_gstYear) return std::nullopt;
    gst::GstParty p;
    // The GSTIN is stored upper-cased, and the state is its bare code, empty for the first item.
    p.Gstin = box("txt_Gstin")->text().trimmed().toUpper();
    p.State = list("cmb_State")->currentData().toString();
    return p;
}

// Reads every box into an AccountEntry; empty or non-numeric number boxes give 0, since toLongLong
// returns 0 for them.
masters::AccountEntry AccountEditor::entry() const {
    masters::AccountEntry e;
    masters::Account& a = e.account;
    auto text = [this](const char* n) { return box(n)->text().trimmed(); };
    auto money = [this](const char* n) { return typedAmount(box(n)->text()); };
    a.Code_Ac = code();
    a.Ac_Name = name();
    a.Gr_Code = text("Txt_Gr_Code").toLongLong();
    // No selection (-1) or index 0 both give Main.
    const int status = list("Cmbstatus")->currentIndex();
    a.Status = status == 1   ? AccountStatus::Sub
               : status == 2 ? AccountStatus::Others
                             : AccountStatus::Main;
    a.Mcode = text("Txt_Mcode").toLongLong();
    a.Limit = money("Txt_limit");
    const QString typeName = text("txt_Type");
    // The type code comes from looking the typed name up again, not from m_typeCode; an unknown
    // name leaves 0.
    a.Ac_Type = 0;
    if (!typeName.isEmpty()) {
        if (const auto type = masters::findAccountTypeByName(m_session.db(), typeName.toUpper()))
            a.Ac_Type = type->Tr_Code;
    }
    a.Ledger = text("Txt_Ledger");
    a.Cont_Prsn = text("Txt_Cont_Person");
    a.Duedays = int(text("txt_Duedays").toLongLong());
    a.ST_No = text("Txt_ST_No");
    a.CST_No = text("Txt_CST_No");
    a.PAN_No = text("Txt_Pan_No");
    a.Pending_Bill = list("cmbpbill")->currentIndex() == 1 ? 1 : 0;
    a.Add1 = text("Txt_Add1");
    a.Add2 = text("Txt_Add2");
    a.Add3 = text("Txt_Add3");
    a.City = text("Txt_City");
    a.Pin = masters::pinValue(box("Txt_Pin")->text());
    a.Phone = text("Txt_Phone");
    a.PhoneR = text("TxtPR");
    a.Fax = text("Txt_Fax");
    a.Mail = text("Txt_Mail");
    a.Mobile = text("Txt_Mobile");
    a.Dep_Prc = money("Txt_Dep_Prc");
    // Brokerage is read only in Full, where the basis list exists.
    if (QComboBox* basis = list("CmbBrkg")) {
        e.brokerageBasis = basis->currentIndex();
        e.brokerage = money("Txt_Br");
    }
    e.Op_Bal = money("Txt_Op_Bal");
    // Index 0 is Credit, 1 Debit; 2 and no selection both give None.
    const int sign = list("Cmbsign")->currentIndex();
    e.Op_Sign = sign == 0   ? OpeningSign::Credit
                : sign == 1 ? OpeningSign::Debit
                            : OpeningSign::None;
    // Quick panels only show stored bills, so only Full returns them for saving.
    if (m_variant == Variant::Full) e.bills = m_panel->bills();
    return e;
}

// ---- Save ----

bool AccountEditor::checkBeforeSave() {
    // An open grid cell must commit first; if its editor refuses to close, the save stops.
    if (isPanelOpen() && !m_panel->grid()->closeEditor()) return false;
    const QString title = m_form->caption();
    // Three required fields are checked in order, each with its message and focus, before the
    // field rules run through runAll.
    if (name().isEmpty()) {
        Messages::information(m_form, title, at::kNameEmpty);
        focusBox("Txt_Ac_Name");
        return false;
    }
    // A group code of 0, or text that does not parse, counts as empty.
    if (box("Txt_Gr_Code")->text().trimmed().toLongLong() == 0) {
        Messages::information(m_form, title, at::kGroupEmpty);
        focusBox("Txt_Gr_Code");
        return false;
    }
    if (box("txt_Type")->text().trimmed().isEmpty()) {
        Messages::information(m_form, title, at::kTypeEmpty);
        focusBox("txt_Type");
        return false;
    }
    return m_checks->runAll();
}

void AccountEditor::showRefusal(const masters::Outcome& o) {
    // Only Protected refusals use their own title; the rest use the form's caption.
    const QString title =
        o.kind == masters::Status::Protected ? at::kProtectedTitle : m_form->caption();
    switch (o.kind) {
        case masters::Status::Invalid:
            Messages::information(m_form, title, o.message);
            break;
        case masters::Status::NotFound:
            Messages::critical(m_form, title, o.message);
            break;
        case masters::Status::Protected:
            Messages::information(m_form, title, o.message);
            break;
        default:
            Messages::warning(m_form, title, o.message);
            break;
    }
    // Only an Invalid outcome moves focus to the field it names.
    if (o.kind != masters::Status::Invalid) return;
    if (o.field == QLatin1String("MSF1")) {
        if (!isPanelOpen()) openPanel();
        GridEditor* grid = m_panel->grid();
        grid->editCell(o.line >= 0 ? o.line + 1 : qMax(1, grid->currentRow()), o.column);
        return;
    }
    if (!o.field.isEmpty()) focusBox(o.field);
}

// Looks in the boxes first, then the lists; an unknown name does nothing.
void AccountEditor::focusBox(const QString& objectName) {
    QWidget* w = m_boxes.value(objectName);
    if (!w) w = m_lists.value(objectName);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

// ---- field rules ----

bool AccountEditor::isEntry() const { return m_form->isEntryMode() && !m_showing; }

// Only Quick explains a blank name; Full refuses it without a message.
bool AccountEditor::checkName() {
    if (!name().isEmpty()) return true;
    if (m_variant == Variant::Quick)
        Messages::information(m_form, m_form->caption(), at::kNameBlank);
    return false;
}

// A blank group is accepted here and only clears the name, but checkBeforeSave still refuses a
// blank group.
bool AccountEditor::checkGroup() {
    QLineEdit* b = box("Txt_Gr_Code");
    const qint64 code = b->text().trimmed().toLongLong();
    if (b->text().trimmed().isEmpty()) {
        m_groupName->clear();
        return true;
    }
    // A known code fills the group name and applies that group's detail flag, which decides the
    // frames shown.
    if (const auto group = masters::findGroup(m_session.db(), code)) {
        m_groupName->setText(group->Gr_Name);
        applyGroupDetail(group->Gr_Detail);
        return true;
    }
    // An unknown code opens the group help list; a Help_Code of 0 means nothing was chosen and the
    // check fails.
    const HelpResult chosen = showHelp(m_form, m_session, "GROUP");
    if (chosen.Help_Code == 0) return false;
    b->setText(QString::number(chosen.Help_Code));
    m_groupName->setText(chosen.Help_Text);
    if (const auto group = masters::findGroup(m_session.db(), chosen.Help_Code))
        applyGroupDetail(group->Gr_Detail);
    return true;
}

bool AccountEditor::checkMainCode() {
    // Only Sub accounts need a main code.
    if (list("Cmbstatus")->currentIndex() != int(AccountStatus::Sub)) return true;
    QLineEdit* b = box("Txt_Mcode");
    qint64 code = b->text().trimmed().toLongLong();
    // Code 0 skips the lookup and goes straight to the help list; the chosen account must itself
    // resolve to a main account or the check fails.
    auto found = code ? masters::mainAccountOf(m_session.db(), code) : std::nullopt;
    if (!found) {
        const HelpResult chosen = showHelp(m_form, m_session, "ACCOUNT");
        if (chosen.Help_Code == 0) return false;
        code = chosen.Help_Code;
        found = masters::mainAccountOf(m_session.db(), code);
        if (!found) return false;
    }
    // In add mode the box is set to the found main account's Mcode, which can differ from the code
    // typed or chosen.
    if (m_form->mode() == RecordForm::kAdd) {
        // A new sub account takes its main account's type and contact details.
        const masters::MainAccountInfo& m = *found;
        b->setText(QString::number(m.Mcode));
        m_mainName->setText(m.mainName);
        m_typeCode = m.Ac_Type;
        box("txt_Type")->setText(m.Tr_Name);
        box("Txt_Cont_Person")->setText(m.Cont_Prsn);
        box("Txt_Add1")->setText(m.Add1);
        box("Txt_Add2")->setText(m.Add2);
        box("Txt_Add3")->setText(m.Add3);
        box("Txt_City")->setText(m.City);
        box("Txt_Pin")->setText(m.Pin ? QString::number(m.Pin) : QString());
        box("Txt_Phone")->setText(m.Phone);
        box("TxtPR")->setText(m.PhoneR);
        box("Txt_Fax")->setText(m.Fax);
        box("Txt_Mail")->setText(m.Mail);
        box("Txt_Mobile")->setText(m.Mobile);
        applyBroker(typeIsBroker());
    } else {
        // When changing an account, only the code and the main account's name are refreshed; type
        // and contact details stay as they are.
        b->setText(QString::number(code));
        if (const auto account = masters::findAccount(m_session.db(), code))
            m_mainName->setText(account->Ac_Name);
    }
    return true;
}

bool AccountEditor::checkType() {
    QLineEdit* b = box("txt_Type");
    const QString typed = b->text().trimmed().toUpper();
    // A blank type is accepted here; checkBeforeSave refuses it.
    if (typed.isEmpty()) return true;
    // A matching name stores the type code and replaces the text with the stored spelling.
    if (const auto type = masters::findAccountTypeByName(m_session.db(), typed)) {
        m_typeCode = type->Tr_Code;
        b->setText(type->Tr_Name);
        return true;
    }
    // Otherwise the account-type help list opens with the typed text; choosing nothing (code 0)
    // fails the check.
    const HelpResult chosen = showHelp(m_form, m_session, "ACTYPE", 0, QString(), typed);
    if (chosen.Help_Code == 0) return false;
    m_typeCode = chosen.Help_Code;
    b->setText(chosen.Help_Text);
    return true;
}

bool AccountEditor::typeIsBroker() const {
    return masters::isBrokerType(box("txt_Type")->text().trimmed());
}

bool AccountEditor::typeIsParty() const {
    return masters::isPartyType(box("txt_Type")->text().trimmed());
}

void AccountEditor::typeLeft() {
    if (box("txt_Type")->text().trimmed().isEmpty()) return;
    // The panel opens only when the opening balance is shown and non-zero, the type is a party
    // type, and there are bills to show.
    const bool opening = !m_openingHidden && box("Txt_Op_Bal")->isVisibleTo(this) &&
                         !typedAmount(box("Txt_Op_Bal")->text()).isZero();
    // FrmAccth keeps no opening bills of its own: its panel only shows stored ones.
    bool hasBills = m_variant == Variant::Full;
    // Full always counts as having bills; Quick only when a stored bill has a non-zero Vch_No.
    // E.g. Quick, opening 500, party type, every Vch_No 0: the panel stays closed.
    for (const masters::PendingBill& b : m_panel->bills()) hasBills = hasBills || b.Vch_No != 0;
    bool opened = false;
    if (opening && typeIsParty() && hasBills) {
        openPanel();
        opened = true;
    }
    // Brokers exist only in Full, so Txt_Br is never null when it is focused below.
    const bool broker = typeIsBroker() && m_variant == Variant::Full;
    applyBroker(broker);
    // When the panel opened, it already took the focus.
    if (!opened && broker) focusLater(box("Txt_Br"));
}

bool AccountEditor::formatAmount(QLineEdit* b) {
    // Always succeeds: the typed amount is rewritten with two decimals.
    b->setText(typedAmount(b->text()).toString(2));
    return true;
}

// Values above 99.99 are refused with a message; others are rewritten with two decimals.
bool AccountEditor::checkPercent(QLineEdit* b) {
    const data::Money value = data::Money::val(b->text());
    if (value > kPercentLimit) {
        Messages::information(m_form, at::kCaption, masters::texts::kInvalidEntry);
        return false;
    }
    b->setText(value.toString(2));
    return true;
}

bool AccountEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list("Cmbsign") && event->type() == QEvent::FocusIn && isEntry()) signTouched();
    // The base result is returned, so the focus event is still handled as usual.
    return QWidget::eventFilter(watched, event);
}

void AccountEditor::signTouched() {
    // A zero opening balance gets the empty sign: "0.00" sets None, while "500.00" keeps the
    // chosen sign.
    if (typedAmount(box("Txt_Op_Bal")->text()).isZero())
        list("Cmbsign")->setCurrentIndex(int(OpeningSign::None));
}

void AccountEditor::statusChosen(int index) {
    // Ignored outside entry and when the chosen status is the current one.
    if (!isEntry()) return;
    const auto status = AccountStatus(index);
    if (status == m_status) return;
    // Switching to Main clears the credit limit; switching to Sub clears the limit, main code and
    // main name; Others clears nothing.
    if (status == AccountStatus::Main) box("Txt_limit")->clear();
    if (status == AccountStatus::Sub) {
        box("Txt_limit")->clear();
        box("Txt_Mcode")->clear();
        m_mainName->clear();
    }
    applyStatus(status);
}

void AccountEditor::applyStatus(AccountStatus status) {
    m_status = status;
    const bool sub = status == AccountStatus::Sub;
    const bool main = status == AccountStatus::Main;
    // The main code shows only for Sub and the credit limit only for Main; Others shows neither.
    m_mainCaption->setVisible(sub);
    box("Txt_Mcode")->setVisible(sub);
    m_mainName->setVisible(sub);
    m_limitCaption->setVisible(main);
    box("Txt_limit")->setVisible(main);
}

void AccountEditor::applyGroupDetail(int grDetail) {
    // Detail 1 shows the detail and contact frames, 0 the description frame; any other value shows
    // none of the three.
    m_grDetail = grDetail;
    m_detailShown = grDetail == 1;
    // The detail frame stays hidden under an open panel; m_detailShown lets closePanel restore it.
    m_detail->setVisible(m_detailShown && !isPanelOpen());
    m_contact->setVisible(grDetail == 1);
    m_description->setVisible(grDetail == 0);
}

void AccountEditor::applyBroker(bool broker) {
    // Quick never treats an account as a broker.
    m_broker = broker && m_variant == Variant::Full;
    // A broker swaps due days for the brokerage pair in the same grid cells.
    m_dueCaption->setVisible(!m_broker);
    box("txt_Duedays")->setVisible(!m_broker);
    if (m_brCaption) {
        m_brCaption->setVisible(m_broker);
        box("Txt_Br")->setVisible(m_broker);
        list("CmbBrkg")->setVisible(m_broker);
    }
    // A broker's S.T. number column holds its brokerage basis.
    m_stCaption->setVisible(!m_broker);
    box("Txt_ST_No")->setVisible(!m_broker);
}

void AccountEditor::setOpeningHidden(bool hidden) {
    // While hidden, typeLeft never opens the panel, because it requires the opening balance to be
    // shown.
    m_openingHidden = hidden;
    m_opBalCaption->setVisible(!hidden);
    box("Txt_Op_Bal")->setVisible(!hidden);
    m_signCaption->setVisible(!hidden);
    list("Cmbsign")->setVisible(!hidden);
    // The type then stands at the left edge.
    auto* g = static_cast<QGridLayout*>(m_general->layout());
    // Found by the "Label_" plus buddy name rule of caption().
    QWidget* typeCaption = findChild<QLabel*>("Label_txt_Type");
    // Adding a widget already in the grid moves it: hidden puts the type at the left across
    // columns 1-2, otherwise back to columns 3-4.
    if (hidden) {
        g->addWidget(typeCaption, 3, 0);
        g->addWidget(box("txt_Type"), 3, 1, 1, 2);
    } else {
        g->addWidget(typeCaption, 3, 3);
        g->addWidget(box("txt_Type"), 3, 4);
    }
}

// ---- the pending-bill panel ----

bool AccountEditor::isPanelOpen() const { return m_panel->isVisibleTo(this); }

// Does nothing if the panel is already open.
void AccountEditor::openPanel() {
    if (isPanelOpen()) return;
    // The panel gets the balance typed so far before it shows.
    m_panel->setOpeningBalance(typedAmount(box("Txt_Op_Bal")->text()));
    m_detail->hide();
    m_panel->show();
    // The other frames are disabled so only the grid takes input while the panel is open.
    setFrameEnabled(false);
    emit panelOpened();
    QTableWidget* grid = m_panel->grid()->table();
    grid->setEnabled(true);
    // An empty grid is cleared through the panel itself before use.
    if (m_panel->grid()->rowCount() == 0) m_panel->clear();
    // Focus is set later, once the panel is shown.
    focusLater(grid);
}

// Does nothing when the panel is already closed.
void AccountEditor::closePanel() {
    if (!isPanelOpen()) return;
    // An unfinished cell edit is dropped, not committed.
    m_panel->grid()->cancelEditor();
    m_panel->hide();
    m_detail->setVisible(m_detailShown);
    setFrameEnabled(true);
    emit panelClosed();
    // Focus moves on only while the user is entering, not while a record is being shown.
    if (m_showing || !m_form->isEntryMode()) return;
    // Due days comes next; for a broker, whose due days are hidden, the brokerage box does.
    QWidget* next = box("txt_Duedays");
    if (!next->isVisibleTo(this) && box("Txt_Br")) next = box("Txt_Br");
    if (next->isVisibleTo(this)) focusLater(next);
}

// The detail frame is included even though it is hidden while the panel is open.
void AccountEditor::setFrameEnabled(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(m_general), static_cast<QWidget*>(m_contact),
                       static_cast<QWidget*>(m_description), static_cast<QWidget*>(m_detail)})
        w->setEnabled(on);
    if (m_balances) m_balances->setEnabled(on);
}

// Sets focus after pending events are processed, so a widget shown just now can take it.
void AccountEditor::focusLater(QWidget* w) {
    // The guard makes the deferred call a no-op if the widget is deleted first.
    QPointer<QWidget> guard(w);
    QTimer::singleShot(0, this, [guard] {
        // A widget hidden or disabled in the meantime is skipped.
        if (!guard || !guard->isVisible() || !guard->isEnabled()) return;
        guard->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(guard.data())) e->selectAll();
    });
}

}  // namespace quill::ui
