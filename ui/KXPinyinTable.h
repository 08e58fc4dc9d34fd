#pragma once

// Initials of the pinyin readings of U+4E00 to U+9FA5, one upper-case ASCII
// letter per ideograph in code order. Read through ToChineseSpell only.
extern const char kPinyinInitialsText[];
extern const int kPinyinInitialsLength;
