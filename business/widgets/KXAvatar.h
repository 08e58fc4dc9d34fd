#pragma once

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

    // The local image file of an organisation (type 1) or union (type 3);
    // the contact store installs it. Without one, logos fall back to the
    // default pictures.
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

    int m_size = 40;
    int m_radius = 3;
    QStringList m_ids;
    QImage m_image;
    int m_kind = 0;
};
