#pragma once

#include "business/imaging/IOperatingState.h"

#include <QObject>

class QtTextWidget;

// Text: a click inside the selection opens a text box, the next click ends
// its editing (an empty box goes away); clicking an earlier box edits it
// again and hands its size and colour to the palette.
class AddTextState : public QObject, public IOperatingState
{
    Q_OBJECT
public:
    static constexpr int kMinBoxWidth = 25;
    static constexpr int kMinBoxHeight = 40;

    explicit AddTextState(ScreenshotContext *context);

    void mousePressEvent(QMouseEvent *event) override;
    void resetCurrent() override { m_current = nullptr; }
    void enter() override;
    void leave() override;
    QCursor cursor() override;

    void finishCurrentText();
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void onFontSizeOrColorChanged();

private:
    QtTextWidget *m_current = nullptr;
};
