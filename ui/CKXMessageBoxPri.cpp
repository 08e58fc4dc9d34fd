/*
 * Builds the dialog from a type, the texts and a set of button bits, and remembers which button
 * closed it. The constructor makes all the parts: the icon and text row, then a row with the
 * optional check box and one push button for each known bit that is set. A click runs the slot of
 * that button, which passes its value to finish() to be stored before the dialog closes. A close
 * that does not go through finish() leaves the stored value at 0, which is NoButton. The answer
 * and the tick must be read while the dialog still exists.
 */
#include "ui/CKXMessageBoxPri.h"

#include "ui/CKXMessageBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <QVBoxLayout>

namespace {

// Describes how one bit of the buttons argument becomes a push button.
struct ButtonDef
{
    int bit;
    // UTF-8, so it is read with fromUtf8(); the object name is plain ASCII and goes through
    // fromLatin1().
    const char *text;
    const char *objectName;
    const char *property;
};

// Button-row order; Close shares Cancel's object name and so its answer.
const ButtonDef kButtons[] = {
    {CKXMessageBox::HangupQuit, "挂起后退出", "msgBox_btnHangupQuit", "msgBox_btnFun"},
    {CKXMessageBox::OfflineQuit, "离线后退出", "msgBox_btnOfflineQuit", "msgBox_btnFun"},
    {CKXMessageBox::No, "否", "msgBox_btnNo", "msgBox_btnFun"},
    {CKXMessageBox::Cancel, "取消", "msgBox_btnCancel", "msgBox_btnFun"},
    {CKXMessageBox::Yes, "确定", "msgBox_btnYes", "msgBox_btnPositive"},
    {CKXMessageBox::Close, "关闭", "msgBox_btnCancel", "msgBox_btnFun"},
    {CKXMessageBox::Ok, "是", "msgBox_btnOk", "msgBox_btnPositive"},
};

// Gives the value of the msgBox_type property. Style sheets match it as text, so changing a string
// here changes which rules apply to the icon.
const char *typeName(int type)
{
    switch (type) {
    case CKXMessageBox::Information: return "Information";
    case CKXMessageBox::Question: return "Question";
    case CKXMessageBox::Warning: return "Warning";
    case CKXMessageBox::Error: return "Error";
    case CKXMessageBox::Success: return "Success";
    default: return "";
    }
}

} // namespace

// Only points to the parts: the widgets are deleted by their Qt parent, not by this struct. A
// button or check box that was not asked for stays null, which isChecked() and button() rely on.
struct CKXMessageBoxPri::BoxParts
{
    QVBoxLayout *mainLayout = nullptr;
    QHBoxLayout *iconTextLayout = nullptr;
    QLabel *icon = nullptr;
    QLabel *text = nullptr;
    QHBoxLayout *buttonLayout = nullptr;
    QCheckBox *checkBox = nullptr;
    QPushButton *ok = nullptr;
    // Cancel and Close share this pointer; with both bits set it ends on Close, which comes later
    // in kButtons.
    QPushButton *cancelOrClose = nullptr;
    QPushButton *yes = nullptr;
    QPushButton *no = nullptr;
    QPushButton *hangupQuit = nullptr;
    QPushButton *offlineQuit = nullptr;
};

CKXMessageBoxPri::CKXMessageBoxPri(QWidget *parent, int type, const QString &title, const QString &text,
                                   int buttons, int defaultButton, bool showClose, bool showCheckBox)
    : CKXDialogBase(parent)
    , m_boxUi(std::make_unique<BoxParts>())
{
    BoxParts &ui = *m_boxUi;
    QWidget *content = getParent();
    ui.mainLayout = new QVBoxLayout(content);
    ui.mainLayout->setContentsMargins(0, 0, 0, 0);
    ui.mainLayout->setSpacing(0);

    ui.iconTextLayout = new QHBoxLayout;
    ui.iconTextLayout->setContentsMargins(0, 0, 0, 0);
    ui.iconTextLayout->setSpacing(0);
    ui.icon = new QLabel(content);
    ui.icon->setObjectName(QStringLiteral("msgBox_icon"));
    // A hidden label takes no room in the layout, so the text of a Common box uses the whole
    // width.
    if (type == CKXMessageBox::Common)
        ui.icon->hide();
    else
        ui.icon->setProperty("msgBox_type", QString::fromLatin1(typeName(type)));
    ui.text = new QLabel(content);
    ui.text->setObjectName(QStringLiteral("msgBox_text"));
    ui.text->setWordWrap(true);
    ui.text->setTextFormat(Qt::PlainText); // often a server's message, never markup
    ui.text->setText(text);
    ui.iconTextLayout->addWidget(ui.icon);
    ui.iconTextLayout->addWidget(ui.text);
    // Index 1 is the text, which gets the width that the icon leaves over.
    ui.iconTextLayout->setStretch(1, 1);

    ui.buttonLayout = new QHBoxLayout;
    ui.buttonLayout->setContentsMargins(10, 10, 10, 10);
    ui.buttonLayout->setSpacing(10);
    if (showCheckBox) {
        ui.checkBox = new QCheckBox(content);
        ui.checkBox->setObjectName(QStringLiteral("msgChcekBox_question"));
        ui.checkBox->setText(QStringLiteral("以后不再提醒"));
        ui.buttonLayout->addWidget(ui.checkBox);
    }
    // The stretch pushes the buttons to the right, while the check box added before it stays on
    // the left.
    ui.buttonLayout->addStretch();

    // The table sets the order, not the bit values: buttons = Yes | No = 6 matches No (4) first
    // and then Yes (2), so "否" stands left of "确定". Bits without an entry are ignored.
    for (const ButtonDef &def : kButtons) {
        if (!(buttons & def.bit))
            continue;
        auto *button = new QPushButton(QString::fromUtf8(def.text), content);
        button->setObjectName(QString::fromLatin1(def.objectName));
        button->setProperty(def.property, QStringLiteral("function"));
        button->setCursor(Qt::PointingHandCursor);
        ui.buttonLayout->addWidget(button);
        switch (def.bit) {
        case CKXMessageBox::HangupQuit:
            ui.hangupQuit = button;
            connect(button, &QPushButton::clicked, this, &CKXMessageBoxPri::on_msgBox_btnHangupQuit_clicked);
            break;
        case CKXMessageBox::OfflineQuit:
            ui.offlineQuit = button;
            connect(button, &QPushButton::clicked, this, &CKXMessageBoxPri::on_msgBox_btnOfflineQuit_clicked);
            break;
        case CKXMessageBox::No:
            ui.no = button;
            connect(button, &QPushButton::clicked, this, &CKXMessageBoxPri::on_msgBox_btnNo_clicked);
            break;
        case CKXMessageBox::Yes:
            ui.yes = button;
            connect(button, &QPushButton::clicked, this, &CKXMessageBoxPri::on_msgBox_btnYes_clicked);
            break;
        case CKXMessageBox::Ok:
            ui.ok = button;
            connect(button, &QPushButton::clicked, this, &CKXMessageBoxPri::on_msgBox_btnOk_clicked);
            break;
        default: // Cancel and Close
            ui.cancelOrClose = button;
            connect(button, &QPushButton::clicked, this, &CKXMessageBoxPri::on_msgBox_btnCancel_clicked);
            break;
        }
    }

    ui.mainLayout->addLayout(ui.iconTextLayout);
    ui.mainLayout->addLayout(ui.buttonLayout);
    // Index 0 is the icon and text row; it takes the spare height and keeps the buttons at the
    // bottom.
    ui.mainLayout->setStretch(0, 1);

    setAttribute(Qt::WA_AlwaysShowToolTips);
    setTitle(title);
    QWidget *close = getClose();
    if (!showClose)
        close->hide();
    // With NoButton the title bar's close button asks for the focus; when it is hidden, it is
    // barred from taking focus instead.
    if (defaultButton == CKXMessageBox::NoButton) {
        if (showClose)
            close->setFocus();
        else
            close->setFocusPolicy(Qt::NoFocus);
    }
    m_result = 0;
}

CKXMessageBoxPri::~CKXMessageBoxPri() = default;

bool CKXMessageBoxPri::isChecked() const
{
    return m_boxUi->checkBox && m_boxUi->checkBox->isChecked();
}

// Gives null for a button that was not asked for, and for a value that is no single button, such
// as Yes | No = 6.
QPushButton *CKXMessageBoxPri::button(int standardButton) const
{
    switch (standardButton) {
    case CKXMessageBox::Ok: return m_boxUi->ok;
    case CKXMessageBox::Yes: return m_boxUi->yes;
    case CKXMessageBox::No: return m_boxUi->no;
    case CKXMessageBox::Cancel:
    case CKXMessageBox::Close: return m_boxUi->cancelOrClose;
    case CKXMessageBox::HangupQuit: return m_boxUi->hangupQuit;
    case CKXMessageBox::OfflineQuit: return m_boxUi->offlineQuit;
    default: return nullptr;
    }
}

void CKXMessageBoxPri::finish(int result)
{
    // Stored before close(), since closing ends exec() and the waiting caller reads the result
    // next.
    m_result = result;
    close();
}

// Answers NoButton. The Close button of the row is not connected here but to the Cancel slot.
void CKXMessageBoxPri::on_msgBox_btnClose_clicked() { finish(CKXMessageBox::NoButton); }
void CKXMessageBoxPri::on_msgBox_btnYes_clicked() { finish(CKXMessageBox::Yes); }
void CKXMessageBoxPri::on_msgBox_btnOk_clicked() { finish(CKXMessageBox::Ok); }
void CKXMessageBoxPri::on_msgBox_btnNo_clicked() { finish(CKXMessageBox::No); }
void CKXMessageBoxPri::on_msgBox_btnCancel_clicked() { finish(CKXMessageBox::Cancel); }
void CKXMessageBoxPri::on_msgBox_btnHangupQuit_clicked() { finish(CKXMessageBox::HangupQuit); }
void CKXMessageBoxPri::on_msgBox_btnOfflineQuit_clicked() { finish(CKXMessageBox::OfflineQuit); }
