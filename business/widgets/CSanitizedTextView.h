#pragma once

#include <QTextBrowser>

// A read-only rich-text view for texts that other companies write: the HTML
// fragment is cleaned by KXHtmlSanitizer before it is shown, nothing in it
// runs, links do not open, and no resource (file, picture, style sheet) is
// ever read for it. A browser page would run what such a text carries; this
// view cannot.
class CSanitizedTextView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit CSanitizedTextView(QWidget *parent = nullptr);
    ~CSanitizedTextView() override;

    void setHtmlFragment(const QString &fragment);

    // Always empty: the shown text refers to nothing outside itself.
    QVariant loadResource(int type, const QUrl &name) override;
};
