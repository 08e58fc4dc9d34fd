#pragma once

#include "business/widgets/editors/CLineEdit.h"

// Shows its text cut with an ellipsis to its width, and the whole text (also
// its tool tip) while it has the focus.
class CLineEditNoFrame : public CLineEdit
{
public:
    explicit CLineEditNoFrame(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString fullText() const { return m_fullText; }

protected:
    bool event(QEvent *event) override;

private:
    QString elided() const;

    QString m_fullText;
};
