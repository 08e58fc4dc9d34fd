#pragma once

#include "platform/core/ValueObject.h"

#include <QList>
#include <QString>

#include <memory>

// A known person. Sub-users are further identities of the same person: they
// live on this user's parameter map (every setter is seen by all of them) and
// differ only in their cached id.
//
// Sub-user objects are owned by the process, not by the user, and live until
// it exits: copies of a user and callers keep plain pointers to them.
class KXUser : public ValueObject
{
public:
    KXUser();
    KXUser(const KXUser &other) = default;
    KXUser &operator=(const KXUser &other);
    ~KXUser();

    // The sub-user with the id getID() + suffix; made on first request.
    KXUser *addSub(const QString &suffix);
    KXUser *getSub(const QString &id) const; // null when there is none

    void setID(QString id) override; // a sub-user only changes its cached id

    void setUserName(const QString &name);
    QString getUserName() const;
    void setAddr(const QString &address);
    QString getAddr() const;
    void setEmail(const QString &email);
    QString getEmail() const;
    void setExtID(int id);
    int getExtID() const;
    void setNick(const QString &nick);
    QString getNick() const;
    void setStaffName(const QString &name);
    QString getStaffName() const;
    void setAvatar(const QString &localPath);
    QString getAvatar() const;
    void setAvatarUrl(const QString &url);
    QString getAvatarUrl() const;
    void setPhone(const QString &phone);
    QString getPhone() const;
    void setGeo(const QString &gender);
    QString getGeo() const;
    void setOrgId(const QString &id);
    QString getOrgId() const;
    void setOrgName(const QString &name);
    QString getOrgName() const;
    void setOrgsName(const QString &shortName);
    QString getOrgsName() const;
    void setFriend(bool isFriend);
    bool getFriend() const;
    void setPCStatus(bool online);
    bool getPCStatus() const;
    void setPhoneStatus(bool online);
    bool getPhoneStatus() const;
    void setStatus(bool online);
    bool getStatus() const;
    void setStatusSdec(QString description);
    QString getStatusSdec() const;
    void setIsBoss(bool isBoss);
    bool getIsBoss() const;
    void setStrictSelect(int value);
    int getStrictSelect() const;
    void setBelongingtoEnterprise(bool belongs);
    bool BelongingtoEnterprise() const;
    void setIsManager(bool isManager);
    bool getIsMamager() const;

private:
    explicit KXUser(SharedParams params);

    QList<KXUser *> m_subs;
    bool m_isSub = false;
};
