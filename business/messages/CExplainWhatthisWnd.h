#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class QLabel;

// A dark tool-tip window with a small arrow on top that shows titled
// explanations and sizes itself to them. Placing and showing it is the
// owner's business.
class CExplainWhatthisWnd : public QFrame
{
public:
    explicit CExplainWhatthisWnd(QWidget *parent = nullptr);

    // Each entry: the title, then the explanation (shown as written).
    void setTips(const QList<QStringList> &tips);

    QLabel *tipLabel() const { return m_pLabelTip; }
    QLabel *arrowLabel() const { return m_pLabelArrow; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_pLabelTip = nullptr;
    QLabel *m_pLabelArrow = nullptr;
};
