/*
 * Builds the caption strip and turns its button clicks into calls on a window. A new bar starts in
 * the plain look with the help, hotline, restore and smart-layout buttons hidden; its owner then
 * picks the look with initStyle() and reveals the window buttons with the visibility setters.
 * Clicks arrive through slots connected by object name, and most of them ask targetWindow() at
 * that moment which window to drive. A shared list of live bars lets the main window push its
 * maximised state back into them.
 */
#include "business/shell/CTRVMainMenu.h"

#include "business/context/DataContext.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/widgets/CKXWindowBase.h"
#include "business/widgets/QIconPushButton.h"
#include "platform/services/KXConfiger.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXUiUtils.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QUrl>

namespace {

// The deployment's own hotline, shown outside single-group mode until the
// service's configuration names one.
const char kServiceHotline[] = "400-000-0000";
constexpr int kIconSize = 14;

// The list is created on first use, so it is ready however early the first bar is made. It holds
// plain pointers, which is why the destructor has to take each bar out again.
QList<CTRVMainMenu *> &titleBars()
{
    static QList<CTRVMainMenu *> bars;
    return bars;
}

// The name is the picture's file name, so the Chinese words the callers pass are part of a
// resource path and not display text. For example, 还原 gives
// :/Resources/mainmenu/sysMenu/webMenu/还原.png; translating the word would lose the icon.
QString webMenuIcon(const QString &name)
{
    return QStringLiteral(":/Resources/mainmenu/sysMenu/webMenu/%1.png").arg(name);
}

// Gives the button the same picture in its three states, so only the background from buttonStyle()
// changes under the mouse.
void setOneIcon(QIconPushButton *button, const QString &path)
{
    button->SetIcon(path, path, path, kIconSize);
}

QString buttonStyle(const QString &hoverBackground)
{
    return QStringLiteral("QPushButton{background-color:transparent;border:0px;}"
                          "QPushButton:hover{background-color:%1;}").arg(hoverBackground);
}

// The name becomes the object name from which connectSlotsByName() finds the on_..._clicked slot,
// so it must match the slot exactly.
QIconPushButton *makeButton(QWidget *parent, const char *name, int width, const QString &toolTip = QString())
{
    auto *button = new QIconPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 26);
    button->setCursor(Qt::PointingHandCursor);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    return button;
}

// Only web addresses leave the client for the desktop's browser.
bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // The host test also refuses text without a scheme: help/index.html parses as a relative path
    // with neither scheme nor host. A file URL fails on its scheme.
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

CTRVMainMenu::CTRVMainMenu(QWidget *parent)
    : QWidget(parent)
{
    // The order matters: the slots are connected by the names buildForm() gives, and init() works
    // on the buttons it creates. The bar enters the shared list last, when it is ready to take a
    // maximised state.
    buildForm();
    QMetaObject::connectSlotsByName(this);
    init();
    m_isToolsMenu = false;
    if (!titleBars().contains(this))
        titleBars().append(this);
}

CTRVMainMenu::~CTRVMainMenu()
{
    // Without this, the next loop over the list would call into a destroyed bar. A bar that was
    // taken out earlier is simply not found.
    removeFromTitleBarList(this);
}

QString CTRVMainMenu::serviceHotline()
{
    // The common configuration's customer-service telephone lands in the data
    // context at login, before any main window is made.
    const QString configured = DataContext::getServicePhone();
    // Trimming only decides whether the number counts as set. A value of blanks gives the built-in
    // number, while a set value is returned as it is, with its spaces.
    return configured.trimmed().isEmpty() ? QString::fromLatin1(kServiceHotline) : configured;
}

QList<CTRVMainMenu *> CTRVMainMenu::titleBarList()
{
    // Returns a copy, so a caller's loop is not disturbed when a bar is added or removed
    // meanwhile. The pointers in the copy are not kept up to date.
    return titleBars();
}

void CTRVMainMenu::removeFromTitleBarList(CTRVMainMenu *bar)
{
    titleBars().removeAll(bar);
}

void CTRVMainMenu::buildForm()
{
    setObjectName(QStringLiteral("trvmenu"));
    resize(500, 28);
    auto *gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    gridLayout->addWidget(frame, 0, 0);
    auto *horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_frameMain = new QFrame(frame);
    m_frameMain->setObjectName(QStringLiteral("frameMain"));
    m_frameMain->setFrameShape(QFrame::NoFrame);
    m_frameMain->setFrameShadow(QFrame::Raised);
    horizontalLayout->addWidget(m_frameMain);
    m_layoutMain = new QHBoxLayout(m_frameMain);
    m_layoutMain->setObjectName(QStringLiteral("horizontalLayoutMain"));
    m_layoutMain->setSpacing(4);
    m_layoutMain->setContentsMargins(0, 0, 0, 0);

    m_labelIcon = new QLabel(m_frameMain);
    m_labelIcon->setObjectName(QStringLiteral("labelIcon"));
    m_labelIcon->setFixedSize(26, 26);
    m_labelTitle = new QLabel(m_frameMain);
    m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_labelTitle->setStyleSheet(QStringLiteral("QLabel{color:#ffffff;font:14px;background-color:transparent;border:0px;}"));
    m_pushButtonCall = makeButton(m_frameMain, "pushButtonCall", 105);
    // makeButton() gives every button the pointing hand; the hotline button takes the arrow back
    // because a click on a shown number does nothing.
    m_pushButtonCall->setCursor(Qt::ArrowCursor);
    m_pushButtonHelp = makeButton(m_frameMain, "pushButtonHelp", 70);
    QFont helpFont = m_pushButtonHelp->font();
    helpFont.setWeight(QFont::Normal);
    m_pushButtonHelp->setFont(helpFont);
    m_pushButtonHelp->setFlat(false);
    m_pushButtonSmartLayout = makeButton(m_frameMain, "pushButtonSmartLayout", 75, QStringLiteral("智能布局"));
    m_pushButtonMin = makeButton(m_frameMain, "pushButtonMin", 34, QStringLiteral("最小化"));
    m_pushButtonRestoreMax = makeButton(m_frameMain, "pushButtonRestoreMax", 34);
    // Being checkable, the button flips its state on a click and passes the new state to
    // on_pushButtonRestoreMax_clicked(). Its tooltip depends on that state and is set in
    // setRestoreMaxChecked().
    m_pushButtonRestoreMax->setCheckable(true);
    m_pushButtonClose = makeButton(m_frameMain, "pushButtonClose", 34, QStringLiteral("关闭"));

    m_layoutMain->addWidget(m_labelIcon);
    m_layoutMain->addWidget(m_labelTitle);
    // The stretch keeps icon and title at the left and the buttons at the right. It also counts as
    // an item for insertWidget(): icon 0, title 1, stretch 2, hotline 3, up to close at 8, so
    // index 3 lands just before the hotline.
    m_layoutMain->addItem(new QSpacerItem(534, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QWidget *button : {static_cast<QWidget *>(m_pushButtonCall), static_cast<QWidget *>(m_pushButtonHelp),
                            static_cast<QWidget *>(m_pushButtonSmartLayout), static_cast<QWidget *>(m_pushButtonMin),
                            static_cast<QWidget *>(m_pushButtonRestoreMax), static_cast<QWidget *>(m_pushButtonClose)})
        m_layoutMain->addWidget(button);
}

void CTRVMainMenu::init()
{
    m_layoutMain->setContentsMargins(10, 0, 0, 0);
    initDefaultStyle();
    // Also sets the tooltip, which makeButton() was not given for this button. The button stays
    // hidden until setCanItems() or setRestoreMaxVisible() shows it.
    setRestoreMaxChecked(false);
    m_pushButtonRestoreMax->hide();
    m_pushButtonSmartLayout->hide();
}

void CTRVMainMenu::initDefaultStyle()
{
    const QString style = buttonStyle(QStringLiteral("#459FE2"));
    // The second entry of each pair is the icon's file name for webMenuIcon(), not a tooltip.
    const QList<QPair<QIconPushButton *, QString>> windowButtons{
        {m_pushButtonMin, QStringLiteral("最小化")},
        {m_pushButtonRestoreMax, QStringLiteral("最大化")},
        {m_pushButtonClose, QStringLiteral("关闭")},
        {m_pushButtonSmartLayout, QStringLiteral("智能布局")},
    };
    for (const auto &button : windowButtons) {
        button.first->setStyleSheet(style);
        setOneIcon(button.first, webMenuIcon(button.second));
    }
    m_pushButtonSmartLayout->setContentsMargins(5, 0, 5, 0);
    const QString white = QStringLiteral("QLabel{color:#ffffff;font:12px;}");
    m_pushButtonSmartLayout->SetText(QStringLiteral("智能布局"), white, white, white);
    m_pushButtonHelp->hide();
    m_pushButtonCall->hide();
}

void CTRVMainMenu::initStyle(bool mainWindowStyle)
{
    // The plain look resets only the help, hotline, minimise and close buttons. The frame's style
    // sheet and the other two window buttons stay as they are.
    if (!mainWindowStyle) {
        m_pushButtonHelp->hide();
        m_pushButtonCall->hide();
        const QString style = buttonStyle(QStringLiteral("#459FE2"));
        setOneIcon(m_pushButtonMin, webMenuIcon(QStringLiteral("最小化")));
        m_pushButtonMin->setStyleSheet(style);
        setOneIcon(m_pushButtonClose, webMenuIcon(QStringLiteral("关闭")));
        m_pushButtonClose->setStyleSheet(style);
        return;
    }

    m_frameMain->setStyleSheet(QStringLiteral("QFrame#frameMain{background-color:transparent;font:12px;color:#999999;"
                                              "border:0px;border-bottom:1px solid #E8E9ED;}"));
    setOneIcon(m_pushButtonMin, QStringLiteral(":/Resources/mainmenu/sysMenu/min.png"));
    m_pushButtonMin->setStyleSheet(buttonStyle(QStringLiteral("#E1E3E7")));

    m_pushButtonHelp->SetIcon(QStringLiteral(":/Resources/mainmenu/sysMenu/help_nor.png"),
                              QStringLiteral(":/Resources/mainmenu/sysMenu/help_hov.png"),
                              QStringLiteral(":/Resources/mainmenu/sysMenu/help_pre.png"), kIconSize);
    m_pushButtonHelp->SetText(QStringLiteral("帮助中心"), QStringLiteral("QLabel{font:12px;color:#209ffc;}"),
                              QStringLiteral("QLabel{font:12px;color:#209ffc;text-decoration:underline;}"),
                              QStringLiteral("QLabel{font:12px;color:#1d9efc;text-decoration:underline;}"));
    m_pushButtonHelp->setStyleSheet(QStringLiteral("QPushButton{border:0px;}"));
    // Shown here for every main-look bar; the test at the end of the method hides it again where
    // help is switched off, so that test must stay after this call.
    m_pushButtonHelp->show();

    const bool singleGroup = !KXConfiger::instance()->getSingleGroup().isEmpty();
    setOneIcon(m_pushButtonCall, QStringLiteral(":/Resources/mainmenu/sysMenu/hotNumber.png"));
    const QString callStyle = QStringLiteral("QLabel{color:#737373;font:12px;background-color:transparent;}");
    // In single-group mode the configured number is taken as it is, even when empty, and the
    // built-in number is not used. The value is kept so that a click can tell whether there is a
    // number.
    m_hotline = singleGroup ? DataContext::getServicePhone() : serviceHotline();
    m_pushButtonCall->SetText(m_hotline, callStyle, callStyle, callStyle);
    m_pushButtonCall->setStyleSheet(QStringLiteral("QPushButton{border:0px;background-color:transparent;}"));
    m_pushButtonCall->show();

    m_pushButtonClose->SetIcon(QStringLiteral(":/Resources/mainmenu/sysMenu/close.png"), webMenuIcon(QStringLiteral("关闭")),
                               webMenuIcon(QStringLiteral("关闭")), kIconSize);
    m_pushButtonClose->setStyleSheet(buttonStyle(QStringLiteral("red")));

    // toInt() reads a non-number as 0.
    if (singleGroup || KXConfiger::instance()->getValue(QStringLiteral("NoHelp")).toInt() > 0)
        m_pushButtonHelp->hide();
}

void CTRVMainMenu::setTitle(const QString &text, const QString &styleSheet)
{
    if (!styleSheet.isEmpty())
        m_labelTitle->setStyleSheet(styleSheet);
    SetPlainText(m_labelTitle, text);
}

void CTRVMainMenu::setIcon(const QString &path)
{
    // A hidden label gives its place in the row to the title. A path that cannot be loaded is
    // different: the label is shown empty and still takes its 26 pixels.
    if (path.isEmpty()) {
        m_labelIcon->hide();
        return;
    }
    m_labelIcon->setPixmap(QPixmap(path));
    m_labelIcon->show();
}

void CTRVMainMenu::setRestoreMaxChecked(bool checked)
{
    // setChecked() does not emit clicked(), so no window operation runs from here. This keeps the
    // chain finite: a click calls setMaxWindow(), which sets the state of the listed bars through
    // this method, and there it ends.
    m_pushButtonRestoreMax->setChecked(checked);
    m_pushButtonRestoreMax->setToolTip(checked ? QStringLiteral("还原") : QStringLiteral("最大化"));
}

void CTRVMainMenu::setCanItems(bool restoreMax, bool smartLayout)
{
    setRestoreMaxVisible(restoreMax);
    setSmartLayoutVisible(smartLayout);
}

void CTRVMainMenu::setRestoreMaxVisible(bool visible)
{
    m_pushButtonRestoreMax->setVisible(visible);
}

void CTRVMainMenu::setSmartLayoutVisible(bool visible)
{
    m_pushButtonSmartLayout->setVisible(visible);
}

void CTRVMainMenu::setCloseVisible(bool visible)
{
    m_pushButtonClose->setVisible(visible);
}

void CTRVMainMenu::setFrameVisible(bool visible)
{
    m_frameMain->setVisible(visible);
}

void CTRVMainMenu::addWidget(QWidget *widget)
{
    // Appends after the close button, at the far right of the row; insertWidget() is the way to
    // place something further left.
    m_layoutMain->addWidget(widget);
}

void CTRVMainMenu::insertWidget(int index, QWidget *widget)
{
    m_layoutMain->insertWidget(index, widget);
}

CKXWindowBase *CTRVMainMenu::targetWindow() const
{
    auto *mainWindow = dynamic_cast<CKXWindowBase *>(getMainWindow());
    // Callers must test the result: it is null without a main window, when that window is not a
    // CKXWindowBase, and on a tools bar while getToolsetWnd() returns null.
    if (!mainWindow || !m_isToolsMenu)
        return mainWindow;
    return mainWindow->getToolsetWnd();
}

void CTRVMainMenu::on_pushButtonMin_clicked()
{
    if (CKXWindowBase *window = targetWindow())
        window->setMinWindow();
}

void CTRVMainMenu::on_pushButtonRestoreMax_clicked(bool checked)
{
    if (CKXWindowBase *window = targetWindow()) {
        // The button has already flipped, so checked is the state the user wants: true maximises,
        // false restores.
        if (checked)
            window->setMaxWindow();
        else
            window->setRestoreWindow();
    }
    // The icon shows what the next click will do, so a maximised window gets the restore picture.
    // This runs on a click only, even when there was no window to act on.
    setOneIcon(m_pushButtonRestoreMax, webMenuIcon(checked ? QStringLiteral("还原") : QStringLiteral("最大化")));
}

void CTRVMainMenu::on_pushButtonClose_clicked()
{
    if (CKXWindowBase *window = targetWindow())
        window->setCloseWindow();
}

void CTRVMainMenu::on_pushButtonSmartLayout_clicked(bool)
{
    // Skips targetWindow() on purpose of scope: the layout arranges the main and the tools window
    // together, so a tools bar also has to ask the main window.
    if (auto *mainWindow = dynamic_cast<CKXWindowBase *>(getMainWindow()))
        mainWindow->setSmartLayoutWindow();
}

void CTRVMainMenu::on_pushButtonHelp_clicked()
{
    if (m_isToolsMenu)
        return;
    KXEventMessage message;
    message.setOptionEnum(kHelpOperation);
    // The event goes out before the address is looked at, so listeners hear of the request even
    // when no page can be opened.
    EventMessageReceiver::instance()->notifyUIEvent(kHelpRequestedEvent, message);
    const QUrl url(DataContext::getServiceHelpCenterUrl(), QUrl::TolerantMode);
    if (isWebAddress(url)) {
        QDesktopServices::openUrl(url);
        return;
    }
    // Only an address that is set but refused is worth a log line; an empty one is an ordinary
    // case. In both cases the user gets the message below.
    if (!url.isEmpty())
        qWarning("the help-centre address is not a web address; not opened");
    CKXMessageBox::information(window(), QStringLiteral("帮助中心"),
                               QStringLiteral("帮助中心暂未开放，如需帮助请联系客服。"), CKXMessageBox::Ok,
                               CKXMessageBox::Ok, true);
}

void CTRVMainMenu::on_pushButtonCall_clicked()
{
    // Mainly meets single-group mode, where the number may be empty. The test trims as
    // serviceHotline() does, so a number made of blanks counts as none.
    if (m_hotline.trimmed().isEmpty())
        CKXMessageBox::information(window(), QStringLiteral("客服热线"), QStringLiteral("暂未设置客服热线。"),
                                   CKXMessageBox::Ok, CKXMessageBox::Ok, true);
}
