/*
 * Builds a menu row of fixed size in its constructor: the picture comes from pictureFor, the name
 * is shortened to fit, and a badge is made hidden until setCount fills and shows it. pictureFor
 * answers the fixed ids directly and asks DataContext for the group's code otherwise. The
 * constructor looks the picture up once, so a group's code has to be in DataContext by then for
 * its own picture to appear.
 */
#include "business/contacts/CFriendGroupItem.h"

#include "business/context/DataContext.h"
#include "ui/KXUiUtils.h"

#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

const QString kPictures = QStringLiteral(":Resources/friendpage/");
// Twice the 10px border radius in the badge's style sheet, which makes the badge a circle; change
// the two together.
constexpr int kBadgeSize = 20;
constexpr int kIconSize = 26;
constexpr int kNameWidth = 100;

} // namespace

CFriendGroupItem::CFriendGroupItem(int id, QString name, int count, QWidget *)
    : QPushButton(nullptr), m_id(id), m_name(std::move(name)), m_count(count)
{
    // Needed for the :checked rule of the style sheet below to apply.
    setCheckable(true);
    setFlat(true);
    setFixedSize(m_width, m_height);
    setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"
                                 "QPushButton:hover{background:#DFEBF5;}"
                                 "QPushButton:pressed,QPushButton:checked{background:#C7E4F9;}"));

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(kIconSize, kIconSize);
    const QImage picture(pictureFor(m_id));
    // A picture that fails to load leaves the label blank, but its fixed size still holds the
    // space, so the name does not shift.
    if (!picture.isNull())
        m_iconLabel->setPixmap(QPixmap::fromImage(GetRoundedRectImage(picture, kIconSize, kIconSize, 2, 2)));

    m_nameLabel = new QLabel(this);
    SetPlainText(m_nameLabel, GetElidedText(m_name, m_nameLabel->font(), kNameWidth));
    m_nameLabel->setToolTip(PlainToolTip(m_name));

    m_badgeLabel = new QLabel(this);
    m_badgeLabel->setFixedSize(kBadgeSize, kBadgeSize);
    m_badgeLabel->setAlignment(Qt::AlignCenter);
    m_badgeLabel->setStyleSheet(QStringLiteral(
            "QLabel{color:white;font-size:11px;background-color:#ff6101;border:none;border-radius:10px;}"));
    m_badgeLabel->move(m_width - kBadgeSize - 10, (m_height - kBadgeSize) / 2);
    m_badgeLabel->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(8, 5, 10, 5);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_badgeLabel);
}

void CFriendGroupItem::setCount(int count)
{
    m_count = count;
    m_badgeLabel->setText(QString::number(count));
    // Zero or a negative count hides the badge again.
    m_badgeLabel->setVisible(count >= 1);
}

void CFriendGroupItem::setName(QString name)
{
    SetPlainText(m_nameLabel, name);
}

QString CFriendGroupItem::pictureFor(int id)
{
    switch (id) {
    case 1:
        return kPictures + QStringLiteral("group_newfriend.png");
    case 2:
        return kPictures + QStringLiteral("group_tagmanager.png");
    case 3:
        return kPictures + QStringLiteral("group_manageralliance.png");
    case 4:
        return kPictures + QStringLiteral("group_joinalliance.png");
    case 5:
        return kPictures + QStringLiteral("collect.png");
    default:
        break;
    }
    // Built once, on the first call that gets past the fixed ids. KH gives group_kehu.png; a code
    // not listed falls back to newfriends.png.
    static const QHash<QString, QString> byCode{{QStringLiteral("GYS"), QStringLiteral("group_gongyingshang.png")},
                                               {QStringLiteral("KH"), QStringLiteral("group_kehu.png")},
                                               {QStringLiteral("TH"), QStringLiteral("group_tonghang.png")},
                                               {QStringLiteral("HB"), QStringLiteral("group_huoban.png")},
                                               {QStringLiteral("WLJR"), QStringLiteral("group_jinrong.png")},
                                               {QStringLiteral("QT"), QStringLiteral("group_qita.png")}};
    return kPictures + byCode.value(DataContext::getGroup(id).groupCode, QStringLiteral("newfriends.png"));
}
