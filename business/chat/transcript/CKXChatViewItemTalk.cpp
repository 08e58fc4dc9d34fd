/*
 * Turns one message into a transcript row in three steps: calcSize() asks the subclass for the
 * content size and stores it, setPosition() derives the rectangles of the row from that size, and
 * paint() draws into them. A size must therefore have been calculated before a position is set,
 * and a position set before the first paint. Painting also registers the click areas, so the areas
 * follow what was last drawn. The sending animation hangs on painting too: a paint starts its
 * timer, and a message found to be sent stops it. The send time-out runs apart from this in
 * ChatSendTimeouts, which knows the row by its pointer.
 */
#include "business/chat/transcript/CKXChatViewItemTalk.h"

#include "business/chat/transcript/ChatBubblePointer.h"
#include "business/chat/transcript/ChatPictureCache.h"
#include "business/chat/transcript/ChatRoundedRect.h"
#include "business/chat/transcript/ChatSendTimeouts.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/chat/transcript/IChatViewTalkItemData.h"
#include "business/constants/KXBusiStatics.h"
#include "business/conversation/ChatMessage.h"
#include "ui/CKXChatView.h"
#include "ui/CKXChatViewScene.h"
#include "ui/IChatViewModelAccess.h"
#include "ui/KXUiUtils.h"

#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QTimerEvent>

namespace {

// Three frames of 500 ms make the animation repeat every 1.5 s.
constexpr int kSendingIntervalMs = 500;
constexpr int kSendingFrames = 3;
constexpr int kKXChatViewItemTalkAvatarSide = 36;
// The check box covers x + 10 to x + 30, so a shift of 30 moves an avatar from x + 10 to x + 40,
// clear of it.
constexpr int kSelectionShift = 30;
// Used twice, and both uses must agree: rowSize() reserves this height and paintReadState() draws
// into it.
constexpr int kReadStateHeight = 22;
constexpr int kStatusIconSide = 18;

const QString kCheckedImage = QStringLiteral(":Resources/msgpage/msgtransfer/sel_checked.png");
const QString kUncheckedImage = QStringLiteral(":Resources/msgpage/msgtransfer/sel_normal.png");
const QString kSendingIcon = QStringLiteral(":/trv/Resources/trv/lsending%1.png");
const QString kFailedIcon = QStringLiteral(":/trv/Resources/trv/sendfailed.png");

// The default avatar gives every avatar picture its shape; loaded once.
const QImage &avatarMask()
{
    static const QImage mask = [] {
        QImage image(QStringLiteral(":Resources/default_avater.png"));
        // A picture that failed to load stays null; paintAvatar() tests for that and then leaves
        // avatars unmasked.
        if (!image.isNull())
            image = image.scaled(kKXChatViewItemTalkAvatarSide, kKXChatViewItemTalkAvatarSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }();
    return mask;
}

// Pictures every bubble shares, loaded once; copies share the data.
const QImage &checkBoxImage(bool checked)
{
    static const QImage checkedImage(kCheckedImage);
    static const QImage uncheckedImage(kUncheckedImage);
    return checked ? checkedImage : uncheckedImage;
}

// Returns the last character whole. A character outside the basic plane takes two QChars, the
// second a low surrogate, so for "A" plus an emoji (size 3) the last two units are returned; one
// unit alone would be half a character. An empty text gives an empty string.
QString lastCharacter(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const int n = text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1;
    return text.right(n);
}

} // namespace

namespace CKXChatViewItemTalkLocal {

// Names the variant of an avatar picture for the cache, for example "avatar 36x36" or "avatar
// 36x36 gray". Whatever changes the finished picture besides its path has to appear here, or
// variants could not be told apart.
QString avatarKind(const QSize &side, bool active)
{
    return QStringLiteral("avatar %1x%2%3").arg(side.width()).arg(side.height()).arg(active ? "" : " gray");
}

// The letter of an avatar without a picture; one font object, so that the
// painter finds its font engine at once instead of on every paint.
const QFont &avatarLetterFont(int pointSize)
{
    static QFont font;
    static int fontPointSize = -1;
    // Only one size is held. Asking for another size changes the font behind references handed out
    // earlier, so a caller should use the result at once, as paintAvatar() does.
    if (fontPointSize != pointSize) {
        font = QFont(UI_FONT_FAMILY);
        font.setPointSize(pointSize);
        fontPointSize = pointSize;
    }
    return font;
}

} // namespace CKXChatViewItemTalkLocal

// A null message gives the row an empty id. The animation is wanted from the start, but its timer
// is left to the first paint, while the send time-out starts here because it must run even for a
// row that is never shown.
CKXChatViewItemTalk::CKXChatViewItemTalk(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : QObject(nullptr)
    , CKXChatViewItem(message ? message->getID() : QString(), data, parent)
    , m_talkData(data)
    , m_message(message)
    , m_leftLayout(true)
    , m_sendingWanted(true)
    , m_sendingFrame(0)
{
    setAcceptHoverEvents(true);
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    // QGraphicsItem ignores setSelected() without this flag, and subclasses may read isSelected()
    // to highlight or copy the whole message.
    setFlag(QGraphicsItem::ItemIsSelectable);
    m_events.clear();
    m_image1 = checkBoxImage(true);
    m_image2 = checkBoxImage(false);

    if (!isFileMessage(m_message))
        ChatSendTimeouts::instance().start(this);
}

CKXChatViewItemTalk::~CKXChatViewItemTalk()
{
    m_talkData = nullptr;
    // The time-outs are registered under this pointer, so the entry has to go before the object
    // does.
    ChatSendTimeouts::instance().stop(this);
}

bool CKXChatViewItemTalk::isMine() const
{
    return m_talkData && m_talkData->isMine();
}

bool CKXChatViewItemTalk::isSendingActive() const
{
    return m_sendingWanted;
}

// Clears the wish as well as the timer: with m_sendingWanted still set, the next paint could start
// the timer again.
void CKXChatViewItemTalk::stopSending()
{
    m_sendingWanted = false;
    m_sendingTimer.stop();
}

bool CKXChatViewItemTalk::isFailureTimerActive() const
{
    // The cast only serves the lookup by pointer; isActive() is asked about the item under the
    // same pointer that start() and stop() were given.
    return ChatSendTimeouts::instance().isActive(const_cast<CKXChatViewItemTalk *>(this));
}

int CKXChatViewItemTalk::viewMode() const
{
    return m_pChatView ? int(m_pChatView->getViewMode()) : 0;
}

int CKXChatViewItemTalk::innerMargin() const
{
    return viewMode() == 0 ? 6 : 0;
}

int CKXChatViewItemTalk::sendStatus()
{
    IChatViewModelAccess *access = m_pChatView ? m_pChatView->getModelAccess() : nullptr;
    return access ? access->getSendStatus(this) : -1;
}

void CKXChatViewItemTalk::addArea(int id, const QRectF &rect)
{
    CKXChatViewItemEventDef def;
    def.id = unsigned(id);
    def.rect = rect;
    def.enabled = true;
    registerEvent(def);
}

void CKXChatViewItemTalk::on_sendingMsg()
{
    // A sent message draws no animation: its ticking would only cost. A long
    // transcript holds thousands of bubbles, each with this timer.
    if (sendStatus() == KXMessage::Sent) {
        stopSending();
        return;
    }
    // Runs 0, 1, 2, 0; the number is put into the icon path by paintSendStatus(), so it has to
    // stay below kSendingFrames.
    m_sendingFrame = (m_sendingFrame + 1) % kSendingFrames;
    update();
}

// The view is told first and the row is put to rest afterwards. The item is still used after the
// notification, so the handler must not delete it there, and a restartSending() made inside the
// handler would be undone by the lines that follow.
void CKXChatViewItemTalk::on_sendedfailed()
{
    if (m_pChatView)
        m_pChatView->doItemNotify(ChatItem::SendTimeoutEvent, this);
    m_sendingFrame = 0;
    stopSending();
    ChatSendTimeouts::instance().stop(this);
    update();
}

// Starts the timer at once instead of waiting for a paint, since the row is normally on screen
// when its message is sent again. The time-out is started anew under the same condition as in the
// constructor.
void CKXChatViewItemTalk::restartSending()
{
    m_sendingFrame = 0;
    m_sendingWanted = true;
    m_sendingTimer.start(kSendingIntervalMs, this);
    if (!isFileMessage(m_message))
        ChatSendTimeouts::instance().start(this);
    update();
}

// m_bIsSelected is the state of the check box and is separate from QGraphicsItem's own selection,
// which isSelected() reports. The view keeps its list of chosen items in step through
// modifySelectItem().
void CKXChatViewItemTalk::toggleSelected()
{
    m_bIsSelected = !m_bIsSelected;
    if (m_pChatView)
        m_pChatView->modifySelectItem(this, m_bIsSelected);
    update();
}

void CKXChatViewItemTalk::setCanSelected(bool value)
{
    // The shift is relative, so a repeated call must not get past this point: a second "true"
    // would move the row by 60 instead of 30.
    if (m_bCanSelected == value)
        return;
    m_bCanSelected = value;
    if (!isMine())
        shiftForSelection(value ? kSelectionShift : -kSelectionShift);
    update();
}

// Moves the rectangles by a relative amount, so the same amount with the opposite sign takes the
// move back. No layout is done, which lets selection mode be switched without measuring the
// content again.
void CKXChatViewItemTalk::shiftForSelection(double dx)
{
    m_avatarRect.translate(dx, 0);
    m_titleRect.translate(dx, 0);
    m_contentRect.translate(dx, 0);
    m_collectRect.translate(dx, 0);
}

// Works out the width left for the content, has the subclass measure it and adds the bubble's
// inner margin. With a layout width of 600 in chat mode, the content may take 600 - 82 - 36 = 482,
// or 600 - 136 - 36 = 428 when the collect link needs room beside the bubble; in the other modes
// it is 600 - 18 - 36 = 546.
QSize CKXChatViewItemTalk::calcSize(const QSize &layoutSize)
{
    const int margin = innerMargin();
    int maxWidth = layoutSize.width() - 18;
    if (viewMode() == 0)
        maxWidth = layoutSize.width() - (m_pChatView && m_pChatView->getCanCollect() ? 136 : 82);
    QSize content = measureContent(maxWidth - 36);
    // The margin is added on both sides, so a subclass has to take innerMargin() off m_contentRect
    // again when it draws. A face fills its rectangle without a margin.
    if (m_itemType != ChatItem::FaceItem)
        content += QSize(2 * margin, 2 * margin);
    // The layout methods read the size from here; setPosition() is not given it.
    m_contentSize = content;
    return rowSize(layoutSize, content);
}

// Gives the row height for a content size. In chat mode with a title, a content of 40 gives 70: 25
// above it, as in layoutChat(), and 5 below. A content of 16 gives 36, the height of the avatar,
// since 16 + 20 is not above 36. Without a title the larger of content and avatar counts.
QSize CKXChatViewItemTalk::rowSize(const QSize &layoutSize, const QSize &content) const
{
    int height;
    if (viewMode() != 0)
        height = content.height() + 20;
    else if (m_talkData && m_talkData->isShowTitle())
        height = content.height() + 20 > 36 ? content.height() + 30 : 36;
    else
        height = qMax(content.height(), 36);
    // This is the strip below the bubble for the read state, under the same two conditions that
    // paint() checks in chat mode.
    if (m_bHasUnread && isMine())
        height += kReadStateHeight;
    return QSize(layoutSize.width(), height);
}

// Modes 1 and 2 use the history layout, any other the chat layout.
void CKXChatViewItemTalk::setPosition(double x, double y, double width, double height, double viewWidth)
{
    const int mode = viewMode();
    if (mode == 1 || mode == 2)
        layoutHistory(x, y, height, viewWidth);
    else
        layoutChat(x, y, width, height, viewWidth);
    // The layout has just set the rectangles afresh from x, so the shift is applied once per call
    // and does not add up over repeated layouts. It matches the shift that setCanSelected() makes
    // between layouts.
    if (m_bCanSelected && !isMine())
        shiftForSelection(kSelectionShift);
}

// Places the parts of a chat row, mirrored for own messages when the two-sided view is on. For x =
// 0, a view width of 600 and a content width of 100, an own row has its avatar at 554 to 590, its
// bubble at 444 to 544 and its status icon at 420 to 438; any other row has them at 10 to 46, 56
// to 156 and 162 to 180.
void CKXChatViewItemTalk::layoutChat(double x, double y, double width, double height, double viewWidth)
{
    const QSize c = m_contentSize;
    const double top = y + (m_talkData && m_talkData->isShowTitle() ? 25 : 5);
    const bool collect = m_pChatView && m_pChatView->getCanCollect();
    m_checkRect = QRectF(x + 10, y + 13, 20, 20);
    if (isMine() && CKXChatView::getTwoSide()) {
        const int right = int(x + viewWidth);
        // The edge of the bubble that faces the avatar. The pointer sticks out 6 beyond it, which
        // leaves 4 before the avatar at right - 46.
        const int pointer = right - 56;
        setRect(right - width, y, width, height);
        m_avatarRect = QRectF(right - 46, y + 5, kKXChatViewItemTalkAvatarSide, kKXChatViewItemTalkAvatarSide);
        m_titleRect = QRectF(pointer - 250, y + 5, 250, 20);
        m_contentRect = QRectF(pointer - c.width(), top, c.width(), c.height());
        m_statusRect = QRectF(pointer - c.width() - 24, top, kStatusIconSide, c.height());
        // Link and status icon share the place 6 beside the bubble. They do not collide, because
        // paintSendStatus() draws the icon while sending or after a failure and the link once the
        // message is sent.
        if (collect)
            m_collectRect = QRectF(pointer - c.width() - 78, top, 72, c.height());
        m_leftLayout = false;
        return;
    }
    if (isMine())
        setRect(x, y, width, height);
    else
        setRect(x, y, viewWidth, height);
    m_avatarRect = QRectF(x + 10, y + 5, kKXChatViewItemTalkAvatarSide, kKXChatViewItemTalkAvatarSide);
    m_titleRect = QRectF(x + 56, y + 5, 250, 20);
    m_contentRect = QRectF(x + 56, top, c.width(), c.height());
    m_statusRect = QRectF(x + 56 + c.width() + 6, top, kStatusIconSide, c.height());
    if (collect)
        m_collectRect = QRectF(x + 56 + c.width() + 6, top, 72, c.height());
    m_leftLayout = true;
}

// Sets no avatar, status or collect rectangle, because paint() draws those parts in mode 0 only.
// The title takes the first 20 of the height and the content follows, which is the 20 that
// rowSize() adds; the indent of 18 is what calcSize() takes off the width.
void CKXChatViewItemTalk::layoutHistory(double x, double y, double height, double viewWidth)
{
    setRect(x, y, viewWidth, height);
    m_leftLayout = true;
    m_titleRect = QRectF(x, y, viewWidth - 6, 20);
    m_contentRect = QRectF(x + 18, y + 20, m_contentSize.width(), m_contentSize.height());
}

QRectF CKXChatViewItemTalk::getContentRect()
{
    return m_contentRect;
}

QString CKXChatViewItemTalk::getTime()
{
    return m_talkData ? m_talkData->getTime() : QString();
}

// The order of the calls is the stacking order: the selection background fills the whole row and
// has to come first, and the bubble is filled before the content is drawn on it. Outside chat mode
// the title is drawn whatever isShowTitle() says.
void CKXChatViewItemTalk::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (m_sendingWanted) {
        // A message painted as sent has nothing to animate: its timer would
        // only stop itself at the first tick, and scrolling through a long
        // transcript would start one for every bubble it shows.
        if (sendStatus() == KXMessage::Sent)
            stopSending();
        else if (!m_sendingTimer.isActive())
            m_sendingTimer.start(kSendingIntervalMs, this);
    }
    const int mode = viewMode();
    if (m_bCanSelected)
        paintSelection(painter, option, widget);
    if (mode == 0)
        paintAvatar(painter, option, widget);
    if (mode != 0 || (m_talkData && m_talkData->isShowTitle()))
        paintTitle(painter, option, widget);
    paintBubble(painter, option, widget);
    if (mode == 0)
        paintSendStatus(painter, option, widget);
    if (mode == 0 && m_bHasUnread && isMine())
        paintReadState(painter, option, widget);
    paintContent(painter, option, widget);
}

void CKXChatViewItemTalk::paintSelection(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QColor fill(m_bIsSelected ? QStringLiteral("#EEEEEE") : QStringLiteral("#F9FAFC"));
    painter->save();
    // The pen has the colour of the fill, so no outline shows between neighbouring rows.
    painter->setPen(fill);
    painter->setBrush(fill);
    painter->drawRect(rect());
    painter->restore();
    const QImage &box = m_bIsSelected ? m_image1 : m_image2;
    if (!box.isNull()) {
        painter->drawImage(m_checkRect, box);
    } else {
        // Without the pictures a plain box still shows the choice.
        painter->save();
        painter->setPen(QColor(QStringLiteral("#999999")));
        painter->setBrush(m_bIsSelected ? QColor(QStringLiteral("#20a0ff")) : QColor(Qt::white));
        painter->drawRect(m_checkRect.adjusted(3, 3, -3, -3));
        painter->restore();
    }
    addArea(ChatItem::SelectEvent, m_checkRect);
}

// Draws the avatar picture, or a filled square with a letter when there is none. A missing path,
// the default avatar's path and a file that cannot be read all end in the letter.
void CKXChatViewItemTalk::paintAvatar(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    IChatViewModelAccess *access = m_pChatView ? m_pChatView->getModelAccess() : nullptr;
    const bool active = access ? access->isAvatarActive(this) : true;
    const QString path = access ? access->getAvatar(this) : QString();
    const QSize side = m_avatarRect.size().toSize();
    const QString kind = path.isEmpty() || path == PERSON_SMALL_AVATAR
                             ? QString()
                             : CKXChatViewItemTalkLocal::avatarKind(side, active);
    const QImage shaped = kind.isEmpty()
                              ? QImage()
                              : ChatPictureCache::picture(kind, path, [side, active](const QString &file) {
                                    // Steps for one finished picture: read, scale to the avatar's
                                    // size, grey it if inactive, then cut it to the shape of the
                                    // mask. The lambda captures its values by copy and does not
                                    // touch the item.
                                    QImage picture = ReadImage(file);
                                    if (picture.isNull())
                                        return picture;
                                    picture = picture.scaled(side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                                    if (!active)
                                        picture = grayImage(picture);
                                    // Starts as the plain picture, so without a mask the avatar is
                                    // still drawn, merely unshaped.
                                    QPixmap rounded = QPixmap::fromImage(picture);
                                    if (!avatarMask().isNull())
                                        GetRundedRectImage(QPixmap::fromImage(picture), rounded,
                                                           QPixmap::fromImage(avatarMask()));
                                    return rounded.toImage();
                                });
    if (!shaped.isNull()) {
        painter->drawImage(m_avatarRect.topLeft(), shaped);
    } else {
        painter->save();
        painter->setPen(m_pChatView ? m_pChatView->getAvatarBkColor() : QColor());
        painter->setBrush(m_pChatView ? m_pChatView->getAvatarBkColor() : QColor());
        ChatRoundedRect::draw(painter, m_avatarRect, 2);
        painter->setPen(Qt::white);
        // For the usual height of 36 this is int(14.4), a 14 point letter.
        painter->setFont(CKXChatViewItemTalkLocal::avatarLetterFont(int(0.4 * m_avatarRect.height())));
        painter->drawText(m_avatarRect, Qt::AlignCenter, lastCharacter(access ? access->getNick(this) : QString()));
        painter->restore();
    }
    addArea(ChatItem::AvatarEvent, m_avatarRect);
}

// Builds the title from prefix, name, organ and time. With prefix "A", name "Bo", organ "X" and
// time "10:20" it is "A/Bo-X 10:20", and without a prefix "Bo-X 10:20". An own message in chat
// mode shows the time alone. Without a model access, or with bit 1 of the title mode clear, the
// title is empty.
QString CKXChatViewItemTalk::titleText() const
{
    IChatViewModelAccess *access = m_pChatView ? m_pChatView->getModelAccess() : nullptr;
    if (!access || !(m_pChatView->getTitleMode() & 1))
        return QString();
    auto *self = const_cast<CKXChatViewItemTalk *>(this);
    QString text;
    if (!(isMine() && viewMode() == 0)) {
        text = access->getTitlePrefix(self);
        if (!text.isEmpty())
            text += QLatin1Char('/');
        text += access->getNick(self);
        text += QLatin1Char('-') + access->getOrganAbbr(self);
    }
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    return text + (m_talkData ? m_talkData->getTime() : QString());
}

void CKXChatViewItemTalk::paintTitle(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    painter->save();
    painter->setFont(m_pChatView->getTitleFont());
    const int mode = viewMode();
    // Modes other than 0 and 1 keep the pen the painter came with.
    if (mode == 0)
        painter->setPen(isMine() ? m_pChatView->getSelfTitleColor() : m_pChatView->getOthersTitleColor());
    else if (mode == 1)
        painter->setPen(isMine() ? m_pChatView->getTitleHistorySelfColor() : m_pChatView->getTitleHistoryOtherColor());
    const int align = (m_leftLayout ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop | Qt::TextWordWrap;
    painter->drawText(m_titleRect, align, titleText());
    painter->restore();
}

// The pointer is a triangle 8 high and 6 wide on the side of the avatar. For a content rectangle
// at (56, 25) in the left layout its points are (56, 33), (50, 37) and (56, 41). QRectF::right()
// is x plus width, so the base lies exactly on the edge in both layouts.
QPolygonF CKXChatViewItemTalk::pointerTriangle() const
{
    const QRectF &r = m_contentRect;
    QPolygonF triangle;
    if (m_leftLayout)
        triangle << QPointF(r.x(), r.y() + 8) << QPointF(r.x() - 6, r.y() + 12) << QPointF(r.x(), r.y() + 16);
    else
        triangle << QPointF(r.right(), r.y() + 8) << QPointF(r.right() + 6, r.y() + 12)
                 << QPointF(r.right(), r.y() + 16);
    return triangle;
}

void CKXChatViewItemTalk::drawPointer(QPainter *painter, const QColor &border, const QColor &background)
{
    ChatBubblePointer::draw(painter, pointerTriangle(), m_leftLayout, border, background);
}

void CKXChatViewItemTalk::drawBubble(QPainter *painter, const QColor &border, const QColor &background)
{
    painter->save();
    painter->setPen(border);
    painter->setBrush(background);
    const QRectF &r = m_contentRect;
    ChatRoundedRect::draw(painter, QRectF(r.x(), r.y(), r.width(), r.height() - 1), 2);
    // Has to follow the rounded rectangle, because the pointer covers the piece of border it sits
    // on.
    drawPointer(painter, border, background);
    painter->restore();
}

void CKXChatViewItemTalk::paintBubble(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    const QColor border = isMine() ? m_pChatView->getBubbleSelfBorderColor() : m_pChatView->getBubbleOtherBorderColor();
    const QColor background = isMine() ? m_pChatView->getBubbleSelfBkColor() : m_pChatView->getBubbleOtherBkColor();
    drawBubble(painter, border, background);
}

void CKXChatViewItemTalk::drawStatusIcon(QPainter *painter, const QString &path)
{
    const QImage icon = ChatPictureCache::plain(path);
    if (icon.isNull())
        return;
    // Centres the icon beside the bubble: with a height of 40, an icon 18 high starts 11 below the
    // top.
    const double top = m_statusRect.top() + (m_statusRect.height() - icon.height()) / 2;
    painter->drawImage(QPointF(m_statusRect.left(), top), icon);
}

void CKXChatViewItemTalk::paintSendStatus(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    switch (sendStatus()) {
    case KXMessage::Sending:
        // A message that failed and is being sent again must no longer react to a click on the
        // place of the failure icon.
        cancelEvent(ChatItem::ResendEvent);
        drawStatusIcon(painter, kSendingIcon.arg(m_sendingFrame));
        break;
    case KXMessage::SendFailed: {
        drawStatusIcon(painter, kFailedIcon);
        // The click area is a fixed square, independent of the size of the picture, so resending
        // stays possible even if the icon cannot be loaded.
        const double top = m_statusRect.top() + (m_statusRect.height() - kStatusIconSide) / 2;
        addArea(ChatItem::ResendEvent, QRectF(m_statusRect.left(), top, kStatusIconSide, kStatusIconSide));
        break;
    }
    case KXMessage::Sent:
        if (isMine()) {
            stopSending();
            cancelEvent(ChatItem::ResendEvent);
        }
        // Reached for messages of both sides, so a received message can be collected as well.
        if (m_pChatView && m_pChatView->getCanCollect())
            paintCollect(painter);
        break;
    default:
        break;
    }
}

// Uses m_pChatView unchecked; the caller has tested it.
void CKXChatViewItemTalk::paintCollect(QPainter *painter)
{
    CKXChatViewScene *scene = m_pChatView->chatScene();
    const bool last = scene && scene->getLastItem() == this;
    const QString text = last ? QStringLiteral("收藏(Ctrl+R)") : QStringLiteral("收藏");
    // Measured in the hover font even when the normal font is drawn, so that the click area keeps
    // its size while hovering changes the font.
    const int width = QFontMetrics(m_pChatView->getMotFontHover12()).horizontalAdvance(text);
    // In the right layout the link ends at the bubble's side. A text wider than the 72 of
    // m_collectRect, such as the one with the shortcut, grows away from the bubble.
    const double left = m_leftLayout ? m_collectRect.left() : m_collectRect.right() - width;
    const QRectF linkRect(left, m_collectRect.top(), width, m_collectRect.height());
    painter->save();
    painter->setPen(m_pChatView->getMotPayrollBkColor());
    painter->setFont(m_hoverEventId == ChatItem::CollectEvent ? m_pChatView->getMotFontHover12()
                                                              : m_pChatView->getMotFont12());
    painter->drawText(linkRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
    addArea(ChatItem::CollectEvent, linkRect);
}

// Writes the read state under the bubble, ending 6 before its right edge. While room mates have
// not read the message the text is a clickable link; afterwards it becomes plain text and its
// click area is withdrawn, since a paint before may have registered one.
void CKXChatViewItemTalk::paintReadState(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView || !m_message)
        return;
    const ChatMessage chat(*m_message);
    const QString text = chat.readStateText();
    const int width = QFontMetrics(m_pChatView->getDetailHoverFont()).horizontalAdvance(text);
    const QRectF stateRect(m_contentRect.right() - width - 6, m_contentRect.bottom(), width, kReadStateHeight);
    painter->save();
    if (!chat.unreadRoommates().isEmpty()) {
        painter->setPen(m_pChatView->getDetailColor());
        painter->setFont(m_hoverEventId == ChatItem::UnreadEvent ? m_pChatView->getDetailHoverFont()
                                                                 : m_pChatView->getDetailFont());
        addArea(ChatItem::UnreadEvent, stateRect);
    } else {
        painter->setFont(m_pChatView->getAttributeFont());
        painter->setPen(m_pChatView->getMotAttributeColor());
        cancelEvent(ChatItem::UnreadEvent);
    }
    painter->drawText(stateRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

void CKXChatViewItemTalk::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    CKXChatViewItem::mousePressEvent(event);
}

// Goes past CKXChatViewItem to QGraphicsItem, whose default calls mousePressEvent(). That call is
// virtual, so a double click reaches a subclass as a further press.
void CKXChatViewItemTalk::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
}

void CKXChatViewItemTalk::timerEvent(QTimerEvent *event)
{
    // Timers are told apart by id; one that is not the animation's is left to QObject.
    if (event->timerId() == m_sendingTimer.timerId())
        on_sendingMsg();
    else
        QObject::timerEvent(event);
}
