/*
 * Builds a frameless dialog in code, styles it with one sheet and turns a button press into a bit.
 * The constructor walks the button table, making and connecting the buttons whose bits are set.
 * Their slots meet in finish(), which stores the bit and closes the dialog, so that exec() returns
 * and the caller can read result(). With no system title bar, an event filter does the moving, and
 * event() attaches the shadow when the native window changes. Object names and dynamic properties
 * tie the widgets to the style sheet's selectors, so both must change together.
 */
#include "updater/CMessageBoxPri.h"

#include "updater/UpdaterWindowLook.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Indexed by IconKind, so the order must match that enum. The names are also the msgBox_type
// values by which the style sheet picks an image.
const char *const kIconNames[] = {"Information", "Question", "Warning", "Error", "Success"};


const char kStyle[] = R"(
QDialog { background: #ffffff; border: 1px solid #d3dce6; }
#msgBox_titleBackground { background: transparent; }
#msgBox_titleText { font-size: 16px; color: #222222; }
#msgBox_btnClose { border: none; border-image: url(:/Resources/X1.png); }
#msgBox_btnClose:hover, #msgBox_btnClose:pressed { border-image: url(:/Resources/X2.png); }
QPushButton[msgBox_btnFun="function"] { border: 1px solid #2087d3; border-radius: 2px; background: #ffffff;
    color: #2087d3; font-size: 14px; }
QPushButton[msgBox_btnFun="function"]:hover { border: none; background: #4ab0fb; color: #ffffff; }
QPushButton[msgBox_btnFun="function"]:pressed { background: #29a1f7; color: #ffffff; }
#msgBox_text { font-size: 16px; color: #222222; }
#msgBox_icon[msgBox_type="Information"], #msgBox_icon[msgBox_type="Warning"] { border-image: url(:/Resources/information.png); }
#msgBox_icon[msgBox_type="Question"] { border-image: url(:/Resources/question.png); }
#msgBox_icon[msgBox_type="Error"] { border-image: url(:/Resources/error.png); }
#msgBox_icon[msgBox_type="Success"] { border-image: url(:/Resources/success.png); }
)";

} // namespace

// The slot must pass the same bit to finish() as flag holds, since the two are written separately.
struct CMessageBoxPri::ButtonEntry
{
    int flag;
    const char *name;
    const char *text;
    void (CMessageBoxPri::*slot)();
};

// Connected by hand: a box shows only some of its buttons, and a slot
// without its button would make name binding complain at every box.
const CMessageBoxPri::ButtonEntry CMessageBoxPri::kButtons[] = {
    {2, "msgBox_btnYes", "确定", &CMessageBoxPri::on_msgBox_btnYes_clicked},
    {1, "msgBox_btnOk", "是", &CMessageBoxPri::on_msgBox_btnOk_clicked},
    {4, "msgBox_btnNo", "否", &CMessageBoxPri::on_msgBox_btnNo_clicked},
    {8, "msgBox_btnCancel", "取消", &CMessageBoxPri::on_msgBox_btnCancel_clicked},
};

CMessageBoxPri::CMessageBoxPri(QWidget *parent, int iconKind, const QString &title, const QString &text,
                               int buttons, int focus, bool showClose)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    auto *titleBar = new QFrame(this);
    titleBar->setObjectName(QStringLiteral("msgBox_titleBackground"));
    titleBar->setFixedHeight(36);
    auto *titleGrid = new QGridLayout(titleBar);
    titleGrid->setContentsMargins(10, 0, 0, 0);
    titleGrid->setSpacing(0);
    auto *titleText = new QLabel(title, titleBar);
    titleText->setObjectName(QStringLiteral("msgBox_titleText"));
    titleGrid->addWidget(titleText, 0, 0, 2, 1);
    titleGrid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1, 2, 1);
    auto *closeButton = new QPushButton(titleBar);
    closeButton->setObjectName(QStringLiteral("msgBox_btnClose"));
    closeButton->setFixedSize(36, 26);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setToolTip(QStringLiteral("关闭"));
    titleGrid->addWidget(closeButton, 0, 2);
    // The 26 pixel button and this 10 pixel spacer fill the 36 pixel bar, which keeps the button
    // in the top corner.
    titleGrid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 2);

    auto *content = new QHBoxLayout;
    content->setSpacing(20);
    content->setContentsMargins(30, 0, 30, 0);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("msgBox_icon"));
    icon->setFixedSize(35, 35);
    // Kinds outside the enum are clamped to keep the lookup inside the array: -1 gives
    // "Information", 7 gives "Success".
    icon->setProperty("msgBox_type", QLatin1String(kIconNames[qBound(0, iconKind, 4)]));
    auto *message = new QLabel(text, this);
    message->setObjectName(QStringLiteral("msgBox_text"));
    message->setWordWrap(true);
    content->addWidget(icon);
    content->addWidget(message, 1);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 10, 10, 10);
    buttonRow->setSpacing(10);
    buttonRow->addStretch();
    for (const ButtonEntry &entry : kButtons) {
        // For example, buttons 6 is 2 + 4 and gives "确定", then "否". The table's order sets the
        // position, not the size of the bit.
        if (!(buttons & entry.flag))
            continue;
        auto *button = new QPushButton(QString::fromUtf8(entry.text), this);
        button->setObjectName(QLatin1String(entry.name));
        button->setFixedSize(90, 30);
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("msgBox_btnFun", QStringLiteral("function"));
        buttonRow->addWidget(button);
        connect(button, &QPushButton::clicked, this, entry.slot);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar);
    column->addLayout(content, 1);
    column->addLayout(buttonRow);
    // Set after the names and properties that the selectors match, because Qt does not restyle a
    // widget by itself when a dynamic property changes later.
    setStyleSheet(QLatin1String(kStyle));
    connect(closeButton, &QPushButton::clicked, this, &CMessageBoxPri::on_msgBox_btnClose_clicked);

    closeButton->setVisible(showClose);
    // Only 0 has an effect: it puts the focus on the close button or, when that is hidden, bars it
    // from taking focus. Other values leave the choice to Qt.
    if (focus == 0) {
        if (showClose)
            closeButton->setFocus();
        else
            closeButton->setFocusPolicy(Qt::NoFocus);
    }
    // Presses on the title label get here too, since a plain QLabel ignores them and Qt passes
    // them on to the parent. The close button keeps its own.
    titleBar->installEventFilter(this);
    setWindowOpacity(0.99);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    resize(360, 254);
    m_result = 0;
}

CMessageBoxPri::~CMessageBoxPri() = default;

// The result is stored before close(), because closing ends exec() and the caller reads result()
// next. Escape or the window manager closes the box without coming through here, which leaves
// m_result at 0.
void CMessageBoxPri::finish(int result)
{
    m_result = result;
    close();
}

void CMessageBoxPri::on_msgBox_btnClose_clicked() { finish(0); }
void CMessageBoxPri::on_msgBox_btnYes_clicked() { finish(2); }
void CMessageBoxPri::on_msgBox_btnOk_clicked() { finish(1); }
void CMessageBoxPri::on_msgBox_btnNo_clicked() { finish(4); }
void CMessageBoxPri::on_msgBox_btnCancel_clicked() { finish(8); }

bool CMessageBoxPri::event(QEvent *event)
{
    // A widget's native window can be created anew, for instance when its flags change, so the
    // shadow is attached again for each new id.
    if (event->type() == QEvent::WinIdChange) {
        UpdaterWindowLook::attachShadow(m_shadow, this);
    }
    return QDialog::event(event);
}

bool CMessageBoxPri::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressPos = mouse->globalPos();
            // The grip point inside the window, kept for the whole drag: a press at (510, 310) on
            // a window at (500, 300) gives (10, 10). Global positions are used because local ones
            // shift as the window moves.
            m_offset = m_pressPos - frameGeometry().topLeft();
        }
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton)
            move(UpdaterWindowLook::dragTarget(mouse->globalPos(), m_offset));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
