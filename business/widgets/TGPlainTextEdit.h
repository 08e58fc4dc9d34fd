#pragma once

#include <QPlainTextEdit>

class CInputEdit;
class Highlighter;
class QHBoxLayout;
class QLabel;
class QPushButton;

// A plain-text viewer with a find bar floating over its top-right corner
// that marks every occurrence of a keyword, its own context menu and Ctrl
// shortcuts (F find, F4 close find, C copy, Delete clear).
class TGPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TGPlainTextEdit(QWidget *parent = nullptr);
    ~TGPlainTextEdit() override;

    QWidget *findBar() const { return m_findBar; }
    CInputEdit *findField() const { return m_findField; }
    Highlighter *highlighter() const { return m_highlighter; }

public slots:
    void findText();
    void findDlgShow();
    void closeFindDlg();
    void clearClipBoard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QWidget *m_findBar = nullptr;
    QLabel *m_findLabel = nullptr;
    CInputEdit *m_findField = nullptr;
    QPushButton *m_findButton = nullptr;
    QHBoxLayout *m_findLayout = nullptr;
    Highlighter *m_highlighter = nullptr;
};
