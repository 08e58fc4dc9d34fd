/*
 * Builds the about dialog entirely in code and fills it from the running application. The
 * constructor lays out the widgets, connects the slots by object name, sets the size and title and
 * then puts in the name, version and logo, so the form must exist before the later steps touch its
 * labels. Clicking the agreement link starts a fetch, and the file path that comes back is opened
 * in a browser frame inside a second dialog. The hotline text comes from the title bar class.
 */
#include "business/shell/CTRVAboutWnd.h"

#include "business/account/KXAgreementPage.h"
#include "business/cef3/CPhpDialog.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/shell/CTRVMainMenu.h"
#include "business/services/ReadAnswer.h"
#include "platform/core/KXAppPaths.h"
#include "platform/services/KXConfiger.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXUiUtils.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// APP_TITLE is a marker: initAbout() replaces both occurrences with the display name. The text
// starts with a paragraph tag, which makes QLabel show it as rich text, so markup characters count
// here.
const char kExplain[] =
    "<p style=\"font-size:11pt;color:#666666;\">APP_TITLE是一款专业的企业间交易工具，助力企业联盟及其成员协同发展，"
    "让企业可以搭建自己的B2B平台。通过互联和大数据突破联盟经营的瓶颈，有效连接上下游企业，提高企业交易效率及盈利能力。"
    "APP_TITLE提供订单管理、商品实时共享、实时对账开票、付款担保、估价服务、VIN码查询等功能，完美解决企业联盟经营的痛点。</p>";
const char kOwnerNotice[] = "本软件著作权归服务运营方所有，保留所有权利";
constexpr int kLogoSize = 52;

QLabel *aboutWndMakeLabel(QWidget *parent, const char *name, const QString &style, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(style);
    return label;
}

// The row is made without a parent; addLayout() on the enclosing layout takes it over. Left and
// right margins are zero because the column that receives the rows already sets 25 at each side.
QHBoxLayout *makeRow(int spacing, int top, int bottom)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->setContentsMargins(0, top, 0, bottom);
    return row;
}

// Takes up the free width of a row. One at each end centres what lies between them, as in the logo
// and hotline rows; a single one at the end, as in the agreement row, pushes the content left.
QSpacerItem *horizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

CTRVAboutWnd::CTRVAboutWnd(QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_php, 0, 0>(parent)
{
    buildForm();
    // Links the agreement button to on_pushButtonUserProtocol_clicked() through its object name,
    // so the button must already be built and named. Renaming either one alone drops the
    // connection without a compile error.
    QMetaObject::connectSlotsByName(this);
    setMinimumWidth(600);
    setMinimumHeight(435);
    setTitle(QStringLiteral("关于"));
    initAbout();
}

CTRVAboutWnd::~CTRVAboutWnd() = default;

void CTRVAboutWnd::buildForm()
{
    QWidget *content = getParent();
    content->resize(600, 390);
    auto *verticalLayout = new QVBoxLayout(content);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_frameMain = new QFrame(content);
    m_frameMain->setObjectName(QStringLiteral("frameMain"));
    m_frameMain->setFrameShape(QFrame::StyledPanel);
    m_frameMain->setFrameShadow(QFrame::Raised);
    m_frameMain->setStyleSheet(QStringLiteral("QFrame#frameMain{background-color:#ffffff;border:0px;}"));
    verticalLayout->addWidget(m_frameMain);
    auto *column = new QVBoxLayout(m_frameMain);
    column->setSpacing(0);
    column->setContentsMargins(25, 0, 25, 0);

    QHBoxLayout *head = makeRow(8, 40, 30);
    m_labelLogo = aboutWndMakeLabel(m_frameMain, "labelLogo",
                            QStringLiteral("QLabel{border-image:url(:/Resources/mainmenu/aboutlogo.png);}"));
    m_labelLogo->setFixedSize(kLogoSize, kLogoSize);
    m_labelSoftName = aboutWndMakeLabel(m_frameMain, "labelSoftName",
                                QStringLiteral("QLabel{font:bold 18px;color:#222222;background:transparent;}"));
    m_labelSoftVer = aboutWndMakeLabel(m_frameMain, "labelSoftVer",
                               QStringLiteral("QLabel{font:14px;color:#666666;background:transparent;}"));
    QHBoxLayout *nameAndVersion = makeRow(8, 0, 0);
    nameAndVersion->addWidget(m_labelSoftName);
    nameAndVersion->addWidget(m_labelSoftVer);
    head->addItem(horizontalSpacer());
    head->addWidget(m_labelLogo);
    head->addLayout(nameAndVersion);
    head->addItem(horizontalSpacer());
    column->addLayout(head);

    m_labelExplain = aboutWndMakeLabel(m_frameMain, "labelExplain",
                               QStringLiteral("QLabel{font-family:\"微软雅黑\";font-weight:normal;font-size:14px;color:#666666;}"),
                               QString::fromUtf8(kExplain));
    m_labelExplain->setWordWrap(true);
    column->addWidget(m_labelExplain);

    QHBoxLayout *agreement = makeRow(0, 20, 70);
    QLabel *check = aboutWndMakeLabel(m_frameMain, "labelCheck", QStringLiteral("QLabel{font:14px;color:#666666;}"),
                              QStringLiteral("点击查看"));
    auto *protocol = new QPushButton(QStringLiteral("《用户协议》"), m_frameMain);
    m_protocolLink = protocol;
    protocol->setObjectName(QStringLiteral("pushButtonUserProtocol"));
    protocol->setCursor(Qt::PointingHandCursor);
    protocol->setStyleSheet(QStringLiteral("QPushButton{font:14px;color:#20a0ff;background:transparent;border:0px;"
                                           "border-radius:2px;}QPushButton:hover{text-decoration:underline;}"));
    agreement->addWidget(check);
    agreement->addWidget(protocol);
    agreement->addItem(horizontalSpacer());
    column->addLayout(agreement);

    QLabel *owner = aboutWndMakeLabel(m_frameMain, "labelSoftOnwer", QStringLiteral("QLabel{font:12px;color:#999999;}"),
                              QString::fromUtf8(kOwnerNotice));
    owner->setAlignment(Qt::AlignCenter);
    column->addWidget(owner);

    QHBoxLayout *hotline = makeRow(2, 4, 10);
    QLabel *phone = aboutWndMakeLabel(m_frameMain, "labelLogo_2", QStringLiteral("QLabel{border-image:url(:/Resources/mainmenu/phone.png);}"));
    phone->setFixedSize(16, 16);
    // The number is read once, while the form is built; a later change of the configured telephone
    // does not reach an open dialog.
    QLabel *number = aboutWndMakeLabel(m_frameMain, "label_7", QStringLiteral("QLabel{font:12px;color:#999999;}"),
                               QStringLiteral("客服热线：%1").arg(CTRVMainMenu::serviceHotline()));
    number->setAlignment(Qt::AlignCenter);
    hotline->addItem(horizontalSpacer());
    hotline->addWidget(phone);
    hotline->addWidget(number);
    hotline->addItem(horizontalSpacer());
    column->addLayout(hotline);
}

QString CTRVAboutWnd::versionText(const QString &version, const QString &clientTypeLabel)
{
    // Without a label the version stands alone, with no empty brackets. The two-argument arg()
    // fills both places in one pass, so a percent sign and digit inside the version is not taken
    // for a place marker.
    return clientTypeLabel.isEmpty() ? version : QStringLiteral("%1(%2)").arg(version, clientTypeLabel);
}

void CTRVAboutWnd::initAbout()
{
    setDesktopPosition();
    // The dialog base's dragging and resize cursor also work over these.
    m_frameMain->installEventFilter(this);
    m_labelExplain->installEventFilter(this);

    const QString name = QGuiApplication::applicationDisplayName();
    m_labelSoftVer->setText(versionText(QCoreApplication::applicationVersion(), KXConfiger::instance()->getClientType()));
    // Works on the text buildForm() put in the label. After this the marker is gone, so a second
    // run would change nothing.
    m_labelExplain->setText(m_labelExplain->text().replace(QLatin1String("APP_TITLE"), name));
    m_labelSoftName->setText(name);

    // Without the picture the form's border image stays.
    const QImage logo(KXAppPaths::path(QStringLiteral("Resources/aboutlogo.png")));
    if (!logo.isNull())
        m_labelLogo->setPixmap(QPixmap::fromImage(GetRoundedRectImage(logo, kLogoSize, kLogoSize, 2, 2)));
}

// The first lambda captures nothing, so the fetch itself does not use the dialog's members. Only
// the second one, which receives the path of the page, goes back to the dialog through
// showAgreement().
void CTRVAboutWnd::on_pushButtonUserProtocol_clicked()
{
    // One click, one request: the link waits for the page.
    ReadAnswer::toldOver(this, QStringLiteral("服务协议"))
            .holding(m_protocolLink)
            .fetch([] { return KXAgreementPage::fetch(); },
                   [this](const Written<QString> &page) { showAgreement(page.value); });
}

void CTRVAboutWnd::showAgreement(const QString &file)
{
    CPhpDialog *dialog = CPhpDialog::create(1124, 700, this, Qt::NonModal);
    dialog->setTitle(QStringLiteral("%1服务协议").arg(QGuiApplication::applicationDisplayName()));
    auto *frame = new KXBrowserFrame(this);
    frame->loadUrl(QUrl::fromLocalFile(file).toString(), false);
    dialog->setContentWidget(frame);
    // show() returns at once, so this method ends while the agreement is still open. That is why
    // the dialog and the frame live on the heap and not on the stack.
    dialog->show();
}
