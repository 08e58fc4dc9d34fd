/*
 * Builds one row of the transfer tree: check mark, avatar and rich text, laid out from left to
 * right. The id picks the avatar and is what the owner reads back when the row is chosen. The row
 * never ticks itself; its state changes through setChecked.
 */
#include "business/chat/TOItemWidget.h"

#include "business/people/CFriendsImpl.h"
#include "business/widgets/KXAvatar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace TOItemWidgetLocal {

const char kCheckStyle[] =
        "QCheckBox::indicator{width:16px;height:16px;}"
        "QCheckBox::indicator:unchecked,QCheckBox::indicator:unchecked:hover"
        "{image:url(:/Resources/mine/radio_unchecked.png);}"
        "QCheckBox::indicator:checked,QCheckBox::indicator:checked:hover"
        "{image:url(:/Resources/mine/radio_checked.png);}";

constexpr int kAvatarUser = 1;
constexpr int kAvatarOrganisation = 2;

} // namespace TOItemWidgetLocal

TOItemWidget::TOItemWidget(int kind, const QString &id, const QString &text, QWidget *parent)
    : QWidget(nullptr), m_kind(kind), m_id(id), m_text(text)
{
    Q_UNUSED(parent)
    using namespace TOItemWidgetLocal;
    setFixedHeight(40);
    setContentsMargins(10, 0, 0, 0);

    const bool organisation = kind == Organisation;
    m_avatar = new KXAvatar(organisation ? kAvatarOrganisation : kAvatarUser, QStringList{id}, this);
    // The picture is requested under the same id the avatar was built with, and as the matching
    // image kind, organisation or user.
    CFriendsImpl::instance()->DownloadImage(organisation ? TRV_IMG_ORGAN : TRV_IMG_USER, id, QString());
    m_avatar->setFixedSize(30, 30);
    m_avatar->setAvatarSize(30, 3);

    m_label = new QLabel(this);
    // Fixed to rich text so that Qt does not guess the format from the content.
    m_label->setTextFormat(Qt::RichText);
    m_label->setText(text);
    m_label->setToolTip(text);

    m_check = new QCheckBox(this);
    m_check->setCursor(Qt::PointingHandCursor);
    m_check->setFixedSize(16, 16);
    // Clicks pass through the box to what lies beneath, and disabling it also shuts out the
    // keyboard; setChecked still works from code.
    m_check->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_check->setEnabled(false);
    m_check->setStyleSheet(QString::fromLatin1(kCheckStyle));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(m_check);
    row->addWidget(m_avatar);
    row->addWidget(m_label);
}

TOItemWidget::~TOItemWidget() = default;

void TOItemWidget::setChecked(bool checked)
{
    m_check->setChecked(checked);
}

bool TOItemWidget::isChecked() const
{
    return m_check->isChecked();
}
