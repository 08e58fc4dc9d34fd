#pragma once

class IChatViewModelAccess;

// The items give the modes their meaning; 0 is reported without configuration.
enum CKXChatViewMode : int {};

// Settings of one transcript view. Created on the heap, handed to one view
// (which owns it) and never copied; it owns the model access.
class CKXChatViewConfiguration
{
public:
    // The argument order differs from the field order.
    CKXChatViewConfiguration(CKXChatViewMode mode, int twoSideWidth, IChatViewModelAccess *modelAccess,
                             int titleMode);
    ~CKXChatViewConfiguration();

    CKXChatViewConfiguration(const CKXChatViewConfiguration &) = delete;
    CKXChatViewConfiguration &operator=(const CKXChatViewConfiguration &) = delete;

    CKXChatViewMode m_mode;
    int m_twoSideWidth;
    int m_titleMode;
    IChatViewModelAccess *m_pModelAccess;
};
