#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

// The action cell of one offline organisation: "编辑", "删除" and, in a
// customer group ("KH"), "企业账户". A click is reported with its code
// (1 edit, 2 delete, 3 enterprise account) and the cell; the page acts on it.
class COfflineButtonWidget : public QWidget
{
    Q_OBJECT
public:
    // parent is taken and not used: the owner hands the cell to a table.
    COfflineButtonWidget(const QString &groupCode, const QString &organId, QWidget *parent = nullptr);

    QString organId() const { return m_organId; }

signals:
    void sgItemButtonClick(int type, QWidget *pItem);

public slots:
    void onItemClick();

private:
    QPushButton *makeButton(const QString &text, int width);

    QString m_organId;
    QPushButton *m_accountButton = nullptr; // customer groups only
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};
