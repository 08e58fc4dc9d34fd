/*
 * Fills the chat view's members with its starting look: fonts for the kinds of text, and colours
 * for backgrounds, borders and text. setThemeDefaults writes them in one pass; it reads nothing
 * back and asks for no repaint, so painting code sees new values only when it next uses them. The
 * fonts come from one helper, which starts from the application font and changes its size and,
 * where asked, its underline or weight.
 */
#include "ui/CKXChatView.h"

namespace {

// One value per call, so a font is underlined or bold but not both; a combination would need a new
// value and a branch in themeFont.
enum class FontStyle { Plain, Underlined, Bold };

// Fonts are the application font at a pixel size, so that the client's font
// choice carries into the transcript.
QFont themeFont(int pixelSize, FontStyle style = FontStyle::Plain)
{
    // A default-constructed QFont copies the application font as it is now. A later
    // QApplication::setFont does not reach the stored members until setThemeDefaults runs again.
    QFont font;
    // A pixel size replaces the point size and must be above zero; the text then keeps this size
    // whatever point size the application font has.
    font.setPixelSize(pixelSize);
    if (style == FontStyle::Underlined)
        font.setUnderline(true);
    else if (style == FontStyle::Bold)
        font.setWeight(QFont::Bold);
    return font;
}

} // namespace

void CKXChatView::setThemeDefaults()
{
    m_infoFont = themeFont(12);
    m_infoHoverFont = themeFont(12, FontStyle::Underlined);
    m_titleFont = themeFont(12);
    m_textFont = themeFont(14);
    m_textHoverFont = themeFont(14, FontStyle::Underlined);
    m_suppleFont = themeFont(14);
    m_quoteFont = themeFont(14);
    m_inquiryFont = themeFont(14);
    m_fileFont = themeFont(14);
    m_orderFont = themeFont(14);
    m_priceFont = themeFont(16);
    m_attributeFont = themeFont(14);
    m_attributeHoverFont = themeFont(14, FontStyle::Underlined);
    m_detailFont = themeFont(14);
    m_detailHoverFont = themeFont(14, FontStyle::Underlined);
    m_avatarBkColor = QColor(QStringLiteral("#3296FA"));
    // The fourth argument is alpha: 156 of 255 is about 61 percent opaque black, so what lies
    // beneath shows through. The other colours here are fully opaque.
    m_selectedImageColor = QColor(0, 0, 0, 156);
    m_infoNormalBkColor = QColor(214, 214, 214);
    m_infoNormalColor = QColor(255, 255, 255);
    m_infoMoreColor = QColor(118, 181, 196);
    m_selfTitleColor = QColor(33, 167, 212);
    m_othersTitleColor = QColor(246, 128, 22);
    m_titleHistorySelfColor = QColor(33, 167, 212);
    m_titleHistoryOtherColor = QColor(246, 128, 22);
    m_textSelfColor = QColor(35, 35, 35);
    m_textOtherColor = QColor(35, 35, 35);
    m_textHistorySelfColor = QColor(35, 35, 35);
    m_textHistoryOtherColor = QColor(35, 35, 35);
    m_bubbleSelfBorderColor = QColor(191, 191, 191);
    m_bubbleOtherBorderColor = QColor(191, 191, 191);
    m_bubbleSelfBkColor = QColor(210, 210, 210);
    // Equal to m_bubbleSelfBkColor, as the two colours of the other side's bubble are equal too,
    // so by default these pairs show no change on hover; give one of a pair another value to make
    // it visible.
    m_bubbleSelfHoverBkColor = QColor(210, 210, 210);
    m_bubbleOtherBkColor = QColor(255, 255, 255);
    m_bubbleOtherHoverBkColor = QColor(255, 255, 255);
    m_selectedBkColor = QColor(51, 153, 255);
    m_selectedTextColor = QColor(255, 255, 255);
    m_bubbleObjectBkColor = QColor(255, 255, 255);
    m_bubbleObjectBorderColor = QColor(255, 255, 255);
    m_suppleBkColor = QColor(196, 226, 234);
    m_suppleBorderColor = QColor(196, 226, 234);
    m_suppleTextColor = QColor(35, 35, 35);
    m_quoteBkColor = QColor(QStringLiteral("#ff9602"));
    m_quoteBorderColor = QColor(QStringLiteral("#ff9602"));
    m_quoteTextColor = QColor(255, 255, 255);
    m_inquiryBkColor = QColor(QStringLiteral("#feda62"));
    m_inquiryBorderColor = QColor(QStringLiteral("#feda62"));
    m_inquiryTextColor = QColor(35, 35, 35);
    m_fileBkColor = QColor(50, 180, 238);
    m_fileBorderColor = QColor(50, 180, 238);
    m_fileTextColor = QColor(255, 255, 255);
    m_cardBkColor = QColor(QStringLiteral("#3496F8"));
    m_cardBorderColor = QColor(QStringLiteral("#3496F8"));
    m_cardTextColor = QColor(QStringLiteral("#ffffff"));
    m_orderBkColor = QColor(QStringLiteral("#feda62"));
    m_orderBorderColor = QColor(QStringLiteral("#feda62"));
    m_orderTextColor = QColor(QStringLiteral("#ffffff"));
    m_priceColor = QColor(247, 51, 51);
    m_audioErrorColor = QColor(247, 51, 51);
    m_suppleAttributeColor = QColor(126, 195, 211);
    m_quoteAttributeColor = QColor(126, 195, 211);
    m_inquiryAttributeColor = QColor(126, 195, 211);
    m_fileAttributeColor = QColor(126, 195, 211);
    m_orderAttributeColor = QColor(126, 195, 211);
    m_detailColor = QColor(126, 195, 211);
    // Bold at the same 12 pixels as m_motFont12, so weight alone sets it apart from that font.
    m_motTitleFont = themeFont(12, FontStyle::Bold);
    m_motFont16 = themeFont(16);
    m_motFont14 = themeFont(14);
    m_motFont12 = themeFont(12);
    m_motFontHover12 = themeFont(12, FontStyle::Underlined);
    m_motFont10 = themeFont(10);
    m_transferAgencyColor = QColor(QStringLiteral("#ffffff"));
    m_agentOperateTextColor = QColor(QStringLiteral("#454545"));
    m_agentOperateBkColor = QColor(QStringLiteral("#ffffff"));
    m_agentOperateBorderColor = QColor(QStringLiteral("#e8e8e8"));
    m_separateLineColor = QColor(QStringLiteral("#e8e8e8"));
    m_motInquiryBorderColor = QColor(QStringLiteral("#feda62"));
    m_motInquiryBkColor = QColor(QStringLiteral("#feda62"));
    m_motInquiryTitleColor = QColor(QStringLiteral("#ffffff"));
    m_motBubbleBorderColor = QColor(QStringLiteral("#20a0ff"));
    m_motBubbleBkColor = QColor(QStringLiteral("#ffffff"));
    m_motCarModelColor = QColor(QStringLiteral("#222222"));
    m_motVINColor = QColor(QStringLiteral("#5f5f5f"));
    m_motSuppleColor = QColor(QStringLiteral("#8f8e8e"));
    m_motAttributeColor = QColor(QStringLiteral("#8f8e8e"));
    m_motImportentTipColor = QColor(QStringLiteral("#5f5f5f"));
    m_motPayrollBorderColor = QColor(QStringLiteral("#ffffff"));
    m_motPayrollBkColor = QColor(QStringLiteral("#14B4FF"));
}
