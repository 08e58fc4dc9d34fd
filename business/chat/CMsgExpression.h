#pragma once

#include "ui/KXShadow.h"

#include <QFrame>
#include <QMap>

class QButtonGroup;

// The sticker picker of the chat page's tool row: eleven pictures in rows of
// six. A click hands the sticker's index (its place in the shared emoticon
// code list) to buttonGroup's buttonClicked(int); the chat page hides the
// picker and sends the sticker. A popup: it closes on any click outside it.
class CMsgExpression : public QFrame
{
public:
    static constexpr int kColumns = 6;
    static constexpr int kCellSize = 60;
    static constexpr int kSpacing = 10;

    explicit CMsgExpression(QWidget *parent = nullptr);

    // Owned by the picker; the id of each button is the sticker's index.
    QButtonGroup *buttonGroup = nullptr;

    // The stickers' names in index order (each one's tooltip; its code is
    // the name in square brackets).
    static const QStringList &names();

protected:
    bool event(QEvent *event) override;

private:
    KXShadow m_shadow;
    QMap<int, QString> m_pictures; // index -> resource path
};
