/*
 * Builds the card of one group and reports a click on either of its buttons. The constructor does
 * everything through InitGroupInfo: widgets first, then the picture path, layout, record and
 * shortened name. Both button slots emit the same signal with the stored record and picture path;
 * only its bool tells an application from a request for details.
 */
#include "business/organisations/CGroupinfo.h"

#include "business/people/CFriendsImpl.h"
#include "business/widgets/KXAvatar.h"
#include "ui/KXUiUtils.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

namespace CGroupinfoLocal {

// Room for 14 Latin letters or 7 Chinese characters, or a mix such as 4 Chinese characters and 6
// letters (8 + 6).
constexpr int kNameColumns = 14;

// Two columns for a character outside ASCII (a Chinese character is about as
// wide as two Latin letters), one for ASCII.
int columns(uint codePoint)
{
    return codePoint < 0x80 ? 1 : 2;
}

} // namespace CGroupinfoLocal

CGroupinfo::CGroupinfo(QWidget *parent, BusinessGroupInfo info) : QWidget(parent)
{
    InitGroupInfo(info);
}

CGroupinfo::~CGroupinfo() = default;

QString CGroupinfo::shortName(const QString &name)
{
    // Counting code points rather than QChars keeps a surrogate pair together: it is measured once
    // and cannot be split by the cut.
    const QVector<uint> points = name.toUcs4();
    int used = 0;
    for (uint point : points)
        used += CGroupinfoLocal::columns(point);
    if (used <= CGroupinfoLocal::kNameColumns)
        return name;
    QVector<uint> kept;
    used = 0;
    // Eight Chinese characters need 16 columns: the seventh brings used to 14 and is kept, the
    // eighth brings it to 16 and ends the loop. The dots come on top of the 14 columns.
    for (uint point : points) {
        used += CGroupinfoLocal::columns(point);
        if (used > CGroupinfoLocal::kNameColumns)
            break;
        kept.append(point);
    }
    return QString::fromUcs4(kept.constData(), kept.size()) + QStringLiteral("...");
}

void CGroupinfo::InitGroupInfo(const BusinessGroupInfo &info)
{
    // The default must be set before setGroupLogo, which replaces m_logo only when it can read a
    // picture, and m_avatar must exist because setGroupLogo uses it.
    m_logo = QString::fromLatin1(kDefaultLogo);
    m_avatar = new KXAvatar(this);
    setGroupLogo(info.logo, info.id);
    m_avatar->setFixedSize(80, 80);

    m_details = new QPushButton(QStringLiteral("详情"), this);
    m_details->setFixedSize(30, 15);
    m_details->setCursor(Qt::PointingHandCursor);
    m_details->setStyleSheet(QStringLiteral(
            ".QPushButton{font:10px;color:#0000ff;background-color:#ffffff;border:0px;border-radius:2px;}"));
    m_name = new QLabel(this);
    m_name->setFixedSize(100, 20);
    m_name->setStyleSheet(QStringLiteral(".QLabel{ font: 12px; background-color:#ffffff; border:0px; }"));
    m_apply = new QPushButton(QStringLiteral("申请加群"), this);
    m_apply->setFixedSize(50, 25);
    m_apply->setCursor(Qt::PointingHandCursor);
    m_apply->setStyleSheet(QStringLiteral(
            ".QPushButton{font: 12px;color: #000000;background-color:#ffffff;border:0px solid #d3dce6;"
            "border-width:1px;border-style:solid;border-radius:2px;}\n"
            ".QPushButton:hover{background-color:#4ab0fb;border:0px;border-radius:2px;}"));
    connect(m_apply, &QPushButton::clicked, this, &CGroupinfo::On_ApplyBusinessGroup);
    connect(m_details, &QPushButton::clicked, this, &CGroupinfo::On_GetBusinessInfo);

    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(20, 8, 0, 5);
    grid->addWidget(m_avatar, 1, 0, 3, 1);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(m_details, 2, 1);
    grid->addWidget(m_apply, 3, 1);
    setFixedSize(210, 90);

    setGroupInfo(info);
    setGroupName(info.grpName);
}

void CGroupinfo::setGroupLogo(const QString &logo, int id)
{
    const QString groupId = QString::number(id);
    m_avatar->setAvatar(3, {groupId});
    m_avatar->setAvatarSize(70, 3);
    const QString local = CFriendsImpl::instance()->getImgName(TRV_IMG_UNION, groupId, logo);
    if (!QFileInfo::exists(local))
        CFriendsImpl::instance()->DownloadImage(TRV_IMG_UNION, groupId, logo);
    QImageReader reader(local);
    // The decoded image is thrown away; reading it only proves that the file holds a usable
    // picture, which its mere existence would not.
    reader.setScaledSize(QSize(70, 70));
    if (!reader.read().isNull())
        m_logo = local;
}

void CGroupinfo::setGroupName(const QString &name)
{
    // The tooltip carries the whole name, since the label may show a cut one.
    m_name->setToolTip(PlainToolTip(name));
    SetPlainText(m_name, shortName(name));
}

void CGroupinfo::On_GetBusinessInfo()
{
    emit groupdetails(false, m_info, m_logo);
}

void CGroupinfo::On_ApplyBusinessGroup()
{
    emit groupdetails(true, m_info, m_logo);
}
