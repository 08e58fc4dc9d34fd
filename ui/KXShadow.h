#pragma once

#include "platform/os/KXWindowLookup.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

class QWidget;

// Soft drop shadow around a frameless top-level window.
//
// The desktop here has no layered click-through windows, so no shadow window
// is ever created: the object keeps its settings, their range checks, its
// table of parents and its shown/hidden state (following the parent's show,
// hide, resize and state changes), and draws nothing. The bitmap the shadow
// would show is available as a pure function, makeShadowImage().
// GUI thread only. A copy shares the (absent) shadow window, as the original.
class KXShadow
{
public:
    enum StatusBit : quint8 { Enabled = 1, ShadowShown = 2, ParentShown = 4 };

    KXShadow();
    virtual ~KXShadow();

    // Once per process, before the first Create(); false when it already ran.
    // The instance handle is kept only for symmetry with the callers.
    static bool Initialize(void *instance = nullptr);

    // Attaches the shadow to a top-level window; does nothing before Initialize().
    void Create(KXWindowHandle parent);

    bool SetSize(int size);              // always true; stores the low 8 bits
    bool SetSharpness(unsigned sharpness); // false above 20
    bool SetDarkness(unsigned darkness);   // false above 255
    bool SetPosition(int x, int y);        // false when x or y is outside -20..20
    bool SetColor(quint32 colorRef);       // 0x00BBGGRR; always true
    bool SetImage(const wchar_t *path, const QRect &source, const QRect &border); // no effect

    void Update();
    KXWindowHandle GetHWND() const { return m_shadowWnd; }
    operator KXWindowHandle() const { return m_shadowWnd; }

    quint8 status() const { return m_status; }
    int updateCount() const { return m_updates; }

    // The shadow bitmap for a parent of parentSize whose shape is parentRegion
    // (an empty region means the whole rectangle). Returns an image of
    // (w + 2 size) x (h + 2 size), rows top-down, premultiplied ARGB32: the
    // pixel layout of the layered window's bitmap.
    static QImage makeShadowImage(const QSize &parentSize, const QRegion &parentRegion,
                                  quint8 darkness, quint8 sharpness, qint8 size,
                                  qint8 offsetX, qint8 offsetY, quint32 colorRef = 0);
    static quint32 PreMultiply(quint32 colorRef, quint8 alpha);

protected:
    static KXShadow *FindShadowWindow(KXWindowHandle parent);
    static int GetShadowWindowIndex(KXWindowHandle parent);
    void Update(KXWindowHandle parent);

private:
    friend class KXShadowWatcher;
    void parentEvent(QWidget *parent, int eventType);

    KXWindowHandle m_shadowWnd = KXWindowHandle(-1);
    KXWindowHandle m_parent = 0;
    quint8 m_status = 0;
    quint8 m_darkness = 150;
    quint8 m_sharpness = 5;
    qint8 m_shadowSize = 0;
    qint8 m_offsetX = 5;
    qint8 m_offsetY = 5;
    quint32 m_lastParentSize = 0;
    bool m_updatePending = false;
    quint32 m_color = 0;
    int m_updates = 0;
};
