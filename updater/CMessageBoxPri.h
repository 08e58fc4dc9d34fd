#pragma once

#include "ui/KXShadow.h"

#include <QDialog>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;

// The updater's frameless message box: title bar (draggable, close button),
// icon, word-wrapped text and the buttons chosen by a bit set: 2 "确定",
// 1 "是", 4 "否", 8 "取消", in that order. result() is the bit of the button
// pressed, 0 when the box was closed otherwise.
class CMessageBoxPri : public QDialog
{
    Q_OBJECT
public:
    enum IconKind { Information, Question, Warning, Error, Success };

    CMessageBoxPri(QWidget *parent, int iconKind, const QString &title, const QString &text, int buttons,
                   int focus, bool showClose);
    ~CMessageBoxPri() override;

    int result() const { return m_result; }

private slots:
    void on_msgBox_btnClose_clicked();
    void on_msgBox_btnYes_clicked();
    void on_msgBox_btnOk_clicked();
    void on_msgBox_btnNo_clicked();
    void on_msgBox_btnCancel_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct ButtonEntry;
    static const ButtonEntry kButtons[];
    void finish(int result);

    int m_result = 0;
    QPoint m_pressPos;
    QPoint m_offset;
    KXShadow m_shadow;
};
