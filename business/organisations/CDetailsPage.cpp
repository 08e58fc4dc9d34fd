/*
 * Shows the profile sheet of one organisation, with its photos and, in normal mode, its trade
 * figures. setOrganId starts the load; a good reply is stored, passed on to CFriendsImpl and
 * spread over the form, while a failure swaps the sheet for an error text. The sheet and the error
 * label share one layout, and each outcome hides the other's widget. Photo downloads report back
 * through a slot that hands them to m_photos.
 */
#include "business/organisations/CDetailsPage.h"

#include "business/organisations/KXOrganSheet.h"
#include "business/organisations/QIconLabel.h"
#include "business/people/CFriendsImpl.h"
#include "business/widgets/KXAvatar.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "ui/KXUiUtils.h"

#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace CDetailsPageLocal {

const QString kDefaultLogo = QStringLiteral(":/Resources/organization_bigdefaultavater.png");

// Normal mode means that no single group is configured; otherwise the buyer and seller figures are
// hidden.
bool normalMode()
{
    return KXConfiger::instance()->getSingleGroup().isEmpty();
}

} // namespace CDetailsPageLocal

CDetailsPage::CDetailsPage(QWidget *parent) : CTRVDialogTemplate<qss_dialog_orgdetail, 0, 0>(parent)
{
    using namespace CDetailsPageLocal;
    m_form.setupUi(getParent());
    setMinimumSize(560, 520);
    setDesktopPosition();

    m_avatar = new KXAvatar(this);
    // Placed by hand on the dialog itself, outside the form's layout. At a width of 560 it starts
    // at x 440 and ends at 528, 32 pixels from the right edge; this line does not run again on a
    // resize.
    m_avatar->setGeometry(width() - 120, 50, 88, 88);
    m_avatar->setAvatar(0, {kDefaultLogo});
    m_avatar->setAvatarSize(88, 3);

    // The casts give the list one common element type, which the loop needs to deduce it from
    // labels and tables.
    for (QWidget *figures : {static_cast<QWidget *>(m_form.labelBuyer), static_cast<QWidget *>(m_form.buyerTableWidget),
                             static_cast<QWidget *>(m_form.labelSeller), static_cast<QWidget *>(m_form.sellerTableWidget)})
        figures->setVisible(normalMode());
    KXOrganSheet::initTradeTable(m_form.buyerTableWidget);
    KXOrganSheet::initTradeTable(m_form.sellerTableWidget);

    m_photos = std::make_unique<KXShopPhotos>(
            m_form.labelShopImg, QList<QIconLabel *>{m_form.labelShopImg1, m_form.labelShopImg2, m_form.labelShopImg3});
    for (QIconLabel *label : {m_form.labelShopImg1, m_form.labelShopImg2, m_form.labelShopImg3})
        connect(label, &QIconLabel::clicked, this, &CDetailsPage::openImage);
    // The slot is named as text, so a change to its signature still compiles and breaks only at
    // run time. Keep the two in step.
    KXOssInterface::GetInstance()->RegisterEvent(this, SLOT(OnDownloadImageFinished(KXFileInfo, uint)),
                                                 RegisterDownloadFinished);

    m_error = new QLabel(m_form.frameContent);
    m_error->setObjectName(QStringLiteral("labelLoadError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QString::fromLatin1(KXOrganSheet::kCaptionStyle));
    m_error->hide();
    m_form.verticalLayout->addWidget(m_error);
}

CDetailsPage::~CDetailsPage() = default;

void CDetailsPage::setOrganId(int organId)
{
    m_organId = QString::number(organId);
    // A reply for an organisation the window has left is neither shown nor told.
    const QString organ = m_organId;
    // Both callbacks compare against the copy in organ, so switching from 5 to 7 makes a late
    // reply for "5" fail the check.
    KXOrganSheet::loadProfile(
            organ, this, &CDetailsPage::on_apiGetOrganInfo_finished, [this, organ] { return m_organId == organ; },
            [this](const QString &text) { showLoadError(text); });
}

void CDetailsPage::on_apiGetOrganInfo_finished(std::unique_ptr<ApiResponse<OrganFullInfoBody>> reply)
{
    m_organInfo = reply->getBody();
    CFriendsImpl::instance()->OnSaveOrganize(m_organInfo);
    m_error->hide();
    m_form.scrollArea->show();
    fillDetails();
    // Has to follow fillDetails, which clears the photos and would wipe out a load started
    // earlier.
    m_photos->load(m_organInfo.organ.organPhotoList);
}

void CDetailsPage::fillDetails()
{
    m_photos->clear();
    KXOrganSheet::fill(KXOrganSheet::rowsOf(m_form.scrollAreaWidgetContents, "labelNick_2"), m_organInfo.organ,
                       CDetailsPageLocal::normalMode());
    showOrganTitle();
}

void CDetailsPage::showOrganTitle()
{
    SetPlainText(m_form.labelNick, m_organInfo.organ.organName);
    // Replaces the default logo, now that the organisation is known to have loaded.
    m_avatar->setAvatar(2, {m_organId});
}

// The sheet of an earlier organisation must not pass for this one's.
void CDetailsPage::showLoadError(const QString &text)
{
    m_form.scrollArea->hide();
    m_form.labelNick->clear();
    m_avatar->setAvatar(0, {CDetailsPageLocal::kDefaultLogo});
    m_photos->clear();
    SetPlainText(m_error, text); // may carry the server's message
    m_error->show();
}

void CDetailsPage::OnDownloadImageFinished(const KXFileInfo &file, uint ret)
{
    m_photos->downloadFinished(file, ret);
}

// Receives the path from the clicked thumbnail and leaves the viewer to m_photos.
void CDetailsPage::openImage(QString path)
{
    m_photos->openViewer(path);
}
