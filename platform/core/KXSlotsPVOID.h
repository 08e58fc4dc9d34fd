#pragma once

#include <QObject>

// A one-shot receiver for a void* signal: on_action() calls the function set
// with setFunc() (if any) and then deletes this object. Create it on the heap
// and let its single call end it.
class KXSlotsPVOID : public QObject
{
    Q_OBJECT
public:
    using Function = void (*)(void *);

    void setFunc(Function func);

public slots:
    void on_action(void *pointer);

private:
    Function m_func = nullptr;
};
