/*
 * Draws avatars from what is known at paint time. The setters and UpdateUI only schedule a
 * repaint, and paintEvent then picks the drawing by kind. Users are looked up again on each paint,
 * so a new nick or picture path shows without being pushed into the label. Single pictures and
 * logos pass through rounded(), which remembers one result; the pictures of a pair are loaded on
 * each paint instead.
 */
#include "business/widgets/KXAvatar.h"

#include "business/constants/KXBusiStatics.h"
#include "business/context/ContextService.h"
#include "business/hubs/EventUpdateUI.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "ui/KXUiUtils.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// Being a function's static, the resolver is constructed on first use, whatever the order in which
// other statics are set up.
KXAvatar::ImageNameResolver &imageNameResolver()
{
    static KXAvatar::ImageNameResolver resolver;
    return resolver;
}

const QColor kTileColor(0x32, 0x96, 0xfa);

struct UserLook
{
    QString path;
    QString name;
};

// Without a context or a known user the result keeps the default path and an empty nick, so the
// painting code needs no null checks.
UserLook lookUp(const QString &id, const QString &defaultPath)
{
    UserLook look{defaultPath, QString()};
    IContextService *context = contextService();
    if (KXUser *user = context ? context->GetUser(id) : nullptr) {
        look.path = user->getAvatar();
        look.name = user->getNick();
    }
    return look;
}

void letterTile(QPainter &painter, const QRectF &rect, qreal radius, const QString &name)
{
    painter.setPen(kTileColor);
    painter.setBrush(kTileColor);
    painter.drawRoundedRect(rect, radius, radius);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, name.isEmpty() ? QString() : name.right(1));
}

} // namespace

KXAvatar::KXAvatar(QWidget *parent) : KXAvatar(0, QStringList(), parent) {}

KXAvatar::KXAvatar(int kind, const QStringList &ids, QWidget *parent) : QLabel(parent), m_ids(ids), m_kind(kind)
{
    setStyleSheet(QStringLiteral("border-radius:2px;"));
    connect(EventUpdateUI::instance(), &EventUpdateUI::UpdateUI, this, &KXAvatar::UpdateUI);
}

// One resolver serves every avatar; installing it does not repaint labels already on screen.
void KXAvatar::setImageNameResolver(ImageNameResolver resolver)
{
    imageNameResolver() = std::move(resolver);
}

void KXAvatar::setAvatar(int kind, const QStringList &ids)
{
    m_kind = kind;
    m_ids = ids;
    update();
}

void KXAvatar::setAvatarSize(int size, int radius)
{
    m_size = size;
    m_radius = radius;
    update();
}

void KXAvatar::UpdateUI(QString id)
{
    if (m_ids.contains(id))
        update();
}

// Fires on the press, not the release, and for any mouse button.
void KXAvatar::mousePressEvent(QMouseEvent *event)
{
    emit clicked();
    QLabel::mousePressEvent(event);
}

// QLabel's own painting is not called, so a text or pixmap set on the label would not appear.
void KXAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    switch (m_kind) {
    case 0:
        if (!m_ids.isEmpty()) {
            const QImage image = rounded(m_ids.first(), m_size, m_size);
            if (!image.isNull())
                painter.drawImage(0, 0, image);
        }
        break;
    case 1:
        paintUsers(painter);
        break;
    case 2:
    case 3:
        paintLogo(painter);
        break;
    default:
        break;
    }
    painter.restore();
}

void KXAvatar::paintUsers(QPainter &painter)
{
    if (m_ids.isEmpty())
        return;
    QFont font(UI_FONT_FAMILY);
    if (m_ids.size() == 1) {
        // A height of 40 gives 16 points here and 8 for a pair. The lower bound of 1 is there
        // because Qt rejects a point size of 0.
        font.setPointSize(qMax(1, int(height() * 0.4)));
        painter.setFont(font);
        const UserLook look = lookUp(m_ids.first(), PERSON_SMALL_AVATAR);
        // The stock picture counts as having no picture: such a user gets the letter tile, as does
        // one whose file does not load.
        if (look.path != PERSON_SMALL_AVATAR) {
            const QImage image = rounded(look.path, m_size, m_size);
            if (!image.isNull()) {
                painter.drawImage(0, 0, image);
                return;
            }
        }
        letterTile(painter, rect(), m_radius, look.name);
        return;
    }
    font.setPointSize(qMax(1, int(height() * 0.4 / 2)));
    painter.setFont(font);
    painter.setPen(QColor(0xa0, 0xb5, 0xcc));
    painter.setBrush(QColor(0xa0, 0xb5, 0xcc));
    painter.drawRoundedRect(rect(), m_radius, m_radius);
    // Identifiers after the second are ignored. In a 40 x 40 label the cells are 20 x 20, at (0,
    // 10) and (20, 10).
    for (int i = 0; i < 2; ++i) {
        const QRect cell(i * width() / 2, height() / 4, width() / 2, height() / 2);
        const UserLook look = lookUp(m_ids[i], QString());
        QImage image;
        if (image.load(look.path) && look.path != PERSON_SMALL_AVATAR)
            painter.drawImage(cell.topLeft(), GetRoundedRectImage(image, cell.width(), cell.height(), m_radius, m_radius));
        else
            letterTile(painter, cell, m_radius, look.name);
    }
}

void KXAvatar::paintLogo(QPainter &painter)
{
    const int type = m_kind == 2 ? 1 : 3;
    QString path;
    if (!m_ids.isEmpty() && imageNameResolver())
        path = imageNameResolver()(type, m_ids.first());
    // The resolver may name a file that is absent or empty; both lead to the default logo.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.size() == 0)
        path = m_kind == 2 ? ORGANIZATION_BIG_AVATAR : ALLIANCE_BIG_AVATAR;
    const QImage image = rounded(path, m_size, m_size);
    if (!image.isNull())
        painter.drawImage(0, 0, image);
}

// A failed load is remembered too, as a null image, so a bad file is not decoded on each repaint;
// a changed time or byte count triggers a new try. The initial byte count of -1 matches no file,
// so the first call does not hit the empty cache.
QImage KXAvatar::rounded(const QString &path, int width, int height)
{
    const QFileInfo info(path);
    const QDateTime stamp = info.lastModified();
    const qint64 bytes = info.size();
    const QSize size(width, height);
    if (path == m_roundedPath && stamp == m_roundedStamp && bytes == m_roundedBytes && size == m_roundedSize
        && m_radius == m_roundedRadius)
        return m_rounded;
    QImage image;
    m_rounded = image.load(path) ? GetRoundedRectImage(image, width, height, m_radius, m_radius) : QImage();
    m_roundedPath = path;
    m_roundedStamp = stamp;
    m_roundedBytes = bytes;
    m_roundedSize = size;
    m_roundedRadius = m_radius;
    return m_rounded;
}
