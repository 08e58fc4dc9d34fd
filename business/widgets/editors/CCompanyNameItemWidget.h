#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;

// One suggestion row, 50 px high: a rounded 30 px picture, the company name
// and a second line.
class CCompanyNameItemWidget : public QFrame
{
public:
    explicit CCompanyNameItemWidget(QWidget *parent = nullptr);

    // Entry 0 picture path (empty: the default organisation picture), 1 name,
    // 2 second line; a row of fewer than three entries changes nothing.
    void setRowData(const QStringList &row);

    QLabel *pictureLabel() const { return m_picture; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *secondLineLabel() const { return m_secondLine; }

private:
    QLabel *m_picture = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_secondLine = nullptr;
};
