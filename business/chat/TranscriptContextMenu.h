#pragma once

class CKXChatView;
class QMenu;

// The context menu of a transcript's bubble: the commands each kind of
// bubble offers, in order, each running the chat view's own command on the
// bubble the view holds as its context item. Kinds without commands get no
// menu.
class TranscriptContextMenu
{
public:
    // A new menu (deleted when closed) with view as its parent and the
    // receiver of its commands; null for an item type without commands.
    // selectFirst: whether the bubble's content is selected before the menu
    // shows (the kinds whose commands act on a selection).
    static QMenu *create(int itemType, CKXChatView *view, bool *selectFirst);
};
