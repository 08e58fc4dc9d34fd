#pragma once

#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QStringList>

#include <functional>

// The client's avatar label. Kinds: 0 an image file (first identifier),
// 1 a user or two users (their local pictures, or blue tiles with the last
// character of the nick), 2 an organisation's logo, 3 a union's logo; other
// kinds paint nothing. Never downloads: it shows what is held locally and
// repaints when EventUpdateUI names one of its identifiers.
class KXAvatar : public QLabel
{
    Q_OBJECT
public:
    explicit KXAvatar(QWidget *parent = nullptr);
    KXAvatar(int kind, const QStringList &ids, QWidget *parent = nullptr);

    void setAvatar(int kind, const QStringList &ids);
    // The widget's own size is the caller's business.
    void setAvatarSize(int size, int radius);

    // The local image file of an organisation (type 1) or union (type 3),
    // as the contact store names it; the client shell installs it at
    // start-up. Without one, logos fall back to the default pictures.
    using ImageNameResolver = std::function<QString(int type, const QString &id)>;
    static void setImageNameResolver(ImageNameResolver resolver);

signals:
    void clicked();

public slots:
    void UpdateUI(QString id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void paintUsers(QPainter &painter);
    void paintLogo(QPainter &painter);
    // The picture at path, rounded to width x height; decoded again only
    // when the path, the file or the size changed. Null when it does not load.
    QImage rounded(const QString &path, int width, int height);

    int m_size = 40;
    int m_radius = 3;
    QStringList m_ids;
    int m_kind = 0;
    // The last rounded picture: rows repaint far more often than their
    // pictures change, and decoding is most of a repaint.
    QString m_roundedPath;
    QDateTime m_roundedStamp;
    qint64 m_roundedBytes = -1;
    QSize m_roundedSize;
    int m_roundedRadius = -1;
    QImage m_rounded;
};
