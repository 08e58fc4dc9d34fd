#pragma once

#include <QFrame>

class CLineEdit;
class QGridLayout;
class QLabel;
class QValidator;

// What the verified input fields share: an edit and an orange tip to its
// right. The form checks the value and reports with setVerifyState; the
// field never changes its state by itself.
class CVerifyInputBase : public QFrame
{
public:
    void setVerifyState(bool valid, const QString &tip);
    void setPlaceholderText(const QString &text);
    QString text() const;
    void setText(const QString &text);
    void setValidator(const QValidator *validator);

    CLineEdit *m_lineEdit;
    QLabel *m_labelTip;

protected:
    CVerifyInputBase(QWidget *parent, int editWidth, int height, bool password);
    // Lays the edit, any widgets between and the tip into one row; only the
    // tip's column stretches.
    void layOut(QWidget *between);
    int m_height;
};
