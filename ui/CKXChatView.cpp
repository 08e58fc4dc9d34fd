/*
 * Stacks chat entries from top to bottom in a graphics scene and keeps their positions, the scene
 * rect and the scroll range in step. m_szLayout holds the view's width and the summed height of
 * the entries, and setSceneSize() turns it into the scene rect. Shifting entries and handing the
 * rect to the view wait behind two pending flags until a zero timer or flushPending() does the
 * work, so code that reads positions or the scroll range has to flush first. Mouse and key events
 * drive selection and copying, while commands on entries end in OnItemNotify().
 */
#include "ui/CKXChatView.h"

#include "ui/CKXChatViewItem.h"
#include "ui/CKXChatViewScene.h"
#include "ui/IChatViewModelAccess.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

// Shared by all views: setTwoSide() changes the setting for every one of them.
bool CKXChatView::m_bTwoSide = true;

namespace {

constexpr int kBottomViewportMargin = 8;
constexpr int kInitialSceneSide = 300;
constexpr int kScrollAfterResizeMs = 100;
constexpr ITEMTYPE kTextItemType = 1;
constexpr ITEMTYPE kImageItemType = 4;

// These numbers tell the receiver of OnItemNotify() which command was meant. Collecting has two:
// 12 for the context entry and 20 for the keyboard shortcut, which takes the last entry.
enum NotifyId {
    kOpenId = 7,
    kPlayId = 8,
    kCollectId = 12,
    kTransmitId = 13,
    kContactId = 14,
    kViewId = 16,
    kSaveAsId = 17,
    kCollectShortcutId = 20,
};

// Gives null both for null and for an item that is not an entry, so callers need to check only the
// result.
CKXChatViewItem *asEntry(QGraphicsItem *item)
{
    return dynamic_cast<CKXChatViewItem *>(item);
}

} // namespace

CKXChatView::CKXChatView(QWidget *parent)
    : QGraphicsView(parent)
    , m_pContextItem(nullptr)
    , m_bCanCollect(false)
    , m_bScrollOnTimeout(true)
    , m_bSelecting(false)
    , m_szLayout(0, 0)
    , m_pConfig(nullptr)
    , m_pScene(nullptr)
    , m_bRestackPending(false)
    , m_bSceneRectPending(false)
    , m_bSizingScene(false)
    , m_bFlushScheduled(false)
{
    setThemeDefaults();

    setViewportMargins(0, 0, 0, kBottomViewportMargin);
    m_pScene = new CKXChatViewScene(this);
    setScene(m_pScene);
    m_pScene->setSceneRect(0, 0, kInitialSceneSide, kInitialSceneSide);
    // Once the view has a rect of its own it no longer follows the scene's by itself, which is
    // what lets setSceneSize() delay the hand-over.
    QGraphicsView::setSceneRect(m_pScene->sceneRect());
    // A scene rect set by anyone but setSceneSize reaches the view at once.
    connect(m_pScene, &QGraphicsScene::sceneRectChanged, this, [this](const QRectF &rect) {
        if (!m_bSizingScene)
            QGraphicsView::setSceneRect(rect);
    });

    connect(&m_notify, &CKXChatViewNotify::itemNotify, this, &CKXChatView::OnItemNotifyIn);
    connect(&m_notify, &CKXChatViewNotify::linkNotify, this, &CKXChatView::OnLinkNotifyIn);

    verticalScrollBar()->installEventFilter(this);
    installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

CKXChatView::~CKXChatView()
{
    // The entries go while the view is still whole, not later among the
    // view's children.
    setScene(nullptr);
    delete m_pScene;
    delete m_pConfig;
    m_pConfig = nullptr;
}

// Takes ownership of config and deletes the previous one. Passing the current one again must
// change nothing, or the view would keep a pointer to a deleted object. With null the getters fall
// back to their defaults: title mode 1, the others 0 or null.
void CKXChatView::configure(CKXChatViewConfiguration *config)
{
    if (config == m_pConfig)
        return;
    delete m_pConfig;
    m_pConfig = config;
}

CKXChatViewMode CKXChatView::getViewMode() const
{
    return m_pConfig ? m_pConfig->m_mode : CKXChatViewMode(0);
}

int CKXChatView::getTwoSideWidth() const
{
    return m_pConfig ? m_pConfig->m_twoSideWidth : 0;
}

int CKXChatView::getTitleMode() const
{
    return m_pConfig ? m_pConfig->m_titleMode : 1;
}

IChatViewModelAccess *CKXChatView::getModelAccess() const
{
    return m_pConfig ? m_pConfig->m_pModelAccess : nullptr;
}

bool CKXChatView::getCanCollect() const
{
    return m_bCanCollect;
}

void CKXChatView::setCanCollect(bool value)
{
    m_bCanCollect = value;
}

const QString &CKXChatView::getKeyword() const
{
    return m_strKeyword;
}

void CKXChatView::setKeyword(const QString &keyword)
{
    m_strKeyword = keyword;
}

bool CKXChatView::getTwoSide()
{
    return m_bTwoSide;
}

void CKXChatView::setTwoSide(bool value)
{
    m_bTwoSide = value;
}

int CKXChatView::getCount() const
{
    return m_pScene->getCount();
}

CKXChatViewItem *CKXChatView::getItem(int index) const
{
    return asEntry(m_pScene->getItem(index));
}

// A "more" entry counts only at index 0, and addItem() keeps it there by inserting new top entries
// behind it.
bool CKXChatView::hasMore() const
{
    CKXChatViewItem *first = getItem(0);
    return first && first->isMore();
}

CKXChatViewScene *CKXChatView::chatScene() const
{
    return m_pScene;
}

// A top of 0 appends the entry at the end; another value inserts it at the top, or right behind a
// "more" entry. If that one is 30 high, the new entry starts at y = 30.
void CKXChatView::addItem(CKXChatViewItem *item, int top)
{
    if (!item)
        return;
    item->setChatView(this);
    QSize size = item->calcSize(m_szLayout);
    // Kept so that flushRestack() can place the entry later without measuring it again.
    item->m_measuredSize = size;
    // Asked before the insertion, which can change what index 0 holds.
    const bool behindMore = top != 0 && hasMore();
    m_pScene->addItem(item, top, behindMore ? 1 : 0);

    if (top == 0) {
        setItemPosition(item, m_szLayout.height(), size);
    } else {
        // Every entry below moves down by the new one's height. Moving them
        // all on each insertion would make loading a long history quadratic,
        // so the new entry takes its place now and the others are shifted
        // once, after the batch (or before anything reads their positions).
        const int y = behindMore ? int(getItem(0)->rect().height()) : 0;
        setItemPosition(item, y, size);
        scheduleRestack();
    }
    // Grows only after the entry is placed, because an appended entry uses the old total as its y:
    // with 200 above and a height of 40, it starts at 200 and the total becomes 240.
    m_szLayout.setHeight(m_szLayout.height() + size.height());
    setSceneSize();
}

// Measures and places all visible entries afresh, as a new width can change their heights. Hidden
// entries are skipped and take up no space.
void CKXChatView::updateItems()
{
    // The width is 0 until a resize event sets it, so there is nothing sensible to measure
    // against; a waiting restack still runs with the stored sizes.
    if (m_szLayout.width() == 0) {
        flushRestack();
        return;
    }
    // The loop below places the entries anyway, so a waiting restack has nothing left to do.
    m_bRestackPending = false;
    // The scroll range has to be current before the bar is compared with its maximum, or a view
    // could be taken for being at the bottom when it is not.
    publishSceneRect();
    QScrollBar *bar = verticalScrollBar();
    const bool atBottom = bar->value() == bar->maximum();
    const QSize layout = m_szLayout;
    int y = 0;
    const QList<QGraphicsItem *> items = m_pScene->getItems();
    for (QGraphicsItem *graphicsItem : items) {
        CKXChatViewItem *item = asEntry(graphicsItem);
        if (!item || !item->isVisible())
            continue;
        QSize size = item->calcSize(layout);
        item->m_measuredSize = size;
        setItemPosition(item, y, size);
        y += size.height();
    }
    m_szLayout.setHeight(y);
    setSceneSize();
    if (atBottom)
        scrollToBottom();
}

// Refreshes the entry where it stands. Its position and the total height stay as they are, so a
// change in height takes updateItems().
void CKXChatView::updateItem(CKXChatViewItem *item)
{
    if (!item)
        return;
    item->calcSize(m_szLayout);
    item->update();
}

void CKXChatView::removeItem(CKXChatViewItem *item)
{
    if (!item)
        return;
    // Cleared before the entry goes, so that a later command on the context entry cannot reach it.
    if (m_pContextItem == item)
        m_pContextItem = nullptr;
    m_pScene->removeItem(item);
    updateItems();
}

void CKXChatView::removeAllItems()
{
    m_pContextItem = nullptr;
    m_bRestackPending = false;
    m_pScene->removeAllItems();
    m_szLayout.setHeight(0);
    setSceneSize();
}

void CKXChatView::scrollToBottom()
{
    // The maximum follows the rect last handed to the view; without the flush the scroll would
    // stop short of entries just added.
    flushPending();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CKXChatView::scrollToItem(CKXChatViewItem *item)
{
    if (!item)
        return;
    flushPending();
    const double sceneHeight = m_pScene->sceneRect().height();
    if (sceneHeight <= 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    // Scrolls in proportion to the entry's place in the scene. At y = 500 in a scene 2000 high,
    // with a maximum of 1600, the bar goes to 400, which leaves the entry 100 below the upper edge
    // of the view.
    bar->setValue(int(bar->maximum() * (item->rect().top() / sceneHeight)));
}

void CKXChatView::setItemPosition(CKXChatViewItem *item, int y, QSize &size)
{
    item->setPosition(0, y, size.width(), size.height(), m_szLayout.width());
}

// The rect is at least as high as the viewport: a view 408 high with the bottom margin of 8 gets
// 400 even for a single short entry. The scene takes the new rect at once, the view only with the
// next flush.
void CKXChatView::setSceneSize()
{
    const QMargins margins = viewportMargins();
    const int viewportHeight = height() - margins.top() - margins.bottom();
    const QRectF rect(0, 0, m_szLayout.width(), qMax(m_szLayout.height(), viewportHeight));
    // setSceneRect() emits sceneRectChanged before it returns, and this flag keeps the
    // constructor's handler from passing each step of a batch on to the view.
    m_bSizingScene = true;
    m_pScene->setSceneRect(rect);
    m_bSizingScene = false;
    // sceneRect() is the view's own rect here, so it still holds what was last handed over.
    if (sceneRect() != rect) {
        m_bSceneRectPending = true;
        scheduleFlush();
    }
}

void CKXChatView::scheduleRestack()
{
    m_bRestackPending = true;
    scheduleFlush();
}

// One timer serves all requests made until it fires. With a delay of 0 it runs when control is
// back in the event loop, hence after a whole batch of insertions, and the context object cancels
// it if the view is destroyed first.
void CKXChatView::scheduleFlush()
{
    if (m_bFlushScheduled)
        return;
    m_bFlushScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Reset before the flush, so that a request made during the flush can start a new timer.
        m_bFlushScheduled = false;
        flushPending();
    });
}

void CKXChatView::publishSceneRect()
{
    if (!m_bSceneRectPending)
        return;
    m_bSceneRectPending = false;
    QGraphicsView::setSceneRect(m_pScene->sceneRect());
}

void CKXChatView::flushPending()
{
    flushRestack();
    publishSceneRect();
}

// Places the entries one below the other in a single pass: heights of 30, 20 and 50 give y = 0, 30
// and 50.
void CKXChatView::flushRestack()
{
    if (!m_bRestackPending)
        return;
    m_bRestackPending = false;
    int y = 0;
    const QList<QGraphicsItem *> items = m_pScene->getItems();
    for (QGraphicsItem *graphicsItem : items) {
        CKXChatViewItem *item = asEntry(graphicsItem);
        if (!item)
            continue;
        setItemPosition(item, y, item->m_measuredSize);
        y = int(y + item->rect().height());
    }
}

QGraphicsItem *CKXChatView::itemUnder(const QPointF &scenePos) const
{
    return m_pScene->itemAt(scenePos, QTransform());
}

// Ends a selection drag before the notification goes out; a handler that keeps the mouse release
// from arriving would otherwise leave later moves selecting entries. The notifier's signal comes
// back through OnItemNotifyIn() to OnItemNotify().
void CKXChatView::doItemNotify(int id, CKXChatViewItem *item)
{
    m_bSelecting = false;
    m_notify.notify(id, item);
}

void CKXChatView::doLinkNotify(const QString &link)
{
    m_bSelecting = false;
    m_notify.notify(link);
}

void CKXChatView::doCollect()
{
    if (!m_bCanCollect || m_pScene->getCount() == 0)
        return;
    OnItemNotify(kCollectShortcutId, asEntry(m_pScene->getLastItem()));
}

// Copies the selected entries, or, if none is selected, the one that holds both the press point
// and the last drag point, which is how a selection inside a single entry is found.
void CKXChatView::doCopy()
{
    flushPending();
    QList<QGraphicsItem *> selected = m_pScene->selectedItems();
    if (selected.isEmpty()) {
        QGraphicsItem *pressed = itemUnder(m_ptPress);
        if (!pressed || pressed != itemUnder(m_ptMove))
            return;
        selected.append(pressed);
    }
    QList<CKXChatViewItem *> entries;
    for (QGraphicsItem *graphicsItem : qAsConst(selected)) {
        if (CKXChatViewItem *entry = asEntry(graphicsItem))
            entries.append(entry);
    }
    // The scene returns its selection in no particular order; sorting by the upper edge restores
    // the reading order.
    std::stable_sort(entries.begin(), entries.end(), [](CKXChatViewItem *a, CKXChatViewItem *b) {
        return a->rect().top() < b->rect().top();
    });

    QString plain;
    QString html;
    // Both forms are built side by side, because only the end of the loop tells which is needed: a
    // single image switches the whole copy to HTML.
    bool textOnly = true;
    for (CKXChatViewItem *entry : qAsConst(entries)) {
        const QString text = entry->getSelectedText();
        if (text.isEmpty())
            continue;
        // Texts and paths come from other people: they are escaped so that
        // the HTML put on the clipboard holds exactly what was shown.
        if (entry->getItemType() == kTextItemType) {
            if (!plain.isEmpty())
                plain += "\n";
            plain += text;
            // Escaping comes before the line breaks are replaced, or the inserted tags would be
            // escaped too and appear as text.
            html += "<div>" + text.toHtmlEscaped().replace("\n", "<br />") + "</div>";
        } else if (entry->getItemType() == kImageItemType) {
            textOnly = false;
            html += "<div><img src=\"" + text.toHtmlEscaped() + "\" /></div>";
        }
    }

    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    auto *mime = new QMimeData;
    if (textOnly)
        mime->setText(plain);
    else
        mime->setHtml("<html><body>" + html + "</body></html>");
    // The clipboard takes ownership of the data, so it is not deleted here.
    clipboard->setMimeData(mime);
}

// A drag that stays within one item is left to that item. Otherwise each item whose bounding rect
// meets the band between press and pointer gets selected.
void CKXChatView::doSelect()
{
    QGraphicsItem *pressed = itemUnder(m_ptPress);
    if (pressed && pressed == itemUnder(m_ptMove))
        return;
    // A drag up or to the left gives a negative size, which normalized() turns round: from (50,
    // 80) to (10, 20) the band starts at (10, 20) and is 40 by 60.
    const QRectF band = QRectF(m_ptPress, m_ptMove).normalized();
    const QList<QGraphicsItem *> hits = m_pScene->items(band, Qt::IntersectsItemBoundingRect);
    for (QGraphicsItem *item : hits)
        item->setSelected(true);
}

void CKXChatView::unselectAll()
{
    QGraphicsItem *pressed = itemUnder(m_ptPress);
    if (pressed && pressed == itemUnder(m_ptMove)) {
        CKXChatViewItem *entry = asEntry(pressed);
        if (!entry)
            return;
        // A drag within one entry sets no selection in the scene, so clearSelection() alone would
        // not undo it.
        entry->unselect();
    }
    m_bSelecting = false;
    m_pScene->clearSelection();
}

// Changes only entries the scene's map already holds; find() is used because operator[] would add
// an unknown one.
void CKXChatView::modifySelectItem(CKXChatViewItem *item, bool value)
{
    QMap<QGraphicsItem *, bool> &map = m_pScene->ItemSelectMap();
    auto it = map.find(item);
    if (it != map.end())
        it.value() = value;
}

// Null when there is no context entry. Several of the commands below pass that on, so
// OnItemNotify() has to accept a null entry.
CKXChatViewItem *CKXChatView::contextItem() const
{
    return asEntry(m_pContextItem);
}

void CKXChatView::on_copy()
{
    if (CKXChatViewItem *item = contextItem())
        item->copyToClipboard();
}

void CKXChatView::on_collect()
{
    OnItemNotify(kCollectId, contextItem());
}

void CKXChatView::on_transmit()
{
    OnItemNotify(kTransmitId, contextItem());
}

void CKXChatView::on_open()
{
    CKXChatViewItem *item = contextItem();
    if (!item || item->getItemType() != kImageItemType)
        return;
    m_bSelecting = false;
    m_notify.notify(kOpenId, item);
}

void CKXChatView::on_play()
{
    OnItemNotify(kPlayId, contextItem());
}

void CKXChatView::on_saveAs()
{
    OnItemNotify(kSaveAsId, contextItem());
}

void CKXChatView::on_view()
{
    OnItemNotify(kViewId, contextItem());
}

void CKXChatView::on_contact()
{
    OnItemNotify(kContactId, contextItem());
}

// The flag starts out true and the first timer clears it, so the view jumps to the newest entry
// after its first resize, while timers from later resizes leave the user's scroll position alone.
void CKXChatView::on_timeout()
{
    if (!m_bScrollOnTimeout)
        return;
    m_bScrollOnTimeout = false;
    scrollToBottom();
}

void CKXChatView::OnItemNotifyIn(int id, CKXChatViewItem *item)
{
    OnItemNotify(id, item);
}

void CKXChatView::OnLinkNotifyIn(const QString &link)
{
    OnLinkNotify(link);
}

void CKXChatView::OnItemNotify(int id, CKXChatViewItem *item)
{
}

void CKXChatView::OnLinkNotify(const QString &link)
{
}

bool CKXChatView::eventFilter(QObject *watched, QEvent *event)
{
    return QGraphicsView::eventFilter(watched, event);
}

void CKXChatView::mousePressEvent(QMouseEvent *event)
{
    flushPending();
    const QPointF scenePos = mapToScene(event->pos());
    if (event->button() == Qt::LeftButton) {
        // Runs before m_ptPress is overwritten, because it finds the entry to clear from the old
        // press and drag points. It also resets m_bSelecting, which is why that is set last.
        unselectAll();
        m_ptPress = scenePos;
        m_bSelecting = true;
    } else if (event->button() == Qt::RightButton) {
        CKXChatViewItem *item = asEntry(itemUnder(scenePos));
        // The signal is for clicks on empty space or beside an entry's content; a click on the
        // content itself is left to the entry.
        if (!item || !item->getContentRect().contains(scenePos))
            emit sgRightClick();
    }
    QGraphicsView::mousePressEvent(event);
}

void CKXChatView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_bSelecting = false;
    QGraphicsView::mouseReleaseEvent(event);
}

void CKXChatView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bSelecting) {
        m_ptMove = mapToScene(event->pos());
        doSelect();
    }
    QGraphicsView::mouseMoveEvent(event);
}

void CKXChatView::keyPressEvent(QKeyEvent *event)
{
    flushPending();
    // Swallowed so that the base class does not scroll sideways.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        return;
    QGraphicsView::keyPressEvent(event);
    if (!(event->modifiers() & Qt::ControlModifier))
        return;
    if (event->key() == Qt::Key_C)
        doCopy();
    else if (event->key() == Qt::Key_R)
        doCollect();
}

void CKXChatView::focusOutEvent(QFocusEvent *event)
{
    QWidget *focus = QApplication::focusWidget();
    // No focus widget means the whole application lost the focus; the selection is then kept for
    // when the user returns.
    if (focus && focus != this)
        unselectAll();
    QGraphicsView::focusOutEvent(event);
}

void CKXChatView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // The scroll area reports the viewport's resizes here too: the layout
    // follows the view's own width either way.
    m_szLayout.setWidth(width());
    updateItems();
    QTimer::singleShot(kScrollAfterResizeMs, this, &CKXChatView::on_timeout);
}

bool CKXChatView::viewportEvent(QEvent *event)
{
    // Painting, mapping a pointer and scrolling all need the entries in
    // place and the scroll range up to date. Entries added at the top wait at
    // the top until they are shifted: painted before that, every one of them
    // would be drawn.
    flushPending();
    return QGraphicsView::viewportEvent(event);
}
