#pragma once

// What transcript items and the transcript view agree on: the item type each
// item class stores (ITEMTYPE of the widget library) and the ids of the
// areas items report. The numbers are read by the widget library too (1 is
// copied as text, 4 as a picture), so they must not change.
namespace ChatItem {

enum Type : int {
    TextItem = 1,
    FaceItem = 2,
    FileItem = 3,
    ImageItem = 4,
    AudioItem = 5,
    GoodsItem = 6,
    InfoItem = 7,
    QuoteItem = 8,
    InquiryItem = 10,
    OrderItem = 11,
    CardItem = 12, // the business card and the pack share it
};

enum Event : int {
    AvatarEvent = 3,
    DetailEvent = 4,       // a card's detail link, a notice's link
    FileStateEvent = 5,
    FileOpenEvent = 6,
    ImageOpenEvent = 7,    // reported on release
    AudioPlayEvent = 8,
    ToolTipEvent = 9,      // never reported: shows the tooltip text
    ResendEvent = 10,
    SendTimeoutEvent = 11, // from the failure timer, not a click
    ContactEvent = 14,
    PackOpenEvent = 15,
    SaveAsEvent = 17,
    SelectEvent = 18,
    UnreadEvent = 19,
    CollectEvent = 20,
    ApplyJoinEvent = 21,
    AgreeJoinEvent = 22,
    DirectJoinEvent = 23,
    StickRoomEvent = 24,
};

} // namespace ChatItem
