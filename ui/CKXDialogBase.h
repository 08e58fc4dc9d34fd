#pragma once

#include "ui/KXShadow.h"

#include <QDialog>

#include <functional>
#include <memory>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Frameless dialog with its own title bar and a content frame. Derived
// dialogs build their form inside getParent() and style the parts through
// the object names "dialogbase_titleBackground", "dialogbase_titleText",
// "dialogbase_btnMin", "dialogbase_btnMax", "dialogbase_btnClose" and
// "dialogbase_contentBackground".
//
// Overrides of event(), eventFilter() and nativeEvent() must pass what they do
// not consume to this class, or dragging and the shadow stop working. The
// event filter consumes every mouse move and left release it is given.
class CKXDialogBase : public QDialog
{
    Q_OBJECT
public:
    enum Region { Top, Bottom, Left, Right, TopLeft, BottomLeft, BottomRight, TopRight, None };

    explicit CKXDialogBase(QWidget *parent = nullptr);
    ~CKXDialogBase() override;

    void setTitle(const QString &text);
    QWidget *getParent() const;
    QWidget *getClose() const;
    void ShowMinButton(bool show);
    void ShowMaxButton(bool show);
    void ShowMinAndMaxButton(bool show);
    void setFrameTitleVisible(bool visible);
    void setZoom(bool zoom);
    void setSize(int w, int h);
    void resetMinimumSize(int w, int h);

    int region() const { return m_region; }
    bool isPressed() const { return m_bPressed; }

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The check for LaterAnswer::about on a request the dialog starts: true
    // while the dialog stays open as it was when the request was made. Once
    // it ends (Escape, its close button, accept or reject), the answer changes
    // nothing the dialog would still show or do; the check reads this object,
    // so hand it only to an answer whose receiver is this dialog.
    std::function<bool()> stillOpen() const;
    void done(int result) override;

protected:
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    void getRegion(const QPoint &globalPos);

protected slots:
    void setDlgMin();
    void setDlgMax();

private:
    struct TitleParts
    {
        QVBoxLayout *mainLayout = nullptr;
        QFrame *titleFrame = nullptr;
        QGridLayout *titleLayout = nullptr;
        QLabel *titleLabel = nullptr;
        QPushButton *closeButton = nullptr;
        QPushButton *minButton = nullptr;
        QPushButton *maxButton = nullptr;
        QFrame *contentFrame = nullptr;
    };

    void buildParts();
    bool isOwnPart(QObject *object) const;
    void resizeTo(const QPoint &globalPos);

    std::unique_ptr<TitleParts> m_ui;
    KXShadow m_shadow;
    bool m_bPressed = false;
    unsigned long long m_endings = 0; // counts done(): an answer to an earlier opening is stale
    QPoint m_dragOffset;
    bool m_bZoom = false;
    int m_region = None;
    bool m_bMaximized = false;
};
