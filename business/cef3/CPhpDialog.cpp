/*
 * Builds a dialog around one hosted widget and stacks three things in its content frame: the
 * widget, the print bar below it and, once asked for, a loading overlay on top. The overlay sits
 * outside the layout, so an event filter on the content frame keeps it at full size. A hosted
 * browser frame drives the dialog through signals: it can close the dialog or end the loading
 * state. In the other direction, the print bar and the overlay's reload link call into that frame.
 * Widgets of another kind are shown without these links.
 */
#include "business/cef3/CPhpDialog.h"

#include "business/cef3/CLoadingWnd.h"
#include "business/cef3/KXBrowserFrame.h"
#include "support/browser/KXScript.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The check box is drawn as a button: its indicator is a printer picture and no rule shows the
// checked state.
const char kPrinterStyle[] =
    "QCheckBox{spacing:5px;font:14px;color:#666666;background:#ffffff;border:1px solid #d3dce6;"
    "border-radius:2px;padding-left:10px;}"
    "QCheckBox:hover{color:#ffffff;background:#20a0ff;border:none;}"
    "QCheckBox::indicator{width:30px;height:30px;image:url(:/Resources/msgpage/printer_nor.png);}"
    "QCheckBox::indicator:hover{image:url(:/Resources/msgpage/printer_hover.png);}";

} // namespace

CPhpDialog *CPhpDialog::create(int minWidth, int minHeight, QWidget *parent, Qt::WindowModality modality)
{
    auto *dialog = new CPhpDialog(parent);
    dialog->setWindowModality(modality);
    // Closing frees the dialog, so a caller that keeps the returned pointer for longer needs a
    // QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinimumWidth(minWidth);
    dialog->setMinimumHeight(minHeight);
    dialog->setZoom(true);
    dialog->setDesktopPosition();
    return dialog;
}

CPhpDialog::CPhpDialog(QWidget *parent) : CTRVDialogTemplate(parent)
{
    QWidget *form = getParent();
    form->setStyleSheet(QStringLiteral(
            "background:#ffffff;border:1px solid #d3dce6;border-top:none;"));
    m_mainLayout = new QVBoxLayout(form);
    m_mainLayout->setObjectName(QStringLiteral("verticalLayoutphpMain"));
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(2, 0, 2, 2);

    m_frameContent = new QFrame(form);
    m_frameContent->setObjectName(QStringLiteral("frameContent"));
    m_frameContent->setStyleSheet(QStringLiteral(".QFrame{border:0px;background-color:#ffffff;}"));
    m_frameContent->setFrameShape(QFrame::StyledPanel);
    m_frameContent->setFrameShadow(QFrame::Raised);
    m_frameContent->setMouseTracking(true);
    // Sends the frame's resize events through eventFilter(), which refits the overlay because no
    // layout does.
    m_frameContent->installEventFilter(this);
    m_mainLayout->addWidget(m_frameContent);

    m_contentLayout = new QVBoxLayout(m_frameContent);
    m_contentLayout->setObjectName(QStringLiteral("verticalLayoutContent"));
    m_contentLayout->setSpacing(0);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);

    m_frameMenu = new QFrame(m_frameContent);
    m_frameMenu->setObjectName(QStringLiteral("frameMenu"));
    m_frameMenu->setFixedHeight(50);
    m_frameMenu->setStyleSheet(QStringLiteral(".QFrame{background:#ffffff;border:0px;}"));
    m_frameMenu->setFrameShape(QFrame::StyledPanel);
    m_frameMenu->setFrameShadow(QFrame::Raised);
    auto *menuLayout = new QHBoxLayout(m_frameMenu);
    menuLayout->setObjectName(QStringLiteral("horizontalLayout"));
    menuLayout->setSpacing(0);
    // The bar's fixed height of 50 is made up of 10 above, 30 for the check box and 10 below;
    // change them together.
    menuLayout->setContentsMargins(0, 10, 0, 10);
    menuLayout->addItem(new QSpacerItem(215, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_printer = new QCheckBox(QStringLiteral("打印"), m_frameMenu);
    m_printer->setObjectName(QStringLiteral("checkBoxPrinter"));
    m_printer->setFixedSize(90, 30);
    m_printer->setCursor(Qt::PointingHandCursor);
    m_printer->setStyleSheet(QString::fromLatin1(kPrinterStyle));
    menuLayout->addWidget(m_printer);
    menuLayout->addItem(new QSpacerItem(215, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_contentLayout->addWidget(m_frameMenu);

    // clicked fires whichever way the box toggles, so its state needs no reset between two prints.
    connect(m_printer, &QCheckBox::clicked, this, &CPhpDialog::onPrinter);
    // The layout holds only the bar at this point, so this just hides it; the stretch factors wait
    // for a content widget.
    setPrinterVisible(false);
}

CPhpDialog::~CPhpDialog()
{
    takeContent();
}

// Takes the print bar out of the layout together with the deleted widget, so that
// setContentWidget() can add both again in order. With nothing hosted it returns at once and the
// bar stays in.
void CPhpDialog::takeContent()
{
    if (!m_content)
        return;
    m_contentLayout->removeWidget(m_content);
    m_contentLayout->removeWidget(m_frameMenu);
    delete m_content;
    m_content = nullptr;
}

void CPhpDialog::setContentWidget(QWidget *widget)
{
    // The old widget is deleted before the new one is used, so the widget already hosted must not
    // be passed in again.
    takeContent();
    if (!widget)
        return;
    m_content = widget;
    widget->installEventFilter(this);
    installEventFilter(widget);
    m_contentLayout->addWidget(widget);
    // On the first call the bar is still in the layout; adding it again moves it behind the
    // content. Its state is read with isHidden() because isVisible() is also false while the
    // dialog itself is not shown.
    m_contentLayout->addWidget(m_frameMenu);
    // Callers usually choose the print bar before they hand over the page.
    setPrinterVisible(!m_frameMenu->isHidden());
    if (auto *frame = qobject_cast<KXBrowserFrame *>(widget)) {
        connect(frame, &KXBrowserFrame::closeBrowser, this, &QWidget::close);
        connect(frame, &KXBrowserFrame::removeLoading, this, &CPhpDialog::hideloading);
    }
}

void CPhpDialog::setTitle(const QString &title)
{
    CKXDialogBase::setTitle(title);
    setWindowTitle(QGuiApplication::applicationDisplayName() + QLatin1Char('-') + title);
}

void CPhpDialog::setPrinterVisible(bool visible)
{
    // Only with two entries is index 0 the content and index 1 the bar. A visible bar keeps its
    // height while the content, with stretch 1, takes the rest.
    if (m_contentLayout->count() >= 2) {
        m_contentLayout->setStretch(0, visible ? 1 : 0);
        m_contentLayout->setStretch(1, 0);
    }
    m_frameMenu->setVisible(visible);
}

void CPhpDialog::showLoading()
{
    if (!m_loading) {
        m_loading = new CLoadingWnd(1, m_frameContent);
        connect(m_loading, &CLoadingWnd::sg_webReload, this, &CPhpDialog::on_webReload);
        m_loading->setStyleSheet(QStringLiteral("CLoadingWnd{border:0px;background:rgba(255,255,255,127);}"));
    }
    // A widget hosted after the overlay was made lies above it, hence the raise on each call. The
    // geometry is set here too, since resizes before the overlay existed were not followed.
    m_loading->raise();
    m_loading->setGeometry(0, 0, m_frameContent->width(), m_frameContent->height());
    m_loading->setLoadingState(1);
}

void CPhpDialog::hideloading()
{
    // The content is shown even if no overlay was ever made.
    if (m_loading)
        m_loading->setLoadingState(2);
    if (m_content)
        m_content->setVisible(true);
}

void CPhpDialog::on_webReload()
{
    if (!m_content)
        return;
    // The overlay enters its loading state before the reload starts, so a removeLoading that
    // follows has a load to end.
    showLoading();
    emit phpurlreload();
    // Nothing else listens for the request: the hosted page reloads itself.
    if (auto *frame = qobject_cast<KXBrowserFrame *>(m_content))
        frame->doReload();
}

void CPhpDialog::onPrinter()
{
    if (auto *frame = qobject_cast<KXBrowserFrame *>(m_content))
        frame->executeJavaScript(KXScript::call(QStringLiteral("window.print"), {}));
}

bool CPhpDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_frameContent && event->type() == QEvent::Resize && m_loading) {
        const QSize size = static_cast<QResizeEvent *>(event)->size();
        m_loading->setGeometry(0, 0, size.width(), size.height());
    }
    return CKXDialogBase::eventFilter(watched, event);
}
