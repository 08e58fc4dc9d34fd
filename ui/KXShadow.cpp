/*
 * Tracks whether the shadow of an attached top-level widget would be visible and when it would
 * need redrawing. One table pairs window handles with shadow objects, and a single shared event
 * filter uses it to route a parent's events to its object, which turns them into status bits and
 * update counts. Initialize() must come before Create(), and setters count an update only while
 * the shadow is shown. The bitmap computation is separate and works from its arguments alone: it
 * builds row spans, stamps a blurred border along their ends, then fills the core and clears the
 * parent's area.
 */
#include "ui/KXShadow.h"

#include <QEvent>
#include <QPair>
#include <QResizeEvent>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool s_initialized = false;

using ShadowEntry = QPair<KXWindowHandle, KXShadow *>;

QVector<ShadowEntry> &shadowTable()
{
    static QVector<ShadowEntry> table = [] {
        QVector<ShadowEntry> t;
        t.reserve(10);
        return t;
    }();
    return table;
}

// Half-open range of columns, end not included. A start at or past the end means an empty row,
// which is how {w, 0} is used below.
struct Span
{
    int start;
    int end;
};

} // namespace

// Stands in for the parent's subclassed window procedure: Qt events of the
// parent widget that mean what the window messages meant.
class KXShadowWatcher : public QObject
{
public:
    static KXShadowWatcher *instance()
    {
        static KXShadowWatcher *watcher = new KXShadowWatcher;
        return watcher;
    }

    void watch(QWidget *parent, KXWindowHandle handle)
    {
        parent->installEventFilter(this);
        // The handle is captured by value so the cleanup need not ask the dying widget for it.
        // Going backwards keeps the indexes still to be visited valid after a removal.
        connect(parent, &QObject::destroyed, this, [handle] {
            auto &table = shadowTable();
            for (int i = table.size() - 1; i >= 0; --i) {
                if (table.at(i).first == handle)
                    table.remove(i);
            }
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::Paint:
        case QEvent::UpdateRequest:
            break;
        default:
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        // Child widgets and windows without a native handle are skipped; internalWinId() below
        // only reads the handle, where winId() would create one.
        if (!widget || !widget->isWindow() || !widget->testAttribute(Qt::WA_WState_Created))
            return false;
        if (KXShadow *shadow = KXShadow::FindShadowWindow(widget->internalWinId()))
            shadow->parentEvent(widget, event->type());
        return false;
    }
};

KXShadow::KXShadow() = default;

KXShadow::~KXShadow()
{
    // A table entry must never outlive the object it points to.
    auto &table = shadowTable();
    for (int i = table.size() - 1; i >= 0; --i) {
        if (table.at(i).second == this)
            table.remove(i);
    }
}

bool KXShadow::Initialize(void *)
{
    if (s_initialized)
        return false;
    s_initialized = true;
    return true;
}

void KXShadow::Create(KXWindowHandle parent)
{
    if (!s_initialized)
        return;
    shadowTable().append(qMakePair(parent, this));
    m_parent = parent;

    // The starting state follows the parent: hidden or not found gives 1, maximized gives 5,
    // normally shown gives 7 and one update at once. Only a widget that was found is watched.
    QWidget *widget = QWidget::find(WId(parent));
    if (!widget || !widget->isVisible()) {
        m_status = Enabled;
    } else if (widget->isMaximized()) {
        m_status = Enabled | ParentShown;
    } else {
        m_status = Enabled | ShadowShown | ParentShown;
        Update(parent);
    }
    if (widget)
        KXShadowWatcher::instance()->watch(widget, parent);
}

bool KXShadow::SetSize(int size)
{
    // Small negative sizes survive the masking: -3 becomes 253 and is stored as -3 again, while
    // 300 wraps to 44.
    m_shadowSize = qint8(size & 0xff);
    if (m_status & ShadowShown)
        Update(m_parent);
    return true;
}

bool KXShadow::SetSharpness(unsigned sharpness)
{
    // Refused before anything is stored, so the former value stays and no update is counted.
    if (sharpness > 20)
        return false;
    m_sharpness = quint8(sharpness);
    if (m_status & ShadowShown)
        Update(m_parent);
    return true;
}

bool KXShadow::SetDarkness(unsigned darkness)
{
    if (darkness > 255)
        return false;
    m_darkness = quint8(darkness);
    if (m_status & ShadowShown)
        Update(m_parent);
    return true;
}

bool KXShadow::SetPosition(int x, int y)
{
    if (x < -20 || x > 20 || y < -20 || y > 20)
        return false;
    m_offsetX = qint8(x);
    m_offsetY = qint8(y);
    if (m_status & ShadowShown)
        Update(m_parent);
    return true;
}

bool KXShadow::SetColor(quint32 colorRef)
{
    m_color = colorRef;
    if (m_status & ShadowShown)
        Update(m_parent);
    return true;
}

bool KXShadow::SetImage(const wchar_t *, const QRect &, const QRect &)
{
    return true;
}

void KXShadow::Update()
{
    Update(m_parent);
}

void KXShadow::Update(KXWindowHandle parent)
{
    // Nothing is drawn on this desktop; the count lets callers see a redraw.
    Q_UNUSED(parent)
    ++m_updates;
}

KXShadow *KXShadow::FindShadowWindow(KXWindowHandle parent)
{
    const int index = GetShadowWindowIndex(parent);
    return index < 0 ? nullptr : shadowTable().at(index).second;
}

int KXShadow::GetShadowWindowIndex(KXWindowHandle parent)
{
    const auto &table = shadowTable();
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).first == parent)
            return i;
    }
    return -1;
}

// Small state machine fed by the event filter: Show and growth only mark an update as pending, the
// next paint carries it out, and shrinking updates at once.
void KXShadow::parentEvent(QWidget *parent, int eventType)
{
    if (!(m_status & Enabled))
        return;
    switch (eventType) {
    case QEvent::Show:
        if (!(m_status & ParentShown)) {
            m_updatePending = true;
            m_status |= ShadowShown | ParentShown;
        }
        break;
    case QEvent::Hide:
        m_status &= quint8(~(ShadowShown | ParentShown));
        break;
    case QEvent::Resize:
    case QEvent::WindowStateChange: {
        const QSize size = parent->size();
        if (parent->isMaximized() || parent->isMinimized()) {
            // ParentShown stays set, so the return to normal size finds it and shows the shadow
            // again.
            m_status &= quint8(~ShadowShown);
        } else if (m_status & ParentShown) {
            // The stored size starts at 0, so the first resize to a real size counts as growth. So
            // does 800 x 600 to 900 x 500, because one larger side is enough; an unchanged size
            // updates at once.
            const int lastWidth = int(m_lastParentSize & 0xffff);
            const int lastHeight = int(m_lastParentSize >> 16);
            // Growth waits for the next paint so one resize does not redraw twice.
            if (size.width() > lastWidth || size.height() > lastHeight)
                m_updatePending = true;
            else
                Update(m_parent);
            m_status |= ShadowShown;
        }
        // Width in the low 16 bits, height in the high ones. Maximized sizes are recorded too, so
        // a restore is compared against them.
        m_lastParentSize = quint32(size.width() & 0xffff) | (quint32(size.height() & 0xffff) << 16);
        break;
    }
    case QEvent::Paint:
    case QEvent::UpdateRequest:
        if (m_updatePending) {
            m_updatePending = false;
            Update(m_parent);
        }
        break;
    default:
        break;
    }
}

// Scales each channel by alpha and reverses the channel order, red moving from the low byte to the
// third. The top byte stays 0 for the caller to add alpha: colorRef 0x0000FF with alpha 150 gives
// 0x960000.
quint32 KXShadow::PreMultiply(quint32 colorRef, quint8 alpha)
{
    const quint32 red = (colorRef & 0xff) * alpha / 255;
    const quint32 green = ((colorRef >> 8) & 0xff) * alpha / 255;
    const quint32 blue = ((colorRef >> 16) & 0xff) * alpha / 255;
    return (red << 16) | (green << 8) | blue;
}

QImage KXShadow::makeShadowImage(const QSize &parentSize, const QRegion &parentRegion,
                                 quint8 darkness, quint8 sharpness, qint8 size,
                                 qint8 offsetX, qint8 offsetY, quint32 colorRef)
{
    const int w = parentSize.width();
    const int h = parentSize.height();
    const int s = size;
    const int d = darkness;
    const int p = sharpness;
    const int ox = offsetX;
    const int oy = offsetY;
    // The image extends the parent by s on each side, or shrinks it when s is negative: 100 x 50
    // gives 110 x 60 for 5 and 90 x 40 for -5.
    const int W = w + 2 * s;
    const int H = h + 2 * s;
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return QImage();

    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    // New image memory is uninitialized, and stamping keeps the larger value, so the pixels must
    // start from 0.
    image.fill(0);
    auto pixel = [&image](int x, int y) -> quint32 & {
        return reinterpret_cast<quint32 *>(image.scanLine(y))[x];
    };

    // Parent spans: each row's first and one-past-last point inside the shape,
    // found from both ends inward.
    const QRegion region = parentRegion.isEmpty() ? QRegion(0, 0, w, h) : parentRegion;
    std::vector<Span> parentSpans(size_t(h), Span{w, 0});
    for (int y = 0; y < h; ++y) {
        int start = 0;
        while (start < w && !region.contains(QPoint(start, y)))
            ++start;
        if (start == w)
            continue;
        int end = w - 1;
        while (end > start && !region.contains(QPoint(end, y)))
            --end;
        parentSpans[size_t(y)] = Span{start, end + 1};
    }

    // Shadow spans, with an empty sentinel row above and below.
    const int n = std::max(h, H);
    const Span empty{w, 0};
    auto tablePos = [s](int row) { return s >= 0 ? row + 1 : row + 1 - s; };
    std::vector<Span> spans(size_t(n + 2), empty);
    for (int i = 0; i < H; ++i) {
        const int y = i - s;
        const int pos = tablePos(i);
        if (y < 0 || y >= h || pos < 0 || pos > n + 1)
            continue;
        const Span &ps = parentSpans[size_t(y)];
        spans[size_t(pos)] = Span{ps.start + s, ps.end + s};
    }

    // With sharpness above size, each round shrinks the shape by one point, taking the tightest of
    // three neighbouring rows, while empty rows eat in from above and below. For size 0 and
    // sharpness 5, a middle row {0, 100} ends as {5, 95}, so the kernel of radius 5 just reaches
    // the image edges.
    for (int round = 0; round < p - s; ++round) {
        std::vector<Span> eroded(size_t(n + 2), empty);
        for (int j = 1; j <= n; ++j) {
            const Span &a = spans[size_t(j - 1)];
            const Span &b = spans[size_t(j)];
            const Span &c = spans[size_t(j + 1)];
            eroded[size_t(j)] = Span{1 + std::max({a.start, b.start, c.start}),
                                     std::min({a.end, b.end, c.end}) - 1};
        }
        spans.swap(eroded);
    }
    auto rowSpan = [&](int row) -> Span {
        const int pos = tablePos(row);
        return pos < 0 || pos > n + 1 ? empty : spans[size_t(pos)];
    };

    // Kernel.
    const int k = std::max(p, s);
    const int c = s > p ? s - p : 0;
    const int kSide = 2 * k + 1;
    const quint32 colour = colorRef;
    std::vector<quint32> kernel(size_t(kSide * kSide), 0);
    for (int dy = -k; dy <= k; ++dy) {
        for (int dx = -k; dx <= k; ++dx) {
            const double r = std::sqrt(double(dx * dx + dy * dy));
            quint32 value = 0;
            if (r < c) {
                value = (quint32(d) << 24) | PreMultiply(colour, quint8(d));
            } else if (r <= k) {
                const int alpha = int((1.0 - (r - c) / (p + 1)) * d);
                value = (quint32(alpha) << 24) | PreMultiply(colour, quint8(alpha));
            }
            kernel[size_t((dy + k) * kSide + dx + k)] = value;
        }
    }
    auto stamp = [&](int x, int row) {
        for (int kr = 0; kr < kSide; ++kr) {
            const int py = row - k + kr;
            if (py < 0 || py >= H)
                continue;
            for (int kc = 0; kc < kSide; ++kc) {
                const int px = x - k + kc;
                if (px < 0 || px >= W)
                    continue;
                // Alpha sits in the top byte, so comparing whole values lets the darker stamp win,
                // and overlapping stamps do not add up.
                const quint32 value = kernel[size_t(kr * kSide + kc)];
                quint32 &target = pixel(px, py);
                if (value > target)
                    target = value;
            }
        }
    };

    // Blurred border: only the two ends of each row are stamped.
    for (int i = k; i < H - k; ++i) {
        const Span span = rowSpan(i);
        if (span.start >= span.end)
            continue;
        const Span above = rowSpan(i - 1);
        const Span below = rowSpan(i + 1);
        int x = span.start;
        // Stamping runs on to the neighbours' start so that a stepped edge has no gaps. On a
        // straight edge at 5 only column 5 is stamped; if a neighbour starts at 9, columns 5 to 9
        // are. An empty neighbour gets the whole row stamped.
        const int leftStop = std::min(std::max(above.start, below.start) + 1, span.end);
        for (; x < leftStop; ++x)
            stamp(x, i);
        for (x = std::max(x, std::min(above.end, below.end) - 1); x < span.end; ++x)
            stamp(x, i);
    }

    // Core filled by spans, the part under the parent left clear.
    const quint32 centre = (quint32(d) << 24) | PreMultiply(colour, quint8(d));
    // Parent row 0 lies at image row s - oy, so the loop goes beyond the core rows when the
    // parent's area reaches further up or down; border pixels there would otherwise stay
    // uncleared.
    const int firstRow = std::min(k, std::max(s - oy, 0));
    const int rowLimit = std::min(H, std::max(H - k, std::min(h + s - oy, h + 2 * s)));
    for (int i = firstRow; i < rowLimit; ++i) {
        const Span span = rowSpan(i);
        const int a = std::max(span.start, 0);
        const int b = std::min(span.end, W);
        const int y = i + oy - s;
        if (y < 0 || y >= h) {
            for (int x = a; x < b; ++x)
                pixel(x, i) = centre;
            continue;
        }
        const Span &ps = parentSpans[size_t(y)];
        // Columns the parent covers in the image: with size and x offset both 5, a rectangular
        // parent 100 wide covers 0 to 99.
        const int u = ps.start + s - ox;
        const int v = ps.end + s - ox;
        for (int x = a; x < std::min(u, b); ++x)
            pixel(x, i) = centre;
        // Clears the parent's whole width in this row, not only the shadow's span, since border
        // stamps may have spilled into it.
        for (int x = std::max(u, 0); x < std::min(v, W); ++x)
            pixel(x, i) = 0;
        for (int x = std::max(v, a); x < b; ++x)
            pixel(x, i) = centre;
    }
    return image;
}
