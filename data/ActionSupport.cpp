/*
 * Gives the actions short access to the library and user data held by the DataCenter singleton,
 * and to the application's edited flag.
 */
#include "data/ActionSupport.h"

#include "base/DataEditStatus.h"
#include "data/DataCenter.h"
#include "data/LibraryData.h"

namespace x40893_action
{
x40893_data::LibraryData& getModelLibrary()
{
    return Singleton<x40893_data::DataCenter>::getInstance()->library;
}

x40893_data::UserData& getModelUserData()
{
    return Singleton<x40893_data::DataCenter>::getInstance()->userData;
}

bool isModelEdited()
{
    return Singleton<application::DataEditStatus>::getInstance()->edited;
}

void markModelEdited()
{
    Singleton<application::DataEditStatus>::getInstance()->setEdited (true);
}

void restoreModelEdited (bool editedAtPerform)
{
    // Only ever clears the flag: when the model was already edited at perform time, the flag stays
    // set.
    if (! editedAtPerform)
        Singleton<application::DataEditStatus>::getInstance()->setEdited (false);
}
} // namespace x40893_action
