/*
 * Turns a bubble's item type into a popup menu. A fixed table pairs each type with its captions
 * and the view's slots; create looks the type up, reports whether to select first, and connects an
 * action for each entry. The caller shows the menu.
 */
#include "business/chat/TranscriptContextMenu.h"

#include "business/chat/transcript/ChatViewItemTypes.h"
#include "ui/CKXChatView.h"

#include <QList>
#include <QMenu>

#include <algorithm>

namespace TranscriptContextMenuLocal {

const char *const kMenuStyle = "QMenu{background-color:white; border:1px solid #D3DCE6; padding:0px 0px;}"
                               "QMenu::item{background-color:transparent; height:30px; padding:0px 30px;}"
                               "QMenu::item:selected{background-color:#2dabf9;}";

struct MenuEntry
{
    // UTF-8 bytes, which is why create converts them with fromUtf8.
    const char *text;
    void (CKXChatView::*slot)();
};

struct MenuKind
{
    int itemType;
    bool selectFirst;
    QList<MenuEntry> entries;
};

// The table is built once, on the first call, and the same list is returned from then on. That is
// what lets create take its begin and end iterators from separate calls.
const QList<MenuKind> &menuKinds()
{
    static const QList<MenuKind> kinds = {
        {ChatItem::TextItem, true, {{"复制", &CKXChatView::on_copy}, {"转发", &CKXChatView::on_transmit}}},
        {ChatItem::FileItem,
         true,
         {{"查看", &CKXChatView::on_open}, {"转发", &CKXChatView::on_transmit}, {"另存为", &CKXChatView::on_saveAs}}},
        {ChatItem::ImageItem,
         true,
         {{"查看", &CKXChatView::on_open},
          {"复制", &CKXChatView::on_copy},
          {"转发", &CKXChatView::on_transmit},
          {"另存为", &CKXChatView::on_saveAs}}},
        {ChatItem::AudioItem, false, {{"播放", &CKXChatView::on_play}, {"转发", &CKXChatView::on_transmit}}},
        {ChatItem::QuoteItem, false, {{"查看", &CKXChatView::on_view}}},
        {ChatItem::InquiryItem, false, {{"查看", &CKXChatView::on_view}}},
        {ChatItem::OrderItem, false, {{"查看", &CKXChatView::on_view}}},
        {ChatItem::CardItem, false, {{"联系", &CKXChatView::on_contact}}},
    };
    return kinds;
}

} // namespace TranscriptContextMenuLocal

QMenu *TranscriptContextMenu::create(int itemType, CKXChatView *view, bool *selectFirst)
{
    namespace L = TranscriptContextMenuLocal;
    const auto kind = std::find_if(L::menuKinds().cbegin(), L::menuKinds().cend(),
                                   [itemType](const L::MenuKind &k) { return k.itemType == itemType; });
    // An unknown type leaves *selectFirst untouched, so the caller must not read it after a null
    // result.
    if (kind == L::menuKinds().cend())
        return nullptr;
    if (selectFirst)
        *selectFirst = kind->selectFirst;
    auto *menu = new QMenu(view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QLatin1String(L::kMenuStyle));
    // Actions appear in table order; an image bubble, for example, gets four, starting with
    // on_open and ending with on_saveAs.
    for (const L::MenuEntry &entry : kind->entries)
        menu->addAction(QString::fromUtf8(entry.text), view, entry.slot);
    return menu;
}
