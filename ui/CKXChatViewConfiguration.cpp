/*
 * Stores a view's settings and ends the model access's life with theirs.
 */
#include "ui/CKXChatViewConfiguration.h"

#include "ui/IChatViewModelAccess.h"

CKXChatViewConfiguration::CKXChatViewConfiguration(CKXChatViewMode mode, int twoSideWidth,
                                                   IChatViewModelAccess *modelAccess, int titleMode)
    : m_mode(mode)
    , m_twoSideWidth(twoSideWidth)
    , m_titleMode(titleMode)
    , m_pModelAccess(modelAccess)
{
}

CKXChatViewConfiguration::~CKXChatViewConfiguration()
{
    // Needs the complete type from the include; null is harmless here.
    delete m_pModelAccess;
    m_pModelAccess = nullptr;
}
