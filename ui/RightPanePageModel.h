#pragma once

#include "ui/PageModel.h"

namespace x40893_ui
{
class RightPanePageModelObserver
{
public:
    virtual void pageChanged() = 0;
    virtual ~RightPanePageModelObserver() = default;
};

// The page of the right pane beside the program list: 0, the favourites.
class RightPanePageModel : public PageModel<RightPanePageModel, RightPanePageModelObserver>
{
};
} // namespace x40893_ui
