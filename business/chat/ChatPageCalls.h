#pragma once

#include <QObject>

#include <functional>

// One blocking server call of a chat page at a time: the call runs on the
// pool, and what follows it runs on the GUI thread, only while the page (the
// parent) is open. GUI thread only.
class ChatPageCalls : public QObject
{
    Q_OBJECT
public:
    explicit ChatPageCalls(QObject *page);

    // Never waits; false (nothing runs) while another call is out.
    bool run(std::function<void()> call, std::function<void()> then = {});

private:
    bool m_calling = false;
};
