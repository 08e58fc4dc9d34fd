#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

enum TagItemOperatorType { TagItemEdit = 0, TagItemDelete = 1 };

// One tag in the tag management page's trees: the name (at most 100 px,
// elided, the full name as tool tip), the member count when not 0 (30 px,
// wider when its text needs it), and the edit and delete buttons.
class CTagItemWidget : public QWidget
{
    Q_OBJECT
public:
    CTagItemWidget(int tagId, const QString &name, QWidget *parent = nullptr);

    void setCount(int count);
    int getTagId() const { return m_tagId; }

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *countLabel() const { return m_countLabel; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }

signals:
    void sgItemClicked(CTagItemWidget *row, TagItemOperatorType type);

public slots:
    void on_btnEdit_clicked();
    void on_btnDelete_clicked();

private:
    QLabel *m_nameLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    int m_tagId = 0;
    QString m_tagName;
};
