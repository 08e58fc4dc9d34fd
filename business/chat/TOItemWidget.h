#pragma once

#include <QString>
#include <QWidget>

class KXAvatar;
class QCheckBox;
class QLabel;

// One target of the order transfer tree: a check mark drawn by the dialog
// (it takes no mouse input), the avatar of a person or an organisation, and
// the text, which is shown as rich text: callers escape what came from
// others.
class TOItemWidget : public QWidget
{
    Q_OBJECT
public:
    enum Kind { Person = 0, Organisation = 1 };

    // parent is not used: the tree adopts the row when it becomes an item widget.
    TOItemWidget(int kind, const QString &id, const QString &text, QWidget *parent = nullptr);
    ~TOItemWidget() override;

    int type() const { return m_kind; }
    QString id() const { return m_id; }
    QString text() const { return m_text; }
    void setChecked(bool checked);
    bool isChecked() const;

private:
    int m_kind = Person;
    QString m_id;
    QString m_text;
    KXAvatar *m_avatar = nullptr;
    QLabel *m_label = nullptr;
    QCheckBox *m_check = nullptr;
};
