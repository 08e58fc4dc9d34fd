#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// A yellow question banner over the top of a transcript: a bold title, a
// text and the link buttons "是" and "否". Either button reports itself and
// hides the banner. GUI thread only.
class ChatTip : public QFrame
{
    Q_OBJECT
public:
    explicit ChatTip(QWidget *parent);

    // The text's tooltip is the text broken into lines of 30 characters.
    void showTip(const QString &title, const QString &text);

    QString text() const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void sgOkClick();
    void sgCancelClick();

public slots:
    void onOkClick();
    void onCancelClick();

private:
    QLabel *m_title;
    QLabel *m_text;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
