#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// One row of the product-category lists: the category name and one icon
// button at the right whose kind is fixed when the row is made (0 add,
// 1 expand, any other value delete). A click only reports the row; the
// list's owner decides what it means.
class CategoryWidgetItem : public QWidget
{
    Q_OBJECT
public:
    // parent is not used: the list row that shows the item adopts it.
    CategoryWidgetItem(QString name, int id, int childNum, int kind, QWidget *parent = nullptr);

    int getCategoryId() const { return m_id; }
    QString getCategoryName() const { return m_name; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QPushButton *button() const { return m_button; }

signals:
    void dealWithBtnOperation(QString name, int id, int childNum, CategoryWidgetItem *delItem);

public slots:
    void on_productPushButton_clicked();

private:
    void buildForm();

    int m_kind = 0;
    QString m_name;
    int m_id = 0;
    int m_childNum = 0;
    QLabel *m_nameLabel = nullptr;
    QPushButton *m_button = nullptr;
};
