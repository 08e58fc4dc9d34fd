#pragma once

#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"

#include <QString>

class QButtonGroup;
class QStackedWidget;
class TGPlainTextEdit;

// The DevTools log window: one page for the API exchanges, one for chat
// stanzas and one for notification stanzas (the kinds of ClassLogInfo).
//
// Every text is masked (credentials hidden) before it is stored or shown.
// A page keeps at most maxLinesPerPage lines and maxCharsPerPage characters;
// the oldest lines go first, so a long session does not grow without end.
// GUI thread only: feed it from ClassLogInfo::dataChanged through a queued
// connection to initLoggerData. Closing the window only hides it.
class LoggerView : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    static constexpr int kMaxLinesPerPage = 5000;
    static constexpr int kMaxCharsPerPage = 2 * 1024 * 1024;

    explicit LoggerView(QWidget *parent = nullptr, int maxLinesPerPage = kMaxLinesPerPage,
                        int maxCharsPerPage = kMaxCharsPerPage);
    ~LoggerView() override;

    // The latest text of each kind, masked.
    void setApiData(const QString &text);
    void setChatData(const QString &text);
    void setNotifyData(const QString &text);
    QString apiData() const;
    QString chatData() const;
    QString notifyData() const;

    // Appends the latest text of that kind to its page as a new paragraph;
    // an unknown kind appends nothing.
    void appendData(int type);

public slots:
    // Shows page index - 1 (the page buttons have the ids 1 to 3).
    void changePage(int index);
    // Stores the text as the latest of its kind, then appends it.
    void initLoggerData(const QString &text, int type);

private:
    void setupForm(int maxLinesPerPage);
    void appendTo(TGPlainTextEdit *page, const QString &text);

    const int m_maxCharsPerPage;
    QString m_apiData;
    QString m_chatData;
    QString m_notifyData;
    QButtonGroup *m_buttonGroup = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    TGPlainTextEdit *m_apiTextEdit = nullptr;
    TGPlainTextEdit *m_chatTextEdit = nullptr;
    TGPlainTextEdit *m_notifyTextEdit = nullptr;
};
