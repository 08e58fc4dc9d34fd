#pragma once

#include "business/api/records/BusinessGroupInfo.h"

#include <QMetaType>
#include <QString>
#include <QWidget>

class KXAvatar;
class QLabel;
class QPushButton;

// The card of one business group in a search result: picture, name, a
// details link and an apply button. It calls no API; its buttons hand the
// group record and the picture path to the holder through groupdetails.
// The picture path is fixed when the card is built: the local copy of the
// group's picture when one could be read then, else the default picture.
class CGroupinfo : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kDefaultLogo = ":Resources/alliance_bigdefaultavater.png";

    CGroupinfo(QWidget *parent, BusinessGroupInfo info);
    ~CGroupinfo() override;

    // The name as the card shows it: whole when it takes at most 14 narrow
    // columns (a wide character such as a Chinese one takes two), else the
    // characters that fit followed by "...". Never cuts inside a character.
    static QString shortName(const QString &name);

    QString logoPath() const { return m_logo; }
    QLabel *nameLabel() const { return m_name; }
    QPushButton *detailsButton() const { return m_details; }
    QPushButton *applyButton() const { return m_apply; }

signals:
    void groupdetails(bool bAddGroup, BusinessGroupInfo groupinfo, QString logo);

public slots:
    void On_GetBusinessInfo();
    void On_ApplyBusinessGroup();

private:
    void InitGroupInfo(const BusinessGroupInfo &info);
    void setGroupLogo(const QString &logo, int id);
    void setGroupInfo(const BusinessGroupInfo &info) { m_info = info; }
    void setGroupName(const QString &name);

    KXAvatar *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QPushButton *m_details = nullptr;
    QPushButton *m_apply = nullptr;
    BusinessGroupInfo m_info;
    QString m_logo;
};

Q_DECLARE_METATYPE(BusinessGroupInfo)
