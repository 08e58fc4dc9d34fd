#pragma once

#include <QPushButton>
#include <QString>

class QLabel;

// One entry of the contacts menu: a flat checkable button with a picture, a
// name and an orange count badge. Ids 1 to 5 are the fixed entries; any other
// id is a contact group, whose picture follows the group's code in the data
// context. Made without a parent: the contact list's layout adopts it.
class CFriendGroupItem : public QPushButton
{
    Q_OBJECT
public:
    CFriendGroupItem(int id, QString name, int count, QWidget *parent = nullptr);

    // The badge shows a count of 1 or more; the count given to the
    // constructor is only stored.
    void setCount(int count);
    // The text exactly as given, not shortened.
    void setName(QString name);

    int id() const { return m_id; }
    QString name() const { return m_name; }
    int count() const { return m_count; }

    // The picture of an entry id (the group lookup for contact groups).
    static QString pictureFor(int id);

private:
    int m_id;
    QString m_name;
    int m_count;
    int m_width = 170;
    int m_height = 46;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_badgeLabel = nullptr;
};
