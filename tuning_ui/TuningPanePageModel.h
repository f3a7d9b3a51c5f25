#pragma once

#include "ui/PageModel.h"

namespace x40893_ui
{
class TuningPanePageModelObserver
{
public:
    virtual void pageChanged() = 0;
    virtual ~TuningPanePageModelObserver() = default;
};

// The page of the tuning pane: 0, the tuning editor.
class TuningPanePageModel : public PageModel<TuningPanePageModel, TuningPanePageModelObserver>
{
};
} // namespace x40893_ui
