#pragma once

#include "business/widgets/CWithoutDataWnd.h"

#include <memory>

class QLabel;

// The general "no data" panel: a picture beside a title and a text.
class CWithoutDataEmptyWnd : public CWithoutDataWnd
{
public:
    explicit CWithoutDataEmptyWnd(QWidget *parent);
    ~CWithoutDataEmptyWnd();

    struct Form
    {
        QLabel *iconLabel = nullptr;
        QLabel *titleLabel = nullptr;
        QLabel *textLabel = nullptr;
    };
    const Form &form() const { return *m_form; }

private:
    std::unique_ptr<Form> m_form;
};
