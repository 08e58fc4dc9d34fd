#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class WriteVerdict;

// Said in place of what a read would have shown, when the read failed: one
// line "<what>加载失败" with the server's reason where it gave one (else that
// it did not answer), and a "重新加载" link that hides the line and emits
// sgRetry(), for the owner to read again. The owner puts it where the user
// looks for the result and hides it again when a later read works. Every
// page and list says a failed read with it, so all say it alike, once, and
// never as an empty result. GUI thread.
class CReadFailedLine : public QWidget
{
    Q_OBJECT
public:
    explicit CReadFailedLine(QWidget *parent = nullptr);

    // Shows the line for a read of what (as the user calls it: "好友申请")
    // that failed with verdict.
    void showFailure(const QString &what, const WriteVerdict &verdict);
    QString text() const;
    QPushButton *retryButton() const { return m_retry; }

    // What the line says; also what a read the user asked for in a box tells
    // when it fails (a refresh, a status looked up before a dialog).
    static QString failureText(const QString &what, const WriteVerdict &verdict);

    // What a read's failure does in place on this line (ReadAnswer::inPlace):
    // shows it for a read of what, while the line lives.
    std::function<void(const WriteVerdict &)> shows(const QString &what);

signals:
    void sgRetry();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A word-wrapped label asks for little width: it gets what the line
    // has room for, so that a short text stays on one line.
    void fitText();

    QLabel *m_text = nullptr;
    QPushButton *m_retry = nullptr;
};
