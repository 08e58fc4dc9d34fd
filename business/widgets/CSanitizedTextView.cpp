/*
 * Sanitizes each fragment given to setHtmlFragment() before it becomes the document, and answers
 * the document's resource requests with nothing.
 */
#include "business/widgets/CSanitizedTextView.h"

#include "business/services/KXHtmlSanitizer.h"

CSanitizedTextView::CSanitizedTextView(QWidget *parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    // Otherwise QTextBrowser would navigate to a clicked link and replace the text.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
}

CSanitizedTextView::~CSanitizedTextView() = default;

void CSanitizedTextView::setHtmlFragment(const QString &fragment)
{
    setHtml(KXHtmlSanitizer::sanitize(fragment));
}

QVariant CSanitizedTextView::loadResource(int, const QUrl &)
{
    return QVariant();
}
