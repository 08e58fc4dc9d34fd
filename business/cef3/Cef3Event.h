#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

enum Cef3EventType {
    Cef3BrowserCreated = 0, // text: "cef3 create finished."
    Cef3PageMessage = 1,    // text: what the page passed to window.cpp.JS_COMMUNICATION
};
Q_DECLARE_METATYPE(Cef3EventType)

// The bridge between a page's handler and its browser frame. The meta-type is
// registered by the constructor so that the signal can be queued.
class Cef3Event : public QObject
{
    Q_OBJECT
public:
    Cef3Event();

signals:
    void Cef3Communication(Cef3EventType type, QString cmdline);
};
