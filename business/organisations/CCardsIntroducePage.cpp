/*
 * Builds a small fixed-size popup card and fills it with the logged-in user's name, avatar, phone
 * number and organisation. The constructor lays out the widgets once and ends with initData, which
 * copies the current values from the context service and can be called again to refresh them. The
 * full organisation name is kept in a member and in the tooltip, while its label shows a shortened
 * form. The shadow is attached from event(), because it depends on the native window.
 */
#include "business/organisations/CCardsIntroducePage.h"

#include "business/context/ContextService.h"
#include "business/widgets/editors/CLineEditNoFrame.h"
#include "business/widgets/KXAvatar.h"
#include "business/widgets/KXPopupShadow.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "ui/KXUiUtils.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Sets the label to plain text, so that a value containing markup, such as "<b>", appears as typed
// instead of being formatted. The parent owns the label.
QLabel *fieldLabel(const QString &objectName, const QString &text, const char *style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QLatin1String(style));
    return label;
}

const char kCaptionStyle[] = "QLabel{font:14px;color:#666666;}";
const char kValueStyle[] = "QLabel{font:14px;color:#222222;}";

} // namespace

CCardsIntroducePage::CCardsIntroducePage(QWidget *parent)
    : QFrame(parent)
{
    // A Popup window closes by itself when the user clicks outside it, so the card has no close
    // button.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setWindowOpacity(0.99);
    setObjectName(QStringLiteral("cardintroducewnd"));
    setWindowTitle(QStringLiteral("Form"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *main = new QFrame(this);
    main->setObjectName(QStringLiteral("framemain"));
    main->setFrameShape(QFrame::StyledPanel);
    main->setFrameShadow(QFrame::Raised);
    // The dot limits the border to plain QFrame objects; otherwise each QLabel on the card, being
    // a QFrame too, would get a border of its own.
    main->setStyleSheet(QStringLiteral(".QFrame{border:1px solid #d3dce6;background-color:#ffffff;}"));
    outer->addWidget(main);
    auto *grid = new QGridLayout(main);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(16);
    grid->setContentsMargins(14, 14, 14, 14);

    auto *icon = new QLabel(main);
    icon->setObjectName(QStringLiteral("labelMeIcon"));
    icon->setFixedSize(20, 40);
    icon->setStyleSheet(QStringLiteral("QLabel{background-image:url(:/Resources/mainmenu/icon_me_on.png);"
                                       "background-position:center;background-repeat:no-repeat;}"));
    grid->addWidget(icon, 0, 0);
    m_nick = new CLineEditNoFrame(main);
    m_nick->setObjectName(QStringLiteral("labelNick"));
    m_nick->setFixedSize(136, 25);
    m_nick->setReadOnly(true);
    m_nick->setStyleSheet(QStringLiteral("border:0px;background:transparent;color:#222222;font:14px;"
                                         "padding:0px;margin-right:6px;"));
    grid->addWidget(m_nick, 0, 1);
    m_avatar = new KXAvatar(1, QStringList(), main);
    m_avatar->setObjectName(QStringLiteral("labelAvter"));
    m_avatar->setFixedSize(40, 40);
    m_avatar->setStyleSheet(QStringLiteral(".QLabel{border:0px;background-color:#f9fafc;}"));
    grid->addWidget(m_avatar, 0, 2);

    auto *info = new QFrame(main);
    info->setObjectName(QStringLiteral("frameInfo"));
    info->setFixedSize(220, 75);
    info->setStyleSheet(QStringLiteral(".QFrame{border:0px solid #d3dce6;background-color:#ffffff;}"));
    grid->addWidget(info, 1, 0, 1, 3);
    auto *infoGrid = new QGridLayout(info);
    infoGrid->setObjectName(QStringLiteral("gridLayout"));
    infoGrid->setSpacing(0);
    infoGrid->setContentsMargins(0, 0, 0, 0);
    QLabel *phoneCaption = fieldLabel(QStringLiteral("labelPhone"), QStringLiteral("手机号"), kCaptionStyle, info);
    // The caption takes 70 of the frame's 220 pixels and the spacing is 0, which leaves 150 for
    // the values in the second column.
    phoneCaption->setFixedSize(70, 20);
    phoneCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    phoneCaption->setWordWrap(true);
    infoGrid->addWidget(phoneCaption, 0, 0);
    m_phone = fieldLabel(QStringLiteral("labelPhoneVal"), QString(), kValueStyle, info);
    m_phone->setFixedHeight(20);
    infoGrid->addWidget(m_phone, 0, 1);
    QLabel *organCaption =
            fieldLabel(QStringLiteral("labelOrganization"), QStringLiteral("所属企业"), kCaptionStyle, info);
    organCaption->setFixedSize(70, 30);
    organCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    organCaption->setWordWrap(true);
    infoGrid->addWidget(organCaption, 1, 0);
    m_organisation = fieldLabel(QStringLiteral("labelOrganizationVal"), QString(), kValueStyle, info);
    m_organisation->setFixedHeight(30);
    m_organisation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_organisation->setWordWrap(true);
    infoGrid->addWidget(m_organisation, 1, 1);

    // The width is the 220 of the info frame plus the two side margins of 14, which makes 248.
    // Change them together.
    setFixedSize(248, 150);
    // Lets the user mark the phone number and the organisation with the mouse in order to copy
    // them.
    m_phone->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_organisation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Must stay last, since initData writes to the widgets created above.
    initData();
}

// Takes a snapshot: later changes to the user do not reach the card until this is called again.
// The focus is set even when no user is found.
void CCardsIntroducePage::initData()
{
    m_nick->setFocus();
    IContextService *context = contextService();
    // Covers both a missing context service and a missing user; in either case the fields are left
    // untouched.
    KXUser *self = context ? context->GetMySelf() : nullptr;
    if (!self)
        return;
    m_avatar->setAvatar(1, QStringList{self->getID()});
    m_nick->setText(self->getName());
    SetPlainText(m_phone, self->getPhone());
    m_orgName = self->getOrgName();
    // Tooltips interpret text that looks like markup, so the name is converted to escaped rich
    // text first. An empty name is passed on as an empty string, because the conversion would wrap
    // it in tags and the tooltip would no longer count as empty.
    m_organisation->setToolTip(m_orgName.isEmpty() ? QString() : Qt::convertFromPlainText(m_orgName));
    // The name is cut to the width the label has at this moment, with "…" at the end, and is not
    // cut anew if that width changes later.
    SetPlainText(m_organisation,
            QFontMetrics(m_organisation->font()).elidedText(m_orgName, Qt::ElideRight, m_organisation->width()));
}

bool CCardsIntroducePage::event(QEvent *event)
{
    // Qt sends WinIdChange when the widget gets a native window or a different one. Attaching here
    // rather than in the constructor ties the shadow to the window actually in use; m_shadow keeps
    // it between calls.
    if (event->type() == QEvent::WinIdChange)
        KXPopupShadow{}.attach(m_shadow, this);
    return QFrame::event(event);
}

// Filters nothing: the QObject implementation returns false, so watched objects still receive
// their events.
bool CCardsIntroducePage::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}
