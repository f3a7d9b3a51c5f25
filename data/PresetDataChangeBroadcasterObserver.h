#pragma once

namespace data
{

// Told after the list of installed presets was rebuilt.
class PresetDataChangeBroadcasterObserver
{
public:
    virtual ~PresetDataChangeBroadcasterObserver() = default;
    virtual void presetDataChanged() = 0;
};

} // namespace data
