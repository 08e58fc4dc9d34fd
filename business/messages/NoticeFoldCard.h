#pragma once

#include "business/messages/NoticeCardBase.h"

// A notice card with an icon whose long content folds: folded (from the
// start) it is at most 60 px high and shows the content shortened; "更多>"
// unfolds it to at most 200 px with the whole content, "收起<" and "展开>"
// toggle from then on. sgResize follows every fold and unfold, and nothing
// else.
class NoticeFoldCard : public NoticeCardBase
{
    Q_OBJECT
public:
    static constexpr int kFoldedHeight = 60;
    static constexpr int kUnfoldedHeight = 200;

signals:
    void sgResize(QWidget *card);

protected:
    NoticeFoldCard(const PushMessage &notice, const DetailLook &detail, QWidget *parent);

    // The width the content is shortened to when the card folds again.
    virtual int foldWidth() const = 0;
    // Shows the content shortened to first, or to second with the fold
    // button when it does not fit first; returns the text shown.
    QString showShortened(int first, int second);
    void OnButtonMoreChecked(bool bChecked);
};
